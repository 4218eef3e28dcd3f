// The asset report in the running program on a copy of the sample
// workspace, started as the engineer starts it: a right click on a device
// group of the Workspace pane, "Create Asset Report...", a folder, the
// progress dialog. The three files are read back as CSV and checked
// against the workspace's topology; a hostile description is written as
// text; a cancelled run, a refused overwrite and a run that cannot write
// its files leave the folder as it was and ask nothing more.
#include "DocRoad.h"
#include "MapRoad.h"
#include "WorkspacePaneRoad.h"

#include "browser/GroupTreeMenus.h"
#include "corelib/DeviceType.h"
#include "docpanel/BlockParams.h"
#include "mfc/CFileDialog.h"
#include "netdoc/AssetReport.h"
#include "netdoc/AssetReportProgress.h"
#include "netdoc/AssetReportRows.h"
#include "netdoc/CNetworkDocAction.h"
#include "shell/FrameWorkspaceCommandIds.h"
#include "topostore/Topostore.h"
#include "xtp/CommandBars.h"

#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace maproad;
using namespace paneroad;

namespace {

using docroad::ReadCsv;
using docroad::Row;

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> kReportFiles = {"Device Information.csv", "Device Interface Information.csv",
                                               "Switch Port Information.csv"};

class AssetReportRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        ASSERT_NE(frame->GetWorkspacePane(), nullptr);
        frame->ShowDockingPane(165, true);
        testsupport::PumpEvents(5);
        out = fs::path(HomeFolder()) / "report";
        fs::create_directories(out);
    }
    CTreeCtrl& Groups() { return frame->GetWorkspacePane()->GroupTree(); }

    // What the run showed: the progress dialog's caption and the texts of
    // the message boxes.
    struct Seen {
        std::string progressCaption;
        int progressRange = 0;
        std::vector<std::string> boxes;
    };
    // Runs "Create Asset Report..." of the device group's menu into the
    // folder; the progress dialog runs to its end, or is cancelled at once;
    // every message box is answered No.
    std::shared_ptr<Seen> RunReport(bool cancel = false, const std::string& group = "WAN Edge Routers") {
        auto seen = AnswerTheRun(cancel);
        HTREEITEM item = FindItem(Groups(), group);
        EXPECT_NE(item, nullptr) << group;
        bool chosen = false;
        answers->Add([&chosen](win32::ModalContext& m) {
            if (chosen || m.Kind() != win32::ModalKind::PopupMenu)
                return false;
            chosen = m.Press(browser::ID_GROUP_ASSET_REPORT);
            if (!m.Ended())
                m.End(0);
            return true;
        });
        Click(Groups(), item, Qt::RightButton);
        testsupport::PumpEvents(20);
        EXPECT_TRUE(chosen) << "\"Create Asset Report...\" of " << group;
        return seen;
    }
    // The answers of a run: the folder, the progress dialog, every message box.
    std::shared_ptr<Seen> AnswerTheRun(bool cancel) {
        answers.reset();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        auto seen = std::make_shared<Seen>();
        const fs::path folder = out;
        answers->AnswerDialog("CFolderPickerDialog", [folder](win32::ModalContext& d) {
            d.SetItemText(CFileDialog::kFileNameId, folder.string());
            d.Press(IDOK);
        });
        answers->Add([seen, cancel](win32::ModalContext& m) {
            if (m.Kind() != win32::ModalKind::Dialog || m.ClassName() != "CThreadProgressDlg")
                return false;
            seen->progressCaption = m.Caption();
            if (auto* dlg = static_cast<netdoc::CThreadProgressDlg*>(m.Object()))
                seen->progressRange = dlg->StepRange();
            if (cancel)
                m.Press(IDCANCEL);
            else
                EXPECT_TRUE(testsupport::PumpUntil([&m] { return m.Ended(); }, 20000, "the report written"));
            return true;
        });
        answers->Add([seen](win32::ModalContext& m) {
            if (m.Kind() != win32::ModalKind::MessageBox)
                return false;
            seen->boxes.push_back(m.Text());
            m.Press(m.HasControl(IDNO) ? IDNO : IDOK);
            return true;
        });
        return seen;
    }

    fs::path out;
};

} // namespace

