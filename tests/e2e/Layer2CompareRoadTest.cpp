// A device's MAC or ARP table compared between the workspace's current data
// and one of its data sets, as an engineer runs it on the map: the device's
// compare command, the choice of the two data sets, and the window of the
// differences. The sample's "Last Week" data set holds older tables of
// BR-DIST1 that differ in a few entries.
#include "MapRoad.h"

#include "mapcommands/L2MapCmdTarget.h"
#include "mapcommands/layer2compare/CLayer2CompareDlg.h"
#include "mapcommands/layer2compare/CLayer2DataSetDlg.h"

using namespace maproad;
using namespace mapcommands;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class Layer2CompareRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        answers->RecordMessageBoxes(boxes);
    }
    // The choice dialog is answered with the two names (Cancel when first is empty).
    void AnswerChoice(std::string first, std::string second) {
        answers->AnswerDialog("CLayer2DataSetDlg", [this, first, second](win32::ModalContext& d) {
            auto* dlg = static_cast<CLayer2DataSetDlg*>(static_cast<CDialog*>(d.Object()));
            for (const Layer2DataSource& s : dlg->Sources())
                offered.push_back(s.name);
            if (first.empty() || !dlg->Choose(first, second)) {
                d.Press(IDCANCEL);
                return;
            }
            d.Press(IDOK);
        });
    }
    // The selected device's command on the map's view.
    void RunOn(OpenMap& m, const char* device, UINT command) {
        CCompDevice* dev = m.Map()->GetMapCompFinder().FindDevice(device);
        ASSERT_NE(dev, nullptr) << device;
        Select(*m.Page(), *dev);
        m.Page()->SendMessage(WM_COMMAND, command, 0);
        testsupport::PumpEvents(10);
    }
    static void CloseCompares(const std::string& device) {
        for (DeviceTable t : {DeviceTable::Mac, DeviceTable::Arp})
            if (CLayer2CompareDlg* dlg = CLayer2CompareDlg::Find(t, device))
                dlg->EndDialog(IDOK);
        testsupport::PumpEvents(5);
    }

    std::vector<std::string> boxes, offered;
};

} // namespace

TEST_F(Layer2CompareRoadTest, TheMacTableCompareShowsWhatChangedSinceLastWeek) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    AnswerChoice("Last Week", kCurrentLayer2DataName);
    RunOn(m, "BR-DIST1", CL2MapCmdTarget::ID_L2_COMPARE_MAC);
    EXPECT_EQ(offered, (std::vector<std::string>{kCurrentLayer2DataName, "Last Week"}))
        << "the current data first, then the data sets that hold the table";
    const CLayer2CompareDlg* dlg = CLayer2CompareDlg::Find(DeviceTable::Mac, "BR-DIST1");
    ASSERT_NE(dlg, nullptr) << (boxes.empty() ? "" : boxes.front());
    const Rows expected = {
        {"Changed", "10", "00a0.c900.5c01", "Gi1/0/12 -> Gi1/0/10", "DYNAMIC"},
        {"Added", "10", "00a0.c900.5f01", "Gi1/0/10", "DYNAMIC"},
        {"Removed", "20", "00a0.c900.6401", "Gi1/0/11", "DYNAMIC"},
        {"Same", "All", "0100.0ccc.cccc", "CPU", "STATIC"},
        {"Same", "All", "0180.c200.0000", "CPU", "STATIC"},
        {"Same", "20", "00a0.c900.6201", "Gi1/0/11", "DYNAMIC"},
    };
    EXPECT_EQ(dlg->ShownRows(), expected);
    ASSERT_EQ(dlg->ShownMarks().size(), expected.size());
    EXPECT_EQ(dlg->ShownMarks()[0], (std::vector<bool>{false, false, false, true, false}))
        << "the port moved";
    EXPECT_EQ(dlg->ShownMarks()[1], std::vector<bool>(5, false));
    EXPECT_EQ(dlg->ShownCount(), "1 added, 1 removed, 1 changed, 3 the same");
    CString caption;
    const_cast<CLayer2CompareDlg*>(dlg)->GetWindowText(caption);
    EXPECT_EQ(std::string(caption.GetString()), "MAC Table of BR-DIST1: Last Week and Current Data");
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
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    RunOn(m, "BR-ACC2", CL2MapCmdTarget::ID_L2_COMPARE_MAC);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front(), "The MAC table of BR-ACC2 is kept in fewer than two data sets; there is nothing "
                             "to compare it with.");
    answers->AnswerMessageBox("Save changes", IDNO);
}
