// A device's MAC or ARP table compared between the workspace's current data
// and one of its data sets, as an engineer runs it on the map: the device's
// compare command, the choice of the two data sets, and the window of the
// differences. The sample's "Last Week" data set holds older tables of
// BR-DIST1 that differ in a few entries.
#include "ContextMenuRoad.h"

#include "dataport/QVDataFolderManager.h"
#include "mapcommands/L2MapCmdTarget.h"
#include "mapcommands/layer2compare/CLayer2CompareDlg.h"
#include "mapcommands/layer2compare/CLayer2DataSetDlg.h"

#include <fstream>

using namespace maproad;
using namespace mapcommands;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The map commands are sent straight to the view here, with no menu in between. What a command
// puts on screen is collected in the fixture's two lists, so a test first sets its answers, then
// runs the command, then checks the lists and the compare window.
class Layer2CompareRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // Each message box text lands in boxes, which lets a test require that none came up and
        // also print the first one as the likely reason when a compare window is absent.
        answers->RecordMessageBoxes(boxes);
    }
    // The choice dialog is answered with the two names (Cancel when first is empty).
    void AnswerChoice(std::string first, std::string second) {
        // This must be set before the command is sent, because the dialog is answered while the
        // command runs. The two names are captured by value, since the lambda runs after
        // AnswerChoice has returned.
        answers->AnswerDialog("CLayer2DataSetDlg", [this, first, second](win32::ModalContext& d) {
            auto* dlg = static_cast<CLayer2DataSetDlg*>(static_cast<CDialog*>(d.Object()));
            // The names are noted before the choice is made, so a cancelled dialog adds its list
            // too. The list is appended to and not cleared between dialogs, so comparing it whole
            // suits a test that has opened one dialog.
            for (const Layer2DataSource& s : dlg->Sources())
                offered.push_back(s.name);
            // An empty first name cancels without calling Choose. A choice that Choose turns down
            // cancels as well, and the test then fails later, when it finds no compare window.
            if (first.empty() || !dlg->Choose(first, second)) {
                d.Press(IDCANCEL);
                return;
            }
            d.Press(IDOK);
        });
    }
    // The selected device's command on the map's view.
    void RunOn(OpenMap& m, const char* device, UINT command) {
        // The assertion below leaves only this helper when the device is not on the map; the
        // calling test carries on with its next line.
        CCompDevice* dev = m.Map()->GetMapCompFinder().FindDevice(device);
        ASSERT_NE(dev, nullptr) << device;
        // The command message carries no device, so the selection is what tells the view which one
        // is meant. It has to be set before the message goes out.
        Select(*m.Page(), *dev);
        m.Page()->SendMessage(WM_COMMAND, command, 0);
        testsupport::PumpEvents(10);
    }
    // Closes the MAC and ARP windows of one device and lets the closing run through the event
    // loop. A CDP window is not covered. Treat a pointer from an earlier Find as gone afterwards.
    static void CloseCompares(const std::string& device) {
        for (DeviceTable t : {DeviceTable::Mac, DeviceTable::Arp})
            if (CLayer2CompareDlg* dlg = CLayer2CompareDlg::Find(t, device))
                dlg->EndDialog(IDOK);
        testsupport::PumpEvents(5);
    }

    std::vector<std::string> boxes, offered;
};

// The same compares from the device's right-click menu on the map.
class Layer2CompareMenuRoadTest : public ContextMenuRoadTest {
protected:
    // Unlike the other fixture's helper, this one has no shortcut for an empty name and does not
    // record the offered sources: the result of Choose alone decides between OK and Cancel.
    void AnswerChoice(std::string first, std::string second) {
        answers->AnswerDialog("CLayer2DataSetDlg", [first, second](win32::ModalContext& d) {
            auto* dlg = static_cast<CLayer2DataSetDlg*>(static_cast<CDialog*>(d.Object()));
            d.Press(dlg->Choose(first, second) ? IDOK : IDCANCEL);
        });
    }
    // The "Device Data" items of the last menu shown.
    std::vector<std::string> DeviceData() const {
        std::vector<std::string> out;
        auto at = std::find(shown.layout.begin(), shown.layout.end(), "Device Data>");
        // Items of the submenu are the layout lines indented by two spaces. The rfind from
        // position 0 is a starts-with test, so the walk ends at the first line that is not
        // indented, and "  ARP Table..." is returned as "ARP Table...".
        for (++at; at < shown.layout.end() && at->rfind("  ", 0) == 0; ++at)
            out.push_back(at->substr(2));
        return out;
    }
};

