// The device panel's property sources over a small workspace: the rows
// each kind of device, interface and module shows, edits that reach the
// store and survive reopening, refused edits that are told and undone, the
// site, workspace and project sources and the centre that makes sources.
#include "DevicepanelTest.h"

#include "devicepanel/CDeviceProperty.h"
#include "devicepanel/CInterfaceProperty.h"
#include "devicepanel/CModuleInterfaceProperty.h"
#include "devicepanel/CSiteProperty.h"
#include "devicepanel/CWorkspaceProperty.h"
#include "devicepanel/DevicepanelCenterImpl.h"
#include "devicepanel/PropertyCommon.h"

#include "benchbase/Baseline.h"
#include "corelib/DeviceType.h"
#include "netmodel/Groups.h"
#include "topostore/Topostore.h"
#include "topostore/WorkspaceDb.h"

#include <QLineEdit>

#include <map>

using namespace devicepanel;

namespace {

// Drives the property sources through the fixture: a test shows a source, reads its rows and plays
// the user's edit by calling OnValueChanged on an item. The grid's parent passes the change to the
// source, which writes it to the workspace store and to the open topology. Reading the topology at
// once checks the memory, and reading it after ReopenWorkspace checks the disk. Refusals are
// provoked by a store that takes no writes or by a bad value, with the message boxes recorded.
// Tests that install a configlet shower must remove it before they end, as it refers to their
// local variables.
TEST(PropertyCommon, ModulesAndAddressesAreToldFromTheirText) {
    // The number before the first slash is the slot, so "Serial2/0.100" gives Slot 2. Names
    // without a slash are Fixed, even "Vlan10" with its digits.
    const std::vector<std::pair<std::string, std::string>> modules = {{"GigabitEthernet0/1", "Slot 0"},
                                                                      {"GigabitEthernet1/0/24", "Slot 1"},
                                                                      {"Serial2/0.100", "Slot 2"},
                                                                      {"Vlan10", "Fixed"},
                                                                      {"Loopback0", "Fixed"},
                                                                      {"eth0", "Fixed"},
                                                                      {"", "Fixed"}};
    for (const auto& [name, module] : modules)
        EXPECT_EQ(ModuleOfInterface(name), module) << name;
    // Empty text is valid, which lets an address be cleared. Blanks, signs, empty parts and
    // anything but four parts are refused.
    const std::vector<std::pair<std::string, bool>> ips = {
        {"", true},         {"10.0.0.1", true},    {"255.255.255.255", true}, {"10.0.0.256", false},
        {"10.0.0", false},  {"10.0.0.1.1", false}, {"10.0.0.-1", false},      {" 10.0.0.1", false},
        {"10..0.1", false}, {"a.b.c.d", false}};
    for (const auto& [text, valid] : ips)
        EXPECT_EQ(IsDottedIpv4OrEmpty(text), valid) << "\"" << text << "\"";
}

TEST_F(DevicepanelTest, DeviceSourceShowsTheKeyRowsOfEachKind) {
    struct Case {
        std::string host;
        int subType;
        std::map<std::string, std::string> device; // "Device" rows
        std::vector<std::string> absent;           // "Device" rows that must not be there
        // Two more forms: "-" skips the configuration and interface checks, and other text must
        // equal the Modified row.
        std::string configTime;                    // "" means a real time
        // The value is the address, two blanks and the neighbour. GigabitEthernet0/0 of r1 has two
        // neighbours and shows the layer 2 one, sw1; eth0 of pc1 has only a layer 3 link and shows
        // that.
        std::map<std::string, std::string> interfaces;
    };
    // "PC1" is written in capitals on purpose of the check: the device is found without regard to
    // case, its Name row reads "pc1", and the title keeps the text given.
    const std::vector<Case> cases = {
        {"r1",
         1000,
         {{"Name", "r1"},
          {"Type", DeviceType::Int2Str(1000)},
          {"Vendor", "Acme"},
          {"Model", "X1"},
          {"Site", "HQ"},
          {"Management IP", "10.0.0.1"},
          {"Description", ""}},
         {"Default Gateway", "Status"},
         "",
         {{"GigabitEthernet0/0", "10.0.0.1/24  to sw1 GigabitEthernet1/0/1"},
          {"GigabitEthernet0/1", "unassigned"},
          {"Loopback0", "10.255.255.1/32"}}},
        {"sw1",
         1009,
         {{"Type", DeviceType::Int2Str(1009)}, {"Management IP", ""}},
         {"Default Gateway"},
         kNotInWorkspace,
         {{"GigabitEthernet1/0/1", "unassigned  to r1 GigabitEthernet0/0"}}},
        {"PC1",
         1004,
         {{"Name", "pc1"}, {"Default Gateway", "10.0.0.1"}},
         {},
         kNotInWorkspace,
         {{"eth0", "10.0.0.50/24  to r1 GigabitEthernet0/0"}}},
        {"ghost", 0, {{"Name", "ghost"}, {"Status", kNotInWorkspace}}, {"Type", "Vendor"}, "-", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        auto* source = new CDeviceProperty(c.host.c_str(), nullptr, true);
        // Asked before Show, so the sub type must be known as soon as the source is constructed;
        // an unknown device gives 0.
        EXPECT_EQ(source->GetDevSubType(), c.subType);
        Show(source);
        EXPECT_EQ(host.title, "Properties: " + c.host);
        for (const auto& [caption, value] : c.device)
            EXPECT_EQ(Row("Device", caption), value) << caption;
        for (const auto& caption : c.absent)
            EXPECT_EQ(Item("Device", caption), nullptr) << caption;
        if (c.configTime == "-")
            continue;
        if (c.configTime.empty()) {
            EXPECT_NE(Row("Configuration", "File").find("r1.config"), std::string::npos);
            EXPECT_EQ(Row("Configuration", "Modified").size(), 19u) << "a time as yyyy-mm-dd hh:mm:ss";
        } else {
            EXPECT_EQ(Row("Configuration", "Modified"), c.configTime);
        }
        ASSERT_NE(grid.FindItem("Interfaces"), nullptr);
        // The loop below finds missing or wrong rows; only this count finds extra ones.
        EXPECT_EQ(grid.FindItem("Interfaces")->GetChilds().size(), c.interfaces.size());
        for (const auto& [name, value] : c.interfaces)
            EXPECT_EQ(Row("Interfaces", name), value) << name;
    }
}

TEST_F(DevicepanelTest, DeviceEditsAreStoredAndSurviveReopeningTheWorkspace) {
    Show(new CDeviceProperty("r1", nullptr, true));
    CXTPPropertyGridItem* desc = Item("Device", "Description");
    ASSERT_NE(desc, nullptr);
    EXPECT_FALSE(desc->GetReadOnly());
    EXPECT_TRUE(Item("Device", "Name")->GetReadOnly());
    EXPECT_TRUE(desc->OnEditBegins()) << "the edit request names the item through its record";
    EXPECT_EQ(qobject_cast<QLineEdit*>(desc->GetEditorWidget())->maxLength(), 1024);

    testsupport::ModalAnswerers answers; // any message box fails the test
    // The quotes would break an SQL statement put together from plain text, so reading them back
    // shows that they are stored as typed.
    desc->OnValueChanged("rack 4, 'core'");
    Item("Device", "Management IP")->OnValueChanged("192.0.2.7");
    Item("Device", "Vendor")->OnValueChanged("Other");
    // FindDevice returns a copy, so this is the state after all three edits and stays usable when
    // the workspace is reopened.
    const TopoDevice now = GetCurrentGlobalDevstock()->FindDevice("r1");
    EXPECT_EQ(now.description, "rack 4, 'core'") << "the open topology follows the store";
    EXPECT_EQ(now.manageIp.textForm(), "192.0.2.7");

    ASSERT_TRUE(ReopenWorkspace());
    const TopoDevice back = GetCurrentGlobalDevstock()->FindDevice("r1");
    EXPECT_EQ(back.description, "rack 4, 'core'");
    EXPECT_EQ(back.manageIp.textForm(), "192.0.2.7");
    EXPECT_EQ(back.vendor, "Other");
    EXPECT_EQ(back.model, "X1") << "fields not edited stay";
}

// Each case makes one edit that must fail, and expects one message, the old value back in the grid
// and nothing changed on disk.
TEST_F(DevicepanelTest, RefusedDeviceEditsAreToldAndTheStoredValueComesBack) {
    struct Case {
        const char* what;
        const char* caption;
        const char* value;
        bool readOnlyStore;
        const char* told;
        const char* stored;
    };
    // In the first case the store accepts writes, so the refusal can come only from the value: 300
    // is above 255.
    const std::vector<Case> cases = {
        {"an address that is not IPv4", "Management IP", "10.0.0.300", false, "not an IPv4 address",
         "10.0.0.1"},
        {"a store that takes no writes", "Description", "rack 9", true,
         "Description of r1 was not saved: the workspace database refused", ""},
        {"a store that takes no writes", "Vendor", "Other", true,
         "Vendor of r1 was not saved: the workspace database refused", "Acme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.caption);
        sqlite3* db = CBaseline::Instance()->GetDB()->handle();
        // With query_only set, SQLite refuses changes on this connection but still reads, so the
        // source fills its rows as usual and fails only when it writes.
        ASSERT_TRUE(
            SqlStatement(db, c.readOnlyStore ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0").exec());
        Show(new CDeviceProperty("r1", nullptr, true));
        std::vector<std::string> told;
        {
            // The recorder lives just for the edit; a message box at another moment would not be
            // counted here.
            testsupport::ModalAnswerers answers;
            answers.RecordMessageBoxes(told);
            Item("Device", c.caption)->OnValueChanged(c.value);
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("r1"), std::string::npos) << "the message names the device";
        EXPECT_EQ(Row("Device", c.caption), c.stored) << "the item shows the stored value again";
        // The setting belongs to the connection, which the next case uses again, so it is lifted
        // here.
        ASSERT_TRUE(SqlStatement(db, "PRAGMA query_only = 0").exec());
    }
    // Reading from disk shows that no refused value was stored although the grid and the topology
    // looked right.
    ASSERT_TRUE(ReopenWorkspace());
    const TopoDevice back = GetCurrentGlobalDevstock()->FindDevice("r1");
    EXPECT_EQ(back.manageIp.textForm(), "10.0.0.1");
    EXPECT_EQ(back.vendor, "Acme");
    EXPECT_EQ(back.description, "");
}

TEST_F(DevicepanelTest, AReadOnlyWorkspaceRefusesEditsAndSaysSo) {
    // The workspace is closed before its file is locked, because a connection already open could
    // keep its right to write.
    QVRootImpl::Instance()->CloseCurrentBaseline();
    {
        Unwritable lock((folder / WorkspaceDb::kFileName).string());
        // Where the file stays writable despite the lock, a refusal cannot be provoked, so the
        // test is skipped and not failed.
        if (!lock.held())
            GTEST_SKIP() << "this machine lets the test write any file";
        ASSERT_TRUE(ReopenWorkspace());
        ASSERT_TRUE(CBaseline::Instance()->GetDB()->IsReadOnly());
        Show(new CDeviceProperty("r1", nullptr, true));
        std::vector<std::string> told;
        {
            testsupport::ModalAnswerers answers;
            answers.RecordMessageBoxes(told);
            Item("Device", "Description")->OnValueChanged("rack 9");
            // This replaces the device source in the grid, so the Row check further down reads the
            // interface's description.
            Show(new CInterfaceProperty("r1", "GigabitEthernet0/0", nullptr, true));
            Item("Interface", "Description")->OnValueChanged("lost");
        }
        ASSERT_EQ(told.size(), 2u);
        EXPECT_NE(told[0].find("The Description of r1 was not saved: the workspace database"),
                  std::string::npos)
            << told[0];
        EXPECT_NE(told[0].find("is read-only"), std::string::npos) << told[0];
        EXPECT_NE(told[1].find("is read-only"), std::string::npos) << told[1];
        EXPECT_EQ(Row("Interface", "Description"), "to sw1");
        EXPECT_EQ(GetCurrentGlobalDevstock()->FindDevice("r1").description, "");
        // Closed while the lock still holds, so that the opening after the block makes a new
        // connection to a writable file.
        QVRootImpl::Instance()->CloseCurrentBaseline();
    }
    ASSERT_TRUE(ReopenWorkspace());
    EXPECT_EQ(GetCurrentGlobalDevstock()->FindDevice("r1").description, "");
}

// With a window given and false as the last argument, the title goes to that window and not to the
// pane.
TEST_F(DevicepanelTest, ADeviceShownInThePropertyDialogTitlesTheDialog) {
    CWnd dialog;
    ASSERT_TRUE(dialog.Create(nullptr, "Property", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    host.title.clear();
    Show(new CDeviceProperty("sw1", &dialog, false));
    EXPECT_EQ(dialog.GetWindowText().str(), "Properties: sw1");
    EXPECT_EQ(host.title, "") << "the main window's pane keeps its title";
    // The source was given a pointer to the local dialog, so it must be gone before the dialog is.
    // TearDown would come too late, after the test body has ended.
    host.source = nullptr;
    grid.ResetContent();
    shown.reset();
    dialog.DestroyWindow();
}

TEST_F(DevicepanelTest, InterfaceSourceShowsAddressesStateNeighboursAndSwitchPorts) {
    std::vector<std::string> configlets;
    CWnd configlet;
    // The shower captures local variables by reference and outlives this statement, hence the
    // reset to null at the end of the test.
    SetConfigletShower([&](CWnd* wnd, const std::string& device, const std::string& item) {
        EXPECT_EQ(wnd, &configlet);
        configlets.push_back(device + " " + item);
    });
    // The short name finds GigabitEthernet0/0. The title keeps "Gi0/0" as given, while the Name
    // row and the configlet use the full name.
    Show(new CInterfaceProperty("r1", "Gi0/0", &configlet, true));
    EXPECT_EQ(host.title, "Properties: r1 Gi0/0");
    EXPECT_EQ(Row("Interface", "Name"), "GigabitEthernet0/0");
    EXPECT_EQ(Row("Interface", "IP Address"), "10.0.0.1/24");
    EXPECT_EQ(Row("Interface", "Status"), "up");
    EXPECT_EQ(Row("Neighbors", "pc1"), "eth0 (layer 3)");
    EXPECT_EQ(Row("Neighbors", "sw1"), "GigabitEthernet1/0/1 (layer 2)");
    EXPECT_EQ(grid.FindItem("Switch Port"), nullptr);
    // Showing the source is enough to bring up the configlet once; no item has been selected.
    EXPECT_EQ(configlets, std::vector<std::string>{"r1 GigabitEthernet0/0"});

    Show(new CInterfaceProperty("r1", "GigabitEthernet0/1", nullptr, true));
    EXPECT_EQ(Row("Interface", "IP Address"), "unassigned");
    EXPECT_EQ(Row("Interface", "Status"), "shut down");
    // An interface without links gets a "None" row with an empty value, and Row would fail if that
    // row were missing.
    EXPECT_EQ(Row("Neighbors", "None"), "");

    Show(new CInterfaceProperty("sw1", "GigabitEthernet1/0/1", nullptr, true));
    EXPECT_EQ(Row("Switch Port", "Mode"), "access");
    EXPECT_EQ(Row("Switch Port", "Access VLAN"), "10");
    EXPECT_EQ(Row("Neighbors", "r1"), "GigabitEthernet0/0 (layer 2)");
    EXPECT_EQ(configlets.size(), 1u) << "no configlet window, nothing shown";

    // The description is edited and stored; a refusal puts it back.
    Item("Interface", "Description")->OnValueChanged("to r1");
    EXPECT_EQ(GetCurrentGlobalDevstock()->FindInterface("sw1", "GigabitEthernet1/0/1")->description, "to r1");
    // The same connection now refuses writes, so the next edit gets as far as the store and fails
    // there.
    ASSERT_TRUE(SqlStatement(CBaseline::Instance()->GetDB()->handle(), "PRAGMA query_only = 1").exec());
    std::vector<std::string> told;
    {
        testsupport::ModalAnswerers answers;
        answers.RecordMessageBoxes(told);
        Item("Interface", "Description")->OnValueChanged("lost");
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("sw1 GigabitEthernet1/0/1 was not saved: the workspace database refused"),
              std::string::npos)
        << told[0];
    // The value that returns is the last one stored, "to r1", and not the empty description the
    // workspace began with.
    EXPECT_EQ(Row("Interface", "Description"), "to r1");
    ASSERT_TRUE(SqlStatement(CBaseline::Instance()->GetDB()->handle(), "PRAGMA query_only = 0").exec());
    ASSERT_TRUE(ReopenWorkspace());
    EXPECT_EQ(GetCurrentGlobalDevstock()->FindInterface("sw1", "GigabitEthernet1/0/1")->description, "to r1");
    SetConfigletShower(nullptr);
}

TEST_F(DevicepanelTest, ModulesGroupInterfacesBySlotAndSelectingOneShowsItsConfiglet) {
    std::vector<std::string> configlets;
    CWnd configlet;
    SetConfigletShower([&](CWnd*, const std::string& device, const std::string& item) {
        configlets.push_back(device + " " + item);
    });
    auto* source = new CModuleInterfaceProperty("r1", true);
    // This source gets its configlet window through a setter and not its constructor, so it is set
    // before Show.
    source->SetConfigletWnd(&configlet);
    Show(source);
    CXTPPropertyGridItem* modules = grid.FindItem(CModuleInterfaceProperty::kModulesCaption);
    ASSERT_NE(modules, nullptr);
    // The three interfaces of r1 fall into two modules: both GigabitEthernet0 ports into Slot 0
    // and Loopback0 into Fixed, with the slot listed first.
    ASSERT_EQ(modules->GetChilds().size(), 2u);
    EXPECT_EQ(modules->GetChilds()[0]->GetCaption().str(), "Slot 0");
    EXPECT_EQ(modules->GetChilds()[1]->GetCaption().str(), "Fixed");
    CXTPPropertyGridItem* slot = modules->FindItem("Slot 0");
    EXPECT_EQ(slot->GetValue().str(), "2 interfaces");
    CXTPPropertyGridItem* info = slot->FindItem(CModuleInterfaceProperty::kCustomizedInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetReadOnly());
    // GigabitEthernet0/1 is the one shut down, and it has no address, so "With Address" counts
    // only GigabitEthernet0/0.
    EXPECT_EQ(info->GetValue().str(), "2 interfaces, 1 up, 1 shut down");
    EXPECT_EQ(info->FindItem("With Address")->GetValue().str(), "1");
    EXPECT_NE(modules->FindItem("Fixed")->FindItem("Loopback0"), nullptr);

    // Selecting an interface shows its configlet. Selecting the summary row afterwards must add
    // nothing, so the list keeps one entry.
    slot->FindItem("GigabitEthernet0/1")->Select();
    info->Select();
    EXPECT_EQ(configlets, std::vector<std::string>{"r1 GigabitEthernet0/1"});
    EXPECT_EQ(host.title, "Properties: r1");
    SetConfigletShower(nullptr);
}

TEST_F(DevicepanelTest, SiteSourceComesFromTheCentreAndKnowsItsSite) {
    // The site is built here and not read from the workspace; 77 is the number that
    // IsPropertyOfObject is asked about below.
    Site site(QVGuid2(std::uint64_t(77)), "HQ");
    site.AddDeviceEntry({"r1", 1000});
    site.AddDeviceEntry({"sw1", 1009});
    // A null object gives no source, and callers must expect null from this call.
    EXPECT_EQ(DevicepanelCenter::Instance()->CreateDataObjectProperty(nullptr), nullptr);
    RegisterCentre();
    CBaseProperty* source = DevicepanelCenter::Instance()->CreateDataObjectProperty(&site);
    ASSERT_NE(source, nullptr);
    Show(source);
    EXPECT_EQ(host.title, "Properties: HQ");
    EXPECT_EQ(Row("Site", "Name"), "HQ");
    EXPECT_EQ(Row("Site", "Parent Site"), "Root");
    EXPECT_EQ(Row("Site", "Devices"), "2");
    EXPECT_EQ(Row("Devices", "sw1"), DeviceType::Int2Str(1009));
    // A source matches only the number of its own site: 77 fits and 78 does not, and neither a
    // device's source nor a null one matches.
    EXPECT_TRUE(DevicepanelCenter::Instance()->IsPropertyOfObject(source, 77));
    EXPECT_FALSE(DevicepanelCenter::Instance()->IsPropertyOfObject(source, 78));
    CDeviceProperty device("r1", nullptr, true);
    EXPECT_FALSE(DevicepanelCenter::Instance()->IsPropertyOfObject(&device, 77));
    EXPECT_FALSE(DevicepanelCenter::Instance()->IsPropertyOfObject(nullptr, 77));
}

TEST_F(DevicepanelTest, WorkspaceAndProjectSourcesCountTheTopology) {
    // Both sources are made before the loop starts, and Show takes each over in turn, freeing the
    // first when the second arrives. The casts give the list one element type.
    for (CBaseProperty* source : {static_cast<CBaseProperty*>(new CBaselineProperty),
                                  static_cast<CBaseProperty*>(new CProjectProperty)}) {
        Show(source);
        const std::string category = dynamic_cast<CBaselineProperty*>(source) ? "Workspace" : "Project";
        SCOPED_TRACE(category);
        EXPECT_EQ(Row(category, "Name"), "Lab");
        EXPECT_EQ(Row(category, "Description"), "The test lab");
        EXPECT_EQ(Row(category, "Folder"), folder.string());
        // The figures are those of MakeTopology: r1, sw1 and pc1, with three, one and one
        // interfaces, and one link on each layer.
        EXPECT_EQ(Row("Network", "Devices"), "3");
        EXPECT_EQ(Row("Network", "Interfaces"), "5");
        EXPECT_EQ(Row("Network", "Links"), "2");
        EXPECT_EQ(host.title, "Properties: Lab");
    }
    // Without an open workspace the source must still be shown, with a Status row in place of the
    // figures.
    QVRootImpl::Instance()->CloseCurrentBaseline();
    Show(new CBaselineProperty);
    EXPECT_EQ(Row("Workspace", "Status"), "No workspace is open.");
}

} // namespace
