// The main frame's commands on workspaces, maps, procedures and search, as
// the running program carries them out with the sample workspace open and
// the sample map active: each either does its work or says plainly, once,
// that its module is not on this platform.
#include "MapRoad.h"

#include "shell/CDlgChooseDevices.h"
#include "shell/FrameWorkspaceCommandIds.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "findindex/FindindexCenter.h"
#include "outside/CallLog.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "xtp/CommandBars.h"

#include <QAction>

#include <algorithm>

using namespace maproad;

namespace {

// A workspace module that can open server workspaces, standing in for the
// one this platform lacks; it counts the workspaces it was asked to open.
class BenchDouble : public BenchpanelCenter {
public:
    bool CanOpenWorkspace() override { return true; }
    // Reports success without opening anything and leaves the string it is handed untouched. A
    // test that gets this far therefore ends with no workspace open, and `opens` is the only trace
    // of the call.
    bool OpenWorkspace(std::string&) override {
        ++opens;
        return true;
    }
    int opens = 0;
};
// One object for the whole test run, since the module factory hands out its address and that
// address has to stay valid from test to test. The price is that its count outlives a test, so
// SetUp assigns a fresh BenchDouble over it.
BenchDouble& Bench() {
    static BenchDouble bench;
    return bench;
}

// Puts a bar after every text, for failure messages: "A" and "B" give "A|B|". The closing bar
// keeps an empty text visible, as a single empty box prints "|" while no box at all prints
// nothing.
std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts)
        all += t + "|";
    return all;
}

class WorkspaceCommandsRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        Bench() = BenchDouble{};
        MapRoadTest::SetUp();
        // Cleared after the base class's SetUp, so that notices and calls from the program's
        // start-up do not count. Opening the map comes later, so whatever that records is still in
        // the log when a test begins; a test that must see one command's calls alone clears the
        // log again.
        outside::ResetNotAvailableNotices();
        outside::ClearCalls();
        m = Open(package);
        // A fatal failure here keeps the test body from running, which is why the bodies use the
        // map and the workspace without checking them first.
        ASSERT_NE(m.Map(), nullptr);
        ASSERT_NE(CBaseline::Instance(), nullptr);
    }
    void TearDown() override {
        // Both flags sit on an object shared by the whole process. TearDown runs even when a test
        // body stops at a failed ASSERT, so setting them back here keeps an offline or shared
        // state from reaching the next test.
        QVEnvironment::Instance()->SetOffline(false);
        QVEnvironment::Instance()->SetShareWorkspace(false);
        MapRoadTest::TearDown();
    }

    // Runs the command and gives the message boxes it showed, the questions
    // in `questions` answered and left out.
    std::vector<std::string> Run(UINT id) {
        std::vector<std::string> boxes;
        {
            // The recorder writes into `boxes`, so the block ends its life before the vector is
            // returned. It covers only boxes shown while Command runs; one raised later by a
            // posted message is missed.
            testsupport::ModalAnswerers record;
            for (const auto& [text, answer] : questions)
                record.AnswerMessageBox(text, answer);
            record.RecordMessageBoxes(boxes);
            Command(id);
        }
        return boxes;
    }
    // The command's control after one update pass of the bars.
    QAction* Updated(UINT id) {
        QAction* action = frame->GetCommandBars()->GetAction(id);
        // The pass over the bars is what brings the control's state up to date, so visible,
        // enabled and checked are to be read from the action returned here and not from one
        // fetched earlier. The callers use the pointer unchecked, so the id must belong to a
        // control on the bars.
        frame->GetCommandBars()->UpdateCommandBars();
        return action;
    }

    // From here on the workspace module is the test's (the next start-up
    // installs the program's own again).
    static void UseBenchDouble() {
        // Has to be called from the test body: SetUp starts the program, and that would put the
        // program's own factory back. The factory returns the address of the shared double, so the
        // count read through Bench() is that of the object the command used.
        CModhubBase::SetFactoryFor(BenchpanelCenter::kModhubKey,
                                   ModhubFactory([]() -> CModhubBase* { return &Bench(); }));
    }
    // Answers the device chooser with these devices (none: Cancel).
    void ChooseDevices(std::vector<std::string> devices) {
        // The list is captured by value because the answer runs when the dialog opens, long after
        // this method has returned. An empty list chooses nothing and presses Cancel.
        answers->AnswerDialog("CDlgChooseDevices", [devices](win32::ModalContext& d) {
            auto* dialog = static_cast<CDlgChooseDevices*>(static_cast<CDialog*>(d.Object()));
            for (const std::string& device : devices)
                dialog->Choose(device);
            d.Press(devices.empty() ? IDCANCEL : IDOK);
        });
    }

    OpenMap m;
    // Message text and the button that answers it. Empty unless a test fills it before calling
    // Run, in which case those questions no longer count among the returned boxes.
    std::vector<std::pair<std::string, int>> questions;
};

