// Bringing one's own network into a workspace in the running program: the
// ribbon's Import Configuration Files takes a folder of saved configurations
// and show output of several platforms, the devices appear in the Workspace
// pane with their links, the report says what was understood, and the
// workspace is as imported after a restart.
#include "MapRoad.h"
#include "WorkspacePaneRoad.h"

#include "shell/ImportReportDlg.h"
#include "shell/WorkspaceImport.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CompPath.h"
#include "mapcommands/CRoutePropDlg.h"
#include "mapcommands/PathCommands.h"
#include "mfc/CFileDialog.h"

#include "benchbase/Baseline.h"
#include "browser/DeviceTreeMenus.h"

#include <map>
#include <memory>
#include <optional>

using namespace maproad;

namespace {

class WorkspaceImportRoadTest : public MapRoadTest {
protected:
    // Runs the command on the folder, answering the folder chooser, the
    // report window (drawing the devices on a new map when asked to) and
    // any message box; returns what the report or the box said.
    std::string Import(const std::string& folder, bool draw = false) {
        answers->AnswerDialog("CFolderPickerDialog", [folder](win32::ModalContext& d) {
            d.SetItemText(CFileDialog::kFileNameId, folder);
            d.Press(IDOK);
        });
        // Takes the report and the message boxes of this one command only.
        auto told = std::make_shared<std::optional<std::string>>();
        answers->Add([told, draw](win32::ModalContext& box) {
            if (told->has_value())
                return false;
            if (box.Kind() == win32::ModalKind::MessageBox) {
                *told = box.Text();
                box.Press(IDOK);
                return true;
            }
            if (box.ClassName() != "CImportReportDlg")
                return false;
            *told = box.ItemText(CImportReportDlg::IDC_SUMMARY) + "\n" +
                    box.ItemText(CImportReportDlg::IDC_REPORT);
            box.Press(draw ? IDYES : IDCANCEL);
            return true;
        });
        Command(shell::ID_IMPORT_CONFIG_FILES);
        const std::string text = told->value_or("");
        *told = "done";
        return text;
    }
    CWorkspacePane& Pane() { return *frame->GetWorkspacePane(); }
    // The devices the Workspace pane lists for the whole workspace.
    std::vector<std::string> PaneNames() {
        paneroad::ShowWholeWorkspace(Pane());
        return paneroad::DeviceNames(Pane());
    }
    // The type folder the pane files the device under (its device type).
    int FolderTypeOf(const std::string& host) {
        paneroad::ShowWholeWorkspace(Pane());
        HTREEITEM device = paneroad::FindDevice(Pane(), host);
        return device ? static_cast<int>(
                            Pane().DeviceTree().GetItemData(Pane().DeviceTree().GetParentItem(device)))
                      : 0;
    }
};

bool Linked(const GlobalDevstock& topo, const std::string& a, const std::string& b, LinkEntry::Kind kind) {
    for (const LinkEntry& l : topo.GetLinks())
        if (l.kind == kind && l.touches(a) && l.touches(b))
            return true;
    return false;
}

} // namespace