// Last week BR-DIST1 saw BR-CORE2 on another of its ports, had not yet seen
// BR-ACC1, and still saw a switch since taken away.
constexpr const char* kLastWeeksCdp = R"(BR-DIST1#show cdp neighbors detail
-------------------------
Device ID: BR-CORE1
Entry address(es):
  IP address: 10.2.255.1
Platform: cisco C9500-24Y4C,  Capabilities: Router Switch IGMP
Interface: TenGigabitEthernet1/0/1,  Port ID (outgoing port): TenGigabitEthernet1/0/2
Holdtime : 142 sec
-------------------------
Device ID: BR-CORE2
Entry address(es):
  IP address: 10.2.255.2
Platform: cisco C9500-24Y4C,  Capabilities: Router Switch IGMP
Interface: TenGigabitEthernet1/0/2,  Port ID (outgoing port): TenGigabitEthernet1/0/4
Holdtime : 142 sec
-------------------------
Device ID: BR-ACC2
Entry address(es):
  IP address: 10.2.20.2
Platform: cisco C9200L-48P-4G,  Capabilities: Switch IGMP
Interface: GigabitEthernet1/0/11,  Port ID (outgoing port): GigabitEthernet1/1/1
Holdtime : 142 sec
-------------------------
Device ID: BR-ACC9
Entry address(es):
  IP address: 10.2.30.2
Platform: cisco C2960X-24TS-L,  Capabilities: Switch IGMP
Interface: GigabitEthernet1/0/12,  Port ID (outgoing port): GigabitEthernet0/1
Holdtime : 142 sec

Total cdp entries displayed : 4
)";

} // namespace

TEST_F(Layer2CompareRoadTest, TheMacTableCompareShowsWhatChangedSinceLastWeek) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    // The first name is the "before" side and the second the "after" side. With last week first,
    // Added means present only in the current data, and a changed cell reads old -> new.
    AnswerChoice("Last Week", kCurrentLayer2DataName);
    RunOn(m, "BR-DIST1", CL2MapCmdTarget::ID_L2_COMPARE_MAC);
    EXPECT_EQ(offered, (std::vector<std::string>{kCurrentLayer2DataName, "Last Week"}))
        << "the current data first, then the data sets that hold the table";
    const CLayer2CompareDlg* dlg = CLayer2CompareDlg::Find(DeviceTable::Mac, "BR-DIST1");
    ASSERT_NE(dlg, nullptr) << (boxes.empty() ? "" : boxes.front());
    // Rows that differ come before the Same rows, with the three kinds of change mixed rather than
    // grouped. The six rows are one changed, one added, one removed and three the same, which is
    // what the count line must add up to.
    const Rows expected = {
        {"Changed", "10", "00a0.c900.5c01", "Gi1/0/12 -> Gi1/0/10", "DYNAMIC"},
        {"Added", "10", "00a0.c900.5f01", "Gi1/0/10", "DYNAMIC"},
        {"Removed", "20", "00a0.c900.6401", "Gi1/0/11", "DYNAMIC"},
        {"Same", "All", "0100.0ccc.cccc", "CPU", "STATIC"},
        {"Same", "All", "0180.c200.0000", "CPU", "STATIC"},
        {"Same", "20", "00a0.c900.6201", "Gi1/0/11", "DYNAMIC"},
    };
    EXPECT_EQ(dlg->ShownRows(), expected);
    // Marks run parallel to the rows, one flag for each column. The size is asserted first because
    // the next checks index into the list.
    ASSERT_EQ(dlg->ShownMarks().size(), expected.size());
    EXPECT_EQ(dlg->ShownMarks()[0], (std::vector<bool>{false, false, false, true, false}))
        << "the port moved";
    // An added row has no single cell that changed, so all five of its flags stay false.
    EXPECT_EQ(dlg->ShownMarks()[1], std::vector<bool>(5, false));
    EXPECT_EQ(dlg->ShownCount(), "1 added, 1 removed, 1 changed, 3 the same");
    CString caption;
    const_cast<CLayer2CompareDlg*>(dlg)->GetWindowText(caption);
    EXPECT_EQ(std::string(caption.GetString()), "MAC Table of BR-DIST1: Last Week and Current Data");
    // The streamed text is evaluated only when the expectation fails, which means boxes has an
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    CloseCompares("BR-DIST1");
}

