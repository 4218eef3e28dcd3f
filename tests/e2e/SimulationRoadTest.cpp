// The route-table simulation road: the simulation dialog opened by its
// command lists the workspace's device groups, Run writes the island file of
// the ticked groups, starts the simulator and logs its lines up to
// "FINISHED"; the simulated tables hold the stored tables' connected and
// static routes, and the traffic path dialog's "Simulation" calculates a
// path over them. Close during a run stops the simulator and waits for it;
// a data-folder name that cannot be one starts nothing.
#include "MapRoad.h"

#include "mapcommands/CDlgSimulation.h"
#include "mapcommands/CRoutePropDlg.h"
#include "mapcommands/PathCommands.h"
#include "shell/FrameWorkspaceCommandIds.h"

#include "benchbase/Baseline.h"
#include "canvas/CompPath.h"
#include "dataport/QVDataFolderManager.h"
#include "mfc/AfxCtrls.h"
#include "netmodel/Groups.h"
#include "netprims/DataFolder.h"
#include "netprims/ShowTables.h"
#include "pathpanel/WorkspacePathEngine.h"
#include "topostore/Topostore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <set>
#include <thread>
#include <tuple>

using namespace maproad;
using mapcommands::CDlgSimulation;
using mapcommands::CRoutePropDlg;

namespace {

std::string LogText(CDlgSimulation& dlg) {
    CString text;
    dlg.GetDlgItem(CDlgSimulation::IDC_LOG)->GetWindowText(text);
    return text.GetString();
}

// Ticks exactly the rows named.
void TickOnly(CDlgSimulation& dlg, const std::set<std::string>& names) {
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(CDlgSimulation::IDC_ISLANDS));
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < list->GetItemCount(); ++row)
        list->SetCheck(row, names.count(list->GetItemText(row, 0).GetString()) ? TRUE : FALSE);
}

using Route = std::tuple<std::string, std::string, std::string, std::string>;
std::set<Route> ConnectedAndStatic(const std::string& text) {
    std::set<Route> routes;
    for (const RouteEntry& r : ShowTables::parseRouteTable(text).entries)
        if (r.isConnected() || r.code == "S" || r.code == "S*")
            routes.insert({r.code, r.prefix.textForm(), r.nextHop.isNull() ? "" : r.nextHop.textForm(),
                           r.outInterface});
    return routes;
}

class SimulationRoadTest : public MapRoadTest {
protected:
    // A device group of the workspace, as the group tree makes one.
    static void AddGroup(uint64_t id, const std::string& name, const std::vector<std::string>& devices) {
        CBaseline* ws = CBaseline::Instance();
        ASSERT_NE(ws, nullptr);
        NetmodelStore store(*ws->GetDB());
        std::vector<DeviceList> groups;
        ASSERT_TRUE(store.LoadDeviceLists(groups));
        DeviceList group(QVGuid2(static_cast<std::int64_t>(id)), name);
        for (const std::string& d : devices)
            group.AddDeviceEntry({d, 0});
        groups.push_back(group);
        ASSERT_TRUE(store.SaveDeviceLists(groups));
    }
    void RunSimulation(std::function<void(win32::ModalContext&, CDlgSimulation&)> fill) {
        bool opened = false;
        answers->AnswerDialog("CDlgSimulation", [&](win32::ModalContext& d) {
            opened = true;
            auto* dlg = static_cast<CDlgSimulation*>(d.Object());
            ASSERT_NE(dlg, nullptr);
            fill(d, *dlg);
            if (!d.Ended())
                d.Press(IDCANCEL);
        });
        frame->SendMessage(WM_COMMAND, shell::ID_ROUTE_TABLE_SIMULATION, 0);
        testsupport::PumpEvents(10);
        ASSERT_TRUE(opened);
    }
};

