// The device spec table in the running program: it opens from the ribbon
// and from the workspace pane's device-spec item and lists the workspace's
// specs (the sample's own, one per vendor and model of its devices); specs
// are added, changed and deleted through its dialog; its CSV export and
// import give back every cell exactly; an import says which CLI commands it
// would set before storing anything; and every change asks for the right
// itself.
#include "MapRoad.h"

#include "devicedata/CAddDeviceSpecDlg.h"
#include "devicedata/CDevSpecView.h"
#include "devicedata/DevSpecIds.h"
#include "devicedata/DeviceDataRights.h"
#include "devicedata/DeviceSpecRows.h"

#include "browser/ObjectBrowser.h"
#include "corelib/DeviceType.h"
#include "corelib/QVEnvironment.h"
#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "outside/modhub/GuiCenter.h"
#include "shell/FrameCommandIds.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

using namespace maproad;
using namespace devicedata;
using namespace devicedata::devspec;

namespace {

SDeviceSpec Spec(const std::string& vendor, const std::string& model, const std::string& config) {
    SDeviceSpec s;
    s.vendor = vendor;
    s.model = model;
    s.deviceType = DeviceType::router;
    s.cpuOid = "1.3.6.1.4.1.9.2.1.58.0";
    s.memoryOid = "1.3.6.1.4.1.9.9.48.1.1.1.6.1";
    s.configCommand = config;
    s.routeTableCommand = "show ip route";
    s.stopPagingCommand = "terminal length 0";
    s.exitCommand = "exit";
    s.privilegeCommand = "enable";
    s.invalidCommandOutput = "% Invalid input";
    s.passwordInterval = 500;
    return s;
}

std::vector<SDeviceSpec> Stored() {
    std::vector<SDeviceSpec> specs;
    EXPECT_TRUE(KOMPlus::Instance()->GetDeviceSpecs(specs, true));
    return specs;
}

class DeviceSpecTableRoadTest : public MapRoadTest {
protected:
    // The sample workspace comes with its own specs; a road that counts rows
    // starts from an empty table, deleted through the store.
    void SetUp() override {
        MapRoadTest::SetUp();
        if (keepSample)
            return;
        for (const SDeviceSpec& s : Stored())
            ASSERT_TRUE(KOMPlus::Instance()->DeleteDeviceSpec(s));
        ASSERT_TRUE(Stored().empty());
    }
    void TearDown() override {
        SetDeviceDataRightsForTest({});
        QVEnvironment::Instance()->SetOffline(false);
        MapRoadTest::TearDown();
    }

    // Selects the pane's device-spec item, as the engineer does.
    CDevSpecView* OpenFromPane() {
        ObjectBrowser* browser = frame->GetObjectBrowser();
        if (!browser || !browser->DeviceTree())
            return nullptr;
        CXTPTreeCtrl& tree = *browser->DeviceTree();
        const int image = browser->GetOwnImageBase() + kOwnDeviceSpecTable;
        if (!specItem)
            specItem = tree.InsertItem("Device Spec", image, image);
        tree.SelectItem(nullptr);
        tree.SelectItem(specItem);
        testsupport::PumpEvents(10);
        CFrameWnd* child = frame->MDIGetActive();
        return child ? dynamic_cast<CDevSpecView*>(child->GetActiveView()) : nullptr;
    }

    static std::vector<std::string> Column(CDevSpecView& view, int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < view.List().GetItemCount(); ++i)
            texts.push_back(view.List().GetItemText(i, column).GetString());
        return texts;
    }
    static void SelectRow(CDevSpecView& view, int row) {
        view.List().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Chooses an entry of the list's context menu.
    void ChooseFromMenu(CDevSpecView& view, unsigned entry) {
        answers->ChooseMenuItem(static_cast<int>(entry));
        view.OnListContextMenu(CPoint(10, 10));
        testsupport::PumpEvents(5);
    }
    void Export(CDevSpecView& view, const fs::path& file) {
        answers->AnswerFileDialog(file.string());
        answers->AnswerMessageBox(kExported, IDOK);
        ChooseFromMenu(view, kMenuExport);
    }

    HTREEITEM specItem = nullptr;
    bool keepSample = false;
};

class DeviceSpecSampleRoadTest : public DeviceSpecTableRoadTest {
protected:
    void SetUp() override {
        keepSample = true;
        DeviceSpecTableRoadTest::SetUp();
    }
};

// The sample's device specs as a text, one line a record, LF line ends.
std::string SampleSpecsText() {
    std::string text =
        ReadBytes(fs::path(testsupport::SystemFolder()) / "samples" / "network" / "device-specs.csv");
    std::string lf;
    for (char c : text)
        if (c != '\r')
            lf += c;
    return lf;
}

} // namespace

