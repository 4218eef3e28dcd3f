// An unknown device named by an address resolved in the running program:
// the engineer right-clicks it, chooses the resolution, picks the workspace
// device that owns the address in "Resolve IP to Network Object", and the
// map shows that device in its place with its links, as one undo step. The
// dialog's refusals, an address no device holds, and a chosen type the
// device factory does not register leave the map as it was.
#include "MapRoad.h"

#include "corelib/StrFormat.h"
#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/CResolveIPNetworkObjectDlg.h"
#include "maps/CAddHostDlg.h"
#include "outside/modhub/GuiCenter.h"
#include "topostore/Topostore.h"

#include "mfc/AfxCtrls.h"

#include <QTreeWidget>

#include <set>

using namespace maproad;
using namespace mapcommands;

namespace {

constexpr UINT kDeleteObject = 33129;
constexpr const char* kOwner = "HQ-WAN-R1";

class ResolveDeviceRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // Every message box is recorded; the live-discovery question gets
        // the answer the case sets, every other box OK.
        answers->Add([this](win32::ModalContext& m) {
            if (m.Kind() != win32::ModalKind::MessageBox)
                return false;
            boxes.push_back(m.Text());
            m.End(m.Text().find("discover it in the live network") != std::string::npos ? discoverAnswer
                                                                                        : IDOK);
            return true;
        });
    }

    // The names at the other ends of the device's links on the page.
    static std::set<std::string> LinkedTo(CNetMap& map, const std::string& device) {
        std::set<std::string> names;
        for (canvas::CCompLink* link : map.GetLinksOf(device))
            names.insert(StlHelper::iequals(link->GetDevName(0), device) ? link->GetDevName(1)
                                                                         : link->GetDevName(0));
        return names;
    }

    // An address of the owner on a subnet that another device of the page
    // shares, so that the unknown device is drawn linked.
    std::string SharedAddress(CNetMap& map) {
        const GlobalDevstock* topo = GetCurrentGlobalDevstock();
        if (!topo)
            return {};
        for (const TopoInterface& i : topo->GetInterfaces(kOwner)) {
            if (i.ip.isNull())
                continue;
            for (const TopoInterface& other : topo->FindInterfacesOnSubnetOf(i.ip.unmaskedAddress()))
                if (other.deviceName != kOwner && map.GetMapCompFinder().FindDevice(other.deviceName))
                    return i.ip.unmaskedAddress().textForm();
        }
        return {};
    }

    // The owner taken off the page with Delete (unless keepOwner), and its
    // address put on the page as a module's unknown device (linked on its
    // LAN).
    CCompDevice* UnknownInPlaceOfOwner(OpenMap& m, std::string& address, bool keepOwner = false) {
        CNetMap& map = *m.Map();
        address = SharedAddress(map);
        CCompDevice* owner = map.GetMapCompFinder().FindDevice(kOwner);
        if (address.empty() || !owner)
            return nullptr;
        const QPoint at = owner->Center() + (keepOwner ? QPoint(0, 120) : QPoint());
        if (!keepOwner) {
            Select(*m.Page(), *owner);
            m.Page()->SendMessage(WM_COMMAND, kDeleteObject, 0);
        }
        GuiCenter::Instance()->AddUnknownDeviceToMap(address, at.x(), at.y());
        testsupport::PumpEvents(10);
        return map.GetMapCompFinder().FindDevice(address);
    }

    // A right click on the device and the resolution chosen in its menu.
    void ResolveFromMenu(OpenMap& m, CCompDevice& dev) {
        CTopologyView& view = *m.Page();
        view.OnSetZoom(1.0);
        const QPoint c = dev.Center();
        view.ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        const QPoint at = view.GetViewport().MapToWindow(c);
        answers->ChooseMenuItem(ID_UNKNOWN_IDENTIFY);
        QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, at);
        testsupport::PumpEvents(10);
    }

    // The owner's row chosen with OK in the next resolution dialog.
    void ChooseOwner() {
        AnswerResolution([](win32::ModalContext& c, CResolveIPNetworkObjectDlg& dlg) {
            const int row = RowOf(dlg.GetList(), kOwner);
            ASSERT_GE(row, 0);
            SelectRow(dlg.GetList(), row);
            c.Press(IDOK);
        });
    }

    // The next resolution dialog handed to fill, with its list.
    void AnswerResolution(std::function<void(win32::ModalContext&, CResolveIPNetworkObjectDlg&)> fill) {
        answers->AnswerDialog("CResolveIPNetworkObjectDlg", [this, fill](win32::ModalContext& c) {
            ++dialogs;
            fill(c, *static_cast<CResolveIPNetworkObjectDlg*>(static_cast<CDialog*>(c.Object())));
        });
    }
    static int RowOf(CListCtrl& list, const std::string& device) {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (std::string(list.GetItemText(i, 0).GetString()) == device)
                return i;
        return -1;
    }
    static void SelectRow(CListCtrl& list, int row) {
        list.SetItemState(-1, 0, LVIS_SELECTED);
        if (row >= 0)
            list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    std::size_t UndoSteps(OpenMap& m) {
        return m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    }

    std::vector<std::string> boxes;
    int discoverAnswer = IDNO;
    int dialogs = 0;
};

