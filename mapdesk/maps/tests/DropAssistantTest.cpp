// Drag item texts dropped onto real map pages through the drop assistant:
// what lands, how it is linked, and that a drop is one undo step or nothing.
#include "DropTestFixture.h"

#include "maps/MapDragSource.h"

#include "chartroom/CDlgExtendNeighbor.h"
#include "chartroom/CTopologyBaseView.h"
#include "devicedata/SiteLookup.h"
#include "netmodel/Groups.h"

#include <QApplication>
#include <QFont>
#include <QMimeData>
#include <QMouseEvent>

using namespace droptest;

namespace {

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : "\r") + item;
    return text;
}

std::string Printed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return "[" + out + "]";
}

} // namespace

// Each text onto an empty layer-3 page: what the page shows afterwards and
// how many undo steps the drop left. Names and ids come from outside the
// program: only what the workspace knows lands.
TEST_F(DropTest, DragTextsGoodAndHostileLandAsTheWorkspaceKnowsThem) {
    // A switch whose own name holds "::", so that its port's item has three pieces.
    ASSERT_TRUE(Topo()->AddDevice(TopoDevice{"LAB::SW1", 1009, 1009}));
    const int core = KindOf("HQ-CORE1");
    struct Case {
        const char* what;
        std::string text;
        int result;
        std::vector<std::string> lands;
        std::size_t steps;
    };
    const std::vector<Case> cases = {
        {"a device", Item(core, "HQ-CORE1"), 1, {"HQ-CORE1"}, 1},
        {"a device named in other case", Item(core, "hq-core1"), 1, {"HQ-CORE1"}, 1},
        {"a huge id is no address of anything",
         Item(core, "HQ-CORE1", 9223372036854775807LL),
         1,
         {"HQ-CORE1"},
         1},
        {"two devices, linked",
         Join({Item(core, "HQ-CORE1"), Item(KindOf("HQ-DIST1"), "HQ-DIST1")}),
         1,
         {"HQ-CORE1", "HQ-DIST1"},
         1},
        {"an end system", Item(N() + maps::kKindEndSystem, "HQ-PC1"), 1, {"HQ-PC1"}, 1},
        {"unknown device", Item(core, "NO-SUCH-DEVICE"), 1, {}, 0},
        {"negative kind", Item(-1, "HQ-CORE1"), 1, {}, 0},
        {"kind out of range", Item(N() + 99, "HQ-CORE1"), 1, {}, 0},
        {"name with commas is one name", Item(core, "HQ-CORE1,HQ-CORE2"), 1, {}, 0},
        {"switch port",
         Item(N() + maps::kKindSwitchPort, "HQ-ACC1::GigabitEthernet1/0/1"),
         1,
         {"HQ-ACC1"},
         1},
        {"switch port of a switch named a::b",
         Item(N() + maps::kKindSwitchPort, "LAB::SW1::Gi0/1"),
         1,
         {"LAB::SW1"},
         1},
        {"port of a router is no switch port",
         Item(N() + maps::kKindSwitchPort, "HQ-WAN-R1::Gi0/0/1"),
         1,
         {},
         0},
        {"interface brings the neighbour behind it",
         Item(N() + maps::kKindInterface, "TenGigabitEthernet1/0/2(10.1.254.5)"),
         1,
         {"HQ-CORE1", "HQ-DIST1"},
         1},
        {"interface of an address nobody has",
         Item(N() + maps::kKindInterface, "Te1/0/2(10.99.99.99)"),
         1,
         {},
         0},
        {"interface text without an address",
         Item(N() + maps::kKindInterface, "TenGigabitEthernet1/0/2"),
         1,
         {},
         0},
        {"site", Item(N() + maps::kKindSiteA, "HQ"), 1, {"HQ"}, 1},
        {"unknown site", Item(N() + maps::kKindSiteB, "Atlantis"), 1, {}, 0},
        {"device group", Item(N() + maps::kKindGroupB, "WAN Edge Routers"), 1, {"WAN Edge Routers"}, 1},
        {"unknown device group", Item(N() + maps::kKindGroupA, "No Such Group"), 1, {}, 0},
        {"other item types are left out", Join({"7,1,1,x", Item(core, "HQ-CORE1")}), 1, {"HQ-CORE1"}, 1},
        {"a path the workspace does not have", "103,12345,3,#PATHLET#", 1, {}, 0},
        {"a monitor has no map object here", "103,12345,5,probe", 1, {}, 0},
        {"a malformed piece after good ones places nothing",
         Join({Item(core, "HQ-CORE1"), Item(KindOf("HQ-DIST1"), "HQ-DIST1"), "6712,15,3"}),
         0,
         {},
         0},
        {"text of another program", "Hello, world", 0, {}, 0},
        {"the IP-table text", "frome one ip table\r10.1.10.21", 1, {}, 0},
    };
    for (const Case& c : cases) {
        MapWindow& w = OpenEmpty();
        CTopologyView& view = *w.Page();
        const int result = maps::CDropAssistant(view).DropText(c.text, 300, 200);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(Printed(Objects(*w.Map())), Printed(c.lands)) << c.what;
        EXPECT_EQ(UndoCount(view), c.steps) << c.what;
        if (c.steps == 0)
            EXPECT_FALSE(w.Map()->IsModified()) << c.what << ": nothing changed, nothing to save";
        Close(w);
    }
}