TEST_F(Layer2CompareRoadTest, TheArpTableCompareAndTheChoicesEnds) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    // The view's own command, the other way round.
    AnswerChoice(kCurrentLayer2DataName, "Last Week");
    RunOn(m, "BR-DIST1", CL2MapCmdTarget::ID_VIEW_COMPARE_ARP);
    const CLayer2CompareDlg* dlg = CLayer2CompareDlg::Find(DeviceTable::Arp, "BR-DIST1");
    ASSERT_NE(dlg, nullptr) << (boxes.empty() ? "" : boxes.front());
    const Rows rows = dlg->ShownRows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(Rows(rows.begin(), rows.begin() + 3),
              (Rows{{"Changed", "10.2.10.2", "00a0.c900.5c01 -> 00a0.c900.5d01", "Vlan10"},
                    {"Removed", "10.2.10.31", "00a0.c900.5f01", "Vlan10"},
                    {"Added", "10.2.10.40", "00a0.c900.6401", "Vlan10"}}));
    EXPECT_EQ(dlg->ShownCount(), "1 added, 1 removed, 1 changed, 7 the same") << "ages are not compared";
    CloseCompares("BR-DIST1");

    // Cancel ends it; a device no data set holds a table of is told so.
    AnswerChoice("", "");
    RunOn(m, "BR-ACC1", CL2MapCmdTarget::ID_L2_COMPARE_MAC);
    EXPECT_EQ(CLayer2CompareDlg::Find(DeviceTable::Mac, "BR-ACC1"), nullptr);
    // An empty list shows that BR-ACC1 did not get the "fewer than two data sets" notice, so the
    // missing window comes from the Cancel.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    RunOn(m, "BR-ACC2", CL2MapCmdTarget::ID_L2_COMPARE_MAC);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front(), "The MAC table of BR-ACC2 is kept in fewer than two data sets; there is nothing "
                             "to compare it with.");
    // Nothing else runs in the body after this, so the answer serves a save prompt that comes up
    // while the map is being closed.
    answers->AnswerMessageBox("Save changes", IDNO);
}