TEST_F(SimulationRoadTest, RunLogsTheSimulatorAndThePathDialogCalculatesOverItsTables) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    // Before any simulation "Simulation" offers to run one; declined, the
    // dialog stays open.
    answers->AnswerDialog("CRoutePropDlg", [&](win32::ModalContext& d) {
        d.SetItemText(CRoutePropDlg::IDC_FROM, "10.2.10.31");
        d.SetItemText(CRoutePropDlg::IDC_TO, "10.2.100.10");
        d.Press(CRoutePropDlg::IDC_ROUTE_SIMULATION);
        d.Press(IDOK);
        d.Press(IDCANCEL);
    });
    answers->AnswerMessageBox("no simulated route tables", IDNO);
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_DEVICES, 0);
    testsupport::PumpEvents(10);
    ASSERT_FALSE(answers->Seen().empty());

    // Besides the sample's "WAN Edge Routers": the branch's routers, and a
    // group left unticked.
    AddGroup(0x0100000000000a01ull, "Branch routers",
             {"BR-CORE1", "BR-CORE2", "BR-DIST1", "BR-DIST2", "BR-WAN-R1", "BR-WAN-R2", "WAN-P1", "WAN-PE1",
              "WAN-PE2"});
    AddGroup(0x0100000000000a02ull, "HQ core", {"HQ-CORE1", "HQ-CORE2"});
    std::string islandFile, islandText, log;
    long long pid = 0;
    int exitCode = -2;
    RunSimulation([&](win32::ModalContext& d, CDlgSimulation& dlg) {
        EXPECT_EQ(d.Caption(), "Simulation");
        // Every device group is an island, ticked.
        EXPECT_EQ(dlg.TickedIslands().size(), 4u);
        TickOnly(dlg, {"WAN Edge Routers", "Branch routers"});
        d.SetItemText(CDlgSimulation::IDC_DATA_FOLDER, "sim road");
        d.Press(IDOK);
        // Run waits for this run to finish.
        EXPECT_FALSE(d.Press(IDOK));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return LogText(dlg).find("FINISHED") != std::string::npos; },
                                           20000, "FINISHED in the log"));
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        // Answered with "QUIT", the simulator ends by itself.
        EXPECT_TRUE(
            testsupport::PumpUntil([&] { return !dlg.ChildRunning(); }, 10000, "the simulator ended"));
        islandFile = dlg.GetIslandFilePath();
        islandText = ReadBytes(islandFile);
        log = LogText(dlg);
        pid = dlg.ChildProcessId();
        d.Press(IDCANCEL);
        exitCode = dlg.ChildExitCode();
    });
    EXPECT_GT(pid, 0);
    EXPECT_EQ(exitCode, 0);

    // The island file: in the user's folder, the two ticked islands.
    EXPECT_EQ(fs::path(islandFile).parent_path(), fs::path(HomeFolder()) / "UserData" / "Temp");
    QVDataFolder* folder = nullptr;
    for (QVDataFolder* f : QVDataFolderManager::Instance()->GetAllDataFolders())
        if (f->GetDisplayName() == "sim road")
            folder = f;
    ASSERT_NE(folder, nullptr) << "the typed name became a data folder";
    EXPECT_EQ(islandText.substr(0, islandText.find("[Island0]")),
              "[FileInfo]\nBaseline=" + CBaseline::Instance()->GetNetwork()->GetRootDir().string() +
                  "\nSimulation=" + folder->GetSimulatedRTFolder() + "\nIslandCount=2\n");
    // The ticked islands in list order, each numbering its devices from 0.
    const std::string islands = islandText.substr(islandText.find("[Island0]"));
    EXPECT_EQ(islands.substr(0, islands.find("[Island1]")).find("[Island0]\nname=WAN Edge Routers\nsize=4\n"),
              0u)
        << islandText;
    EXPECT_NE(islands.find("device3="), std::string::npos);
    EXPECT_EQ(islands.substr(islands.find("[Island1]")),
              "[Island1]\nname=Branch routers\nsize=9\ndevice0=BR-CORE1\ndevice1=BR-CORE2\ndevice2=BR-DIST1\n"
              "device3=BR-DIST2\ndevice4=BR-WAN-R1\ndevice5=BR-WAN-R2\ndevice6=WAN-P1\ndevice7=WAN-PE1\n"
              "device8=WAN-PE2\n");
    EXPECT_EQ(islandText.find("HQ core"), std::string::npos);

    // The log: a line per routing device and what is not simulated.
    EXPECT_NE(log.find("BR-CORE1: "), std::string::npos) << log;
    EXPECT_NE(log.find("Not simulated: BGP"), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 8), "FINISHED");

    // The simulated tables hold the stored connected and static routes.
    const QVDataFolder simulated(folder->GetSimulatedRTFolder(), "Simulation");
    const QVDataFolder* config = QVDataFolderManager::Instance()->GetConfigDataFolder();
    int compared = 0;
    for (const std::string device : {"BR-CORE1", "BR-CORE2", "BR-DIST1", "BR-WAN-R1", "WAN-P1", "WAN-PE1"}) {
        std::string stored, made;
        ASSERT_TRUE(config->ReadTable(device, DeviceTable::Route, stored)) << device;
        ASSERT_TRUE(simulated.ReadTable(device, DeviceTable::Route, made)) << device;
        EXPECT_EQ(ConnectedAndStatic(made), ConnectedAndStatic(stored)) << device;
        ++compared;
    }
    EXPECT_EQ(compared, 6);
    EXPECT_EQ(SimulatedTablesFolder(), folder->GetSimulatedRTFolder());

    // "Simulation" in the traffic path dialog: a path over those tables,
    // drawn on a new map.
    answers->AnswerDialog("CRoutePropDlg", [&](win32::ModalContext& d) {
        d.SetItemText(CRoutePropDlg::IDC_FROM, "10.2.10.31");
        d.SetItemText(CRoutePropDlg::IDC_TO, "10.2.100.10");
        d.Press(CRoutePropDlg::IDC_NEW_MAP);
        d.Press(CRoutePropDlg::IDC_ROUTE_SIMULATION);
        d.Press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_DEVICES, 0);
    testsupport::PumpEvents(20);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetNetMap(), m.Map());
    const std::vector<canvas::CCompPathlet*> paths = view->GetNetMap()->GetPathlets();
    ASSERT_EQ(paths.size(), 1u);
    const auto branches = view->GetNetMap()->GetPathLinks(paths.front()->GetId());
    ASSERT_FALSE(branches.empty());
    std::set<std::string> hops;
    for (const auto* b : branches)
        for (const auto& hop : b->GetHops())
            hops.insert(hop.device);
    EXPECT_TRUE(hops.count("BR-PC1")) << "from the PC";
    EXPECT_TRUE(hops.count("BR-SRV1")) << "to the server";
    EXPECT_TRUE(hops.count("BR-DIST1")) << "over its gateway";
}

