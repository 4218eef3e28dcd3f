// Devices described by hand through the real start-up: a firewall added
// from its folder's menu in the Workspace pane with two interfaces shows in
// the pane and on a design map, is changed through its "Modify Device..."
// and is still there after the workspace is opened again; a switch takes a
// port; opening a device's sheet and pressing OK writes nothing; and an
// unclassified device reads its name and interfaces from a loopback SNMP
// agent without losing the rows the engineer typed, or says that the
// device did not answer; an SNMPv3 credential entered from the credential
// list reads the agent too, and a new community starts at the page's version.
#include "MapRoad.h"
#include "WorkspacePaneRoad.h"

#include "devicedata/CGenericDevicePage.h"
#include "devicedata/GenericDeviceIds.h"
#include "devicedata/GenericDeviceV3Credential.h"
#include "devicepanel/CGenericEntryDlgs.h"
#include "discovery/DiscoveryTexts.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "browser/DeviceTreeMenus.h"
#include "corelib/AtomicFile.h"
#include "corelib/DeviceType.h"
#include "dataport/KOMPlus.h"
#include "outside/modhub/GuiCenter.h"
#include "shell/FrameCommandIds.h"
#include "shell/FrameWorkspaceCommandIds.h"
#include "testsupport/SnmpAgent.h"
#include "topostore/Topostore.h"

#include <QLineEdit>
#include <QToolButton>

using namespace paneroad;
namespace gd = devicedata::generic;
using devicepanel::CInterfaceEntryDlg;
using devicepanel::CPortEntryDlg;

namespace {

// The command id that ChooseFromMenu presses on FW-LAB1, a device made by hand, and that
// MenuOffers must not find in the menu of the imported HQ-CORE1.
constexpr UINT kModifyDevice = 32776;

// Both casts are static, so nothing checks the dialog's real class. Call it just from an answerer
// registered for "CGenericDevicePage"; for another dialog the reference would point at the wrong
// type.
gd::CGenericDevicePage& PageOf(win32::ModalContext& d) {
    return *static_cast<gd::CGenericDevicePage*>(static_cast<CDialog*>(d.Object()));
}

// Fixture for the sheet tests. A sheet is modal: the command or menu choice that opens it returns
// after the sheet has ended, so its answerer must be registered beforehand and does its checks
// while the sheet is open. Values needed later are copied into locals of the test.
class GenericDeviceRoadTest : public maproad::MapRoadTest {
protected:
    // The base class comes first because it provides the running frame that ShowPane uses. The
    // SNMP entry is added before a test opens a sheet, so that ChooseCredential finds it at index
    // 0 of the credential list.
    void SetUp() override {
        MapRoadTest::SetUp();
        // The engineer's SNMP entry of the workspace's access settings.
        KOMP_SnmpRoInfo entry;
        entry.alias = "lab";
        entry.roCommunity = "labRo42";
        entry.snmpVersion = 2;
        ASSERT_TRUE(KOMPlus::Instance()->AddSnmpRoInfo(entry));
        ShowPane();
    }
    // Kept apart from SetUp because a test that quits and starts the program again must show the
    // pane of the new frame itself. A failed ASSERT here leaves just this helper, not the test
    // that called it.
    void ShowPane() {
        ASSERT_NE(frame->GetWorkspacePane(), nullptr);
        frame->ShowDockingPane(165, true);
        testsupport::PumpEvents(5);
        ShowWholeWorkspace(Pane());
    }
    // Asks the frame anew at each call, so it stays right after Quit and Start. It dereferences
    // without a check; ShowPane asserts that the pane exists.
    CWorkspacePane& Pane() { return *frame->GetWorkspacePane(); }
    // Types through key events and ends with Return, as a user would. The box is cleared first:
    // without that, a search for HQ-CORE1 after one for FW-LAB1 would look for "FW-LAB1HQ-CORE1".
    void Search(const std::string& text) {
        QLineEdit* box = Pane().SearchBox();
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QString::fromStdString(text));
        QTest::keyClick(box, Qt::Key_Return);
        testsupport::PumpEvents(5);
    }