// The three files parse as CSV: a header and one row per network device of
// the workspace, per interface and per switch port, whatever the group the
// menu was opened on; then the question to open the folder.
TEST_F(AssetReportRoadTest, TheReportHoldsARowPerDeviceInterfaceAndSwitchPort) {
    const auto seen = RunReport();
    EXPECT_EQ(seen->progressCaption, netdoc::kAssetBuilding);
    EXPECT_EQ(seen->boxes, (std::vector<std::string>{netdoc::kAssetOpenFolder}));
    ASSERT_EQ(FilesIn(out), kReportFiles);

    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    std::vector<std::string> devices;
    std::vector<std::pair<std::string, std::string>> interfaces, ports;
    for (int type : DeviceType::GetMainTypesOfNetworkDevices())
        for (const TopoDevice& d : topo->GetDevicesOfType(type)) {
            devices.push_back(d.name);
            for (const TopoInterface& i : topo->GetInterfaces(d.name))
                interfaces.emplace_back(d.name, i.name);
            if (type == DeviceType::l3_switch || type == DeviceType::lan_switch || type == DeviceType::wap)
                for (const SwitchPort& p : topo->GetSwitchPorts(d.name))
                    ports.emplace_back(d.name, p.name);
        }
    ASSERT_GT(devices.size(), 20u) << "the sample's network devices";
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(seen->progressRange, static_cast<int>(devices.size()));

    const auto deviceRows = ReadCsv(out / kReportFiles[0]);
    ASSERT_FALSE(deviceRows.empty());
    EXPECT_EQ(deviceRows[0], netdoc::AssetReportRows::DeviceHeader());
    std::vector<std::string> written;
    for (size_t i = 1; i < deviceRows.size(); ++i) {
        ASSERT_EQ(deviceRows[i].size(), 11u) << i;
        written.push_back(deviceRows[i][1]);
        // Without a stored "show version" the software is the one that
        // wrote the configuration (the sample's are "version 17.9").
        EXPECT_EQ(deviceRows[i][6], "17.9") << deviceRows[i][1];
    }
    EXPECT_EQ(written, devices);

    const auto interfaceRows = ReadCsv(out / kReportFiles[1]);
    ASSERT_FALSE(interfaceRows.empty());
    EXPECT_EQ(interfaceRows[0], netdoc::AssetReportRows::InterfaceHeader());
    std::vector<std::pair<std::string, std::string>> writtenInterfaces;
    Row vlan10;
    for (size_t i = 1; i < interfaceRows.size(); ++i) {
        ASSERT_EQ(interfaceRows[i].size(), 11u) << i;
        writtenInterfaces.emplace_back(interfaceRows[i][0], interfaceRows[i][1]);
        if (interfaceRows[i][0] == "HQ-DIST1" && interfaceRows[i][1] == "Vlan10")
            vlan10 = interfaceRows[i];
    }
    EXPECT_EQ(writtenInterfaces, interfaces);
    EXPECT_EQ(vlan10, (Row{"HQ-DIST1", "Vlan10", "10.1.10.1/24", vlan10.size() > 3 ? vlan10[3] : "", "up",
                           vlan10.size() > 5 ? vlan10[5] : "", "", "ospf 1", "", "", "Users-Floor1"}))
        << "the sample's HQ-DIST1 Vlan10 and its configuration's OSPF network";

    const auto portRows = ReadCsv(out / kReportFiles[2]);
    ASSERT_FALSE(portRows.empty());
    EXPECT_EQ(portRows[0], netdoc::AssetReportRows::SwitchPortHeader());
    std::vector<std::pair<std::string, std::string>> writtenPorts;
    for (size_t i = 1; i < portRows.size(); ++i) {
        ASSERT_EQ(portRows[i].size(), 8u) << i;
        writtenPorts.emplace_back(portRows[i][0], portRows[i][1]);
    }
    EXPECT_EQ(writtenPorts, ports) << "each switch port once";
}

// A description that a spreadsheet would run as a formula, set on the
// workspace, is written as text.
TEST_F(AssetReportRoadTest, AHostileDescriptionIsWrittenInertly) {
    const std::string hostile = "=cmd|' /C calc'!A0";
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    ASSERT_TRUE(topo->UpdateInterfaceDescription("HQ-DIST1", "Vlan10", hostile));
    TopoDevice dist = topo->GetDevice("HQ-DIST1");
    dist.site = "@SUM(1+1)*cmd|' /C calc'!A0";
    dist.model = "\t=1+2"; // a tab before the formula hides it from a first-character check
    ASSERT_TRUE(topo->UpdateDevice(dist));
    RunReport();
    ASSERT_EQ(FilesIn(out), kReportFiles);

    const std::string interfaces = ReadBytes(out / kReportFiles[1]);
    EXPECT_NE(interfaces.find(",\"'" + hostile + "\"\r\n"), std::string::npos)
        << "quoted, after a single quote";
    EXPECT_EQ(interfaces.find(",=cmd"), std::string::npos);
    EXPECT_EQ(interfaces.find(",\"=cmd"), std::string::npos);
    const std::string devices = ReadBytes(out / kReportFiles[0]);
    EXPECT_NE(devices.find(",\"'@SUM(1+1)*cmd|' /C calc'!A0\","), std::string::npos) << devices;
    bool distRow = false;
    for (const Row& row : ReadCsv(out / kReportFiles[0]))
        if (row.size() > 4 && row[1] == "HQ-DIST1") {
            distRow = true;
            EXPECT_EQ(row[4], "'\t=1+2") << "the model, after a single quote";
        }
    EXPECT_TRUE(distRow);
    for (const fs::path& file : {out / kReportFiles[0], out / kReportFiles[1]})
        for (const Row& row : ReadCsv(file))
            for (const std::string& cell : row)
                EXPECT_TRUE(cell.empty() || std::string("=+-@\t\r").find(cell[0]) == std::string::npos)
                    << cell;
}