// A router's menu on the map offers each of its layer-2 tables compared
// between data sets; the ARP and CDP compares open their windows of changes.
TEST_F(Layer2CompareMenuRoadTest, TheDevicesMenuComparesItsArpAndCdpTablesBetweenDataSets) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    AnswerChoice("Last Week", kCurrentLayer2DataName);
    ASSERT_TRUE(RightClickDevice(m, "BR-DIST1", CL2MapCmdTarget::ID_L2_COMPARE_ARP));
    EXPECT_EQ(DeviceData(),
              (std::vector<std::string>{"Device Configuration...", "Route Table...", "ARP Table...",
                                        "Compare ARP Table...", "MAC Table...", "Compare MAC Table...",
                                        "CDP Table...", "Compare CDP Table...", "STP Table...",
                                        "Fix-up Route Table...", "NAT Table..."}));
    for (int id : {CL2MapCmdTarget::ID_L2_COMPARE_ARP, CL2MapCmdTarget::ID_L2_COMPARE_MAC,
                   CL2MapCmdTarget::ID_L2_COMPARE_CDP})
        EXPECT_EQ(shown.ids.count(id), 1u) << id << " is enabled for a layer-3 switch";
    CLayer2CompareDlg* arp = CLayer2CompareDlg::Find(DeviceTable::Arp, "BR-DIST1");
    ASSERT_NE(arp, nullptr) << (boxes.empty() ? "" : boxes.front());
    const Rows rows = arp->ShownRows();
    ASSERT_GE(rows.size(), 3u);
    // The same tables as in the view's own ARP compare, with the sides swapped: Added and Removed
    // trade places and the changed address reads 5d01 -> 5c01.
    EXPECT_EQ(Rows(rows.begin(), rows.begin() + 3),
              (Rows{{"Changed", "10.2.10.2", "00a0.c900.5d01 -> 00a0.c900.5c01", "Vlan10"},
                    {"Added", "10.2.10.31", "00a0.c900.5f01", "Vlan10"},
                    {"Removed", "10.2.10.40", "00a0.c900.6401", "Vlan10"}}));
    CString caption;
    arp->GetWindowText(caption);
    EXPECT_EQ(std::string(caption.GetString()), "ARP Table of BR-DIST1: Last Week and Current Data");
    arp->EndDialog(IDOK);

    // No data set keeps its CDP neighbours yet: nothing to compare.
    ASSERT_TRUE(RightClickDevice(m, "BR-DIST1", CL2MapCmdTarget::ID_L2_COMPARE_CDP));
    // Exactly one box in the whole test so far also proves that the ARP compare above raised none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back(), "The CDP table of BR-DIST1 is kept in fewer than two data sets; there is "
                            "nothing to compare it with.");
    // Last week's neighbours, matched by neighbour and local port.
    QVDataFolder* lastWeek = nullptr;
    for (QVDataFolder* folder : QVDataFolderManager::Instance()->GetAllDataFolders())
        if (folder && folder->GetDisplayName() == "Last Week")
            lastWeek = folder;
    ASSERT_NE(lastWeek, nullptr);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the next compare reads it. Folder path and file name are joined as they are, so the
    // separator must already be in one of them.
    std::ofstream(lastWeek->GetDataFolderPath() + QVDataFolder::TableFileName("BR-DIST1", DeviceTable::Cdp))
        << kLastWeeksCdp;
    AnswerChoice("Last Week", kCurrentLayer2DataName);
    ASSERT_TRUE(RightClickDevice(m, "BR-DIST1", CL2MapCmdTarget::ID_L2_COMPARE_CDP));
    CLayer2CompareDlg* cdp = CLayer2CompareDlg::Find(DeviceTable::Cdp, "BR-DIST1");
    ASSERT_NE(cdp, nullptr) << boxes.back();
    EXPECT_EQ(cdp->GetComparison().columns,
              (std::vector<std::string>{"Change", "Device ID", "Local Interface", "Port ID", "Platform",
                                        "IP Address"}));
    // BR-CORE2 has the same name and local interface on both sides, so its different Port ID makes
    // one Changed row instead of a Removed and an Added one. Last week's four neighbours plus the
    // new BR-ACC1 give five rows.
    EXPECT_EQ(cdp->ShownRows(),
              (Rows{{"Added", "BR-ACC1", "GigabitEthernet1/0/10", "GigabitEthernet1/1/1",
                     "cisco C9200L-48P-4G", "10.2.10.2"},
                    {"Removed", "BR-ACC9", "GigabitEthernet1/0/12", "GigabitEthernet0/1",
                     "cisco C2960X-24TS-L", "10.2.30.2"},
                    {"Changed", "BR-CORE2", "TenGigabitEthernet1/0/2",
                     "TenGigabitEthernet1/0/4 -> TenGigabitEthernet1/0/2", "cisco C9500-24Y4C", "10.2.255.2"},
                    {"Same", "BR-ACC2", "GigabitEthernet1/0/11", "GigabitEthernet1/1/1",
                     "cisco C9200L-48P-4G", "10.2.20.2"},
                    {"Same", "BR-CORE1", "TenGigabitEthernet1/0/1", "TenGigabitEthernet1/0/2",
                     "cisco C9500-24Y4C", "10.2.255.1"}}));
    EXPECT_EQ(cdp->ShownMarks()[2], (std::vector<bool>{false, false, false, true, false, false}))
        << "the port it is seen on changed";
    EXPECT_EQ(cdp->ShownCount(), "1 added, 1 removed, 1 changed, 2 the same");
    // Still the one notice from before the file was written: this compare found two data sets and
    // raised no box.
    EXPECT_EQ(boxes.size(), 1u) << boxes.back();
    cdp->EndDialog(IDOK);
    testsupport::PumpEvents(5);
}