// A command, the call it makes of its module, and what the engineer is told.
struct Effect {
    UINT id;
    const char* call; // recorded call, or null
    const char* told; // part of the one message, or null for none
};

// Runs the rows in order, each from a cleared log. The command is passed in as a function because
// Run is a protected member that a free function cannot call; the lambda made inside a test can. A
// wrong number of boxes is a fatal failure that returns from here, so the remaining rows are not
// run, though the calling test goes on.
void ExpectEffects(WorkspaceCommandsRoadTest* test, const std::vector<Effect>& table,
                   const std::function<std::vector<std::string>(UINT)>& run) {
    for (const Effect& e : table) {
        SCOPED_TRACE("command " + std::to_string(e.id));
        outside::ResetNotAvailableNotices();
        outside::ClearCalls();
        const std::vector<std::string> boxes = run(e.id);
        // A null `call` checks nothing about the log; it does not claim that no call was made.
        if (e.call) {
            EXPECT_TRUE(outside::WasCalled(e.call)) << e.call;
        }
        if (e.told) {
            ASSERT_EQ(boxes.size(), 1u) << Joined(boxes);
            EXPECT_NE(boxes[0].find(e.told), std::string::npos) << boxes[0];
        } else {
            // A null `told` is a real demand, unlike a null `call`: the command must finish
            // without any message box.
            EXPECT_TRUE(boxes.empty()) << Joined(boxes);
        }
    }
}

} // namespace

TEST_F(WorkspaceCommandsRoadTest, WorkspaceCommandsReachTheWorkspaceModuleOrSaySoOnce) {
    // Restoring asks before it acts. Answered Yes through this list, the question stays out of the
    // boxes Run returns, so the restore row can expect exactly one message like its neighbours.
    questions = {{shell::kRestoreQuestion, IDYES}};
    const std::vector<Effect> table = {
        {shell::ID_WORKSPACE_BACKUP, "BenchpanelCenter::BackupWorkspace",
         "Backing up the workspace is not available on this platform."},
        {shell::ID_WORKSPACE_RESTORE, "BenchpanelCenter::RestoreWorkspace", "Restoring the workspace"},
        {shell::ID_RESET_WORKSPACE, "BenchpanelCenter::ResetWorkspace", "Resetting the workspace"},
        {shell::ID_REFRESH_SHARED_WORKSPACE, "BenchpanelCenter::RefreshSharedWorkspace",
         "Refreshing the shared workspace"},
        {shell::ID_SYNC_PANE, "BenchpanelCenter::Synchronise", nullptr},
        {shell::ID_MAP_CENTER_OPERATION, nullptr, "Resetting the map centre"},
        {shell::ID_MAP_CENTER_OPERATION_2, nullptr, "Resetting the map centre"},
    };
    ExpectEffects(this, table, [this](UINT id) { return Run(id); });
    EXPECT_NE(CBaseline::Instance(), nullptr) << "the workspace stays open";
}

