// A frame of the test's own with the toolkit's command bars on it, made
// before each test and destroyed after it.
#pragma once

#include "testsupport/GuiTest.h"
#include "xtp/CommandBars.h"

#include "mfc/CWinApp.h"

#include <memory>

template <class Frame> class FrameBarsTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        app = std::make_unique<CWinApp>("Quorvane Ke Mapdesk");
        frame = new Frame;
        ASSERT_TRUE(frame->LoadFrame(0));
        hwnd = frame->m_hWnd;
        app->m_pMainWnd = frame;
        bars = std::make_unique<CXTPCommandBars>(frame);
        bars->SetIdleUpdateInterval(0); // the test runs the update pass itself
    }
    void TearDown() override {
        bars.reset();
        if (IsWindow(hwnd))
            frame->DestroyWindow();
        app.reset();
        GuiTest::TearDown();
    }
    std::unique_ptr<CWinApp> app;
    Frame* frame = nullptr;
    HWND hwnd = nullptr;
    std::unique_ptr<CXTPCommandBars> bars;
};