// "Simulate..." beside "Simulation" runs the simulation whenever the engineer
// wants, tables or none, and leaves "Simulation" chosen; each run's tables
// are the ones the path is calculated over.
TEST_F(SimulationRoadTest, SimulateInThePathDialogRunsTheSimulationAgain) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    AddGroup(0x0100000000000a01ull, "Branch routers",
             {"BR-CORE1", "BR-CORE2", "BR-DIST1", "BR-DIST2", "BR-WAN-R1", "BR-WAN-R2", "WAN-P1", "WAN-PE1",
              "WAN-PE2"});
    std::vector<std::string> folders;
    for (const char* name : {"first run", "second run"})
        answers->AnswerDialog("CDlgSimulation", [&, name](win32::ModalContext& d) {
            auto* dlg = static_cast<CDlgSimulation*>(d.Object());
            ASSERT_NE(dlg, nullptr);
            d.SetItemText(CDlgSimulation::IDC_DATA_FOLDER, name);
            d.Press(IDOK);
            EXPECT_TRUE(testsupport::PumpUntil(
                [&] { return LogText(*dlg).find("FINISHED") != std::string::npos; }, 20000, "FINISHED"));
            d.Press(IDCANCEL);
            folders.push_back(SimulatedTablesFolder());
        });
    answers->AnswerDialog("CRoutePropDlg", [&](win32::ModalContext& d) {
        d.SetItemText(CRoutePropDlg::IDC_FROM, "10.2.10.31");
        d.SetItemText(CRoutePropDlg::IDC_TO, "10.2.100.10");
        d.Press(CRoutePropDlg::IDC_NEW_MAP);
        d.Press(CRoutePropDlg::IDC_ROUTE_CACHED);
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(d.Press(CRoutePropDlg::IDC_SIMULATE));
            EXPECT_FALSE(d.Ended());
            EXPECT_EQ(d.Check(CRoutePropDlg::IDC_ROUTE_SIMULATION), 1);
            EXPECT_EQ(d.Check(CRoutePropDlg::IDC_ROUTE_CACHED), 0);
        }
        d.Press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_DEVICES, 0);
    testsupport::PumpEvents(20);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_NE(folders[0].find("first run"), std::string::npos) << folders[0];
    EXPECT_NE(folders[1].find("second run"), std::string::npos) << folders[1];
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetNetMap(), m.Map()) << "drawn on a new map";
    EXPECT_EQ(view->GetNetMap()->GetPathlets().size(), 1u);
}