// Home > Device Data > Device Spec opens the table on the sample's specs,
// one per vendor and model its devices carry, with the OIDs and commands the
// sample's text file gives; exported, they are that file again.
TEST_F(DeviceSpecSampleRoadTest, TheRibbonOpensTheTableOnTheSamplesSpecs) {
    QAction* button = RibbonAction(shell::ID_DEVICE_SPEC_TABLE);
    ASSERT_NE(button, nullptr);
    button->trigger();
    testsupport::PumpEvents(10);
    CFrameWnd* child = frame->MDIGetActive();
    auto* view = child ? dynamic_cast<CDevSpecView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(view, nullptr);
    CString title;
    view->GetParentFrame()->GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), kTitle);

    EXPECT_EQ(Column(*view, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(*view, 1), std::vector<std::string>(4, "Cisco"));
    const std::vector<std::string> models = Column(*view, 2);
    EXPECT_EQ(models, (std::vector<std::string>{"ISR4451", "ASA5516-X", "C9500-24Y4C", "C9200L-48P-4G"}));
    EXPECT_EQ(Column(*view, 3), (std::vector<std::string>{DeviceTypeName(DeviceType::router),
                                                          DeviceTypeName(DeviceType::asa_firewall),
                                                          DeviceTypeName(DeviceType::ios_l3_switch),
                                                          DeviceTypeName(DeviceType::lan_switch)}));
    // Every model the sample's network devices carry has its spec.
    for (const TopoDevice& d : GetCurrentGlobalDevstock()->GetDevices())
        if (d.vendor == "Cisco") {
            EXPECT_NE(std::find(models.begin(), models.end(), d.model), models.end())
                << d.name << " " << d.model;
        }

    // The ISR4451 row, column by column.
    std::vector<std::string> isr;
    for (int c = 1; c < view->List().GetColumnCount(); ++c)
        isr.push_back(view->List().GetItemText(0, c).GetString());
    EXPECT_EQ(isr, (std::vector<std::string>{"Cisco", "ISR4451", DeviceTypeName(DeviceType::router),
                                             "1.3.6.1.4.1.9.2.1.58.0", "1.3.6.1.4.1.9.9.48.1.1.1.5.1",
                                             "show running-config", "show ip route", "show ip route summary",
                                             "show ip arp", "", "show cdp neighbors detail", "",
                                             "terminal length 0", "exit", "enable",
                                             "% Invalid input detected at '^' marker.", "500"}));
    EXPECT_EQ(view->List().GetItemText(1, 13), "terminal pager 0") << "the firewall's own stop paging";

    const fs::path file = fs::path(HomeFolder()) / "sample-specs.csv";
    Export(*view, file);
    std::string exported;
    for (char c : ReadBytes(file))
        if (c != '\r')
            exported += c;
    EXPECT_EQ(exported, SampleSpecsText());
}

// The item opens the one window of the table, titled "Device Spec", with
// a row per stored spec in the store's order; asking again brings back the
// same window.
TEST_F(DeviceSpecTableRoadTest, TheTableOpensFromThePaneAndListsTheStoredSpecs) {
    SDeviceSpec a = Spec("Cisco", "2811", "show running-config");
    SDeviceSpec b = Spec("Juniper", "MX5", "show configuration");
    b.deviceType = DeviceType::firewall;
    b.passwordInterval = 1200;
    ASSERT_TRUE(KOMPlus::Instance()->AddDeviceSpec(a));
    ASSERT_TRUE(KOMPlus::Instance()->AddDeviceSpec(b));

    CDevSpecView* view = OpenFromPane();
    ASSERT_NE(view, nullptr);
    CString title;
    view->GetParentFrame()->GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), kTitle);
    EXPECT_EQ(view->List().GetColumnCount(), 18);
    EXPECT_EQ(Column(*view, 0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Column(*view, 1), (std::vector<std::string>{"Cisco", "Juniper"}));
    EXPECT_EQ(Column(*view, 3), (std::vector<std::string>{DeviceTypeName(DeviceType::router),
                                                          DeviceTypeName(DeviceType::firewall)}));
    EXPECT_FALSE(DeviceTypeName(DeviceType::router).empty());
    EXPECT_EQ(Column(*view, 6), (std::vector<std::string>{"show running-config", "show configuration"}));
    EXPECT_EQ(Column(*view, 17), (std::vector<std::string>{"500", "1200"}));
    EXPECT_TRUE(view->AddButton().IsWindowEnabled());

    CFrameWnd* first = view->GetParentFrame();
    EXPECT_EQ(GuiCenter::Instance()->ShowDeviceSpecTable(), view);
    EXPECT_EQ(frame->MDIGetActive(), first);
}

