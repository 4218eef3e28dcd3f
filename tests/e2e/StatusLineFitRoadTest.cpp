// The status line's own texts as the engineer meets them in the running
// program: the end of a topology build started from the ribbon, and the
// notice of a crash in the last session at the next start-up, and the hint
// of the Define Path tool on a window of the width the program opens with.
// Each shows whole in the status pane, which grows to its text.
#include "MapRoad.h"

#include "mapcommands/PathCommands.h"
#include "shell/FrameCommandIds.h"
#include "xtp/StatusBar.h"

#include <QLabel>

using namespace maproad;

namespace {

class StatusLineFitRoadTest : public MapRoadTest {
protected:
    QLabel* StatusPane() const {
        CXTPStatusBar& bar = frame->GetStatusBar();
        return qobject_cast<QLabel*>(bar.GetPaneWidget(bar.CommandToIndex(shell::kPaneStatusText)));
    }
    // The pane's text, and whether all of it fits the pane as drawn.
    void ExpectShownWhole(const std::string& text) {
        testsupport::PumpEvents(5);
        QLabel* pane = StatusPane();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->text().toStdString(), text);
        EXPECT_TRUE(pane->isVisible());
        EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->text()), pane->contentsRect().width())
            << "the pane is " << pane->contentsRect().width() << " pixels wide";
        // Nor is any of it under the pane to its right.
        QWidget* bar = pane->parentWidget();
        const int right = pane->geometry().right();
        for (QLabel* other : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != pane && !other->isHidden() && other->geometry().left() > pane->geometry().left())
                EXPECT_LT(right, other->geometry().left())
                    << "the pane ends under " << other->text().toStdString();
    }
};

TEST_F(StatusLineFitRoadTest, TheEndOfATopologyBuildShowsWhole) {
    Command(shell::ID_BUILD_TOPOLOGY);
    ExpectShownWhole("Build network topology successfully");
}

TEST_F(StatusLineFitRoadTest, TheDefinePathHintShowsWholeAtTheWidthTheProgramOpensWith) {
    frame->GetWidget()->resize(1280, 860);
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    QAction* button = RibbonAction(mapcommands::ID_PATH_DEFINE);
    ASSERT_NE(button, nullptr);
    button->trigger();
    ExpectShownWhole(mapcommands::kDefinePathHint);
}

TEST_F(StatusLineFitRoadTest, TheNoticeOfALastSessionsCrashShowsWholeAtTheNextStart) {
    Quit(IDNO);
    // What the crash reporter leaves behind: the report and its marker.
    const fs::path crash = CGuiApp::CrashReportFolder();
    fs::create_directories(crash);
    std::ofstream(crash / "mapdesk-20240101-120000.dmp") << "report";
    std::ofstream(crash / "mapdesk-20240101-120000.dmp.pending") << "";
    Start();
    ExpectShownWhole("Mapdesk ended unexpectedly last time; its crash report is "
                     "mapdesk-20240101-120000.dmp in the crash folder.");
    EXPECT_FALSE(fs::exists(crash / "mapdesk-20240101-120000.dmp.pending")) << "told once";
}

} // namespace
