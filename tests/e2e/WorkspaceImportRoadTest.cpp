// Bringing one's own network into a workspace in the running program: the
// ribbon's Import Configuration Files takes a folder of saved configurations
// and show output of several platforms, the devices appear in the Workspace
// pane with their links, the report says what was understood, and the
// workspace is as imported after a restart.
#include "MapRoad.h"

#include "shell/WorkspaceImport.h"

#include "mfc/CFileDialog.h"

#include "benchbase/Baseline.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <optional>

using namespace maproad;

namespace {

class WorkspaceImportRoadTest : public MapRoadTest {
protected:
    // Runs the command on the folder, answering the folder chooser and the
    // closing message; returns that message.
    std::string Import(const std::string& folder) {
        answers->AnswerDialog("CFolderPickerDialog", [folder](win32::ModalContext& d) {
            d.SetItemText(CFileDialog::kFileNameId, folder);
            d.Press(IDOK);
        });
        // Takes the message boxes of this one command only.
        auto told = std::make_shared<std::optional<std::string>>();
        answers->Add([told](win32::ModalContext& box) {
            if (box.Kind() != win32::ModalKind::MessageBox || told->has_value())
                return false;
            *told = box.Text();
            box.Press(IDOK);
            return true;
        });
        Command(shell::ID_IMPORT_CONFIG_FILES);
        const std::string text = told->value_or("");
        *told = "done";
        return text;
    }
    std::vector<std::string> PaneNames() const {
        std::vector<std::string> names;
        for (QTreeWidget* tree : frame->GetWidget()->findChildren<QTreeWidget*>())
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                names.push_back((*it)->text(0).toStdString());
        return names;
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
    EXPECT_NE(told.find("7 files read: 4 devices added, 0 updated."), std::string::npos) << told;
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

    // A double-click on the devices without a site draws them onto a new
    // map, linked as the workspace links them.
    QTreeWidgetItem* group = nullptr;
    for (QTreeWidget* tree : frame->GetWidget()->findChildren<QTreeWidget*>())
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == "Devices" && (*it)->parent())
                group = *it;
    ASSERT_NE(group, nullptr);
    Q_EMIT group->treeWidget()->itemDoubleClicked(group, 0);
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
    EXPECT_NE(told.find("todo.txt: neither a configuration nor show output"), std::string::npos) << told;
    EXPECT_TRUE(CBaseline::Instance()->GetGNI()->HasDevice("R9"));

    const fs::path empty = fs::path(HomeFolder()) / "empty";
    fs::create_directories(empty);
    const std::size_t count = CBaseline::Instance()->GetGNI()->DeviceCount();
    EXPECT_EQ(Import(empty.string()), CMainFrame::kImportNoFiles);
    EXPECT_EQ(CBaseline::Instance()->GetGNI()->DeviceCount(), count);
}