// The engineer who chooses "Simulation" before any simulation ran is offered
// one; once it made its tables the dialog goes on and draws the path.
TEST_F(SimulationRoadTest, TheTrafficPathDialogRunsTheSimulationAndCalculatesOverIt) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    AddGroup(0x0100000000000a01ull, "Branch routers",
             {"BR-CORE1", "BR-CORE2", "BR-DIST1", "BR-DIST2", "BR-WAN-R1", "BR-WAN-R2", "WAN-P1", "WAN-PE1",
              "WAN-PE2"});
    bool simulated = false;
    answers->AnswerMessageBox("no simulated route tables", IDYES);
    answers->AnswerDialog("CDlgSimulation", [&](win32::ModalContext& d) {
        auto* dlg = static_cast<CDlgSimulation*>(d.Object());
        ASSERT_NE(dlg, nullptr);
        d.SetItemText(CDlgSimulation::IDC_DATA_FOLDER, "from the path dialog");
        d.Press(IDOK);
        simulated =
            testsupport::PumpUntil([&] { return LogText(*dlg).find("FINISHED") != std::string::npos; }, 20000,
                                   "FINISHED in the log");
        d.Press(IDCANCEL);
    });
    answers->AnswerDialog("CRoutePropDlg", [&](win32::ModalContext& d) {
        d.SetItemText(CRoutePropDlg::IDC_FROM, "10.2.10.31");
        d.SetItemText(CRoutePropDlg::IDC_TO, "10.2.100.10");
        d.Press(CRoutePropDlg::IDC_NEW_MAP);
        d.Press(CRoutePropDlg::IDC_ROUTE_SIMULATION);
        d.Press(IDOK);
        EXPECT_TRUE(d.Ended()) << "the path dialog went on after the simulation";
    });
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_DEVICES, 0);
    testsupport::PumpEvents(20);
    ASSERT_TRUE(simulated);
    EXPECT_NE(SimulatedTablesFolder().find("from the path dialog"), std::string::npos)
        << SimulatedTablesFolder();
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetNetMap(), m.Map()) << "drawn on a new map";
    const std::vector<canvas::CCompPathlet*> paths = view->GetNetMap()->GetPathlets();
    ASSERT_EQ(paths.size(), 1u);
    std::set<std::string> hops;
    for (const auto* b : view->GetNetMap()->GetPathLinks(paths.front()->GetId()))
        for (const auto& hop : b->GetHops())
            hops.insert(hop.device);
    EXPECT_TRUE(hops.count("BR-PC1") && hops.count("BR-DIST1") && hops.count("BR-SRV1"));
}

