// The Workspace pane's drags and menus in the running program on a copy of
// the sample workspace. A drag starts as the engineer starts it, with the
// mouse on the tree (press, move past the drag distance with the button
// held); the platform runs no drag loop offscreen, so the text the browser
// hands to its drag starter is caught and let go over a map page through the
// page's own drop events. Devices, several devices at once, a site and a
// device group land as one undo step each; the right clicks on an interface,
// a site, a device group and a device offer their commands and run some of
// them; a device added through a type folder's menu shows in the tree.
#include "MapRoad.h"
#include "WorkspacePaneRoad.h"

#include "browser/DeviceTreeMenus.h"
#include "browser/GroupTreeMenus.h"
#include "chartroom/CDlgExtendNeighbor.h"
#include "corelib/StrFormat.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/PropertyPaneIds.h"
#include "devicedata/SiteLookup.h"
#include "maps/DeviceKinds.h"
#include "maps/DragItems.h"
#include "netmodel/Groups.h"
#include "topostore/Topostore.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>

using namespace maproad;
using namespace paneroad;

namespace {

using Texts = std::vector<std::string>;

// The count a folder's text ends with ("Router(4)" gives 4), -1 without one.
int CountInText(const std::string& text) {
    std::smatch m;
    static const std::regex count(R"(\((\d+)\)$)");
    return std::regex_search(text, m, count) ? std::stoi(m[1]) : -1;
}

bool Linked(const CNetMap& map, const std::string& a, const std::string& b) {
    for (const canvas::CCompLink* link : map.GetLinksOf(a))
        if (StlHelper::iequals(link->GetDevName(0), b) || StlHelper::iequals(link->GetDevName(1), b))
            return true;
    return false;
}

const canvas::CCompBase* ObjectOn(const CNetMap& map, int type, const std::string& name) {
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == type && c->GetName() == name)
            return c.get();
    return nullptr;
}

bool OnMap(const CNetMap& map, const std::string& device) {
    return map.GetMapCompFinder().FindDevice(device) != nullptr;
}

class WorkspaceDragRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        ASSERT_NE(frame->GetObjectBrowser(), nullptr);
        ASSERT_NE(frame->GetWorkspacePane(), nullptr);
        frame->ShowDockingPane(165, true);
        testsupport::PumpEvents(5);
        // Instead of QDrag's loop, which the offscreen platform cannot run.
        Browser().SetDragStarter([this](CTreeCtrl&, const std::string& text) { dragged.push_back(text); });
    }
    void TearDown() override {
        if (frame && frame->GetObjectBrowser())
            Browser().SetDragStarter(nullptr);
        MapRoadTest::TearDown();
    }
    CWorkspacePane& Pane() { return *frame->GetWorkspacePane(); }
    ObjectBrowser& Browser() { return *frame->GetObjectBrowser(); }
    CTreeCtrl& Groups() { return Pane().GroupTree(); }
    CXTPTreeCtrl& Devices() { return Pane().DeviceTree(); }

    HTREEITEM GroupItem(const std::string& text) {
        HTREEITEM item = FindItem(Groups(), text);
        EXPECT_NE(item, nullptr) << text;
        return item;
    }
    HTREEITEM DeviceItem(const std::string& host) {
        HTREEITEM item = FindDevice(Pane(), host);
        EXPECT_NE(item, nullptr) << host;
        return item;
    }
    void Mouse(CTreeCtrl& tree, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
        QWidget* viewport = tree.GetPaintWidget();
        QMouseEvent e(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        e.setTimestamp(++stamp);
        QApplication::sendEvent(viewport, &e);
    }
    // Drags the item (and the tree's selection with it) with the mouse; the
    // text the browser started the drag with, empty when it started none.
    std::string DragFrom(CTreeCtrl& tree, HTREEITEM item) {
        dragged.clear();
        if (!item)
            return {};
        const QPoint from = CentreOf(tree, item);
        QCursor::setPos(tree.GetPaintWidget()->mapToGlobal(from));
        Mouse(tree, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        const QPoint past = from + QPoint(QApplication::startDragDistance() + 2, 0);
        Mouse(tree, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, past);
        Mouse(tree, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, past + QPoint(20, 0));
        Mouse(tree, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, past + QPoint(20, 0));
        testsupport::PumpEvents(5);
        EXPECT_EQ(dragged.size(), 1u) << "one drag from " << tree.GetItemText(item).str();
        return dragged.empty() ? std::string() : dragged.back();
    }
    // The text dragged in over the page and let go at a client point;
    // whether the page took it.
    static bool DropOnPage(CTopologyView& page, const std::string& text, QPoint at) {
        QMimeData data;
        data.setText(QString::fromStdString(text));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page.GetPaintWidget(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page.GetPaintWidget(), &drop);
        testsupport::PumpEvents(5);
        return drop.isAccepted();
    }
    CTopologyView* NewMap() {
        Command(shell::ID_FILE_NEW_MAP);
        CTopologyView* page = frame->GetActiveMapView();
        if (page)
            page->OnSetZoom(1.0);
        return page;
    }
    static std::size_t Steps(CTopologyView& page) {
        return page.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    }
    // The first device dropped on an empty page offers its neighbours in a
    // window of the page; the road closes it as the engineer would.
    static void CloseNeighbours(CTopologyView& page) {
        EXPECT_TRUE(page.GetDlgExtendNeighbor()->IsWindowVisible())
            << "the first device offers its neighbours";
        page.GetDlgExtendNeighbor()->Hide();
        testsupport::PumpEvents(2);
    }
    static int KindOf(const std::string& device) {
        const TopoDevice d = GetCurrentGlobalDevstock()->FindDevice(device);
        return maps::DeviceKindOf(d.getMainType(), d.getSubType());
    }
    // The device dragged from the whole workspace's list onto the page.
    void DragDeviceOnto(CTopologyView& page, const std::string& host, QPoint at) {
        ShowWholeWorkspace(Pane());
        HTREEITEM item = DeviceItem(host);
        Click(Devices(), item);
        const std::string text = DragFrom(Devices(), item);
        const maps::DragItemsRead read = maps::ReadDragItems(text);
        ASSERT_EQ(read.items.size(), 1u) << text;
        EXPECT_EQ(read.items[0].type, maps::kDragWorkspaceObject);
        EXPECT_EQ(read.items[0].name, host);
        EXPECT_EQ(read.items[0].kind, KindOf(host)) << text;
        ASSERT_TRUE(DropOnPage(page, text, at)) << text;
    }

    // The menu a right click on the item shows: its entries' texts in order
    // (separators left out). With `choose` that entry is chosen, else the
    // menu is closed.
    Texts MenuOf(CTreeCtrl& tree, HTREEITEM item, unsigned choose = 0) {
        struct Seen {
            bool shown = false, chosen = false;
            Texts offered;
        };
        auto seen = std::make_shared<Seen>();
        answers->Add([seen, choose](win32::ModalContext& m) {
            if (seen->shown || m.Kind() != win32::ModalKind::PopupMenu)
                return false;
            seen->shown = true;
            for (int id : m.ControlIds())
                if (const std::string text = m.ItemText(id); !text.empty())
                    seen->offered.push_back(text);
            seen->chosen = choose != 0 && m.Press(static_cast<int>(choose));
            if (!seen->chosen && !m.Ended())
                m.End(0);
            return true;
        });
        if (item)
            Click(tree, item, Qt::RightButton);
        testsupport::PumpEvents(10);
        EXPECT_TRUE(seen->shown) << "a menu for " << (item ? tree.GetItemText(item).str() : "nothing");
        if (choose) {
            EXPECT_TRUE(seen->chosen) << "entry " << choose << " of the menu";
        }
        return seen->offered;
    }
    static bool Offers(const Texts& menu, const std::string& entry) {
        return std::find(menu.begin(), menu.end(), entry) != menu.end();
    }
    void SaveShot(QWidget* widget, const char* file) {
        const char* build = std::getenv("MAPDESK_BUILD_DIR");
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(
            widget->grab().save(QString::fromStdString((fs::path(build ? build : ".") / file).string())))
            << file;
    }

    Texts dragged;
    quint64 stamp = 0;
};

// A new map; HQ-DIST1 dragged onto it, then HQ-CORE1 from the device tree:
// it lands linked to HQ-DIST1 in one step that one undo takes back whole.
TEST_F(WorkspaceDragRoadTest, ADeviceDraggedFromTheTreeLandsWithItsLinkAsOneUndoStep) {
    CTopologyView* page = NewMap();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetNetMap(), nullptr);
    const CNetMap& map = *page->GetNetMap();

    DragDeviceOnto(*page, "HQ-DIST1", QPoint(200, 150));
    ASSERT_TRUE(OnMap(map, "HQ-DIST1"));
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("HQ-DIST1")->Center(), QPoint(200, 150));
    CloseNeighbours(*page);
    const std::size_t before = Steps(*page);

    DragDeviceOnto(*page, "HQ-CORE1", QPoint(450, 300));
    const CCompDevice* core = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr) << "the page takes the dragged device";
    EXPECT_EQ(core->Center(), QPoint(450, 300));
    EXPECT_EQ(core->GetType(), canvas::kTypeL3Switch);
    EXPECT_TRUE(Linked(map, "HQ-CORE1", "HQ-DIST1"));
    EXPECT_EQ(Steps(*page), before + 1);

    Command(kUndo);
    EXPECT_FALSE(OnMap(map, "HQ-CORE1"));
    EXPECT_FALSE(Linked(map, "HQ-DIST1", "HQ-CORE1"));
    EXPECT_TRUE(OnMap(map, "HQ-DIST1")) << "the undo takes back the last drop only";
    Command(kRedo);
    EXPECT_TRUE(OnMap(map, "HQ-CORE1"));
    EXPECT_TRUE(OnMap(map, "HQ-DIST1"));
    EXPECT_TRUE(Linked(map, "HQ-CORE1", "HQ-DIST1"));

    SaveShot(Pane().GetWidget(), "workspace-drag-pane.png");
    SaveShot(page->GetPaintWidget(), "workspace-drag-map.png");
}