    // The interface dialog of the next Add (or Modify) filled and confirmed.
    void AnswerInterface(const std::string& name, const std::string& address, const std::string& mask,
                         const std::string& bandwidth) {
        // Captures by value because the answerer runs later, when the dialog opens. By then the
        // temporary strings made for this call's arguments are gone.
        answers->AnswerDialog("CInterfaceEntryDlg", [=](win32::ModalContext& d) {
            // An empty name leaves the field as the dialog filled it. The Modify step relies on
            // this to change the address of "inside" without touching its name.
            if (!name.empty())
                d.SetItemText(CInterfaceEntryDlg::IDC_IE_NAME, name);
            d.SetItemText(CInterfaceEntryDlg::IDC_IE_ADDRESS, address);
            d.SetItemText(CInterfaceEntryDlg::IDC_IE_MASK, mask);
            d.SetItemText(CInterfaceEntryDlg::IDC_IE_BANDWIDTH, bandwidth);
            d.Press(IDOK);
        });
    }
    // Chooses the workspace's SNMP entry in the sheet's credential list.
    static void ChooseCredential(gd::CGenericDevicePage& page) {
        // SetCurSel moves the selection without notifying the parent, so the CBN_SELCHANGE that a
        // user's choice would cause is sent by hand. Without it the page would not learn of the
        // choice.
        page.CredentialList().SetCurSel(0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(gd::IDC_GD_CREDENTIAL, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(page.CredentialList().GetSafeHwnd()));
    }
    // Right-clicks the item and chooses the command in its menu; false when
    // the menu lacks it.
    bool ChooseFromMenu(HTREEITEM item, UINT command) {
        // Holds -1 until a popup menu comes, then 1 if the command was pressed or 0 if it was
        // lacking. It is shared because the answerer belongs to `answers` and may outlive this
        // call; once the value is set, the lambda declines later modals, such as the sheet the
        // command opens.
        auto chosen = std::make_shared<int>(-1);
        answers->Add([chosen, command](win32::ModalContext& m) {
            if (*chosen >= 0 || m.Kind() != win32::ModalKind::PopupMenu)
                return false;
            *chosen = m.Press(static_cast<int>(command)) ? 1 : 0;
            // On a missing command the ids and texts of the menu go into the failure message, and
            // the menu is ended with 0. Left open, it would keep the right-click below from
            // returning.
            if (*chosen == 0) {
                std::string offered;
                for (int id : m.ControlIds())
                    offered += std::to_string(id) + " " + m.ItemText(id) + "; ";
                ADD_FAILURE() << "the menu offers " << offered;
                m.End(0);
            }
            return true;
        });
        // The answerer has to be in place before this click, since the menu is answered while the
        // click is still being handled.
        Click(Pane().DeviceTree(), item, Qt::RightButton);
        testsupport::PumpEvents(10);
        return *chosen == 1;
    }
    // The same three-state scheme as ChooseFromMenu, but it just looks: the menu is ended with 0,
    // so no command runs whether or not the id is there.
    bool MenuOffers(HTREEITEM item, UINT command) {
        auto offered = std::make_shared<int>(-1);
        answers->Add([offered, command](win32::ModalContext& m) {
            if (*offered >= 0 || m.Kind() != win32::ModalKind::PopupMenu)
                return false;
            *offered = m.HasControl(static_cast<int>(command)) ? 1 : 0;
            m.End(0);
            return true;
        });
        Click(Pane().DeviceTree(), item, Qt::RightButton);
        testsupport::PumpEvents(10);
        return *offered == 1;
    }
    static std::vector<std::string> Interfaces(const std::string& host) {
        std::vector<std::string> rows;
        for (const TopoInterface& i : GetCurrentGlobalDevstock()->GetInterfaces(host))
            rows.push_back(i.name + " " + (i.ip.isNull() ? "-" : i.ip.textForm()) + " " +
                           std::to_string(i.bandwidthKbps));
        return rows;
    }
    static std::vector<std::string> Rows(CListCtrl& list) {
        std::vector<std::string> rows;
        for (int r = 0; r < list.GetItemCount(); ++r)
            rows.push_back(list.GetItemText(r, 0).str() + " " + list.GetItemText(r, 1).str());
        return rows;
    }
};

} // namespace