// The add-device commands open the generic device sheet for their type,
// which a Cancel closes without adding anything.
TEST_F(WorkspaceCommandsRoadTest, AddDeviceCommandsOpenTheSheetOfTheirType) {
    const std::vector<std::pair<UINT, std::string>> table = {
        {shell::ID_ADD_ROUTER, "Add Router"},       {shell::ID_ADD_ROUTER_2, "Add Router"},
        {shell::ID_ADD_L3_SWITCH, "Add L3 Switch"}, {shell::ID_ADD_LAN_SWITCH, "Add LAN Switch"},
        {shell::ID_ADD_FIREWALL, "Add Firewall"},   {shell::ID_ADD_LOAD_BALANCER, "Add Load Balancer"},
    };
    const size_t devices = CBaseline::Instance()->GetGNI()->DeviceCount();
    for (const auto& [id, caption] : table) {
        SCOPED_TRACE("command " + std::to_string(id));
        // Declared afresh for each command, so one that opens no sheet fails with an empty
        // caption. Kept outside the loop, it would let the second "Add Router" row pass on the
        // caption left by the first.
        std::string shown;
        answers->AnswerDialog("CGenericDevicePage", [&shown](win32::ModalContext& d) {
            shown = d.Caption();
            d.Press(IDCANCEL);
        });
        // The sheet is answered through the fixture's own answerers and does not appear in this
        // list, which holds message boxes only. Empty means that Cancel is accepted without a
        // further word.
        EXPECT_TRUE(Run(id).empty());
        EXPECT_EQ(shown, caption);
    }
    EXPECT_EQ(CBaseline::Instance()->GetGNI()->DeviceCount(), devices);
}

TEST_F(WorkspaceCommandsRoadTest, RestoreAnsweredNoLeavesTheWorkspaceAlone) {
    answers->AnswerMessageBox(shell::kRestoreQuestion, IDNO);
    Command(shell::ID_WORKSPACE_RESTORE);
    // The counterpart of the Yes given in the table of workspace commands: the module must not be
    // reached at all, so the log is checked and not just the workspace.
    EXPECT_FALSE(outside::WasCalled("BenchpanelCenter::RestoreWorkspace"));
    EXPECT_NE(CBaseline::Instance(), nullptr);
}

TEST_F(WorkspaceCommandsRoadTest, CommandsThatNeedTheServerRefuseOffline) {
    QVEnvironment::Instance()->SetShareWorkspace(true);
    QVEnvironment::Instance()->SetOffline(true);
    for (UINT id : {shell::ID_OPEN_SERVER_WORKSPACE, shell::ID_REFRESH_SHARED_WORKSPACE, shell::ID_SYNC_PANE,
                    shell::ID_ADD_ROUTER}) {
        SCOPED_TRACE(id);
        // Cleared for each command, and then all four calls are looked for whichever command was
        // given. A refused command that reached some other command's module would be caught as
        // well.
        outside::ClearCalls();
        const auto boxes = Run(id);
        ASSERT_EQ(boxes.size(), 1u) << Joined(boxes);
        EXPECT_EQ(boxes[0], shell::kOfflineRefusal);
        for (const char* call :
             {"BenchpanelCenter::OpenWorkspace", "BenchpanelCenter::RefreshSharedWorkspace",
              "BenchpanelCenter::Synchronise", "AddDeviceOfType 1000"})
            EXPECT_FALSE(outside::WasCalled(call)) << call;
        EXPECT_NE(CBaseline::Instance(), nullptr);
    }
}

// Without a module that opens server workspaces nothing is closed.
TEST_F(WorkspaceCommandsRoadTest, OpenServerWorkspaceKeepsTheWorkspaceWhenNoneCanBeOpened) {
    CConf& conf = CGlobalSet::GetConf();
    // Read before the command, because a successful switch of workspace rewrites this setting.
    // Finding the same value afterwards shows that the command stopped before it began to close
    // anything.
    const std::string last = conf.GetStringValue("global", "LastBaselineID");
    const auto boxes = Run(shell::ID_OPEN_SERVER_WORKSPACE);
    ASSERT_EQ(boxes.size(), 1u) << Joined(boxes);
    EXPECT_EQ(boxes[0], "Opening a workspace of the server is not available on this platform.");
    EXPECT_NE(CBaseline::Instance(), nullptr);
    EXPECT_EQ(conf.GetStringValue("global", "LastBaselineID"), last);
    EXPECT_NE(m.doc, nullptr);
}

