// The internet boundary interface table as the engineer reaches it: the
// ribbon opens the window on the sample's internet-facing interfaces, Add takes the interfaces ticked in the
// pick dialog (only gateway devices are offered), Delete removes the selected rows, and a change the store
// refuses leaves the rows and says why.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "devicedata/BoundaryIds.h"
#include "devicedata/CInternetInterfaceView.h"
#include "devicedata/DeviceDataRights.h"

#include "corelib/QVDeviceFactory.h"
#include "dataport/InternetInterfaceManager.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DeviceSetting.h"
#include "topostore/Topostore.h"

using namespace maproad;
using devicedata::CInterfacePickDlg;
using devicedata::CInternetInterfaceView;
namespace boundary = devicedata::boundary;

namespace {

class BoundaryTableRoadTest : public MapRoadTest {
protected:
    // The sample workspace comes with its boundary interfaces; a road that
    // picks and counts rows starts from an empty table, deleted through the
    // store.
    void SetUp() override {
        MapRoadTest::SetUp();
        if (keepSample)
            return;
        InternetInterfaceManager* store = InternetInterfaceManager::Instance();
        ASSERT_TRUE(store->DeleteInterfaces(store->GetInternetInterfaceTable().GetAllEntries()));
        ASSERT_TRUE(store->GetInternetInterfaceTable().GetAllEntries().empty());
    }
    CInternetInterfaceView* OpenTable() {
        frame->SendMessage(WM_COMMAND, shell::ID_INTERNET_BOUNDARY_TABLE, 0);
        testsupport::PumpEvents(10);
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? dynamic_cast<CInternetInterfaceView*>(child->GetActiveView()) : nullptr;
    }
    static void Click(CInternetInterfaceView& view, UINT id) {
        auto* button = dynamic_cast<CButton*>(view.GetDlgItem(static_cast<int>(id)));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsWindowEnabled());
        button->Click();
        testsupport::PumpEvents(5);
    }
    // Ticks the pick dialog's rows (and unticks the others), then OK; the
    // offered rows' device and interface names go to offered.
    void PickRows(std::vector<int> rows,
                  std::vector<std::pair<std::string, std::string>>* offered = nullptr) {
        answers->AnswerDialog("CInterfacePickDlg", [rows, offered](win32::ModalContext& m) {
            auto* dlg = static_cast<CInterfacePickDlg*>(m.Object());
            ASSERT_NE(dlg, nullptr);
            CListCtrl& list = dlg->GetList();
            for (int row = 0; row < list.GetItemCount(); ++row) {
                list.SetCheck(row, std::find(rows.begin(), rows.end(), row) != rows.end());
                if (offered)
                    offered->push_back(
                        {list.GetItemText(row, 0).GetString(), list.GetItemText(row, 1).GetString()});
            }
            m.Press(IDOK);
        });
    }
    static std::string Cell(CInternetInterfaceView& view, int row, int col) {
        return view.GetList().GetItemText(row, col).GetString();
    }
    bool keepSample = false;
};

class BoundarySampleRoadTest : public BoundaryTableRoadTest {
protected:
    void SetUp() override {
        keepSample = true;
        BoundaryTableRoadTest::SetUp();
    }
};

} // namespace

// Home > Device Data opens the table on the sample's internet-facing
// interfaces: the internet router's ISP uplink and the firewall's outside
// interface, each with its address and its configured description.
TEST_F(BoundarySampleRoadTest, TheRibbonOpensTheTableOnTheSamplesInternetInterfaces) {
    QAction* button = RibbonAction(shell::ID_INTERNET_BOUNDARY_TABLE);
    ASSERT_NE(button, nullptr);
    button->trigger();
    testsupport::PumpEvents(10);
    CMDIChildWnd* child = frame->MDIGetActive();
    auto* view = child ? dynamic_cast<CInternetInterfaceView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetList().GetItemCount(), 2);
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 2; ++r)
        rows.push_back(
            {Cell(*view, r, 0), Cell(*view, r, 1), Cell(*view, r, 2), Cell(*view, r, 3), Cell(*view, r, 4)});
    EXPECT_EQ(rows,
              (std::vector<std::vector<std::string>>{{"1", "HQ-FW1", "GigabitEthernet1/1", "198.51.100.2/29",
                                                      "Link to HQ-INET-R1 GigabitEthernet0/0/1"},
                                                     {"2", "HQ-INET-R1", "GigabitEthernet0/0/0",
                                                      "203.0.113.2/30", "ISP uplink (circuit INET-7781)"}}));
    // Each is an interface of a gateway device of the sample, as Add would offer it.
    const std::vector<int> gateways = QVDeviceFactory::Instance()->GetTypesCanAsGateWay(true);
    const BoundInterfaceTable stored = InternetInterfaceManager::Instance()->GetInternetInterfaceTable();
    for (const BoundInterface& e : stored.GetAllEntries()) {
        bool offered = false;
        for (const TopoInterface& iface : GetCurrentGlobalDevstock()->GetInterfaces(e.deviceName))
            offered = offered || (iface.name == e.interfaceName && iface.ip == e.ip);
        EXPECT_TRUE(offered) << e.deviceName << " " << e.interfaceName;
        EXPECT_EQ(e.subType, GetCurrentGlobalDevstock()->GetDevice(e.deviceName).getSubType());
        EXPECT_NE(std::find(gateways.begin(), gateways.end(), e.subType), gateways.end()) << e.deviceName;
    }

    // Deleting one keeps the other and the store agrees.
    view->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    answers->AnswerMessageBox(boundary::kAskDelete, IDYES);
    Click(*view, boundary::kDeleteId);
    ASSERT_EQ(view->GetList().GetItemCount(), 1);
    const auto left = InternetInterfaceManager::Instance()->GetInternetInterfaceTable().GetAllEntries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->deviceName, "HQ-INET-R1");
}