TEST_F(GenericDeviceRoadTest, AFirewallAddedByHandShowsInThePaneAndOnAMapIsChangedAndStaysAfterReopening) {
    HTREEITEM folder = frame->GetObjectBrowser()->FindTypeFolder(DeviceType::firewall);
    ASSERT_NE(folder, nullptr) << "the sample lists its firewalls in a folder";

    std::string caption;
    // Both start at the value that fails the test, so a sheet that never opened cannot pass for a
    // good one.
    bool portsEnabled = true, ended = false;
    std::vector<std::string> refused;
    answers->AnswerDialog("CGenericDevicePage", [&](win32::ModalContext& d) {
        caption = d.Caption();
        gd::CGenericDevicePage& page = PageOf(d);
        d.SetItemText(gd::IDC_GD_DEVICE_NAME, "FW-LAB1");
        d.SetItemText(gd::IDC_GD_MANAGE_IP, "10.77.0.1");
        ChooseCredential(page);
        // Communities show as one "*" per character.
        for (int i = 0; i < page.CredentialList().GetCount(); ++i) {
            CString text;
            page.CredentialList().GetLBText(i, text);
            EXPECT_EQ(text.str().find("labRo42"), std::string::npos) << text.str();
        }
        // The entry "lab" has a community of seven characters, hence the alias followed by seven
        // asterisks.
        EXPECT_EQ(d.ItemText(gd::IDC_GD_CREDENTIAL), "lab *******");
        // Each AnswerInterface precedes the press that opens its dialog, because the press returns
        // after that dialog has been dealt with.
        AnswerInterface("outside", "198.51.100.10", "255.255.255.252", "100000");
        d.Press(gd::IDC_GD_ADD_INTERFACE);
        AnswerInterface("inside", "10.77.0.1", "255.255.255.0", "1000000");
        d.Press(gd::IDC_GD_ADD_INTERFACE);
        // The same name again is refused by the page.
        answers->RecordMessageBoxes(refused);
        // The address differs from that of the first "inside", so the refusal can rest on the name
        // alone. The stored interfaces checked below must not contain 10.77.9.9.
        AnswerInterface("inside", "10.77.9.9", "255.255.255.0", "10");
        d.Press(gd::IDC_GD_ADD_INTERFACE);
        // True if either the list or the button is enabled, so the later EXPECT_FALSE demands that
        // both are off.
        portsEnabled =
            page.PortList().IsWindowEnabled() || page.GetDlgItem(gd::IDC_GD_ADD_PORTS)->IsWindowEnabled();
        d.Press(IDOK);
        // Read before the Cancel below, so it tells whether OK itself closed the sheet. If OK was
        // refused, Cancel ends the modal loop and the test fails on `ended` instead of hanging.
        ended = d.Ended();
        if (!ended)
            d.Press(IDCANCEL);
    });
    ASSERT_TRUE(ChooseFromMenu(folder, browser::ID_ADD_DEVICE_MANUALLY)) << "Add Device Manually...";
    EXPECT_EQ(caption, "Add Firewall");
    ASSERT_TRUE(ended) << (refused.empty() ? "" : refused.back());
    EXPECT_EQ(refused, std::vector<std::string>{gd::kInterfaceExists});
    EXPECT_FALSE(portsEnabled) << "a firewall takes no ports";

    const TopoDevice added = GetCurrentGlobalDevstock()->FindDevice("FW-LAB1");
    ASSERT_TRUE(added.isValid());
    EXPECT_EQ(added.getMainType(), DeviceType::firewall);
    // Two rows, in the order they were added: the refused third one left nothing behind.
    EXPECT_EQ(Interfaces("FW-LAB1"), (std::vector<std::string>{"outside 198.51.100.10 255.255.255.252 100000",
                                                               "inside 10.77.0.1 255.255.255.0 1000000"}));
    // The access settings are kept apart from the topology device, so they are checked on their
    // own. The community must be the real one of the chosen entry, not the asterisks shown in the
    // list.
    DeviceSetting setting;
    ASSERT_TRUE(KOMPlus::Instance()->GetDeviceSetting("FW-LAB1", setting));
    EXPECT_EQ(setting.manageIp.textForm(), "10.77.0.1");
    EXPECT_EQ(setting.snmpCommunity, "labRo42");

    // In the Workspace pane, in the firewall folder; and on a design map.
    ShowWholeWorkspace(Pane());
    HTREEITEM item = FindDevice(Pane(), "FW-LAB1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Pane().DeviceTree().GetParentItem(item),
              frame->GetObjectBrowser()->FindTypeFolder(DeviceType::firewall));
    Command(shell::ID_FILE_NEW_MAP);
    CTopologyView* page = frame->GetActiveMapView();
    ASSERT_NE(page, nullptr);
    // The buttons are found by their Qt object names. findChild gives null for an unknown name,
    // hence the ASSERT before the clicks.
    auto* source = Pane().PathButtons()->findChild<QToolButton*>("PathSource");
    auto* destination = Pane().PathButtons()->findChild<QToolButton*>("PathDestination");
    ASSERT_TRUE(source && destination);
    // Each search picks the device that the next button click takes: FW-LAB1 as source, HQ-CORE1
    // as destination. The order of search and click therefore matters. The firewall must then be
    // on the map that was made active just before.
    Search("FW-LAB1");
    QTest::mouseClick(source, Qt::LeftButton);
    Search("HQ-CORE1");
    QTest::mouseClick(destination, Qt::LeftButton);
    testsupport::PumpEvents(10);
    EXPECT_NE(page->GetNetMap()->GetMapCompFinder().FindDevice("FW-LAB1"), nullptr);

    // "Modify Device..." opens the sheet on the device: its name fixed, its
    // interfaces listed; the inside address changes.
    std::vector<std::string> listed;
    bool nameEnabled = true;
    // Still true from the first sheet; without the reset, a second sheet that never opened would
    // pass the check below.
    ended = false;
    answers->AnswerDialog("CGenericDevicePage", [&](win32::ModalContext& d) {
        caption = d.Caption();
        gd::CGenericDevicePage& sheet = PageOf(d);
        listed = Rows(sheet.InterfaceList());
        nameEnabled = sheet.GetDlgItem(gd::IDC_GD_DEVICE_NAME)->IsWindowEnabled();
        EXPECT_EQ(d.ItemText(gd::IDC_GD_MANAGE_IP), "10.77.0.1");
        // Rows count from 0, so 1 is "inside". Modify works on the selected row, and the empty
        // name passed next keeps that name.
        sheet.InterfaceList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        AnswerInterface("", "10.77.1.1", "255.255.255.0", "1000000");
        d.Press(gd::IDC_GD_MODIFY_INTERFACE);
        d.Press(IDOK);
        ended = d.Ended();
        if (!ended)
            d.Press(IDCANCEL);
    });
    // Looked up again rather than reusing the earlier handle, which is valid just as long as that
    // tree item exists.
    item = FindDevice(Pane(), "FW-LAB1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(ChooseFromMenu(item, kModifyDevice)) << "Modify Device...";
    EXPECT_EQ(caption, "Modify Firewall");
    EXPECT_EQ(listed, (std::vector<std::string>{"outside 198.51.100.10", "inside 10.77.0.1"}));
    EXPECT_FALSE(nameEnabled);
    ASSERT_TRUE(ended);
    EXPECT_EQ(Interfaces("FW-LAB1"), (std::vector<std::string>{"outside 198.51.100.10 255.255.255.252 100000",
                                                               "inside 10.77.1.1 255.255.255.0 1000000"}));

    // A change of the SNMP port alone is a change too: it is stored.
    ended = false;
    // Nothing but the port is edited, so a sheet that looked for changes in names or interfaces
    // alone would miss this one.
    answers->AnswerDialog("CGenericDevicePage", [&](win32::ModalContext& d) {
        d.SetItemText(gd::IDC_GD_SNMP_PORT, "1161");
        d.Press(IDOK);
        ended = d.Ended();
        if (!ended)
            d.Press(IDCANCEL);
    });
    item = FindDevice(Pane(), "FW-LAB1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(ChooseFromMenu(item, kModifyDevice)) << "Modify Device...";
    ASSERT_TRUE(ended);
    DeviceSetting portOnly;
    ASSERT_TRUE(KOMPlus::Instance()->GetDeviceSetting("FW-LAB1", portOnly));
    EXPECT_EQ(portOnly.getSNMPPort(), 1161);

    // The workspace opened again still holds it as changed.
    Quit(IDNO);
    // The program was closed with IDNO, and yet the device must come back, so the OK of each sheet
    // has to have stored its work already. Start gives a new frame, whose pane must be shown
    // before it is searched.
    Start();
    ShowPane();
    EXPECT_NE(FindDevice(Pane(), "FW-LAB1"), nullptr);
    EXPECT_EQ(Interfaces("FW-LAB1"), (std::vector<std::string>{"outside 198.51.100.10 255.255.255.252 100000",
                                                               "inside 10.77.1.1 255.255.255.0 1000000"}));
}

// Covers three linked rules: a LAN switch accepts ports, a bad SNMP port keeps the sheet open, and
// confirming an unchanged sheet leaves files and settings as they were.
TEST_F(GenericDeviceRoadTest, ASwitchAddedByHandTakesItsPortsAndOpeningASheetWritesNothing) {
    bool ended = false;
    std::vector<std::string> told;
    answers->AnswerDialog("CGenericDevicePage", [&](win32::ModalContext& d) {
        gd::CGenericDevicePage& page = PageOf(d);
        d.SetItemText(gd::IDC_GD_DEVICE_NAME, "SW-LAB1");
        d.SetItemText(gd::IDC_GD_MANAGE_IP, "10.78.0.2");
        d.SetItemText(gd::IDC_GD_SNMP_PORT, "161abc");
        ChooseCredential(page);
        AnswerInterface("Vlan10", "10.78.0.2", "255.255.255.0", "1000000");
        d.Press(gd::IDC_GD_ADD_INTERFACE);
        // One confirmation with two names separated by a comma makes two ports. Speed and VLAN are
        // typed once, and the second port, Gi0/2, must carry VLAN 10 as well.
        answers->AnswerDialog("CPortEntryDlg", [](win32::ModalContext& p) {
            p.SetItemText(CPortEntryDlg::IDC_PE_NAMES, "Gi0/1, Gi0/2");
            p.SetItemText(CPortEntryDlg::IDC_PE_SPEED, "1000");
            p.SetItemText(CPortEntryDlg::IDC_PE_VLANS, "10");
            p.Press(IDOK);
        });
        EXPECT_TRUE(d.Press(gd::IDC_GD_ADD_PORTS)) << "a LAN switch takes ports";
        EXPECT_EQ(page.Ports().size(), 2u);
        // "161abc" is no port: the sheet stays open and says so.
        answers->RecordMessageBoxes(told);
        d.Press(IDOK);
        EXPECT_FALSE(d.Ended());
        // The text starts with valid digits, so a parser that stopped at the first letter would
        // take it for 161. The page has to judge the whole text.
        EXPECT_EQ(told, std::vector<std::string>{gd::kBadSnmpPort});
        // The recorder stays active and `told` is checked again after the second sheet, so the
        // expected refusal must not remain in it.
        told.clear();
        d.SetItemText(gd::IDC_GD_SNMP_PORT, "161");
        d.Press(IDOK);
        ended = d.Ended();
        if (!ended)
            d.Press(IDCANCEL);
    });
    Command(shell::ID_ADD_LAN_SWITCH);
    ASSERT_TRUE(ended);
    const std::vector<SwitchPort> ports = GetCurrentGlobalDevstock()->GetSwitchPorts("SW-LAB1");
    // An ASSERT, because the lines below index the vector and must not run if a port is missing.
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].name, "Gi0/1");
    EXPECT_EQ(ports[1].accessVlan, 10);

    // A device's sheet opened (as a module asks the GUI centre for it) and
    // confirmed at once changes none of its files or settings, nor the
    // workspace; an imported router's menu offers no generic page.
    const std::filesystem::path file =
        WorkspaceTopologyManager::ForCurrentWorkspace()->ConfigFileOf("HQ-CORE1");
    // Contents are compared in full rather than by file time, so a rewrite that altered a single
    // byte of the configuration would show.
    std::string before, after;
    ASSERT_TRUE(ReadWholeFile(file, before));
    DeviceSetting settingBefore, settingAfter;
    // A device may have no stored setting. Comparing the two return values catches a sheet that
    // creates or removes one, which comparing the settings alone might miss.
    const bool hadSetting = KOMPlus::Instance()->GetDeviceSetting("HQ-CORE1", settingBefore);
    const std::vector<std::string> interfacesBefore = Interfaces("HQ-CORE1");
    bool modified = true;
    ended = false;
    answers->AnswerDialog("CGenericDevicePage", [&](win32::ModalContext& d) {
        // Asked before OK is pressed: filling the fields from the device must not count as an
        // edit. `modified` starts as true, so a sheet that never opened fails here too.
        modified = PageOf(d).IsMarkedModified();
        d.Press(IDOK);
        ended = d.Ended();
        if (!ended)
            d.Press(IDCANCEL);
    });
    GuiCenter::Instance()->ShowDevicePropertySheet("HQ-CORE1", {});
    testsupport::PumpEvents(5);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(modified);
    // The text after << is evaluated just when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(told.empty()) << told.front();
    ASSERT_TRUE(ReadWholeFile(file, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(KOMPlus::Instance()->GetDeviceSetting("HQ-CORE1", settingAfter), hadSetting);
    EXPECT_EQ(settingAfter, settingBefore);
    EXPECT_EQ(Interfaces("HQ-CORE1"), interfacesBefore);
    ShowWholeWorkspace(Pane());
    HTREEITEM core = FindDevice(Pane(), "HQ-CORE1");
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(MenuOffers(core, kModifyDevice));
}

// One sheet goes through three queries in turn: a port where no one answers, the agent by
// community, and the agent by SNMPv3 user. Each starts from the state the previous one left, so
// the order of the steps matters.
TEST_F(GenericDeviceRoadTest, SnmpGetReadsTheNameAndInterfacesOfALoopbackAgentAndKeepsTypedRows) {
    testsupport::SnmpAgent agent;
    MAPDESK_START_SNMP_AGENT(agent);
    KOMP_SnmpRoInfo entry;
    entry.alias = "agent";
    entry.roCommunity = agent.options().community;
    entry.snmpVersion = 2;
    ASSERT_TRUE(KOMPlus::Instance()->AddSnmpRoInfo(entry));
    KOMP_SnmpRoInfo v3;
    v3.alias = "agent v3";
    v3.snmpVersion = 3;
    v3.v3.user = agent.options().v3User;
    // Level 2 is the one with both authentication and privacy; the sheet shows it as "(authPriv)"
    // behind the user's name.
    v3.v3.securityLevel = 2;
    v3.v3.authProtocol = 1; // SHA
    v3.v3.authPassword = agent.options().v3AuthPassword;
    v3.v3.privProtocol = 1; // AES
    v3.v3.privPassword = agent.options().v3PrivPassword;
    ASSERT_TRUE(KOMPlus::Instance()->AddSnmpRoInfo(v3));

    std::vector<std::string> told, before, after;
    std::string name;
    bool ended = false;
    answers->RecordMessageBoxes(told);
    answers->AnswerDialog("CGenericDevicePage", [&](win32::ModalContext& d) {
        gd::CGenericDevicePage& page = PageOf(d);
        EXPECT_EQ(d.Caption(), gd::kAddUnclassifiedCaption);
        EXPECT_TRUE(d.HasControl(gd::IDC_GD_APPLY)) << "the main frame's sheet keeps Apply";
        d.SetItemText(gd::IDC_GD_MANAGE_IP, "127.0.0.1");
        AnswerInterface("typed0", "192.0.2.1", "255.255.255.0", "1000");
        d.Press(gd::IDC_GD_ADD_INTERFACE);
        // The agent's entry, the last before "New SNMP String...".
        page.CredentialList().SetCurSel(page.CredentialList().GetCount() - 2);
        // With "lab", "agent" and the closing "New SNMP String..." the list counts 3, so 3 - 2
        // selects index 1, the agent. The page learns of it through this message.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(gd::IDC_GD_CREDENTIAL, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(page.CredentialList().GetSafeHwnd()));
        // No one answers on this port: the page says so and keeps its rows.
        d.SetItemText(gd::IDC_GD_SNMP_PORT, std::to_string(testsupport::SnmpAgent::FreeUdpPort()));
        // Taken right before the query, so that a failed one can be shown to leave the typed row
        // in place.
        before = Rows(page.InterfaceList());
        d.Press(gd::IDC_GD_SNMP_GET);
        // The query runs on while events are pumped. Both conditions are needed: the flag alone
        // could be seen before the message box was recorded, and the box alone while the query was
        // still running.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !page.IsQueryRunning() && !told.empty(); }, 15000));
        EXPECT_EQ(told, std::vector<std::string>{gd::kSnmpFailed});
        EXPECT_EQ(Rows(page.InterfaceList()), before);
        // The agent answers.
        d.SetItemText(gd::IDC_GD_SNMP_PORT, std::to_string(agent.port()));
        d.Press(gd::IDC_GD_SNMP_GET);
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] { return !page.IsQueryRunning() && page.InterfaceList().GetItemCount() > 1; }, 15000));
        // The typed row already made the count 1, which is why the wait asked for more than 1:
        // just rows from the agent can satisfy it.
        after = Rows(page.InterfaceList());
        name = d.ItemText(gd::IDC_GD_DEVICE_NAME);
        // The agent's SNMPv3 user answers the same; the user is shown, never a password.
        told.clear();
        d.Press(gd::IDC_GD_V3);
        // The V3 list holds the one SNMPv3 entry added above and the closing item for a new one.
        // The two community entries are version 2 and do not appear.
        ASSERT_EQ(page.CredentialList().GetCount(), 2);
        CString shown;
        page.CredentialList().GetLBText(0, shown);
        EXPECT_EQ(shown.str(), agent.options().v3User + " (authPriv)");
        page.CredentialList().SetCurSel(0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(gd::IDC_GD_CREDENTIAL, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(page.CredentialList().GetSafeHwnd()));
        // Emptied so that rows from the earlier read cannot end the next wait or pass for its
        // result.
        page.InterfaceList().DeleteAllItems();
        d.Press(gd::IDC_GD_SNMP_GET);
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] {
                // A recorded message also ends the wait, so a failed query is reported at once by
                // the check below instead of running into the time limit.
                return !page.IsQueryRunning() && (page.InterfaceList().GetItemCount() > 0 || !told.empty());
            },
            15000));
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_NE(Rows(page.InterfaceList()).size(), 0u);
        d.Press(IDCANCEL);
        ended = d.Ended();
    });
    Command(shell::ID_ADD_UNCLASSIFIED_DEVICE);
    ASSERT_TRUE(ended);
    EXPECT_EQ(name, agent.options().sysName);
    ASSERT_FALSE(after.empty());
    // The typed row must also stay first: what the agent reports is added behind it.
    EXPECT_EQ(after.front(), "typed0 192.0.2.1") << "the engineer's row stays";
    EXPECT_NE(std::find(after.begin(), after.end(), "lo 127.0.0.1"), after.end());
    EXPECT_FALSE(GetCurrentGlobalDevstock()->HasDevice(name)) << "Cancel adds nothing";
}