// One device dropped onto a page that shows its neighbours comes with its
// layer-3 links to them, at the drop point, as one step that undo and redo
// take back and bring again. Its segment to the firewall is a LAN of the
// workspace, drawn with the devices of the page on it.
TEST_F(DropTest, ADeviceLandsWithItsLinksAsOneUndoStep) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    canvas::CNetMap& map = *w.Map();
    canvas::CMapEditCtrl& edit = *view.GetMapEditCtrl();
    edit.SelectClear();
    edit.SetObjectSelect(map.GetMapCompFinder().FindDevice("HQ-CORE1"));
    ASSERT_TRUE(edit.DeleteSelection());
    const std::size_t links = Links(map), steps = UndoCount(view);
    const char* lan = "10.1.253.0/29";
    ASSERT_EQ(map.GetMapCompFinder().FindDevice(lan), nullptr);

    QMimeData data;
    data.setText(QString::fromStdString(Item(KindOf("HQ-CORE1"), "HQ-CORE1")));
    ASSERT_EQ(maps::CDropAssistant(view).DropMimeData(data, 700, 900), 1);
    const canvas::CCompDevice* core = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->Center(), QPoint(700, 900));
    EXPECT_EQ(core->GetType(), canvas::kTypeL3Switch);
    const std::vector<std::string> neighbours = {"HQ-CORE2", "HQ-DIST1", "HQ-DIST2", "HQ-WAN-R1", lan};
    for (const std::string& n : neighbours)
        EXPECT_TRUE(Linked(map, "HQ-CORE1", n)) << n;
    EXPECT_TRUE(Linked(map, lan, "HQ-FW1"));
    EXPECT_TRUE(Linked(map, lan, "HQ-CORE2"));
    // The LAN the links brought covers no symbol or name of the page.
    const canvas::CCompDevice* segment = map.GetMapCompFinder().FindDevice(lan);
    ASSERT_NE(segment, nullptr);
    for (const auto& c : map.GetComponentList())
        if (c.get() != segment && !c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice)
            EXPECT_FALSE(c->GetRect().adjusted(-10, -10, 10, 30).intersects(segment->GetRect()))
                << c->GetName();
    EXPECT_EQ(Links(map), links + neighbours.size() + 2) << "no link between two older devices is added";
    EXPECT_EQ(UndoCount(view), steps + 1);

    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("HQ-CORE1"), nullptr);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice(lan), nullptr);
    EXPECT_EQ(Links(map), links);
    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdRedo, 0);
    ASSERT_NE(map.GetMapCompFinder().FindDevice("HQ-CORE1"), nullptr);
    for (const std::string& n : neighbours)
        EXPECT_TRUE(Linked(map, "HQ-CORE1", n)) << n;
}