TEST_F(WorkspaceImportRoadTest, AFolderOfSavedOutputBecomesDevicesLinksAndAReport) {
    const std::string folder = testsupport::CopySample("import", HomeFolder());
    CBaseline* ws = CBaseline::Instance();
    ASSERT_NE(ws, nullptr);
    const std::size_t before = ws->GetGNI()->DeviceCount();

    const std::string told = Import(folder);
    EXPECT_NE(told.find("7 files read: 4 devices added, 0 updated;"), std::string::npos) << told;
    EXPECT_NE(told.find("Every line was understood."), std::string::npos) << told;
    EXPECT_NE(told.find(WorkspaceImport::kReportFile), std::string::npos) << told;
    EXPECT_TRUE(fs::exists(WorkspaceImport::ReportPath(*CBaseline::Instance())));

    const GlobalDevstock& topo = *CBaseline::Instance()->GetGNI();
    EXPECT_EQ(topo.DeviceCount(), before + 4) << "the sample's devices stay";
    const struct {
        const char* name;
        int mainType;
    } devices[] = {{"DC-NX1", 1001}, {"EDGE-XE1", 1000}, {"FW-ASA1", 1002}, {"ACC-MST1", 1009}};
    for (const auto& d : devices)
        EXPECT_EQ(topo.GetDeviceMainType(d.name), d.mainType) << d.name;
    EXPECT_TRUE(Linked(topo, "DC-NX1", "EDGE-XE1", LinkEntry::Kind::L3));
    EXPECT_TRUE(Linked(topo, "DC-NX1", "EDGE-XE1", LinkEntry::Kind::L2))
        << "CDP names the router with its domain";
    EXPECT_TRUE(Linked(topo, "EDGE-XE1", "FW-ASA1", LinkEntry::Kind::L3));
    const std::vector<std::string> shown = PaneNames();
    for (const auto& d : devices)
        EXPECT_NE(std::find(shown.begin(), shown.end(), d.name), shown.end())
            << d.name << " in the Workspace pane";

    // The devices without a site, chosen together in the pane, are drawn
    // onto a new map by their menu's "Map", linked as the workspace links them.
    HTREEITEM unassigned = paneroad::FindItem(Pane().GroupTree(), "Unassigned");
    ASSERT_NE(unassigned, nullptr);
    paneroad::Click(Pane().GroupTree(), unassigned);
    std::vector<HTREEITEM> chosen;
    for (const auto& d : devices)
        if (HTREEITEM item = paneroad::FindDevice(Pane(), d.name))
            chosen.push_back(item);
    ASSERT_EQ(chosen.size(), std::size(devices)) << "the imported devices have no site";
    paneroad::Click(Pane().DeviceTree(), chosen.front());
    for (size_t i = 1; i < chosen.size(); ++i)
        paneroad::Click(Pane().DeviceTree(), chosen[i], Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(Pane().DeviceTree().GetSelectedCount(), chosen.size());
    answers->ChooseMenuItem(browser::ID_SELECTION_MAP);
    paneroad::Click(Pane().DeviceTree(), chosen.back(), Qt::RightButton);
    testsupport::PumpEvents(20);
    OpenMap drawn;
    drawn.frame = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(drawn.frame, nullptr);
    CTopologyView* page = drawn.frame->GetMapView();
    ASSERT_NE(page, nullptr);
    for (const auto& d : devices)
        EXPECT_NE(page->GetNetMap()->GetMapCompFinder().FindDevice(d.name), nullptr)
            << d.name << " on the new map";
    EXPECT_FALSE(page->GetNetMap()->GetLinksOf("EDGE-XE1").empty());
    answers->AnswerMessageBox("Save changes", IDNO);
    drawn.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);

    // The workspace is as imported after a restart.
    Quit(IDNO);
    Start();
    ASSERT_NE(CBaseline::Instance(), nullptr);
    for (const auto& d : devices)
        EXPECT_TRUE(CBaseline::Instance()->GetGNI()->HasDevice(d.name)) << d.name;
    EXPECT_TRUE(Linked(*CBaseline::Instance()->GetGNI(), "EDGE-XE1", "FW-ASA1", LinkEntry::Kind::L3));
}

// A file the workspace cannot read is named with the reason; a folder with
// nothing in it says so and changes nothing.
TEST_F(WorkspaceImportRoadTest, WhatIsNotUnderstoodIsReportedAndAnEmptyFolderChangesNothing) {
    const fs::path odd = fs::path(HomeFolder()) / "odd";
    fs::create_directories(odd);
    std::ofstream(odd / "R9.config") << "hostname R9\ninterface Gi0/1\n ip address 10.9.9.1 255.255.255.0\n"
                                        "ip route 10.0.0.0 broken\n";
    std::ofstream(odd / "todo.txt") << "call the carrier\n";
    const std::string told = Import(odd.string());
    EXPECT_NE(told.find("R9.config:4: bad static route"), std::string::npos) << told;
    EXPECT_NE(told.find("todo.txt: not read: neither a configuration nor show output"), std::string::npos)
        << told;
    EXPECT_TRUE(CBaseline::Instance()->GetGNI()->HasDevice("R9"));

    const fs::path empty = fs::path(HomeFolder()) / "empty";
    fs::create_directories(empty);
    const std::size_t count = CBaseline::Instance()->GetGNI()->DeviceCount();
    EXPECT_EQ(Import(empty.string()), CMainFrame::kImportNoFiles);
    EXPECT_EQ(CBaseline::Instance()->GetGNI()->DeviceCount(), count);
}

