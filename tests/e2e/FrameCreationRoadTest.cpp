// The main frame as the real start-up builds it: what it hands to the
// modules, the icons and the command-bar layout of its creation, the
// workspace's procedure anchor, and the workspace notices and progress it
// shows while it runs.
#include "MapRoad.h"
#include "WorkspacePaneRoad.h"

#include "benchbase/Baseline.h"
#include "centres/ContextHelper.h"
#include "corelib/FrameMessages.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVFileSystem.h"
#include "outside/CallLog.h"
#include "outside/modhub/QVContextHelper.h"
#include "session/IQVAccessToken.h"
#include "session/NetworkServerWindows.h"
#include "session/SessionWindows.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "xtp/CommandBars.h"

#include <QTabWidget>
#include <QTreeWidget>

namespace {

using maproad::MapRoadTest;
using namespace shell;
namespace fs = std::filesystem;

class FrameCreationRoadTest : public MapRoadTest {
protected:
    CWorkspacePane* Pane() {
        frame->ShowDockingPane(165, true);
        return frame->GetWorkspacePane();
    }
    // An item the workspace does not hold, put into the pane's device list;
    // a refill of the trees takes it away.
    static void AddStaleItem(CWorkspacePane& pane) {
        CXTPTreeCtrl& devices = pane.DeviceTree();
        devices.InsertItem("stale item", devices.GetRootItem() ? devices.GetRootItem() : TVI_ROOT);
    }
    static bool HasStaleItem(CWorkspacePane& pane) {
        return paneroad::FindItem(pane.DeviceTree(), "stale item") != nullptr;
    }
};

TEST_F(FrameCreationRoadTest, CreationHandsTheContextHelperOverAndRegistersTheDeviceIcons) {
    // The outside modules reach the program's own context helper.
    EXPECT_EQ(QVContextHelper::Instance(), static_cast<QVContextHelper*>(QVContextHelperImp::GetInstance()));

    // Device commands show the symbol of their type only where the type
    // has sub types; 1004 always.
    const auto icons = CMainFrame::DeviceTypeCommandIcons();
    auto iconOf = [&](UINT command) {
        for (const auto& icon : icons)
            if (icon.command == command)
                return icon.deviceType;
        return 0;
    };
    EXPECT_EQ(iconOf(34126), 1004);
    const std::vector<int> routers = QVDeviceFactory::Instance()->GetSubTypes(1000);
    ASSERT_FALSE(routers.empty()) << "the device types are loaded by start-up";
    EXPECT_EQ(iconOf(6541), routers.front());
    EXPECT_EQ(iconOf(34110), routers.front());
    EXPECT_EQ(iconOf(34111), QVDeviceFactory::Instance()->GetSubTypes(1001).empty() ? 0 : 1001);
    for (const auto& icon : icons)
        EXPECT_FALSE(frame->GetCommandBars()->GetIcon(icon.command).isNull()) << icon.command;
    // An icon resource given to another command shows on that command's control.
    EXPECT_FALSE(frame->GetCommandBars()->GetIcon(2657).isNull());
}

TEST_F(FrameCreationRoadTest, TheSessionReachesTheFrameAndADroppedServerShowsInTheStatusWindow) {
    session::SessionWindows* sessionWindows = frame->GetSessionWindows();
    ASSERT_NE(sessionWindows, nullptr);
    EXPECT_NE(app->GetAccessToken()->GetServerToken()->GetAction(), nullptr)
        << "the server token reports to the frame";
    session::CApConnStatusDlg* status = sessionWindows->ConnectionStatusWindow();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->m_hWnd, nullptr) << "made with the frame, hidden until needed";
    EXPECT_FALSE(status->GetWidget()->isVisible());

    frame->SendMessage(WM_QV_SERVER_NOTICE,
                       static_cast<WPARAM>(MakeFramePayload<TextPayload>(std::string("ap9"))), 2);
    EXPECT_NE(status->LogText().find("disconnected to ap9("), std::string::npos) << status->LogText();
    EXPECT_TRUE(status->GetWidget()->isVisible());
}

TEST_F(FrameCreationRoadTest, TheSavedCommandBarLayoutIsLoadedAtTheNextStart) {
    CXTPRibbonBar* ribbon = frame->GetCommandBars()->GetRibbonBar();
    ASSERT_NE(ribbon, nullptr);
    ribbon->SetCurrentTab(ribbon->GetTab(2));
    ASSERT_TRUE(frame->GetCommandBars()->SaveCommandBarsState(CMainFrame::kCommandBarsProfile));
    Quit(IDNO);
    Start();
    ribbon = frame->GetCommandBars()->GetRibbonBar();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->GetTabWidget()->currentIndex(), 2);
}

TEST_F(FrameCreationRoadTest, AnOpenWorkspaceOffersTheProceduresOfItsPythonFolder) {
    const fs::path workspace = QVFileSystem::GetCurrentBaselineFolder();
    ASSERT_FALSE(workspace.empty());
    const QVPESAnchor* anchor = QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->GetAnchorById(
        CMainFrame::kWorkspaceProcedureAnchor);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(fs::path(anchor->GetFullPath(false)), workspace / "Python");
    EXPECT_EQ(anchor->GetName(), "workspace");
    EXPECT_EQ(anchor->GetDisplayName(), "Workspace");
    EXPECT_FALSE(anchor->IsBuiltIn());
    // The sample workspace carries its procedures there.
    EXPECT_TRUE(fs::is_directory(fs::path(anchor->GetProcedureFullPath(false)) / "Samples"));
}