// Two devices chosen with Ctrl travel in one drag, in the order chosen, and
// land linked to the device already there, as one step.
TEST_F(WorkspaceDragRoadTest, TwoDevicesChosenWithCtrlLandTogetherAsOneStep) {
    CTopologyView* page = NewMap();
    ASSERT_NE(page, nullptr);
    const CNetMap& map = *page->GetNetMap();
    DragDeviceOnto(*page, "HQ-CORE1", QPoint(300, 150));
    CloseNeighbours(*page);
    const std::size_t before = Steps(*page);

    HTREEITEM core2 = DeviceItem("HQ-CORE2");
    HTREEITEM wan = DeviceItem("HQ-WAN-R1");
    ASSERT_TRUE(core2 && wan);
    Click(Devices(), core2);
    Click(Devices(), wan, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(Devices().GetSelectedCount(), 2u);
    const std::string text = DragFrom(Devices(), wan);
    const maps::DragItemsRead read = maps::ReadDragItems(text);
    ASSERT_EQ(read.items.size(), 2u) << text;
    EXPECT_EQ(read.items[0].name, "HQ-CORE2");
    EXPECT_EQ(read.items[1].name, "HQ-WAN-R1");
    EXPECT_EQ(read.items[0].kind, KindOf("HQ-CORE2"));
    EXPECT_EQ(read.items[1].kind, KindOf("HQ-WAN-R1"));
    EXPECT_EQ(Devices().GetSelectedCount(), 2u) << "the drag keeps the selection";

    ASSERT_TRUE(DropOnPage(*page, text, QPoint(300, 400)));
    ASSERT_TRUE(OnMap(map, "HQ-CORE2"));
    ASSERT_TRUE(OnMap(map, "HQ-WAN-R1"));
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("HQ-WAN-R1")->GetType(), canvas::kTypeRouter);
    EXPECT_TRUE(Linked(map, "HQ-CORE2", "HQ-CORE1"));
    EXPECT_TRUE(Linked(map, "HQ-WAN-R1", "HQ-CORE1"));
    EXPECT_EQ(Steps(*page), before + 1) << "one drop, one step";

    Command(kUndo);
    EXPECT_FALSE(OnMap(map, "HQ-CORE2"));
    EXPECT_FALSE(OnMap(map, "HQ-WAN-R1"));
    EXPECT_TRUE(map.GetLinksOf("HQ-CORE1").empty());
    EXPECT_TRUE(OnMap(map, "HQ-CORE1"));
}