TEST_F(BoundaryTableRoadTest, InterfacesArePickedAddedAndDeleted) {
    CInternetInterfaceView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    CString title;
    view->GetParentFrame()->GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), boundary::kTitle);
    EXPECT_EQ(view->GetList().GetItemCount(), 0);

    std::vector<std::pair<std::string, std::string>> offered;
    PickRows({0, 1}, &offered);
    Click(*view, boundary::kAddId);
    ASSERT_GE(offered.size(), 3u);
    const std::vector<int> gateways = QVDeviceFactory::Instance()->GetTypesCanAsGateWay(true);
    for (const auto& [device, iface] : offered) {
        const TopoDevice* d = nullptr;
        const std::vector<TopoDevice> all = GetCurrentGlobalDevstock()->GetDevices();
        for (const TopoDevice& each : all)
            if (each.name == device)
                d = &each;
        ASSERT_NE(d, nullptr) << device;
        EXPECT_NE(std::find(gateways.begin(), gateways.end(), d->getSubType()), gateways.end()) << device;
    }
    ASSERT_EQ(view->GetList().GetItemCount(), 2);
    for (int row = 0; row < 2; ++row) {
        InterfaceSetting setting;
        InterfaceSetting::getInterfaceProperty(nullptr, Cell(*view, row, 1), Cell(*view, row, 2), setting,
                                               false);
        EXPECT_EQ(Cell(*view, row, 4), setting.description) << row;
        EXPECT_EQ(Cell(*view, row, 0), std::to_string(row + 1));
    }
    EXPECT_EQ(InternetInterfaceManager::Instance()->GetInternetInterfaceTable().GetAllEntries().size(), 2u);

    // One interface already in the table and one new: only the new is added.
    PickRows({0, 2});
    Click(*view, boundary::kAddId);
    ASSERT_EQ(view->GetList().GetItemCount(), 3);
    EXPECT_EQ(InternetInterfaceManager::Instance()->GetInternetInterfaceTable().GetAllEntries().size(), 3u);

    // Two rows deleted by one store call; the third keeps its number.
    view->GetList().SetItemState(-1, 0, LVIS_SELECTED);
    view->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    view->GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    answers->AnswerMessageBox(boundary::kAskDelete, IDYES);
    Click(*view, boundary::kDeleteId);
    ASSERT_EQ(view->GetList().GetItemCount(), 1);
    EXPECT_EQ(Cell(*view, 0, 0), "3");
    const auto left = InternetInterfaceManager::Instance()->GetInternetInterfaceTable().GetAllEntries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->interfaceName, Cell(*view, 0, 2));

    // The entry went from the store behind the window's back: the delete is
    // refused with the reason and the row stays.
    ASSERT_TRUE(InternetInterfaceManager::Instance()->DeleteInterfaces(left));
    view->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    answers->AnswerMessageBox(boundary::kAskDelete, IDYES);
    answers->AnswerMessageBox("Failed to delete internet interface(s) since", IDOK);
    Click(*view, boundary::kDeleteId);
    EXPECT_EQ(view->GetList().GetItemCount(), 1);
}

// Cancelling the pick dialog changes nothing.
TEST_F(BoundaryTableRoadTest, CancellingThePickChangesNothing) {
    CInternetInterfaceView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    answers->AnswerDialog("CInterfacePickDlg", [](win32::ModalContext& m) {
        static_cast<CInterfacePickDlg*>(m.Object())->GetList().SetCheck(0, TRUE);
        m.Press(IDCANCEL);
    });
    Click(*view, boundary::kAddId);
    EXPECT_EQ(view->GetList().GetItemCount(), 0);
    EXPECT_TRUE(InternetInterfaceManager::Instance()->GetInternetInterfaceTable().GetAllEntries().empty());
}

// Add and Delete each ask for the right themselves: with it gone after the
// window opened (its buttons still enabled), both refuse and the table stays.
TEST_F(BoundaryTableRoadTest, AddAndDeleteEachAskForTheRight) {
    CInternetInterfaceView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    PickRows({0});
    Click(*view, boundary::kAddId);
    ASSERT_EQ(view->GetList().GetItemCount(), 1);
    view->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

    devicedata::SetDeviceDataRightsForTest([](int level) { return level != 5; });
    struct Restore {
        ~Restore() { devicedata::SetDeviceDataRightsForTest({}); }
    } restore;
    // Any question is answered yes, so only the refusal stops a command.
    std::vector<std::string> boxes;
    answers->RecordMessageBoxesSayingYes(boxes);
    PickRows({1});
    Click(*view, boundary::kAddId);
    Click(*view, boundary::kDeleteId);
    EXPECT_EQ(boxes, std::vector<std::string>(2, boundary::kNoRight));
    EXPECT_EQ(view->GetList().GetItemCount(), 1);
    EXPECT_EQ(InternetInterfaceManager::Instance()->GetInternetInterfaceTable().GetAllEntries().size(), 1u);
}