// The owner of the address takes the unknown device's place: its name and
// type, the unknown device's links now its own; one Undo brings the unknown
// device back with its links and takes the owner off again.
TEST_F(ResolveDeviceRoadTest, AnUnknownDeviceBecomesTheDeviceThatOwnsItsAddress) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    std::string address;
    CCompDevice* unknown = UnknownInPlaceOfOwner(m, address);
    ASSERT_NE(unknown, nullptr) << "the sample gives " << kOwner << " an address shared with a neighbour";
    ASSERT_EQ(map.GetMapCompFinder().FindDevice(kOwner), nullptr);
    const std::set<std::string> neighbours = LinkedTo(map, address);
    ASSERT_FALSE(neighbours.empty()) << "the unknown device is linked on its LAN";
    const QPoint centre = unknown->Center();
    const std::size_t steps = UndoSteps(m);

    // A double click on the owner's row chooses it.
    AnswerResolution([&](win32::ModalContext& c, CResolveIPNetworkObjectDlg& dlg) {
        EXPECT_EQ(c.ItemText(CResolveIPNetworkObjectDlg::IDC_SUMMARY),
                  "There are " + std::to_string(dlg.GetList().GetItemCount()) + " items matching " + address +
                      ",please select one of them...");
        const int row = RowOf(dlg.GetList(), kOwner);
        ASSERT_GE(row, 0);
        EXPECT_EQ(std::string(dlg.GetList().GetItemText(row, 1).GetString()), "Router");
        EXPECT_EQ(std::string(dlg.GetList().GetItemText(row, 3).GetString()), address);
        SelectRow(dlg.GetList(), row);
        auto* tree = qobject_cast<QTreeWidget*>(dlg.GetList().GetWidget());
        ASSERT_NE(tree, nullptr);
        QWidget* rows = tree->viewport();
        const QPoint on = tree->visualItemRect(tree->topLevelItem(row)).center();
        QTest::mouseClick(rows, Qt::LeftButton, {}, on);
        QTest::mouseDClick(rows, Qt::LeftButton, {}, on);
        if (!c.Ended()) {
            ADD_FAILURE() << "the double click chose the row";
            c.Press(IDCANCEL);
        }
    });
    ResolveFromMenu(m, *unknown);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    CCompDevice* owner = map.GetMapCompFinder().FindDevice(kOwner);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->GetType(), canvas::kTypeRouter);
    EXPECT_EQ(owner->Center(), centre) << "in the unknown device's place";
    EXPECT_EQ(map.GetMapCompFinder().FindDevice(address), nullptr);
    EXPECT_EQ(LinkedTo(map, kOwner), neighbours) << "the links are the owner's now";
    EXPECT_EQ(UndoSteps(m), steps + 1) << "one undo step";

    Command(kUndo);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice(kOwner), nullptr);
    ASSERT_NE(map.GetMapCompFinder().FindDevice(address), nullptr);
    EXPECT_EQ(LinkedTo(map, address), neighbours);
    EXPECT_TRUE(map.GetLinksOf(kOwner).empty());
}