// The site HQ and the device group "WAN Edge Routers" dragged from the
// group tree: each lands as an object of its kind and name, one step each.
TEST_F(WorkspaceDragRoadTest, ASiteAndADeviceGroupDraggedFromTheGroupTreeLandAsOneStepEach) {
    CTopologyView* page = NewMap();
    ASSERT_NE(page, nullptr);
    const CNetMap& map = *page->GetNetMap();

    const std::string site = DragFrom(Groups(), GroupItem("HQ"));
    maps::DragItemsRead read = maps::ReadDragItems(site);
    ASSERT_EQ(read.items.size(), 1u) << site;
    EXPECT_EQ(read.items[0].type, maps::kDragWorkspaceObject);
    EXPECT_EQ(read.items[0].name, "HQ");
    EXPECT_EQ(read.items[0].kind - maps::DeviceTypeCount(), maps::kKindSiteA) << site;
    const Site* hq = devicedata::FindWorkspaceSite("HQ");
    ASSERT_NE(hq, nullptr);
    EXPECT_EQ(read.items[0].id,
              static_cast<std::int32_t>(static_cast<std::uint32_t>(hq->GetGuid().GetValue() & 0xFFFFFFFFu)))
        << "the site's identifier, not an address";
    ASSERT_TRUE(DropOnPage(*page, site, QPoint(300, 250)));
    const auto* placed = static_cast<const canvas::CCompSite*>(ObjectOn(map, canvas::kTypeSite, "HQ"));
    ASSERT_NE(placed, nullptr) << "a site object named HQ";
    EXPECT_EQ(placed->GetRect(), QRect(150, 150, 300, 200)) << "a top site's size, centred where let go";
    EXPECT_EQ(Steps(*page), 1u);

    const std::string group = DragFrom(Groups(), GroupItem("WAN Edge Routers"));
    read = maps::ReadDragItems(group);
    ASSERT_EQ(read.items.size(), 1u) << group;
    EXPECT_EQ(read.items[0].name, "WAN Edge Routers");
    const int offset = read.items[0].kind - maps::DeviceTypeCount();
    EXPECT_TRUE(offset == maps::kKindGroupA || offset == maps::kKindGroupB || offset == maps::kKindGroupC)
        << group;
    ASSERT_TRUE(DropOnPage(*page, group, QPoint(750, 250)));
    EXPECT_NE(ObjectOn(map, canvas::kTypeDeviceGroup, "WAN Edge Routers"), nullptr)
        << "a device-group object of that name";
    EXPECT_EQ(Steps(*page), 2u);

    Command(kUndo);
    EXPECT_EQ(ObjectOn(map, canvas::kTypeDeviceGroup, "WAN Edge Routers"), nullptr);
    EXPECT_NE(ObjectOn(map, canvas::kTypeSite, "HQ"), nullptr);
    Command(kUndo);
    EXPECT_EQ(ObjectOn(map, canvas::kTypeSite, "HQ"), nullptr);
    Command(kRedo);
    EXPECT_NE(ObjectOn(map, canvas::kTypeSite, "HQ"), nullptr);
    EXPECT_EQ(ObjectOn(map, canvas::kTypeDeviceGroup, "WAN Edge Routers"), nullptr);
}