// A LAN that the links of a dropped device bring in goes where it covers
// no symbol or name, even when the devices it joins stand close together.
TEST_F(DropTest, ALanTheLinksBringCoversNothing) {
    MapWindow& w = OpenEmpty();
    CTopologyView& view = *w.Page();
    ASSERT_EQ(maps::CDropAssistant(view).DropText(Item(KindOf("HQ-CORE1"), "HQ-CORE1"), 300, 300), 1);
    ASSERT_EQ(maps::CDropAssistant(view).DropText(Item(KindOf("HQ-FW1"), "HQ-FW1"), 300, 400), 1);
    canvas::CNetMap& map = *w.Map();
    const canvas::CCompDevice* segment = map.GetMapCompFinder().FindDevice("10.1.253.0/29");
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(Linked(map, "10.1.253.0/29", "HQ-FW1"));
    for (const auto& c : map.GetComponentList())
        if (c.get() != segment && !c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice)
            EXPECT_FALSE(c->GetRect().adjusted(-10, -10, 10, 30).intersects(segment->GetRect()))
                << c->GetName();
    EXPECT_EQ(UndoCount(view), 2u);
}

// A device the page shows already is pointed at: selected, lit up and
// scrolled to; nothing is added and no step recorded.
TEST_F(DropTest, ADeviceAlreadyThereIsBlinkedAndNothingRecorded) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    const std::vector<std::string> before = Objects(*w.Map());
    ASSERT_EQ(maps::CDropAssistant(view).DropText(Item(KindOf("HQ-CORE2"), "HQ-CORE2"), 50, 50), 1);
    EXPECT_EQ(Objects(*w.Map()), before);
    EXPECT_EQ(UndoCount(view), 0u);
    EXPECT_FALSE(w.Map()->IsModified());
    canvas::CCompDevice* there = w.Map()->GetMapCompFinder().FindDevice("HQ-CORE2");
    EXPECT_TRUE(view.GetMapEditCtrl()->IsSelected(there));
    EXPECT_TRUE(there->IsHighlighted());
}

// Several devices of a drop are laid out together, linked to each other and
// to the page, and undone in one step.
TEST_F(DropTest, SeveralDevicesAreLinkedAndLaidOutAsOneStep) {
    MapWindow& w = OpenEmpty();
    CTopologyView& view = *w.Page();
    std::vector<std::string> items;
    for (const char* n : {"HQ-CORE1", "HQ-CORE2", "HQ-DIST1", "HQ-DIST2"})
        items.push_back(Item(KindOf(n), n));
    ASSERT_EQ(maps::CDropAssistant(view).DropText(Join(items), 200, 150), 1);
    canvas::CNetMap& map = *w.Map();
    EXPECT_TRUE(Linked(map, "HQ-CORE1", "HQ-CORE2"));
    EXPECT_TRUE(Linked(map, "HQ-CORE1", "HQ-DIST1"));
    EXPECT_TRUE(Linked(map, "HQ-CORE2", "HQ-DIST2"));
    const std::vector<canvas::CCompDevice*> devices = map.GetRealDevices();
    ASSERT_EQ(devices.size(), 4u);
    for (std::size_t i = 0; i < devices.size(); ++i)
        for (std::size_t j = i + 1; j < devices.size(); ++j)
            EXPECT_FALSE(devices[i]->GetRect().adjusted(-10, -10, 10, 30).intersects(devices[j]->GetRect()))
                << devices[i]->GetName() << " and " << devices[j]->GetName();
    EXPECT_EQ(UndoCount(view), 1u);
    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    EXPECT_TRUE(Objects(map).empty());
    EXPECT_EQ(Links(map), 0u);
}

