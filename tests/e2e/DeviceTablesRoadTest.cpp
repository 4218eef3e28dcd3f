// A device's stored tables as an engineer opens them in the running program:
// "ARP Table...", "CDP Table...", "MAC Table..." and "STP Table..." of the
// device's menu, on the map and in the Workspace pane, show the rows the
// workspace's files hold in windows of their own; a table the workspace does
// not hold is said so, and nothing else speaks.
#include "MapRoad.h"

#include "WorkspacePaneRoad.h"
#include "corelib/CGlobalSet.h"
#include "dataport/QVDataFolderManager.h"
#include "mapcommands/CDeviceTableDlg.h"
#include "mapcommands/DeviceContextMenu.h"
#include "topostore/Topostore.h"

#include "mfc/CMenu.h"

#include <QTreeWidget>

#include <fstream>
#include <set>

using namespace maproad;
using namespace mapcommands;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// HQ-WAN-R1's "show ip arp" and "show cdp neighbors detail" in the sample.
const Rows kWanArp = {{"10.1.254.21", "144", "00a0.c900.1901", "GigabitEthernet0/0/1"},
                      {"10.1.254.22", "-", "00a0.c900.1a01", "GigabitEthernet0/0/1"},
                      {"10.255.0.1", "-", "00a0.c900.2001", "GigabitEthernet0/0/0"},
                      {"10.255.0.2", "45", "00a0.c900.2101", "GigabitEthernet0/0/0"}};
const Rows kWanCdp = {{"HQ-CORE1", "GigabitEthernet0/0/1", "TenGigabitEthernet1/0/4", "10.1.255.1",
                       "cisco C9500-24Y4C", "Router Switch IGMP"},
                      {"WAN-PE1", "GigabitEthernet0/0/0", "GigabitEthernet0/0/1", "10.255.255.1",
                       "cisco ISR4451-X/K9", "Router Source-Route-Bridge"}};

class DeviceTablesRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // Every popup is recorded and answered with the command in `choose`.
        answers->Add([this](win32::ModalContext& modal) {
            if (modal.Kind() != win32::ModalKind::PopupMenu)
                return false;
            offered.clear();
            for (int id : modal.ControlIds())
                offered.insert(id);
            ++popups;
            if (choose != 0 && modal.HasControl(choose))
                modal.Press(choose);
            else
                modal.End(0);
            return true;
        });
        answers->RecordMessageBoxes(boxes);
    }

    // A right click on the device's symbol, choosing command.
    bool RightClickOnMap(OpenMap& m, const char* name, int command) {
        CCompDevice* dev = m.Map()->GetMapCompFinder().FindDevice(name);
        if (!dev)
            return false;
        CTopologyView& view = *m.Page();
        view.OnSetZoom(1.0);
        const QPoint c = dev->Center();
        view.ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        const QPoint at = view.GetViewport().MapToWindow(c);
        return Popup(command, [&] {
            QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, at);
            QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, at);
        });
    }
    // A right click on the device's item in the Workspace pane, choosing command.
    bool RightClickInWorkspacePane(const char* name, int command) {
        CWorkspacePane* pane = frame->GetWorkspacePane();
        if (pane && !paneroad::FindDevice(*pane, name))
            paneroad::ShowWholeWorkspace(*pane);
        HTREEITEM item = pane ? paneroad::FindDevice(*pane, name) : nullptr;
        if (!item)
            return false;
        return Popup(command, [&] { paneroad::Click(pane->DeviceTree(), item, Qt::RightButton); });
    }
    bool Popup(int command, const std::function<void()>& click) {
        const int before = popups;
        choose = command;
        click();
        testsupport::PumpEvents(10);
        choose = 0;
        return popups != before;
    }
    static Rows Shown(DeviceTable table, const std::string& device) {
        const CDeviceTableDlg* dlg = CDeviceTableDlg::Find(table, device);
        return dlg ? dlg->ShownRows() : Rows{};
    }
    static std::string Caption(DeviceTable table, const std::string& device) {
        CDeviceTableDlg* dlg = CDeviceTableDlg::Find(table, device);
        CString caption;
        if (dlg)
            dlg->GetWindowText(caption);
        return caption.GetString();
    }
    static void CloseTables(const std::string& device) {
        for (DeviceTable t : {DeviceTable::Arp, DeviceTable::Mac, DeviceTable::Cdp, DeviceTable::Stp})
            if (CDeviceTableDlg* dlg = CDeviceTableDlg::Find(t, device))
                dlg->EndDialog(IDOK);
        testsupport::PumpEvents(5);
    }

    std::set<int> offered;
    int popups = 0;
    int choose = 0;
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(DeviceTablesRoadTest, TheMapsDeviceMenuShowsTheStoredArpAndCdpTables) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_TRUE(RightClickOnMap(m, "HQ-WAN-R1", ID_DEVICE_ARP_TABLE));
    EXPECT_EQ(Caption(DeviceTable::Arp, "HQ-WAN-R1"), "ARP Table of HQ-WAN-R1");
    EXPECT_EQ(CDeviceTableDlg::Find(DeviceTable::Arp, "HQ-WAN-R1")->ShownColumns(),
              (std::vector<std::string>{"Address", "Age (min)", "Hardware Addr", "Interface"}));
    EXPECT_EQ(Shown(DeviceTable::Arp, "HQ-WAN-R1"), kWanArp);

    ASSERT_TRUE(RightClickOnMap(m, "HQ-WAN-R1", ID_DEVICE_CDP_TABLE));
    EXPECT_EQ(Caption(DeviceTable::Cdp, "HQ-WAN-R1"), "CDP Table of HQ-WAN-R1");
    EXPECT_EQ(Shown(DeviceTable::Cdp, "HQ-WAN-R1"), kWanCdp);
    EXPECT_NE(CDeviceTableDlg::Find(DeviceTable::Arp, "HQ-WAN-R1"), nullptr) << "both stay open";
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // The router keeps no MAC table: the engineer is told, no window opens.
    ASSERT_TRUE(RightClickOnMap(m, "HQ-WAN-R1", ID_DEVICE_MAC_TABLE));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back(), "The workspace holds no MAC table of HQ-WAN-R1.");
    EXPECT_EQ(CDeviceTableDlg::Find(DeviceTable::Mac, "HQ-WAN-R1"), nullptr);
    CloseTables("HQ-WAN-R1");
    answers->AnswerMessageBox("Save changes", IDNO);
}