// A router's interface with an address offers the live commands on it.
TEST_F(WorkspaceDragRoadTest, AnInterfaceWithAnAddressOffersPingTracerouteAndTheCli) {
    Click(Groups(), GroupItem("WAN Edge Routers"));
    HTREEITEM router = DeviceItem("HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    ClickExpandButton(Devices(), router);
    HTREEITEM iface = nullptr;
    for (HTREEITEM c = Devices().GetChildItem(router); c && !iface; c = Devices().GetNextSiblingItem(c)) {
        int image = 0, selected = 0;
        Devices().GetItemImage(c, image, selected);
        const std::string text = Devices().GetItemText(c).str();
        if (Browser().OwnOffset(image) == kOwnInterface && text.find("(No IP Address)") == std::string::npos)
            iface = c;
    }
    ASSERT_NE(iface, nullptr) << "an interface with an address below HQ-WAN-R1";
    const Texts menu = MenuOf(Devices(), iface);
    ASSERT_GE(menu.size(), 3u);
    EXPECT_EQ(Texts(menu.end() - 3, menu.end()),
              (Texts{"Telnet/SSH CLI...", "Ping to...", "Traceroute to..."}))
        << Devices().GetItemText(iface).str();
    EXPECT_FALSE(Offers(menu, "Properties...")) << "the interface's menu, not its device's";
}

// The site's and the device group's menus; the group's "Map All Devices"
// onto a new design map; "Properties..." of a device and of the site.
TEST_F(WorkspaceDragRoadTest, TheGroupAndSiteMenusOfferTheirCommandsAndRunThem) {
    HTREEITEM edge = GroupItem("WAN Edge Routers");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(MenuOf(Groups(), edge),
              (Texts{"Topology Map", "Map All Devices", "Tune Live Access...", "Retrieve Live Data...",
                     "Execute Show Commands...", "View Show Command Outputs...", "Create Asset Report...",
                     "Document Device Group", "Delete", "Save As...", "Properties..."}));
    EXPECT_EQ(Browser().GetSelectedItemType(), kGroupItemLocalDeviceGroup) << "the right click chose it";

    CTopologyView* page = NewMap();
    ASSERT_NE(page, nullptr);
    MenuOf(Groups(), edge, browser::ID_GROUP_MAP_ALL_DEVICES);
    ASSERT_EQ(frame->GetActiveMapView(), page) << "drawn on the active map";
    for (const char* router : {"BR-WAN-R1", "BR-WAN-R2", "HQ-WAN-R1", "HQ-WAN-R2"})
        EXPECT_TRUE(OnMap(*page->GetNetMap(), router)) << router;
    if (page->GetDlgExtendNeighbor()->IsWindowVisible())
        page->GetDlgExtendNeighbor()->Hide();

    CPropertyBar* bar = CPropertyBar::GetMain();
    ASSERT_NE(bar, nullptr);
    HTREEITEM router = DeviceItem("HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    const Texts device = MenuOf(Devices(), router, propertypane::kCmdDeviceProperties);
    EXPECT_TRUE(Offers(device, "Properties..."));
    EXPECT_EQ(bar->GetCurrentName(), "HQ-WAN-R1");

    HTREEITEM hq = GroupItem("HQ");
    ASSERT_NE(hq, nullptr);
    const Texts site = MenuOf(Groups(), hq);
    for (const char* entry : {"Topology Map", "Map All Devices", "Layer-2 Map", "Create Asset Report...",
                              "Retrieve Live Data...", "Properties..."})
        EXPECT_TRUE(Offers(site, entry)) << entry;
    EXPECT_EQ(site.front(), "Topology Map");
    EXPECT_EQ(site.back(), "Properties...");
    EXPECT_EQ(Browser().GetSelectedItemType(), kGroupItemSite);
    EXPECT_EQ(bar->GetCurrentName(), "HQ-WAN-R1") << "a right click shows no properties by itself";

    MenuOf(Groups(), hq, browser::ID_SITE_PROPERTIES);
    EXPECT_EQ(bar->GetCurrentName(), "HQ") << "the site's properties";
    EXPECT_EQ(bar->GetPageKind(), propertypane::kPageDataObject);
}

// A configuration file added through the Router folder's menu: its device
// shows under the folder, whose count goes up by one.
TEST_F(WorkspaceDragRoadTest, ADeviceAddedThroughTheRouterFolderShowsInItsFolder) {
    ShowWholeWorkspace(Pane());
    HTREEITEM router = DeviceItem("HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    HTREEITEM folder = Devices().GetParentItem(router);
    ASSERT_NE(folder, nullptr);
    const std::string folderText = Devices().GetItemText(folder).str();
    ASSERT_EQ(folderText.rfind("Router(", 0), 0u) << folderText;
    const int before = CountInText(folderText);
    ASSERT_GT(before, 0);
    ASSERT_EQ(FindDevice(Pane(), "EDGE-XE1"), nullptr);

    fs::path file = fs::path(testsupport::SystemFolder()) / "samples" / "import" / "EDGE-XE1.config";
    if (!fs::exists(file))
        if (const char* source = std::getenv("MAPDESK_SOURCE_DIR"))
            file = fs::path(source) / "samples" / "import" / "EDGE-XE1.config";
    ASSERT_TRUE(fs::exists(file)) << file;
    answers->AnswerFileDialog(file.string());
    const Texts menu = MenuOf(Devices(), folder, browser::ID_ADD_DEVICE_CONFIG);
    EXPECT_TRUE(Offers(menu, "Add Device Configuration...")) << menu.size();

    ASSERT_TRUE(testsupport::PumpUntil([&] { return FindDevice(Pane(), "EDGE-XE1") != nullptr; }, 20000,
                                       "EDGE-XE1 in the device tree"));
    HTREEITEM added = FindDevice(Pane(), "EDGE-XE1");
    HTREEITEM parent = Devices().GetParentItem(added);
    ASSERT_NE(parent, nullptr);
    const std::string now = Devices().GetItemText(parent).str();
    EXPECT_EQ(now.rfind("Router(", 0), 0u) << now;
    EXPECT_EQ(CountInText(now), before + 1);
    int children = 0;
    for (HTREEITEM c = Devices().GetChildItem(parent); c; c = Devices().GetNextSiblingItem(c))
        ++children;
    EXPECT_EQ(children, before + 1);
}

} // namespace