TEST_F(WorkspaceCommandsRoadTest, OpenServerWorkspaceCancelledAtTheMapQuestionKeepsEverything) {
    // With the double in place the module can open workspaces, so it is the Cancel, and not a
    // missing module, that must hold the command back. No open counted and the setting unchanged
    // show that it stopped in time.
    UseBenchDouble();
    CConf& conf = CGlobalSet::GetConf();
    const std::string last = conf.GetStringValue("global", "LastBaselineID");
    answers->AnswerMessageBox(shell::kSaveMaps, IDCANCEL);
    Command(shell::ID_OPEN_SERVER_WORKSPACE);
    EXPECT_NE(CBaseline::Instance(), nullptr);
    EXPECT_EQ(conf.GetStringValue("global", "LastBaselineID"), last);
    EXPECT_EQ(Bench().opens, 0);
}

TEST_F(WorkspaceCommandsRoadTest, OpenServerWorkspaceClosesTheWorkspaceAndForgetsTheLastOne) {
    UseBenchDouble();
    QVGuid2 server;
    std::string address;
    int port = 0, value = 0;
    GuiCenter::Instance()->GetServerEndpoint(server, address, port, value);
    // The per-server settings are kept in a section named by the decimal text of the server's
    // identifier value, so the test has to ask for the endpoint before it can find them.
    const std::string section = std::to_string(server.GetValue());
    CConf& conf = CGlobalSet::GetConf();
    // Both values are planted first so that the checks after the command see them replaced;
    // otherwise they could pass on settings that had never been written.
    conf.SetValue(section, "LastBaselineID", "42");
    conf.SetValue(section, "LastProjectID", "43");
    // No goes on without saving, where Cancel in the test before gives the whole command up.
    answers->AnswerMessageBox(shell::kSaveMaps, IDNO);
    Command(shell::ID_OPEN_SERVER_WORKSPACE);
    // The double only counts and brings no workspace of its own, so the old one being closed
    // leaves none open.
    EXPECT_EQ(CBaseline::Instance(), nullptr);
    EXPECT_EQ(conf.GetStringValue("global", "LastBaselineID"), "1");
    EXPECT_EQ(conf.GetStringValue(section, "LastBaselineID", "x"), "");
    EXPECT_EQ(conf.GetStringValue(section, "LastProjectID", "x"), "");
    EXPECT_EQ(Bench().opens, 1);
}

TEST_F(WorkspaceCommandsRoadTest, SearchIndexToggleFollowsTheIndexState) {
    const fs::path state = CBaseline::Instance()->GetFileSystem()->GetRootFolder() / shell::kIndexFolder /
                           shell::kIndexStatusFile;
    // Builds a new CConf from the file on each call, so every check looks at what the toggle has
    // written by then. A missing status gives -1, which matches neither 1 for indexing nor 0 for
    // turned off.
    auto status = [&state] { return CConf(state.string()).GetIntValue("All", "Status", -1); };
    FindindexCenter* index = FindindexCenter::Instance();
    // The open workspace is indexed unless the engineer turned it off.
    ASSERT_TRUE(testsupport::PumpUntil([index] { return index->IsIndexing(); }, 5000, "indexing"));
    EXPECT_EQ(status(), 1);
    Run(shell::ID_SEARCH_INDEX_TOGGLE);
    EXPECT_FALSE(index->IsIndexing());
    EXPECT_EQ(status(), 0);
    Run(shell::ID_SEARCH_INDEX_TOGGLE);
    EXPECT_TRUE(index->IsIndexing());
    EXPECT_EQ(status(), 1);
    // The second toggle has started the indexing again; it is given a bounded time to finish
    // before the fixture is taken down, so a stuck index fails the test instead of holding it up.
    EXPECT_TRUE(index->WaitUntilIdle(20000));
}

