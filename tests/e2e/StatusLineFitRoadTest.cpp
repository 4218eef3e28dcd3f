// The status line's own texts as the engineer meets them in the running
// program: the end of a topology build started from the ribbon, and the
// notice of a crash in the last session at the next start-up. Each shows
// whole in the status pane, which grows to its text.
#include "MapRoad.h"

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
    }
};

TEST_F(StatusLineFitRoadTest, TheEndOfATopologyBuildShowsWhole) {
    Command(shell::ID_BUILD_TOPOLOGY);
    ExpectShownWhole("Build network topology successfully");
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