namespace {

// Gives null when the dialog has no control with this id, as GetDlgItem does. Choose and
// ChosenText test for that through their casts.
CWnd* Control(win32::ModalContext& d, UINT id) {
    return static_cast<CDialog*>(d.Object())->GetDlgItem(id);
}

// Chooses an item of a dialog's drop-down list as the engineer does.
void Choose(win32::ModalContext& d, UINT id, int item) {
    // The cast yields null both for a missing control and for one that is no combo box, so one
    // ASSERT covers both cases. It leaves just this function; the caller goes on.
    auto* box = dynamic_cast<CComboBox*>(Control(d, id));
    ASSERT_NE(box, nullptr) << id;
    box->SetCurSel(item);
    static_cast<CDialog*>(d.Object())
        ->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
}

// Returns an empty string when nothing is selected, where GetCurSel is negative, or when the id
// names no combo box.
std::string ChosenText(win32::ModalContext& d, UINT id) {
    auto* box = dynamic_cast<CComboBox*>(Control(d, id));
    CString text;
    if (box && box->GetCurSel() >= 0)
        box->GetLBText(box->GetCurSel(), text);
    return text.str();
}

} // namespace

TEST_F(GenericDeviceRoadTest, ANewSnmpV3CredentialFromTheListIsStoredSelectedAndReadsTheAgent) {
    testsupport::SnmpAgent agent;
    MAPDESK_START_SNMP_AGENT(agent);
    const testsupport::SnmpAgent::Options& o = agent.options();

    // `told` collects each message box as it comes; `refused` is a copy of the ones expected while
    // the credential dialog was being filled in.
    std::vector<std::string> told, refused, items, after;
    std::string chosen, name, v1Start;
    bool ended = false, masked = false, privOffForAuthNoPriv = false, cancelKeeps = false;
    answers->RecordMessageBoxes(told);
    answers->AnswerDialog("CGenericDevicePage", [&](win32::ModalContext& d) {
        gd::CGenericDevicePage& page = PageOf(d);
        CComboBox& list = page.CredentialList();
        // The item for a new entry closes the list under V1 as well as V3, so the same steps open
        // CAccessEntryDlg first and CSnmpV3CredentialDlg later. The dialog runs inside
        // SendMessage, and its outcome can be read right after the call.
        auto chooseLast = [&] {
            list.SetCurSel(list.GetCount() - 1);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(gd::IDC_GD_CREDENTIAL, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
        };
        // "New SNMP String..." under V1 starts the entry at SNMPv1; Cancel
        // leaves the list's selection as it was.
        d.Press(gd::IDC_GD_V1);
        // Gives the list a known selection, index 0, to which a cancelled entry dialog must return
        // it.
        ChooseCredential(page);
        answers->AnswerDialog("CAccessEntryDlg", [&](win32::ModalContext& e) {
            v1Start = ChosenText(e, discovery::IDC_ENTRY_VERSION);
            e.Press(IDCANCEL);
        });
        chooseLast();
        cancelKeeps = list.GetCurSel() == 0;

        d.SetItemText(gd::IDC_GD_MANAGE_IP, "127.0.0.1");
        d.SetItemText(gd::IDC_GD_SNMP_PORT, std::to_string(agent.port()));
        d.Press(gd::IDC_GD_V3);
        // The one item is "New SNMPv3 Credential...": the entry from SetUp is version 2 and is not
        // listed here.
        ASSERT_EQ(list.GetCount(), 1) << "the workspace holds no SNMPv3 credential yet";
        answers->AnswerDialog("CSnmpV3CredentialDlg", [&](win32::ModalContext& v) {
            EXPECT_EQ(v.Caption(), gd::kV3Caption);
            // The Qt widget under the control is asked for its echo mode, since ItemText returns
            // the password in plain form and cannot show whether the screen hides it.
            auto* pass = qobject_cast<QLineEdit*>(Control(v, gd::IDC_V3_PRIV_PASSWORD)->GetWidget());
            masked = pass && pass->echoMode() == QLineEdit::Password;
            // Set to the level without privacy first to see the privacy password switched off
            // while authentication stays on, then to the full level so that the privacy fields can
            // be filled.
            Choose(v, gd::IDC_V3_LEVEL, gd::kAuthNoPriv);
            privOffForAuthNoPriv = !Control(v, gd::IDC_V3_PRIV_PASSWORD)->IsWindowEnabled() &&
                                   Control(v, gd::IDC_V3_AUTH_PASSWORD)->IsWindowEnabled();
            Choose(v, gd::IDC_V3_LEVEL, gd::kAuthPriv);
            Choose(v, gd::IDC_V3_AUTH_PROTOCOL, 1); // SHA
            Choose(v, gd::IDC_V3_PRIV_PROTOCOL, 1); // AES
            v.SetItemText(gd::IDC_V3_USER, o.v3User);
            v.SetItemText(gd::IDC_V3_AUTH_PASSWORD, o.v3AuthPassword);
            v.SetItemText(gd::IDC_V3_AUTH_CONFIRM, o.v3AuthPassword);
            v.SetItemText(gd::IDC_V3_PRIV_PASSWORD, o.v3PrivPassword);
            // The added "x" makes the confirmation differ for privacy alone, so the authentication
            // password must survive the refusal.
            v.SetItemText(gd::IDC_V3_PRIV_CONFIRM, o.v3PrivPassword + "x");
            // Typed differently: refused, both privacy fields emptied.
            v.Press(IDOK);
            EXPECT_FALSE(v.Ended());
            EXPECT_EQ(v.ItemText(gd::IDC_V3_PRIV_PASSWORD), "");
            EXPECT_EQ(v.ItemText(gd::IDC_V3_AUTH_PASSWORD), o.v3AuthPassword);
            v.SetItemText(gd::IDC_V3_PRIV_PASSWORD, o.v3PrivPassword);
            v.SetItemText(gd::IDC_V3_PRIV_CONFIRM, o.v3PrivPassword);
            // Without an alias the store refuses it as it refuses any SNMP entry.
            v.Press(IDOK);
            EXPECT_FALSE(v.Ended());
            // Copied and then cleared, because the query further down stops waiting at the first
            // message and the test ends by expecting `told` to be empty.
            refused = told;
            told.clear();
            // Just the alias is added before the third OK. The refusal for the missing alias must
            // therefore keep the passwords, unlike the mismatch before it.
            v.SetItemText(gd::IDC_V3_ALIAS, "agent v3");
            v.Press(IDOK);
            if (!v.Ended())
                v.Press(IDCANCEL);
        });
        chooseLast();
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetLBText(i, text);
            items.push_back(text.str());
        }
        CString shown;
        if (list.GetCurSel() >= 0)
            list.GetLBText(list.GetCurSel(), shown);
        chosen = shown.str();

        // No selection message is sent here. The query must use the new credential because storing
        // it also selected it.
        d.Press(gd::IDC_GD_SNMP_GET);
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] {
                return !page.IsQueryRunning() && (page.InterfaceList().GetItemCount() > 0 || !told.empty());
            },
            15000));
        after = Rows(page.InterfaceList());
        name = d.ItemText(gd::IDC_GD_DEVICE_NAME);
        // Cancels the device, not the credential: the entry was stored by its own dialog's OK and
        // is looked for in the settings afterwards.
        d.Press(IDCANCEL);
        ended = d.Ended();
    });
    Command(shell::ID_ADD_UNCLASSIFIED_DEVICE);
    ASSERT_TRUE(ended);
    EXPECT_EQ(v1Start, "SNMPv1");
    EXPECT_TRUE(cancelKeeps);
    EXPECT_TRUE(masked) << "passwords are typed into password edits";
    EXPECT_TRUE(privOffForAuthNoPriv);
    EXPECT_EQ(refused, (std::vector<std::string>{gd::kV3PrivMismatch, discovery::kAliasEmpty}));
    // Inserted before "New SNMPv3 Credential..." and selected; no password shown.
    EXPECT_EQ(items, (std::vector<std::string>{o.v3User + " (authPriv)", gd::kNewSnmpV3}));
    EXPECT_EQ(chosen, o.v3User + " (authPriv)");
    // Stored among the workspace's SNMP entries with its settings.
    std::vector<KOMP_SnmpRoInfo> all;
    ASSERT_TRUE(KOMPlus::Instance()->GetSnmpRoInfos(all));
    // Searched by alias because the list holds other entries too, at least the one from SetUp. The
    // ASSERT that follows guards the iterator before it is dereferenced.
    auto stored =
        std::find_if(all.begin(), all.end(), [](const KOMP_SnmpRoInfo& e) { return e.alias == "agent v3"; });
    ASSERT_NE(stored, all.end());
    EXPECT_EQ(stored->snmpVersion, 3);
    EXPECT_EQ(stored->v3.user, o.v3User);
    EXPECT_EQ(stored->v3.securityLevel, 2);
    // The dialog's list index is stored as it is: item 1 was chosen for each of the two protocols,
    // and 1 is expected back for both.
    EXPECT_EQ(stored->v3.authProtocol, 1);
    EXPECT_EQ(stored->v3.authPassword, o.v3AuthPassword);
    EXPECT_EQ(stored->v3.privProtocol, 1);
    EXPECT_EQ(stored->v3.privPassword, o.v3PrivPassword);
    // The query with it read the agent.
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(name, o.sysName);
    EXPECT_NE(std::find(after.begin(), after.end(), "lo 127.0.0.1"), after.end());
}