// A site object carries its level in its title and its size below it; a
// device group is one object. A second drop of either only points at it.
TEST_F(DropTest, ASiteAndADeviceGroupLandAsObjects) {
    MapWindow& w = OpenEmpty();
    CTopologyView& view = *w.Page();
    maps::CDropAssistant drop(view);
    ASSERT_EQ(drop.DropText(Item(N() + maps::kKindSiteA, "HQ"), 400, 300), 1);
    auto* site = dynamic_cast<canvas::CCompSite*>(Find(*w.Map(), canvas::kTypeSite, "HQ"));
    ASSERT_NE(site, nullptr);
    const Site* hq = devicedata::FindWorkspaceSite("HQ");
    ASSERT_NE(hq, nullptr);
    EXPECT_EQ(site->GetAlias(), "HQ(L0)");
    EXPECT_EQ(site->GetDescription(), std::to_string(hq->GetSize()) + " devices");
    QFont title, description;
    ASSERT_TRUE(title.fromString(QString::fromStdString(site->GetTitleFont())));
    ASSERT_TRUE(description.fromString(QString::fromStdString(site->GetDescriptionFont())));
    EXPECT_EQ(title.pixelSize(), 14);
    EXPECT_EQ(description.pixelSize(), 12);
    EXPECT_EQ(title.family(), "Arial");
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(site->Center(), QPoint(400, 300));

    ASSERT_EQ(drop.DropText(Item(N() + maps::kKindGroupC, "WAN Edge Routers"), 900, 300), 1);
    EXPECT_NE(
        dynamic_cast<canvas::CCompDeviceGroup*>(Find(*w.Map(), canvas::kTypeDeviceGroup, "WAN Edge Routers")),
        nullptr);
    EXPECT_EQ(UndoCount(view), 2u);

    ASSERT_EQ(drop.DropText(Item(N() + maps::kKindSiteB, "hq"), 100, 100), 1);
    EXPECT_EQ(UndoCount(view), 2u) << "the site is there: nothing recorded";
    EXPECT_EQ(site->Center(), QPoint(400, 300));

    // A layer-2 page takes no site.
    MapWindow& l2 = OpenEmpty(canvas::kMapL2);
    std::vector<std::string> boxes;
    testsupport::ModalAnswerers answers;
    answers.RecordMessageBoxes(boxes);
    maps::CDropAssistant(*l2.Page()).DropText(Item(N() + maps::kKindSiteA, "HQ"), 400, 300);
    EXPECT_EQ(boxes, std::vector<std::string>{maps::CDropAssistant::kSiteNotOnL2});
    EXPECT_TRUE(Objects(*l2.Map()).empty());
}

// A read-only or locked page refuses a drop with a word and stays as it was.
TEST_F(DropTest, AReadOnlyOrLockedPageRefusesADropAndChangesNothing) {
    for (const bool locked : {false, true}) {
        MapWindow& w = OpenEmpty();
        CTopologyView& view = *w.Page();
        if (locked)
            w.Map()->Lock();
        else
            view.GetMapEditCtrl()->SetType(canvas::kEditReadOnly);
        std::vector<std::string> boxes;
        testsupport::ModalAnswerers answers;
        answers.RecordMessageBoxes(boxes);
        QMimeData data;
        data.setText(QString::fromStdString(Item(KindOf("HQ-CORE1"), "HQ-CORE1")));
        EXPECT_EQ(maps::CDropAssistant(view).DropMimeData(data, 300, 200), 0) << locked;
        EXPECT_EQ(boxes, std::vector<std::string>{maps::CDropAssistant::kReadOnlyText}) << locked;
        EXPECT_TRUE(Objects(*w.Map()).empty()) << locked;
        EXPECT_EQ(UndoCount(view), 0u) << locked;
        Close(w);
    }
}

// The drop point is a client point: the scroll position is added, then the
// zoom divided out.
TEST_F(DropTest, TheDropPointIsTakenThroughScrollAndZoom) {
    EXPECT_EQ(maps::CDropAssistant::ClientToMapPoint(CPoint(100, 100), CPoint(20, 0), 2.0), CPoint(60, 50));
    EXPECT_EQ(maps::CDropAssistant::ClientToMapPoint(CPoint(7, 9), CPoint(0, 0), 2.0), CPoint(3, 4));
    MapWindow& w = OpenEmpty();
    CTopologyView& view = *w.Page();
    view.OnSetZoom(2.0);
    view.ScrollToPosition(CPoint(20, 0));
    ASSERT_EQ(view.GetScrollPosition(), CPoint(20, 0));
    QMimeData data;
    data.setText(QString::fromStdString(Item(KindOf("HQ-CORE1"), "HQ-CORE1")));
    ASSERT_EQ(maps::CDropAssistant(view).DropOleData(data, CPoint(100, 100)), 1);
    ASSERT_NE(w.Map()->GetMapCompFinder().FindDevice("HQ-CORE1"), nullptr);
    EXPECT_EQ(w.Map()->GetMapCompFinder().FindDevice("HQ-CORE1")->Center(), QPoint(60, 50));
}