// The chosen workspace devices land on the active map; names the workspace
// does not know are left out.
TEST_F(WorkspaceCommandsRoadTest, MapConfigurationFilesDrawsTheChosenDevicesOnTheActiveMap) {
    // A new map is needed because the sample map already holds HQ-CORE1, and finding the device
    // there would prove nothing. The checks before the command make sure that the active map is
    // another one and that the device is not on it yet.
    Command(shell::ID_FILE_NEW_MAP);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view, m.Page());
    ASSERT_EQ(view->GetNetMap()->GetMapCompFinder().FindDevice("HQ-CORE1"), nullptr);
    ChooseDevices({"HQ-CORE1", "HQ-CORE2"});
    Command(shell::ID_MAP_CONFIGURATION_FILES);
    ASSERT_EQ(frame->GetActiveMapView(), view) << "drawn on the active map, not a new one";
    EXPECT_NE(view->GetNetMap()->GetMapCompFinder().FindDevice("HQ-CORE1"), nullptr);
    EXPECT_NE(view->GetNetMap()->GetMapCompFinder().FindDevice("HQ-CORE2"), nullptr);
}

TEST_F(WorkspaceCommandsRoadTest, MapConfigurationFilesCancelledDrawsNothing) {
    Command(shell::ID_FILE_NEW_MAP);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    // Counts all components and not just devices, so anything else drawn by a cancelled command
    // would show too.
    const size_t before = view->GetNetMap()->GetComponentList().size();
    ChooseDevices({});
    EXPECT_TRUE(Run(shell::ID_MAP_CONFIGURATION_FILES).empty());
    EXPECT_EQ(view->GetNetMap()->GetComponentList().size(), before);
}

// OK with nothing chosen asks again instead of mapping nothing.
TEST_F(WorkspaceCommandsRoadTest, DeviceChooserWantsADevice) {
    std::vector<std::string> offered;
    bool askedAgain = false;
    answers->AnswerDialog("CDlgChooseDevices", [&](win32::ModalContext& d) {
        auto* dialog = static_cast<CDlgChooseDevices*>(static_cast<CDialog*>(d.Object()));
        offered = dialog->Offered();
        // The box comes up inside Press(IDOK), while the chooser is still being answered, so its
        // answer must be in place before that press.
        testsupport::ModalAnswerers inner;
        inner.AnswerMessageBox(CDlgChooseDevices::kNoneChosen, IDOK);
        d.Press(IDOK);
        // Still open after OK means the dialog refused the empty choice. The Cancel that follows
        // is then needed to end it, as Command does not return while the dialog is up.
        askedAgain = !d.Ended();
        d.Press(IDCANCEL);
    });
    Command(shell::ID_MAP_CONFIGURATION_FILES);
    EXPECT_TRUE(askedAgain);
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
    // Every device of the workspace, none of the LANs and clouds it derives.
    std::size_t devices = 0;
    // The comparison adds 1 for a device and 0 for a LAN or WAN, so two routers and one LAN count
    // as 2. The chooser must offer exactly that many names.
    for (const TopoDevice& d : CBaseline::Instance()->GetGNI()->GetDevices())
        devices += !d.isLanOrWan();
    EXPECT_EQ(offered.size(), devices);
}

TEST_F(WorkspaceCommandsRoadTest, OverviewMapIsANewMapOfThatName) {
    Command(shell::ID_OVERVIEW_MAP);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view, m.Page());
    EXPECT_EQ(view->GetNetMap()->GetName(), shell::kOverviewMapName);
}