// Add stores the dialog's spec and selects its new last row; Modify shows
// the row's spec, stores the change under the same id and rewrites the row;
// a type name the registry lacks keeps the dialog open; Delete asks, then
// removes exactly the selected row and its spec, leaving a gap in "ID".
TEST_F(DeviceSpecTableRoadTest, AddModifyAndDeleteGoThroughTheDialogToTheStore) {
    for (const char* model : {"A1", "A2"}) {
        SDeviceSpec s = Spec("Vendor", model, "show run");
        ASSERT_TRUE(KOMPlus::Instance()->AddDeviceSpec(s));
    }
    CDevSpecView* view = OpenFromPane();
    ASSERT_NE(view, nullptr);

    std::vector<std::string> boxes;
    answers->AnswerDialog("CAddDeviceSpecDlg", [&](win32::ModalContext& m) {
        EXPECT_EQ(m.Caption(), kTitle);
        m.SetItemText(IDC_SPEC_VENDOR, "Arista");
        m.SetItemText(IDC_SPEC_MODEL, "7050");
        EXPECT_EQ(m.ItemText(IDC_SPEC_DEVICE_TYPE), "") << "a new spec has no type chosen";
        answers->AnswerMessageBox(kTypeNull, IDOK);
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended()) << "no type keeps the dialog open";
        m.SetItemText(IDC_SPEC_DEVICE_TYPE, "No such type");
        answers->AnswerMessageBox(kTypeError, IDOK);
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended()) << "an unknown type keeps the dialog open";
        m.SetItemText(IDC_SPEC_DEVICE_TYPE, DeviceTypeName(DeviceType::l3_switch));
        m.SetItemText(IDC_SPEC_CONFIG, "show running-config");
        m.SetItemText(IDC_SPEC_PWD_INTERVAL, "250ms");
        m.Press(IDOK);
    });
    view->AddButton().Click();
    testsupport::PumpEvents(5);
    std::vector<SDeviceSpec> specs = Stored();
    ASSERT_EQ(specs.size(), 3u);
    EXPECT_EQ(specs[2].vendor, "Arista");
    EXPECT_EQ(specs[2].deviceType, DeviceType::l3_switch);
    EXPECT_EQ(specs[2].configCommand, "show running-config");
    EXPECT_EQ(specs[2].passwordInterval, 250);
    ASSERT_EQ(view->List().GetItemCount(), 3);
    EXPECT_EQ(view->List().GetNextItem(-1, LVNI_SELECTED), 2);

    SelectRow(*view, 1);
    answers->AnswerDialog("CAddDeviceSpecDlg", [&](win32::ModalContext& m) {
        EXPECT_EQ(m.ItemText(IDC_SPEC_MODEL), "A2");
        EXPECT_EQ(m.ItemText(IDC_SPEC_DEVICE_TYPE), DeviceTypeName(DeviceType::router));
        m.SetItemText(IDC_SPEC_CONFIG, "show startup-config");
        m.Press(IDOK);
    });
    view->ModifyButton().Click();
    testsupport::PumpEvents(5);
    specs = Stored();
    ASSERT_EQ(specs.size(), 3u);
    EXPECT_EQ(specs[1].model, "A2");
    EXPECT_EQ(specs[1].configCommand, "show startup-config");
    EXPECT_EQ(view->List().GetItemText(1, 6), "show startup-config");

    answers->AnswerMessageBox(kAskDelete, IDYES);
    SelectRow(*view, 1);
    view->DeleteButton().Click();
    testsupport::PumpEvents(5);
    specs = Stored();
    ASSERT_EQ(specs.size(), 2u);
    EXPECT_EQ(specs[0].model, "A1");
    EXPECT_EQ(specs[1].model, "7050");
    EXPECT_EQ(Column(*view, 2), (std::vector<std::string>{"A1", "7050"}));
    EXPECT_EQ(Column(*view, 0), (std::vector<std::string>{"1", "3"}));
}