// The first device dropped alone on an empty page offers its neighbours;
// later drops do not.
TEST_F(DropTest, TheFirstDeviceOnAnEmptyPageOffersItsNeighbours) {
    MapWindow& w = OpenEmpty();
    CTopologyView& view = *w.Page();
    EXPECT_TRUE(view.IsFirstDrop());
    ASSERT_EQ(maps::CDropAssistant(view).DropText(Item(KindOf("HQ-CORE1"), "HQ-CORE1"), 300, 200), 1);
    CDlgExtendNeighbor* window = view.GetDlgExtendNeighbor();
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->GetDevice(), "HQ-CORE1");
    EXPECT_FALSE(view.IsFirstDrop());
    window->Hide();
    ASSERT_EQ(maps::CDropAssistant(view).DropText(Item(KindOf("WAN-PE1"), "WAN-PE1"), 600, 200), 1);
    EXPECT_FALSE(window->IsWindowVisible());
}

// Symbols dragged out of one page carry their records; another page takes
// them as devices, linked to what it shows already.
TEST_F(DropTest, DevicesDraggedFromOneMapLandOnAnother) {
    MapWindow& source = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(source.opened);
    const canvas::CMapCompFinder& finder = source.Map()->GetMapCompFinder();
    std::list<canvas::CCompBase*> selection = {finder.FindDevice("HQ-CORE1"), finder.FindDevice("HQ-PC1"),
                                               finder.FindLink("HQ-CORE1", "Te1/0/1", "HQ-CORE2", "Te1/0/1")};
    ASSERT_NE(selection.back(), nullptr);
    auto site = std::make_unique<canvas::CCompSite>();
    site->SetName("HQ");
    selection.push_back(source.Map()->AddComponent(std::move(site)));
    const std::vector<maps::DragItemRecord> records = maps::MapDragRecords(selection, Topo());
    const std::vector<maps::DragItemRecord> expected = {
        {maps::kDragWorkspaceObject, 0, KindOf("HQ-CORE1"), "HQ-CORE1"},
        {maps::kDragWorkspaceObject, 0, N() + maps::kKindEndSystem, "HQ-PC1"},
        {maps::kDragWorkspaceObject, 0, N() + maps::kKindSiteA, "HQ"},
    };
    EXPECT_EQ(records, expected) << "links are not dragged";

    MapWindow& target = OpenEmpty();
    maps::CDropAssistant(*target.Page()).DropText(Item(KindOf("HQ-DIST1"), "HQ-DIST1"), 100, 100);
    ASSERT_EQ(maps::CDropAssistant(*target.Page())
                  .DropText(maps::MapDragText({finder.FindDevice("HQ-CORE1")}, Topo()), 400, 100),
              1);
    EXPECT_NE(target.Map()->GetMapCompFinder().FindDevice("HQ-CORE1"), nullptr);
    EXPECT_TRUE(Linked(*target.Map(), "HQ-CORE1", "HQ-DIST1"));
    EXPECT_EQ(UndoCount(*target.Page()), 2u);
}

// Symbols moved past the page's edge leave it as a copy: the move inside the
// page is given up and the page keeps them where they were.
TEST_F(DropTest, SymbolsMovedPastThePageEdgeLeaveItAsACopy) {
    MapWindow& w = OpenEmpty();
    CTopologyView& view = *w.Page();
    ASSERT_EQ(maps::CDropAssistant(view).DropText(Item(KindOf("HQ-CORE1"), "HQ-CORE1"), 200, 150), 1);
    view.GetDlgExtendNeighbor()->Hide();
    canvas::CCompDevice* core = w.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    const QRect before = core->GetRect();
    const std::size_t steps = UndoCount(view);
    QWidget* surface = view.GetPaintWidget();
    const QPoint at = view.GetViewport().MapToWindow(core->Center());
    const auto send = [surface](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p) {
        QMouseEvent e(type, QPointF(p), QPointF(surface->mapToGlobal(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at + QPoint(30, 0));
    EXPECT_EQ(core->GetRect(), before.translated(30, 0)) << "inside the page the symbol moves";
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(surface->width() + 60, at.y()));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(surface->width() + 60, at.y()));
    EXPECT_EQ(core->GetRect(), before);
    EXPECT_EQ(UndoCount(view), steps);
    EXPECT_FALSE(view.GetMapEditCtrl()->IsBusy());
}