// In the Workspace pane, with no map open, the device's menu offers its
// configuration and its tables (nothing on a map is selected to decide for
// them) and shows the same rows.
TEST_F(DeviceTablesRoadTest, TheWorkspacePanesDeviceMenuShowsTheStoredTables) {
    ASSERT_TRUE(RightClickInWorkspacePane("HQ-WAN-R1", ID_DEVICE_ARP_TABLE));
    for (int id : {ID_DEVICE_CONFIGURATION, ID_DEVICE_ROUTE_TABLE, ID_DEVICE_ARP_TABLE, ID_DEVICE_MAC_TABLE,
                   ID_DEVICE_CDP_TABLE, ID_DEVICE_STP_TABLE, ID_DEVICE_PROPERTIES})
        EXPECT_EQ(offered.count(id), 1u) << id << " is offered, not greyed";
    EXPECT_EQ(Shown(DeviceTable::Arp, "HQ-WAN-R1"), kWanArp);
    ASSERT_TRUE(RightClickInWorkspacePane("HQ-WAN-R1", ID_DEVICE_CDP_TABLE));
    EXPECT_EQ(Shown(DeviceTable::Cdp, "HQ-WAN-R1"), kWanCdp);
    CloseTables("HQ-WAN-R1");

    // An access switch's MAC address table and spanning tree, as its files
    // hold them.
    ASSERT_TRUE(RightClickInWorkspacePane("BR-ACC1", ID_DEVICE_MAC_TABLE));
    EXPECT_EQ(Caption(DeviceTable::Mac, "BR-ACC1"), "MAC Table of BR-ACC1");
    EXPECT_EQ(Shown(DeviceTable::Mac, "BR-ACC1"), (Rows{{"All", "0100.0ccc.cccc", "STATIC", "CPU"},
                                                        {"All", "0180.c200.0000", "STATIC", "CPU"},
                                                        {"10", "00a0.c900.5b01", "DYNAMIC", "Gi1/1/1"},
                                                        {"10", "00a0.c900.5f01", "DYNAMIC", "Gi1/0/1"}}));
    ASSERT_TRUE(RightClickInWorkspacePane("BR-ACC1", ID_DEVICE_STP_TABLE));
    const Rows stp = Shown(DeviceTable::Stp, "BR-ACC1");
    ASSERT_GE(stp.size(), 2u);
    EXPECT_EQ(stp[0], (std::vector<std::string>{"10", "24586 00a0.c900.3701", "Gi1/1/1", "Root", "FWD", "4",
                                                "128.1", "P2p"}));
    EXPECT_EQ(stp[1], (std::vector<std::string>{"10", "24586 00a0.c900.3701", "Gi1/0/1", "Desg", "FWD", "4",
                                                "128.3", "P2p Edge"}));
    CloseTables("BR-ACC1");

    // Its configuration opens from the pane too, without a word.
    ASSERT_TRUE(RightClickInWorkspacePane("HQ-WAN-R1", ID_DEVICE_CONFIGURATION));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// A stored table larger than the setting allows is not read, and the
// engineer is told which file and which setting, not that there is none.
// (The file is read for a device whose table the workspace does not keep,
// as in a workspace written before it kept them.)
TEST_F(DeviceTablesRoadTest, ATableTooLargeToReadSaysSo) {
    GetCurrentGlobalDevstock()->GetLayer2Tables().Remove("HQ-WAN-R1");
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    ASSERT_NE(folder, nullptr);
    const std::string arp = folder->FindTableFile("HQ-WAN-R1", DeviceTable::Arp, true);
    ASSERT_FALSE(arp.empty());
    ASSERT_EQ(arp.rfind(HomeFolder(), 0), 0u) << "the road changes a copy: " << arp;
    CGlobalSet::GetConf().SetValue("Import", "MaxFileMB", "1");
    {
        std::ofstream grow(arp, std::ios::binary | std::ios::app);
        grow << std::string(std::size_t(1) << 20, '\n');
    }
    ASSERT_TRUE(RightClickInWorkspacePane("HQ-WAN-R1", ID_DEVICE_ARP_TABLE));
    CGlobalSet::GetConf().SetValue("Import", "MaxFileMB", "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back(), "The file " + fs::path(arp).filename().string() +
                                " is too large to read (over 1 MB, setting Import/MaxFileMB).");
    EXPECT_EQ(CDeviceTableDlg::Find(DeviceTable::Arp, "HQ-WAN-R1"), nullptr);
}

// The device menu's accelerators give its commands on the selected device:
// each key says what choosing the item from the menu says.
TEST_F(DeviceTablesRoadTest, TheDeviceMenusKeysGiveItsCommands) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int command;
    };
    const Key keys[] = {{Qt::Key_G, Qt::ControlModifier, ID_DEVICE_PING},
                        {Qt::Key_R, Qt::ControlModifier, ID_DEVICE_TRACEROUTE},
                        {Qt::Key_T, Qt::ControlModifier, ID_DEVICE_CLI},
                        {Qt::Key_U, Qt::ControlModifier, ID_DEVICE_PING_FROM},
                        {Qt::Key_F12, Qt::NoModifier, ID_DEVICE_TRACEROUTE_FROM}};
    QWidget* view = m.Page()->GetPaintWidget();
    for (const Key& k : keys) {
        SCOPED_TRACE(k.command);
        boxes.clear();
        ASSERT_TRUE(RightClickOnMap(m, "HQ-WAN-R1", k.command)) << "the right click selects the router";
        ASSERT_EQ(boxes.size(), 1u) << "the menu's item is told";
        const std::string told = boxes.front();
        boxes.clear();
        QTest::keyClick(view, k.key, k.modifiers);
        testsupport::PumpEvents(5);
        ASSERT_EQ(boxes.size(), 1u) << "the key is told";
        EXPECT_EQ(boxes.front(), told);
    }
    // With nothing selected the live keys ping and trace without a device,
    // which this platform cannot either; the command line needs a device.
    m.Page()->GetMapEditCtrl()->SelectClear();
    for (const Key& k : keys) {
        SCOPED_TRACE(k.command);
        boxes.clear();
        QTest::keyClick(view, k.key, k.modifiers);
        testsupport::PumpEvents(5);
        EXPECT_EQ(boxes.size(), k.command == ID_DEVICE_CLI ? 0u : 1u);
    }
}
