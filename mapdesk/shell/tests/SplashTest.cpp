// The splash opens only while enabled and only once, keeps its text until
// told otherwise, and goes only when closed.
#include "shell/SplashWnd.h"

#include "testsupport/GuiTest.h"

class SplashTest : public testsupport::GuiTest {
protected:
    // The splash and its enabled switch are reached through static calls and so outlive a single
    // test. Both are put back before the base class tears down, otherwise the next test could
    // start with an open or enabled splash.
    void TearDown() override {
        CSplashWnd::Close();
        CSplashWnd::Enable(false);
        GuiTest::TearDown();
    }
};

TEST_F(SplashTest, OpensOnceWhileEnabledAndStaysUntilClosed) {
    CSplashWnd::Enable(false);
    CSplashWnd::Open(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr) << "a disabled splash does not open";

    CSplashWnd::Enable(true);
    // The text is set while no window exists yet, so it has to be kept apart from the window.
    CSplashWnd::SetStatusText("Loading...");
    CSplashWnd::Open(nullptr);
    CSplashWnd* first = CSplashWnd::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetWindowText().GetString()), "Loading");
    EXPECT_TRUE(first->IsWindowVisible());
    CSplashWnd::Open(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), first) << "a second open changes nothing";

    // A null text clears the status text and leaves the window open, as the check after the pumped
    // events shows.
    CSplashWnd::SetStatusText(nullptr);
    EXPECT_TRUE(CSplashWnd::StatusText().IsEmpty());
    testsupport::PumpEvents(50);
    EXPECT_EQ(CSplashWnd::Current(), first) << "time does not close it";

    CSplashWnd::Close();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::Close(); // closing again is harmless
}

TEST(SplashBitmaps, EditionPictures) {
    // Pairs of run model and bitmap id. Models 4 and 9 share picture 256, and 9 comes after a gap
    // at 7 and 8.
    const std::pair<int, UINT> cases[] = {{0, 3760}, {1, 3759}, {2, 3773}, {3, 3783},
                                          {4, 256},  {5, 6679}, {6, 6886}, {9, 256}};
    for (const auto& [model, bitmap] : cases)
        EXPECT_EQ(CSplashWnd::BitmapOfRunModel(model), bitmap) << model;
}