// A mixed lab laid out as collection tools leave it (configs/<host>/ and
// show/<host>/): the report says per file what was read, the devices are
// typed in the Workspace pane, drawn on a new map from the report window,
// and a path is calculated across routers of three platforms.
TEST_F(WorkspaceImportRoadTest, AMixedLabIsReadTypedDrawnAndRoutedAcrossThreePlatforms) {
    const std::string folder = testsupport::CopySample("import-lab", HomeFolder());
    const std::string told = Import(folder, true);
    EXPECT_NE(told.find("6 devices added, 0 updated"), std::string::npos) << told;
    for (const char* line :
         {"  configs/PE-XR1/show_running-config.txt: PE-XR1 configuration (IOS-XR, 6 interfaces)",
          "  show/CORE-NX1/show_version.txt: CORE-NX1 version (N9K-C93180YC-EX, 9.3(8))",
          "  show/LEAF-EOS1/show_lldp_neighbors_detail.txt: LEAF-EOS1 LLDP neighbours (1 neighbour)",
          "  README.txt: not read: neither a configuration nor show output the workspace reads",
          // The summary says nothing the detail does not: it is left out.
          "  show/BR-IOS1/show_cdp_neighbors.txt: BR-IOS1 CDP neighbours (2 neighbours, left out: "})
        EXPECT_NE(told.find(line), std::string::npos) << line << "\n" << told;
    for (const char* table : {"show/CORE-NX1/show_ip_route_vrf_all.txt: CORE-NX1 route table (",
                              "show/PE-XR1/show_route.txt: PE-XR1 route table (",
                              "show/BR-IOS1/show_ip_route.txt: BR-IOS1 route table ("})
        EXPECT_NE(told.find(table), std::string::npos) << table << "\n" << told;
    EXPECT_EQ(told.find(" lines were not understood"), std::string::npos) << told;

    // Typed from the configuration and "show version".
    const GlobalDevstock& topo = *CBaseline::Instance()->GetGNI();
    const struct {
        const char* name;
        int mainType;
        const char* model;
    } devices[] = {{"BR-IOS1", 1000, "CISCO2911/K9"}, {"CORE-NX1", 1001, "N9K-C93180YC-EX"},
                   {"PE-XR1", 1000, "ASR9K"},         {"LEAF-EOS1", 1001, "DCS-7050SX-64-F"},
                   {"FW-ASA1", 1002, "ASA5516"},      {"ACC-XE1", 1009, "C9300-48P"}};
    for (const auto& d : devices) {
        EXPECT_EQ(topo.GetDeviceMainType(d.name), d.mainType) << d.name;
        EXPECT_EQ(topo.FindDevice(d.name).model, d.model) << d.name;
        // The Workspace pane files it under the folder of its type.
        EXPECT_EQ(FolderTypeOf(d.name), d.mainType) << d.name;
    }
    EXPECT_TRUE(Linked(topo, "CORE-NX1", "PE-XR1", LinkEntry::Kind::L3));
    EXPECT_TRUE(Linked(topo, "CORE-NX1", "LEAF-EOS1", LinkEntry::Kind::L2)) << "from LLDP and CDP";

    // The report window's button drew them on a new map.
    auto* drawn = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(drawn->GetMapView(), nullptr);
    for (const auto& d : devices)
        EXPECT_NE(drawn->GetMapView()->GetNetMap()->GetMapCompFinder().FindDevice(d.name), nullptr) << d.name;

    // A path from the branch PC to the data-centre server crosses IOS, NX-OS and IOS-XR.
    answers->AnswerDialog("CRoutePropDlg", [](win32::ModalContext& d) {
        d.SetItemText(mapcommands::CRoutePropDlg::IDC_FROM, "10.10.1.10");
        d.SetItemText(mapcommands::CRoutePropDlg::IDC_TO, "10.30.1.10");
        d.Press(mapcommands::CRoutePropDlg::IDC_NEW_MAP);
        d.Press(IDOK);
    });
    drawn->GetMapView()->GetMapEditCtrl()->SelectClear();
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_DEVICES, 0);
    testsupport::PumpEvents(20);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    const auto paths = view->GetNetMap()->GetPathlets();
    ASSERT_EQ(paths.size(), 1u);
    std::vector<std::string> hops;
    const auto branches = view->GetNetMap()->GetPathLinks(paths.front()->GetId());
    ASSERT_FALSE(branches.empty());
    for (const canvas::CPathLinkBezier* b : branches) {
        EXPECT_TRUE(b->IsReached()) << "branch " << b->GetBranch() << " ended " << b->GetEnd() << ": "
                                    << b->GetReason();
        EXPECT_EQ(b->GetDestination(), "10.30.1.10");
    }
    for (const canvas::CPathLinkBezier* b : branches)
        for (const auto& hop : b->GetHops())
            if (std::find(hops.begin(), hops.end(), hop.device) == hops.end())
                hops.push_back(hop.device);
    for (const char* router : {"BR-IOS1", "CORE-NX1", "PE-XR1"})
        EXPECT_NE(std::find(hops.begin(), hops.end(), router), hops.end()) << router;
    answers->AnswerMessageBox("Save changes", IDNO);
}