TEST_F(WorkspaceCommandsRoadTest, MapCommandsOfMissingModulesSaySoOnce) {
    const std::vector<Effect> table = {
        {shell::ID_SHOW_COMMAND_DATA, "ShowcmdpanelCenter::ShowCommandData", "Show-command data of devices"},
        {shell::ID_SHOW_COMMAND_DATA_2, "ShowcmdpanelCenter::ShowCommandData",
         "Show-command data of devices"},
        {shell::ID_DISCOVER_LIVE_NETWORK, nullptr, "Discovery of the live network"},
    };
    ExpectEffects(this, table, [this](UINT id) { return Run(id); });
    // Given again, the command says so again: the engineer is never met with silence.
    outside::ResetNotAvailableNotices();
    EXPECT_EQ(Run(shell::ID_DISCOVER_LIVE_NETWORK).size(), 1u);
    EXPECT_EQ(Run(shell::ID_DISCOVER_LIVE_NETWORK).size(), 1u);
}

TEST_F(WorkspaceCommandsRoadTest, RunningProceduresOnAnEditedMapAsksToSaveFirst) {
    // The drag is only there to leave the map with unsaved changes, the condition for the
    // question. The ASSERT after it keeps the test from going on with an unedited map.
    Drag(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1"), QPoint(20, 20));
    ASSERT_TRUE(m.doc->IsModified());
    answers->AnswerMessageBox(CTopologyView::kSaveBeforeRun, IDCANCEL);
    // Taken after the edit and just before the command, so an unchanged time on the file shows
    // that Cancel did not save the map.
    const auto written = fs::last_write_time(package);
    Command(shell::ID_RUN_PROCEDURES_ON_MAP);
    EXPECT_TRUE(m.doc->IsModified()) << "Cancel saves nothing and starts nothing";
    EXPECT_EQ(fs::last_write_time(package), written);
    bool asked = false;
    // Registering an answer does not prove that the question ever came up, so the texts seen are
    // searched for it.
    for (const std::string& seen : answers->Seen())
        asked =
            asked || seen.find("You must save the current map before running procedure") != std::string::npos;
    EXPECT_TRUE(asked);

    // The map still has its unsaved changes here, and no answer for another question is set up:
    // opening the studio does not depend on saving the map first.
    Command(shell::ID_OPEN_PROCEDURE_STUDIO);
    CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
    ASSERT_NE(studio, nullptr);
    EXPECT_TRUE(studio->IsWindowVisible());
}

TEST_F(WorkspaceCommandsRoadTest, SearchCommandsTellOnceAndHandOn) {
    const std::vector<Effect> table = {
        {shell::ID_OPEN_SEARCH, nullptr, "Full-text search is not in this version of Mapdesk yet."},
        {shell::ID_SEARCH_GROUP_OPTION, nullptr, "Full-text search"},
        {shell::ID_SEARCH_TIP, nullptr, "Full-text search"},
        {shell::ID_TRAFFIC_PATH_GROUP_OPTION, "PathpanelCenter::OpenTrafficPath", "Drawing traffic paths"},
        {shell::ID_OPEN_DISCUSSION_FORUM, nullptr, shell::kNoForumAddress},
    };
    ExpectEffects(this, table, [this](UINT id) { return Run(id); });
    // One notice per command given, also where two commands share the
    // feature and when a command is given again: no command is silent.
    outside::ResetNotAvailableNotices();
    EXPECT_EQ(Run(shell::ID_OPEN_SEARCH).size(), 1u);
    EXPECT_EQ(Run(shell::ID_SEARCH_TIP).size(), 1u);
    EXPECT_EQ(Run(shell::ID_OPEN_SEARCH).size(), 1u);

    // Only a web address goes to the desktop.
    CGlobalSet::GetConf().SetValue("License", "KeDiscussForumUrl", "file:///etc/passwd");
    EXPECT_EQ(Run(shell::ID_OPEN_DISCUSSION_FORUM), std::vector<std::string>{shell::kNoForumAddress});

    // The pane opens, and the posted message opens the map browser without
    // a word.
    std::vector<std::string> boxes;
    {
        // Recorded here and not through Run, because the command only posts a message and the work
        // is done while events are pumped. Run's recorder would be gone by then and a box shown
        // late would go unnoticed.
        testsupport::ModalAnswerers record;
        record.RecordMessageBoxes(boxes);
        Command(shell::ID_SHOW_MAP_BROWSER_ITEM);
        testsupport::PumpEvents(50);
    }
    EXPECT_TRUE(frame->IsPaneOpen(shell::kMapBrowserPaneId));
    EXPECT_NE(frame->GetThumbnailWnd(), nullptr);
    // The text after << is evaluated only when the check fails, and then the list has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // The starting value is not assumed. Two toggles bring the option back to it, which matters
    // because the search centre is shared by the whole process, and the control's check mark is
    // compared after each of them.
    const bool before = GuiSearchCenter::Instance()->GetSearchOption();
    Command(shell::ID_TOGGLE_SEARCH_OPTION);
    EXPECT_NE(GuiSearchCenter::Instance()->GetSearchOption(), before);
    EXPECT_EQ(Updated(shell::ID_TOGGLE_SEARCH_OPTION)->isChecked(), !before);
    Command(shell::ID_TOGGLE_SEARCH_OPTION);
    EXPECT_EQ(Updated(shell::ID_TOGGLE_SEARCH_OPTION)->isChecked(), before);
}

TEST_F(WorkspaceCommandsRoadTest, ControlStatesFollowTheWorkspaceAndTheMap) {
    ASSERT_EQ(frame->GetActiveMapView(), m.Page());
    struct State {
        UINT id;
        bool visible;
        // An int so that it can hold a third value besides true and false, which the table's
        // entries turn into 1 and 0. The simulation row has -1 and is checked for visibility
        // alone.
        int enabled; // -1: left as it is
    };
    const std::vector<State> withMap = {
        {shell::ID_MAP_UPDATE_NOW, true, true},        {shell::ID_SCHEDULE_MAP_UPDATE, true, true},
        {shell::ID_MAP_LIVE_BENCHMARK, true, true},    {shell::ID_MAP_SHOW_COMMAND_RESULTS, true, true},
        {shell::ID_ROUTE_TABLE_SIMULATION, false, -1}, {shell::ID_STOP_ALL_MONITORS, true, false},
        {shell::ID_START_MONITOR, true, true},         {shell::ID_STOP_MONITOR, false, false},
        {shell::ID_OPEN_SERVER_WORKSPACE, true, true}, {shell::ID_CONTROL_2626, true, true},
    };
    for (const State& s : withMap) {
        SCOPED_TRACE(s.id);
        QAction* action = Updated(s.id);
        EXPECT_EQ(action->isVisible(), s.visible);
        if (s.enabled >= 0) {
            EXPECT_EQ(action->isEnabled(), s.enabled == 1);
        }
    }
    // A shared workspace hides the server-workspace command.
    QVEnvironment::Instance()->SetShareWorkspace(true);
    EXPECT_FALSE(Updated(shell::ID_OPEN_SERVER_WORKSPACE)->isVisible());
    // Put back at once and not left to TearDown, since the checks below expect a workspace that is
    // not shared.
    QVEnvironment::Instance()->SetShareWorkspace(false);

    // The simulation dialog still opens from its command although its control stays hidden.
    bool simulation = false;
    answers->AnswerDialog("CDlgSimulation", [&](win32::ModalContext& d) {
        simulation = true;
        d.Press(IDCANCEL);
    });
    Command(shell::ID_ROUTE_TABLE_SIMULATION);
    EXPECT_TRUE(simulation);

    // Without a map the map commands are off and the monitor cannot start.
    m.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);
    ASSERT_EQ(frame->GetActiveMapView(), nullptr);
    EXPECT_FALSE(Updated(shell::ID_MAP_LIVE_BENCHMARK)->isEnabled());
    EXPECT_TRUE(Updated(shell::ID_MAP_UPDATE_NOW)->isEnabled()) << "map updates need only the workspace";
    // The same control was enabled in the table above with the map open, so the change comes from
    // the map being gone. It stays visible but greyed.
    QAction* start = Updated(shell::ID_START_MONITOR);
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(start->isEnabled());
}