TEST_F(SimulationRoadTest, CloseDuringARunStopsTheSimulatorAndWaitsForIt) {
    long long pid = 0;
    int exitCode = -2;
    std::chrono::milliseconds closing{0};
    std::string folderName;
    RunSimulation([&](win32::ModalContext& d, CDlgSimulation& dlg) {
        // Nothing runs yet: Close would send nothing.
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_EQ(dlg.ChildProcessId(), 0);
        // The name it offers, the time of day, is one a data folder can have.
        folderName = d.ItemText(CDlgSimulation::IDC_DATA_FOLDER);
        d.Press(IDOK);
        pid = dlg.ChildProcessId();
        EXPECT_TRUE(dlg.ChildRunning());
        const auto start = std::chrono::steady_clock::now();
        d.Press(IDCANCEL);
        closing =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_TRUE(d.Ended());
        EXPECT_FALSE(dlg.ChildRunning());
        exitCode = dlg.ChildExitCode();
    });
    ASSERT_GT(pid, 0);
    // Ended on "QUIT" by itself, not terminated, and waited for: it is gone.
    EXPECT_EQ(exitCode, 0);
    EXPECT_LT(closing.count(), 5000);
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
    EXPECT_EQ(folderName.size(), 16u) << folderName; // "2026-12-19 16-05"
    bool added = false;
    for (QVDataFolder* f : QVDataFolderManager::Instance()->GetAllDataFolders())
        added |= f->GetDisplayName() == folderName;
    EXPECT_TRUE(added) << folderName;
}

TEST_F(SimulationRoadTest, AFolderNameThatCannotBeOneStartsNothing) {
    answers->AnswerMessageBox("The data folder name cannot contain", IDOK);
    answers->AnswerMessageBox(CDlgSimulation::kAddFolderFailedText, IDOK);
    long long pid = -1;
    std::string islandFile = "unset";
    RunSimulation([&](win32::ModalContext& d, CDlgSimulation& dlg) {
        d.SetItemText(CDlgSimulation::IDC_DATA_FOLDER, "../elsewhere");
        d.Press(IDOK);
        EXPECT_FALSE(d.Ended()) << "the dialog stays open";
        EXPECT_FALSE(dlg.IsRunning());
        pid = dlg.ChildProcessId();
        islandFile = dlg.GetIslandFilePath();
    });
    EXPECT_EQ(pid, 0);
    EXPECT_EQ(islandFile, "");
    for (QVDataFolder* f : QVDataFolderManager::Instance()->GetAllDataFolders())
        EXPECT_EQ(f->GetDisplayName().find("elsewhere"), std::string::npos);
}

// The "FINISHED" of a run whose line the window has not shown yet when the
// next run starts is answered for that run only: the next run is not told
// to quit and reports its own end.
TEST_F(SimulationRoadTest, TheEndOfARunBeforeDoesNotStopTheNextRun) {
    std::string log;
    int exitCode = -2;
    RunSimulation([&](win32::ModalContext& d, CDlgSimulation& dlg) {
        d.SetItemText(CDlgSimulation::IDC_DATA_FOLDER, "twice");
        d.Press(IDOK);
        // The pipe has had "FINISHED"; its line waits for the window.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (dlg.IsRunning() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(dlg.IsRunning());
        // Run is off until then; its handler is what a second Run comes to.
        dlg.OnOK();
        EXPECT_TRUE(dlg.IsRunning());
        EXPECT_TRUE(
            testsupport::PumpUntil([&] { return !dlg.ChildRunning(); }, 20000, "the second run ended"));
        log = LogText(dlg);
        exitCode = dlg.ChildExitCode();
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    });
    size_t finished = 0;
    for (size_t at = log.find("FINISHED"); at != std::string::npos; at = log.find("FINISHED", at + 1))
        ++finished;
    EXPECT_EQ(finished, 2u) << log;
    EXPECT_EQ(exitCode, 0);
}

// A simulator that cannot be started is an alert; nothing runs and Run
// stays offered.
TEST_F(SimulationRoadTest, ASimulatorThatCannotStartIsAnAlert) {
    CDlgSimulation::SetSimulatorForTest(HomeFolder() + "/no-such-simulator");
    std::string caption;
    answers->Add([&](win32::ModalContext& box) {
        if (box.Kind() != win32::ModalKind::MessageBox || box.Text() != CDlgSimulation::kLaunchFailedText)
            return false;
        caption = box.Caption();
        box.End(IDOK);
        return true;
    });
    RunSimulation([&](win32::ModalContext& d, CDlgSimulation& dlg) {
        d.Press(IDOK);
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    });
    CDlgSimulation::SetSimulatorForTest("");
    EXPECT_EQ(caption, "Alert");
}

} // namespace