// With the owner on the map already, the unknown device merges into it: the
// owner stays where it is, and the unknown device's links that would repeat
// the owner's own or join it to itself go with the unknown device.
TEST_F(ResolveDeviceRoadTest, AnUnknownDeviceMergesIntoItsOwnerOnTheMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    std::string address;
    CCompDevice* unknown = UnknownInPlaceOfOwner(m, address, true);
    ASSERT_NE(unknown, nullptr);
    CCompDevice* owner = map.GetMapCompFinder().FindDevice(kOwner);
    ASSERT_NE(owner, nullptr);
    const QPoint place = owner->Center();
    const std::size_t ownLinks = map.GetLinksOf(kOwner).size();
    const std::set<std::string> ownNeighbours = LinkedTo(map, kOwner);
    const std::set<std::string> unknownNeighbours = LinkedTo(map, address);
    ASSERT_TRUE(unknownNeighbours.count(kOwner)) << "the owner is on the unknown device's LAN";
    const std::size_t steps = UndoSteps(m);

    ChooseOwner();
    ResolveFromMenu(m, *unknown);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(map.GetMapCompFinder().FindDevice(address), nullptr);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice(kOwner), owner);
    EXPECT_EQ(owner->Center(), place);
    std::set<std::string> merged;
    for (const std::set<std::string>* side : {&ownNeighbours, &unknownNeighbours})
        for (const std::string& n : *side)
            if (n != kOwner && n != address)
                merged.insert(n);
    EXPECT_EQ(LinkedTo(map, kOwner), merged);
    EXPECT_EQ(map.GetLinksOf(kOwner).size(), merged.size()) << "no link repeated, none to itself";
    EXPECT_EQ(UndoSteps(m), steps + 1);

    Command(kUndo);
    EXPECT_EQ(LinkedTo(map, address), unknownNeighbours);
    EXPECT_EQ(map.GetLinksOf(kOwner).size(), ownLinks);
}

// A type the device factory does not register has no symbol: the engineer
// is told, and the unknown device stays with its links, no undo step made.
TEST_F(ResolveDeviceRoadTest, AnUnregisteredTypeKeepsTheUnknownDevice) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    std::string address;
    CCompDevice* unknown = UnknownInPlaceOfOwner(m, address);
    ASSERT_NE(unknown, nullptr);
    const std::set<std::string> neighbours = LinkedTo(map, address);
    const std::size_t steps = UndoSteps(m);

    AnswerResolution([&](win32::ModalContext& c, CResolveIPNetworkObjectDlg& dlg) {
        const int row = RowOf(dlg.GetList(), kOwner);
        ASSERT_GE(row, 0);
        SelectRow(dlg.GetList(), row);
        dlg.GetList().SetItemData(row, 4999); // a sub-type no register knows
        c.Press(IDOK);
    });
    ResolveFromMenu(m, *unknown);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice(address), unknown) << "not deleted";
    EXPECT_FALSE(unknown->IsDeleted());
    EXPECT_EQ(LinkedTo(map, address), neighbours);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice(kOwner), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The device type 4999 of HQ-WAN-R1 is not registered, so it has no symbol to draw. " +
                            address + " stays on the map as it is.");
    EXPECT_EQ(UndoSteps(m), steps);
}