// A spec the store no longer holds cannot be deleted: the row stays and
// the engineer is told why.
TEST_F(DeviceSpecTableRoadTest, ADeleteTheStoreRefusesKeepsTheRowAndSaysWhy) {
    SDeviceSpec s = Spec("Gone", "X", "show run");
    ASSERT_TRUE(KOMPlus::Instance()->AddDeviceSpec(s));
    CDevSpecView* view = OpenFromPane();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(KOMPlus::Instance()->DeleteDeviceSpec(s)); // behind the window's back

    std::vector<std::string> boxes;
    answers->AnswerMessageBox(kAskDelete, IDYES);
    answers->RecordMessageBoxes(boxes);
    SelectRow(*view, 0);
    view->OnDelete();
    EXPECT_EQ(view->List().GetItemCount(), 1);
    EXPECT_EQ(view->Specs().size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(kDeleteFailed), std::string::npos);
    EXPECT_NE(boxes[0].find("Gone X"), std::string::npos);
}

// Cells with separators, quotes, line breaks, formula starts, blanks and
// non-ASCII text come back exactly: export, import into an empty table and
// export again give the same bytes; importing the file over the same specs
// updates them instead of adding copies.
TEST_F(DeviceSpecTableRoadTest, ExportAndImportRoundTripHostileCellsByteForByte) {
    const std::vector<SDeviceSpec> hostile = [] {
        std::vector<SDeviceSpec> v;
        v.push_back(Spec("Acme, Inc.", "R1", "show run, all"));
        v.push_back(Spec("Quote\"d", "\"R2\"", "show \"run\""));
        v.push_back(Spec("Lines", "R3\nrev B", "show run\r\nshow ver"));
        v.push_back(Spec("=HYPERLINK(\"x\")", "+R4", "@SUM(A1)"));
        v.push_back(Spec("Gerät", "Zürich ☃", "-show run"));
        v.push_back(Spec("  padded ", "\tR6", "show run "));
        v.push_back(Spec("Empty", "R7", ""));
        return v;
    }();
    for (SDeviceSpec s : hostile)
        ASSERT_TRUE(KOMPlus::Instance()->AddDeviceSpec(s)) << s.vendor;
    CDevSpecView* view = OpenFromPane();
    ASSERT_NE(view, nullptr);
    const fs::path first = fs::path(HomeFolder()) / "specs.csv";
    Export(*view, first);
    const std::string bytes = ReadBytes(first);
    ASSERT_FALSE(bytes.empty());

    // The same specs again: nothing changes, so nothing is asked.
    answers->AnswerFileDialog(first.string());
    answers->AnswerMessageBox(kImported, IDOK);
    ChooseFromMenu(*view, kMenuImport);
    EXPECT_EQ(Stored().size(), hostile.size());

    for (const SDeviceSpec& s : Stored())
        ASSERT_TRUE(KOMPlus::Instance()->DeleteDeviceSpec(s));
    answers->AnswerFileDialog(first.string());
    answers->AnswerMessageBox("Do you want to import the device specs?", IDYES);
    answers->AnswerMessageBox(kImported, IDOK);
    ChooseFromMenu(*view, kMenuImport);
    const std::vector<SDeviceSpec> back = Stored();
    ASSERT_EQ(back.size(), hostile.size());
    for (size_t i = 0; i < back.size(); ++i) {
        SDeviceSpec expected = hostile[i];
        expected.id = back[i].id;
        EXPECT_EQ(back[i], expected) << "spec " << i;
    }
    ASSERT_EQ(view->List().GetItemCount(), static_cast<int>(hostile.size()));

    const fs::path second = fs::path(HomeFolder()) / "again.csv";
    Export(*view, second);
    EXPECT_EQ(ReadBytes(second), bytes);
}