// Cancel, No to the overwrite question, or a file that cannot be written:
// the folder keeps what it held and no question to open it follows.
TEST_F(AssetReportRoadTest, ACancelledRefusedOrFailedRunLeavesTheFolderAsItWas) {
    {
        const auto seen = RunReport(true);
        EXPECT_EQ(seen->progressCaption, netdoc::kAssetBuilding) << "the progress dialog came";
        EXPECT_TRUE(seen->boxes.empty());
        EXPECT_TRUE(FilesIn(out).empty()) << "no partial file";
    }
    {
        std::ofstream(out / kReportFiles[0]) << "earlier";
        const auto seen = RunReport();
        EXPECT_EQ(seen->boxes, (std::vector<std::string>{netdoc::kAssetExists})) << "answered No";
        EXPECT_TRUE(seen->progressCaption.empty()) << "nothing written";
        EXPECT_EQ(ReadBytes(out / kReportFiles[0]), "earlier");
    }
    {
        fs::remove(out / kReportFiles[0]);
        // The switch-port file's staging name is taken by a folder.
        fs::create_directory(out / (kReportFiles[2] + ".part"));
        const auto seen = RunReport();
        ASSERT_EQ(seen->boxes.size(), 1u);
        EXPECT_EQ(seen->boxes[0], netdoc::kAssetWriteFailed + (out / kReportFiles[2]).string() + ".");
        EXPECT_EQ(FilesIn(out), (std::vector<std::string>{kReportFiles[2] + ".part"}));
    }
}

// The Home tab's "Asset Report" writes the same report. A switch port's
// speed there is the speed a network document's switch-port table shows for
// it, with "M" after it.
TEST_F(AssetReportRoadTest, TheHomeTabWritesTheReportWithTheSpeedsOfTheSwitchPortTable) {
    CXTPRibbonTab* home = frame->GetCommandBars()->GetRibbonBar()->GetTab(0);
    ASSERT_NE(home, nullptr);
    CXTPControl* button = nullptr;
    for (int g = 0; g < home->GetGroupCount() && !button; ++g)
        for (int i = 0; i < home->GetGroup(g)->GetCount(); ++i)
            if (home->GetGroup(g)->GetAt(i)->GetID() == shell::ID_ASSET_REPORT)
                button = home->GetGroup(g)->GetAt(i);
    ASSERT_NE(button, nullptr) << "on the Home tab";
    ASSERT_NE(button->GetButton(), nullptr);
    EXPECT_EQ(button->GetButton()->text().simplified().toStdString(), "Asset Report");
    EXPECT_FALSE(button->GetButton()->icon().isNull());

    const auto seen = AnswerTheRun(false);
    button->GetButton()->click();
    testsupport::PumpEvents(20);
    EXPECT_EQ(seen->progressCaption, netdoc::kAssetBuilding);
    EXPECT_EQ(seen->boxes, (std::vector<std::string>{netdoc::kAssetOpenFolder}));
    ASSERT_EQ(FilesIn(out), kReportFiles);

    BlockParamBase columns(0, BlockParamBase::Kind::Group);
    columns.AddItem(std::make_unique<BlockParam_Check>(docpanel::kColPortSpeed, true));
    CNetworkDocAction action;
    std::map<std::pair<std::string, std::string>, std::string> tableSpeeds;
    const auto portRows = ReadCsv(out / kReportFiles[2]);
    int withSpeed = 0;
    for (size_t i = 1; i < portRows.size(); ++i) {
        const Row& row = portRows[i];
        ASSERT_EQ(row.size(), 8u) << i;
        if (!tableSpeeds.count({row[0], row[1]})) {
            docpanel::EntryTable table;
            ASSERT_TRUE(action.GetSwitchPortTable(row[0], table, &columns, true, false, false, ""));
            for (const docpanel::TableEntry& entry : table)
                tableSpeeds[{row[0], entry.key.substr(1)}] = entry.row.empty() ? "?" : entry.row[0];
        }
        const std::string& speed = tableSpeeds[{row[0], row[1]}];
        EXPECT_EQ(row[2], speed.empty() || speed == "auto" ? speed : speed + "M") << row[0] << " " << row[1];
        withSpeed += !row[2].empty();
    }
    EXPECT_GT(withSpeed, 0) << "the sample's ports have the rate of their interfaces";
}