// The dialog's refusals keep it open with their texts; an address that no
// device of the workspace holds is offered to live discovery, which this
// platform lacks. None of them changes the map.
TEST_F(ResolveDeviceRoadTest, TheDialogRefusesWithoutAChoiceAndOffersUnknownAddressesToDiscovery) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    std::string address;
    CCompDevice* unknown = UnknownInPlaceOfOwner(m, address);
    ASSERT_NE(unknown, nullptr);
    const std::size_t steps = UndoSteps(m);

    AnswerResolution([&](win32::ModalContext& c, CResolveIPNetworkObjectDlg& dlg) {
        SelectRow(dlg.GetList(), -1);
        c.Press(IDOK);
        EXPECT_FALSE(c.Ended());
        dlg.GetList().DeleteAllItems();
        c.Press(IDOK);
        EXPECT_FALSE(c.Ended());
        c.Press(IDCANCEL);
    });
    ResolveFromMenu(m, *unknown);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{IpObjectMatches::kSelectObjectText, IpObjectMatches::kNoObjectText}));
    EXPECT_EQ(std::string(IpObjectMatches::kSelectObjectText), "Please select a network object.");
    EXPECT_EQ(std::string(IpObjectMatches::kNoObjectText), "No network object.");
    EXPECT_EQ(map.GetMapCompFinder().FindDevice(address), unknown);
    EXPECT_EQ(UndoSteps(m), steps);

    // An address no device holds: the question, and with Yes the notice
    // that live discovery is not available; the dialog closes either way.
    GuiCenter::Instance()->AddUnknownDeviceToMap("10.9.9.9", 300, 300);
    testsupport::PumpEvents(10);
    CCompDevice* stranger = map.GetMapCompFinder().FindDevice("10.9.9.9");
    ASSERT_NE(stranger, nullptr);
    const std::string question =
        "Cannot find the IP address in the current workspace:10.9.9.9.\n\t\t\t\t\t\t\tDo "
        "you want to discover it in the live network?";
    struct Case {
        int answer;
        std::vector<std::string> told;
    } cases[] = {
        {IDNO, {question}},
        {IDYES, {question, "Discovery of the live network is not available on this platform."}},
    };
    for (const Case& k : cases) {
        boxes.clear();
        discoverAnswer = k.answer;
        const std::size_t before = UndoSteps(m);
        ResolveFromMenu(m, *stranger);
        EXPECT_EQ(boxes, k.told) << k.answer;
        EXPECT_EQ(map.GetMapCompFinder().FindDevice("10.9.9.9"), stranger);
        EXPECT_EQ(UndoSteps(m), before);
    }
    EXPECT_EQ(dialogs, 1) << "the dialog was never shown for the stranger";
}

// The engineer's own road to an unknown device: "Add Host" on a LAN drawn on
// the map asks for an address of its subnet (refusing one off the LAN) and
// draws the host as an unknown device; resolving it then offers the device
// that owns the address, and the host merges into it.
TEST_F(ResolveDeviceRoadTest, AHostAddedToALanResolvesToTheDeviceThatOwnsIt) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    CTopologyView& view = *m.Page();
    ASSERT_NE(map.GetMapCompFinder().FindDevice("HQ-CORE2"), nullptr);
    auto lan = std::make_unique<CCompDevice>(canvas::kTypeLan);
    lan->SetName("10.1.253.0/29");
    lan->SetRect(QRect(300, 420, 40, 40));
    CCompDevice* symbol = lan.get();
    map.AddComponent(std::move(lan));
    map.InvalidateFinder();

    int asked = 0;
    answers->AnswerDialog("CAddHostDlg", [&](win32::ModalContext& c) {
        ++asked;
        c.SetItemText(IDC_HOST_ADDRESS, "10.9.9.9");
        c.Press(IDOK);
        EXPECT_FALSE(c.Ended()) << "an address off the LAN is refused";
        c.SetItemText(IDC_HOST_ADDRESS, " 10.1.253.3 ");
        c.Press(IDOK);
    });
    view.OnSetZoom(1.0);
    view.ScrollToPosition(CPoint(0, 0));
    const QPoint at = view.GetViewport().MapToWindow(symbol->Center());
    answers->ChooseMenuItem(ID_ADD_HOST);
    QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, at);
    testsupport::PumpEvents(10);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(boxes,
              std::vector<std::string>{StrFormat(CAddHostDlg::kNotOnLan, "10.9.9.9", "10.1.253.0/29")});
    CCompDevice* host = map.GetMapCompFinder().FindDevice("10.1.253.3");
    ASSERT_NE(host, nullptr) << "the host is drawn";
    EXPECT_EQ(host->GetType(), canvas::kTypeUnknownDevice);

    AnswerResolution([](win32::ModalContext& c, CResolveIPNetworkObjectDlg& dlg) {
        const int row = RowOf(dlg.GetList(), "HQ-CORE2");
        ASSERT_GE(row, 0) << "the owner of 10.1.253.3 is offered";
        SelectRow(dlg.GetList(), row);
        c.Press(IDOK);
    });
    ResolveFromMenu(m, *host);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("10.1.253.3"), nullptr) << "the host merged into its owner";
    EXPECT_NE(map.GetMapCompFinder().FindDevice("HQ-CORE2"), nullptr);
}

} // namespace