// Before a file sets CLI commands the engineer sees them and may refuse:
// then nothing is stored. Lines that are not specs are skipped, texts too
// long for the store are cut, and a record the store refuses ends the
// import with its line and reason instead of "finished".
TEST_F(DeviceSpecTableRoadTest, TheImportShowsTheCommandsItWouldSetAndAsksFirst) {
    SDeviceSpec known = Spec("Cisco", "2811", "show running-config");
    ASSERT_TRUE(KOMPlus::Instance()->AddDeviceSpec(known));
    CDevSpecView* view = OpenFromPane();
    ASSERT_NE(view, nullptr);
    const std::string tail = "1.3.6.1.2,1.3.6.1.3,show run,,,,,,,terminal length 0,exit,enable,%,100\r\n";
    const fs::path file = fs::path(HomeFolder()) / "in.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << "Vendor,Model,Device type,Retrieve CPU,x,x,x,x,x,x,x,x,x,x,x,x,x\r\n"; // header
        out << "Cisco,2811,1000," << tail;                                            // config changes
        out << "Short,line,1000\r\n";
        out << "  \"Big, Co\",Z9,1000,1.3.6.1.2,1.3.6.1.3,\"copy run tftp://10.0.0.1/x; reload\",,,,,,,,,,,7 "
               " \r\n";
        out << std::string(70, 'V') << ",Long,1000," << tail;
    }

    std::vector<std::string> asked;
    answers->Add([&](win32::ModalContext& m) {
        if (!asked.empty() || m.Kind() != win32::ModalKind::MessageBox ||
            m.Text().find("CLI commands") == std::string::npos)
            return false;
        asked.push_back(m.Text());
        m.End(IDNO);
        return true;
    });
    answers->AnswerFileDialog(file.string());
    ChooseFromMenu(*view, kMenuImport);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Cisco 2811, Retrieve configuration: show run\n"), std::string::npos);
    EXPECT_NE(asked[0].find("Big, Co Z9, Retrieve configuration: copy run tftp://10.0.0.1/x; reload"),
              std::string::npos);
    EXPECT_EQ(asked[0].find("Retrieve route table"), std::string::npos) << "unset commands are not listed";
    EXPECT_EQ(Stored(), std::vector<SDeviceSpec>{known}) << "refused: nothing stored";

    answers->AnswerFileDialog(file.string());
    answers->AnswerMessageBox("CLI commands", IDYES);
    answers->AnswerMessageBox(kImported, IDOK);
    ChooseFromMenu(*view, kMenuImport);
    const std::vector<SDeviceSpec> specs = Stored();
    ASSERT_EQ(specs.size(), 3u);
    EXPECT_EQ(specs[0].id, known.id);
    EXPECT_EQ(specs[0].configCommand, "show run");
    EXPECT_EQ(specs[1].vendor, "Big, Co");
    EXPECT_EQ(specs[1].passwordInterval, 7);
    EXPECT_EQ(specs[2].vendor, std::string(63, 'V'));
    EXPECT_EQ(view->List().GetItemCount(), 3);

    {
        std::ofstream out(file, std::ios::binary);
        out << "Fine,F1,1000," << tail << ",NoVendor,1000," << tail;
    }
    std::vector<std::string> boxes;
    answers->AnswerFileDialog(file.string());
    answers->AnswerMessageBox("CLI commands", IDYES);
    answers->RecordMessageBoxes(boxes);
    ChooseFromMenu(*view, kMenuImport);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("stopped at line 2"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("1 of 2"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find(kImported), std::string::npos);
    EXPECT_EQ(Stored().size(), 4u);
}

// Without the right to edit device data the buttons are off and Import is
// not offered, and each command still refuses by itself; offline, a change
// is refused with the offline message while export stays possible.
TEST_F(DeviceSpecTableRoadTest, EachCommandChecksTheRightAndOfflineItself) {
    SDeviceSpec s = Spec("Cisco", "2811", "show run");
    ASSERT_TRUE(KOMPlus::Instance()->AddDeviceSpec(s));
    SetDeviceDataRightsForTest([](int level) { return level != 4; });
    CDevSpecView* view = OpenFromPane();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->AddButton().IsWindowEnabled());
    EXPECT_FALSE(view->DeleteButton().IsWindowEnabled());

    std::vector<bool> offered;
    answers->Add([&](win32::ModalContext& m) {
        if (!offered.empty() || m.Kind() != win32::ModalKind::PopupMenu)
            return false;
        offered = {m.HasControl(static_cast<int>(kMenuImport)), m.HasControl(static_cast<int>(kMenuExport))};
        m.End(0);
        return true;
    });
    view->OnListContextMenu(CPoint(5, 5));
    EXPECT_EQ(offered, (std::vector<bool>{false, true}));

    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    SelectRow(*view, 0);
    view->OnAdd();
    view->OnModify();
    view->OnDelete();
    view->ImportSpecs();
    EXPECT_EQ(boxes, std::vector<std::string>(4, kNoRight));
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(view->List().GetItemCount(), 1);

    SetDeviceDataRightsForTest({});
    QVEnvironment::Instance()->SetOffline(true);
    boxes.clear();
    answers->AnswerDialog("CAddDeviceSpecDlg", [&](win32::ModalContext& m) {
        m.SetItemText(IDC_SPEC_CONFIG, "reload");
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended());
        m.End(IDCANCEL);
    });
    view->OnModify();
    view->ImportSpecs();
    EXPECT_EQ(boxes, std::vector<std::string>(2, kOffline));
    EXPECT_EQ(Stored()[0].configCommand, "show run");

    const fs::path file = fs::path(HomeFolder()) / "offline.csv";
    Export(*view, file);
    EXPECT_NE(ReadBytes(file).find("Cisco,2811,1000,"), std::string::npos);
}
