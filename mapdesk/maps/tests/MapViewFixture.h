// A design map opened in a real frame with its tabbed page view, from the
// sample maps of the source tree or a package the test wrote.
#pragma once

#include "maps/CExTopView.h"
#include "maps/CExcelTabView.h"
#include "maps/CTopologyDoc.h"
#include "maps/CTopologyView.h"

#include "benchbase/Baseline.h"
#include "canvas/CNetMap.h"
#include "canvas/MapPackage.h"
#include "corelib/QVLastError.h"
#include "mfc/CFrameWnd.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <deque>
#include <filesystem>

namespace maptest {

namespace fs = std::filesystem;

// Plain pointers that can be copied freely; the struct frees nothing itself. The fixture's Close
// destroys the frame and deletes the document.
struct MapWindow {
    CTopologyDoc* doc = nullptr;
    CFrameWnd* frame = nullptr;
    CExcelTabView* tabs = nullptr;
    bool opened = false;

    // Looked up anew at each call, so it follows a change of the active tab. Gives null without a
    // tab view or when the active page is another kind of window.
    CTopologyView* Page() const {
        return tabs ? dynamic_cast<CTopologyView*>(tabs->GetActivePageWindow()) : nullptr;
    }
    canvas::CNetMap* Map() const { return Page() ? Page()->GetNetMap() : nullptr; }
};

class MapViewTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    // Windows are closed while the GUI set-up and the temporary folder with their packages still
    // exist.
    void TearDown() override {
        for (MapWindow& w : m_windows)
            Close(w);
        GuiTest::TearDown();
    }

    fs::path Dir() const { return fs::path(m_dir.path().toStdString()); }

    // The sample map folder zipped into a package of the test's own.
    fs::path SamplePackage(const std::string& name) {
        // Falls back to the current folder when the variable is not set. For HQ Campus the source
        // is samples/maps/HQ Campus and the result is HQ Campus.map in the temporary folder.
        const char* src = std::getenv("MAPDESK_SOURCE_DIR");
        const fs::path folder = fs::path(src ? src : ".") / "samples" / "maps" / name;
        const fs::path pkg = Dir() / (name + ".map");
        EXPECT_TRUE(canvas::MapPackage::Zip(folder, pkg)) << QVLastError::Instance()->GetLastErrorText();
        return pkg;
    }

    // Loading the frame creates the tab view and attaches it to the document, so this must come
    // before the document is opened. The result of opening is stored, not checked, which lets a
    // test open a package that is expected to fail.
    MapWindow& Open(const fs::path& path) {
        MapWindow w;
        w.doc = new CTopologyDoc;
        // Without this the document would delete itself with its last view, and Close would delete
        // it a second time.
        w.doc->m_bAutoDelete = FALSE;
        w.frame = new CFrameWnd;
        CCreateContext ctx;
        ctx.m_pNewViewClass = RUNTIME_CLASS(CExcelTabView);
        ctx.m_pCurrentDoc = w.doc;
        EXPECT_TRUE(w.frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, &ctx));
        w.tabs = w.doc->Views().empty() ? nullptr : dynamic_cast<CExcelTabView*>(w.doc->Views().front());
        w.opened = w.doc->OnOpenDocument(path.string().c_str());
        w.frame->InitialUpdateFrame(w.doc, TRUE);
        w.frame->MoveWindow(0, 0, 1000, 700);
        testsupport::PumpEvents();
        m_windows.push_back(w);
        return m_windows.back();
    }

    // Resets the entry afterwards, so a window that a test has already closed is passed over
    // harmlessly at tear-down.
    void Close(MapWindow& w) {
        if (w.frame) {
            w.frame->DestroyWindow();
            testsupport::PumpEvents();
        }
        delete w.doc;
        w = MapWindow();
    }

private:
    QTemporaryDir m_dir;
    // A deque because push_back leaves references to its elements valid; tests hold on to one
    // window while they open another.
    std::deque<MapWindow> m_windows;
};

// The same under a copy of the sample workspace, open for the test.
class WorkspaceMapViewTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(sample.empty());
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
            << QVLastError::Instance()->GetLastErrorText();
        ASSERT_NE(Topo(), nullptr);
    }
    // Closes the workspace and clears the current devstock before the base class closes the map
    // windows.
    void TearDown() override {
        QVRootImpl::Instance()->CloseCurrentBaseline();
        SetCurrentGlobalDevstock(nullptr);
        MapViewTest::TearDown();
    }
    static GlobalDevstock* Topo() { return GetCurrentGlobalDevstock(false); }
};

} // namespace maptest

// Records the device clicks a small map window reports.
class ClickListener : public CWnd {
public:
    // Notes the click and still hands the message to the base class. The pointers are borrowed
    // from the map and must not be used once it is gone.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MAP_DEVICE_CLICKED)
            clicked.push_back(reinterpret_cast<const canvas::CCompBase*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<const canvas::CCompBase*> clicked;
};