TEST_F(FrameCreationRoadTest, ATreeChangeRebuildsTheWorkspacePane) {
    CWorkspacePane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    AddStaleItem(*pane);
    ASSERT_TRUE(HasStaleItem(*pane));
    outside::ClearCalls();

    EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgWorkspaceTreeChanged, 0, 0), 0);
    EXPECT_FALSE(HasStaleItem(*pane));
    // The workspace is there again: the sites root lists all its devices.
    paneroad::ShowWholeWorkspace(*pane);
    EXPECT_EQ(pane->DeviceItems().size(), CBaseline::Instance()->GetGNI()->GetDevices().size());
    EXPECT_TRUE(outside::WasCalled("BridgeviewCenter::Refresh"));
}

TEST_F(FrameCreationRoadTest, TheTopologyQuestionIsAskedOnceAtATime) {
    int asked = 0;
    LRESULT nested = -1;
    auto answerTopology = [&](int answer) {
        // One box each.
        answers->Add([&, answer, used = std::make_shared<bool>(false)](win32::ModalContext& modal) {
            if (*used || modal.Kind() != win32::ModalKind::MessageBox ||
                modal.Text().find("server-side topology has been modified") == std::string::npos)
                return false;
            *used = true;
            ++asked;
            // A second notice while the question is open is not asked.
            nested = frame->SendMessage(CMainFrame::kMsgServerTopologyChanged, 0, 0);
            if (!modal.Press(answer))
                modal.End(answer);
            return true;
        });
    };

    // No: nothing is synced.
    outside::ClearCalls();
    answerTopology(IDNO);
    EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgServerTopologyChanged, 0, 0), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(outside::WasCalled("GuiSearchCenter::Reset"));

    // Yes: the device-group windows close, the search starts afresh, the
    // workspace is read again and its pane rebuilt.
    QWidget groups;
    groups.setWindowTitle("Map Device Group");
    groups.show();
    CWorkspacePane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    AddStaleItem(*pane);
    answerTopology(IDYES);
    EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgServerTopologyChanged, 0, 0), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(groups.isVisible());
    EXPECT_TRUE(outside::WasCalled("GuiSearchCenter::Reset"));
    EXPECT_FALSE(HasStaleItem(*pane));

    // The guard is cleared: the next notice asks again.
    answerTopology(IDNO);
    frame->SendMessage(CMainFrame::kMsgServerTopologyChanged, 0, 0);
    EXPECT_EQ(asked, 3);
}

TEST_F(FrameCreationRoadTest, AWorkspaceCloseResetsTheDataPanesAndRefreshesTheTree) {
    EventPublisher events(this);
    for (UINT id : {283u, 290u})
        frame->FindPane(id)->SetTitle("Table of HQ-CORE1");
    frame->ShowDockingPane(1523, true);
    CWorkspacePane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    AddStaleItem(*pane);
    frame->SetStatusText("Working");
    outside::ClearCalls();

    // Before: the workspace windows close and the data panes take their titles again.
    events.DoBefore(kEventWorkspace, kCodeClosing);
    EXPECT_EQ(std::string(frame->FindPane(283)->GetTitle().GetString()), "ARP Table");
    EXPECT_EQ(std::string(frame->FindPane(290)->GetTitle().GetString()), "Traffic path log");
    for (const char* call :
         {"GuiSearchCenter::Reset", "PathpanelCenter::ClearPaths", "RoutepanelCenter::Cleanup",
          "SlapanelCenter::Cleanup", "BridgeviewCenter::Cleanup"})
        EXPECT_TRUE(outside::WasCalled(call)) << call;

    // After: the tree is rebuilt, pane 1523 closes, the path module is told.
    events.DoAfter(kEventWorkspace, kCodeClosing);
    EXPECT_EQ(std::string(frame->GetPaneText(kPaneStatusText).GetString()), kReady);
    EXPECT_FALSE(HasStaleItem(*pane));
    EXPECT_TRUE(outside::WasCalled("BridgeviewCenter::Refresh"));
    EXPECT_TRUE(outside::WasCalled("PathpanelCenter::WorkspaceClosed"));
    EXPECT_FALSE(frame->IsPaneOpen(1523));
}

TEST_F(FrameCreationRoadTest, ProgressMovesTheBarAndTheAnimationFollowsTheBusyCount) {
    struct Step {
        int done, total;
        int position, busy;
        bool animating;
    };
    const Step steps[] = {
        {-1, 4, 0, 1, true}, // an operation starts
        {3, 4, 10, 1, true}, // 3 * 14 / 4
        {1, 3, 4, 1, true},  // integer division
        {-1, 5, 0, 2, true}, // a second one starts
        {5, 5, 0, 1, true},  // one ends: the other still runs
        {4, 4, 0, 0, false}, // the last ends: the animation stops
        {4, 4, 0, 0, false}, // an end without a start leaves the count at zero
    };
    for (const Step& s : steps) {
        frame->SendMessage(WM_QV_STATUS_PROGRESS, static_cast<WPARAM>(s.done), s.total);
        EXPECT_EQ(frame->GetProgressPos(), s.position) << s.done << "/" << s.total;
        EXPECT_EQ(frame->GetBusyCount(), s.busy) << s.done << "/" << s.total;
        EXPECT_EQ(frame->IsTimerRunning(kTimerAnimation), s.animating) << s.done << "/" << s.total;
    }
}

} // namespace
