// The right-click menus of an open map as an engineer reaches them in the
// running program: a device's menu offers the commands its type allows, and
// every entry either does its work or says plainly that it is not available
// here; a right click on empty map space shows the map's own menu.
#include "MapRoad.h"

#include "devicedata/CPropertyBar.h"
#include "notepanel/ConfigViewerWindow.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CompPath.h"
#include "canvas/MapPageXml.h"
#include "corelib/DeviceType.h"
#include "devicedata/PropertyPaneIds.h"
#include "devicedata/SiteLookup.h"
#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/CRouteTableDlg.h"
#include "mapcommands/ColorChoiceDialog.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/MapObjectClipboard.h"
#include "mapcommands/PathCommands.h"
#include "maps/MapNoteWindows.h"
#include "netmodel/Groups.h"
#include "outside/NotAvailable.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/modhub/QVContextHelper.h"
#include "shell/WorkspacePane.h"

#include "mfc/CFontDialog.h"

#include <QPlainTextEdit>

#include "mfc/CMenu.h"

#include <set>

using namespace maproad;

namespace {

// One popup as the window layer offered it: its enabled command ids, and its
// layout as "caption" lines (popups as "caption>", their items indented).
struct ShownMenu {
    std::set<int> ids;
    std::vector<std::string> layout;
    int offered = 0;
};

void Describe(const CMenu& menu, const std::string& indent, std::vector<std::string>& out) {
    for (const CMenu::Item& item : menu.Items()) {
        if (item.flags & MF_SEPARATOR)
            continue;
        if ((item.flags & MF_POPUP) && item.popup) {
            out.push_back(indent + item.text.str() + ">");
            Describe(*item.popup, indent + "  ", out);
        } else {
            out.push_back(indent + item.text.str());
        }
    }
}

class ContextMenuRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // Every popup is recorded and answered with the command in `choose`
        // (0 closes it without a choice).
        answers->Add([this](win32::ModalContext& modal) {
            if (modal.Kind() != win32::ModalKind::PopupMenu)
                return false;
            shown = ShownMenu{};
            shown.offered = ++popups;
            for (int id : modal.ControlIds())
                shown.ids.insert(id);
            if (const auto* menu = static_cast<const CMenu*>(modal.Object()))
                Describe(*menu, "", shown.layout);
            if (choose != 0 && modal.HasControl(choose))
                modal.Press(choose);
            else
                modal.End(0);
            return true;
        });
        // Message boxes are answered with OK and their texts kept.
        answers->RecordMessageBoxes(boxes);
        // What an earlier road copied is not this one's.
        mapcommands::MapObjectClipboard::Instance().Clear();
    }

    // Shows the point of the map at zoom 1 and gives its client point.
    static QPoint Show(CTopologyView& view, QPoint mapPoint) {
        view.OnSetZoom(1.0);
        view.ScrollToPosition(CPoint(std::max(0, mapPoint.x() - 300), std::max(0, mapPoint.y() - 200)));
        return view.GetViewport().MapToWindow(mapPoint);
    }
    // A right click on the map point, as the mouse makes it; returns whether
    // a menu was shown.
    bool RightClick(OpenMap& m, QPoint mapPoint, int command = 0) {
        const int before = popups;
        choose = command;
        QWidget* surface = m.Page()->GetPaintWidget();
        const QPoint at = Show(*m.Page(), mapPoint);
        QTest::mousePress(surface, Qt::RightButton, {}, at);
        QTest::mouseRelease(surface, Qt::RightButton, {}, at);
        testsupport::PumpEvents(10);
        choose = 0;
        return popups != before;
    }
    bool RightClickDevice(OpenMap& m, const char* name, int command = 0) {
        CCompDevice* dev = m.Map()->GetMapCompFinder().FindDevice(name);
        EXPECT_NE(dev, nullptr) << name;
        return dev && RightClick(m, dev->Center(), command);
    }
    // A point of the map far from every object.
    static QPoint EmptySpace(CTopologyView& view) {
        const QSize size = view.GetNetMap()->GetNetMapSize();
        for (int y = 20; y < size.height(); y += 40)
            for (int x = 20; x < size.width(); x += 40) {
                view.OnSetZoom(1.0);
                view.ScrollToPosition(CPoint(std::max(0, x - 300), std::max(0, y - 200)));
                const QPoint at = view.GetViewport().MapToWindow(QPoint(x, y));
                if (!view.HitTest(CPoint(at.x(), at.y())))
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    }
    bool Told(std::size_t from, const std::string& part) const {
        for (std::size_t i = from; i < boxes.size(); ++i)
            if (boxes[i].find(part) != std::string::npos)
                return true;
        return false;
    }

    ShownMenu shown;
    int popups = 0;
    int choose = 0;
    std::vector<std::string> boxes;
};

using namespace mapcommands;

// What a network device offers on a design map: its neighbours and the
// device commands of its type.
std::set<int> With(std::set<int> a, std::initializer_list<int> more) {
    a.insert(more.begin(), more.end());
    return a;
}

// The device commands a router's menu offers besides its neighbours.
const std::set<int> kDeviceCommands = {ID_DEVICE_SETTINGS,
                                       ID_DEVICE_CLI,
                                       ID_DEVICE_PING,
                                       ID_DEVICE_TRACEROUTE,
                                       ID_DEVICE_CONFIGURATION,
                                       ID_DEVICE_ROUTE_TABLE,
                                       ID_DEVICE_ARP_TABLE,
                                       ID_DEVICE_MAC_TABLE,
                                       ID_DEVICE_CDP_TABLE,
                                       ID_DEVICE_STP_TABLE,
                                       ID_DEVICE_FIXUP_ROUTE_TABLE,
                                       ID_DEVICE_NAT_TABLE,
                                       ID_DEVICE_EXECUTE_SHOW,
                                       ID_DEVICE_VIEW_SHOW_OUTPUTS,
                                       ID_DEVICE_PING_FROM,
                                       ID_DEVICE_TRACEROUTE_FROM,
                                       ID_DEVICE_TOOLS_CUSTOMIZE,
                                       ID_DEVICE_PROPERTIES};
const std::set<int> kNetworkDevice =
    With(kDeviceCommands, {ID_EXTEND_ALL_NEIGHBORS, ID_EXTEND_IP_NEIGHBORS, ID_EXTEND_L2_NEIGHBORS,
                           ID_EXTEND_SWITCH_NEIGHBORS, ID_CREATE_DEVICE_NOTE});

std::set<int> Without(std::set<int> a, std::initializer_list<int> less) {
    for (int id : less)
        a.erase(id);
    return a;
}

} // namespace

TEST_F(ContextMenuRoadTest, ADevicesMenuOffersTheCommandsItsTypeAllows) {
    ASSERT_NE(QVContextHelper::Instance(), nullptr) << "the main frame registers the context helper";
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    struct Case {
        const char* device;
        const char* kind;
        std::set<int> ids;
    } cases[] = {
        {"HQ-WAN-R1", "router", kNetworkDevice},
        // A type with relatives in the registry can be changed into them.
        {"HQ-CORE1", "layer-3 switch", With(kNetworkDevice, {ID_DEVICE_CHANGE_TYPE_FIRST})},
        {"HQ-FW1", "firewall", With(kNetworkDevice, {ID_DEVICE_CHANGE_TYPE_FIRST})},
        // A LAN switch: its layer-2 neighbours and all of them as two plain
        // commands in place of the neighbour pop-up.
        {"HQ-ACC1", "LAN switch",
         With(Without(kNetworkDevice, {ID_EXTEND_ALL_NEIGHBORS, ID_EXTEND_IP_NEIGHBORS,
                                       ID_EXTEND_L2_NEIGHBORS, ID_EXTEND_SWITCH_NEIGHBORS}),
              {ID_EXTEND_NEIGHBORS, ID_EXTEND_L2_NEIGHBORS_TOP})},
        // An end system needs no log-in: no settings, tables but the route
        // table, no show commands.
        {"HQ-PC1",
         "end system",
         {ID_EXTEND_NEIGHBORS, ID_LOCATE_IN_WORKSPACE, ID_DEVICE_CLI, ID_DEVICE_PING, ID_DEVICE_TRACEROUTE,
          ID_DEVICE_ROUTE_TABLE, ID_DEVICE_TRACEROUTE_FROM, ID_DEVICE_TOOLS_CUSTOMIZE, ID_CREATE_DEVICE_NOTE,
          ID_DEVICE_PROPERTIES}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(RightClickDevice(m, c.device)) << "a menu is shown";
        EXPECT_TRUE(m.Page()->GetMapEditCtrl()->IsSelected(m.Map()->GetMapCompFinder().FindDevice(c.device)))
            << "the right click selects the device";
        EXPECT_EQ(shown.ids, c.ids);
    }
    // The router's menu as the engineer reads it.
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1"));
    const std::vector<std::string> router = {"Extend Neighbors>",
                                             "  All Neighbors",
                                             "  IP Neighbors",
                                             "  Layer-2 Neighbors",
                                             "  Switch Neighbors",
                                             "Device Settings...",
                                             "Telnet/SSH CLI...\tCtrl+T",
                                             "Ping to...\tCtrl+G",
                                             "Traceroute to...\tCtrl+R",
                                             "Device Data>",
                                             "  Device Configuration...",
                                             "  Route Table...",
                                             "  ARP Table...",
                                             "  MAC Table...",
                                             "  CDP Table...",
                                             "  STP Table...",
                                             "  Fix-up Route Table...",
                                             "  NAT Table...",
                                             "Show Commands>",
                                             "  Execute Show Commands...",
                                             "  View Show Command Outputs...",
                                             "Advanced Tools>",
                                             "  Ping from\tCtrl+U",
                                             "  Traceroute from\tF12",
                                             "  Customize...",
                                             "Create Device Note",
                                             "Properties..."};
    EXPECT_EQ(shown.layout, router);
}

// The ribbon's device commands follow the same rule as the device's menu:
// with a router, a switch or an end system selected on the map, the map view
// enables exactly the device commands the menu offers; with nothing
// selected the view leaves them to the frame.
TEST_F(ContextMenuRoadTest, TheRibbonsDeviceCommandsFollowTheSelectedDevicesType) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    const int commands[] = {ID_DEVICE_SETTINGS,    ID_DEVICE_CLI,
                            ID_DEVICE_PING,        ID_DEVICE_TRACEROUTE,
                            ID_DEVICE_ROUTE_TABLE, ID_DEVICE_ARP_TABLE,
                            ID_DEVICE_MAC_TABLE,   ID_DEVICE_CDP_TABLE,
                            ID_DEVICE_STP_TABLE,   ID_DEVICE_FIXUP_ROUTE_TABLE,
                            ID_DEVICE_NAT_TABLE,   ID_DEVICE_EXECUTE_SHOW,
                            ID_DEVICE_PING_FROM,   ID_DEVICE_TRACEROUTE_FROM};
    auto enabledInView = [&](int id, bool& decided) {
        CCmdUI ui;
        ui.m_nID = id;
        decided = ui.DoUpdate(m.Page(), FALSE) && ui.m_bEnableChanged;
        return decided && ui.m_bEnabled;
    };
    for (const char* device : {"HQ-WAN-R1", "HQ-ACC1", "HQ-PC1"}) {
        SCOPED_TRACE(device);
        ASSERT_TRUE(RightClickDevice(m, device)) << "the right click selects it and shows its menu";
        const std::set<int> offered = shown.ids;
        int enabled = 0;
        for (int id : commands) {
            bool decided = false;
            const bool on = enabledInView(id, decided);
            EXPECT_TRUE(decided) << id << ": the map view decides for a selected device";
            EXPECT_EQ(on, offered.count(id) == 1) << id;
            enabled += on ? 1 : 0;
        }
        if (std::string(device) == "HQ-PC1")
            EXPECT_EQ(enabled, 5) << "an end system: CLI, ping, traceroute, route table, traceroute from";
        else
            EXPECT_EQ(enabled, static_cast<int>(std::size(commands)));
    }
    m.Page()->GetMapEditCtrl()->SelectClear();
    for (int id : {ID_DEVICE_PING, ID_DEVICE_ROUTE_TABLE}) {
        bool decided = true;
        enabledInView(id, decided);
        EXPECT_FALSE(decided) << id << ": without a selected device the frame decides";
    }
}

// Every entry of a router's menu that reaches a module this platform lacks
// says so, each once; the neighbour entries draw what the workspace knows.
TEST_F(ContextMenuRoadTest, EachEntryOfARoutersMenuWorksOrSaysItIsNotAvailable) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    outside::ResetNotAvailableNotices();
    // The configuration viewer, the route table, the stored tables and the
    // property pane are Mapdesk's own; the external-tools editor is too, but
    // not in this version yet.
    const std::set<int> notices =
        Without(kDeviceCommands,
                {ID_DEVICE_CONFIGURATION, ID_DEVICE_ROUTE_TABLE, ID_DEVICE_ARP_TABLE, ID_DEVICE_MAC_TABLE,
                 ID_DEVICE_CDP_TABLE, ID_DEVICE_STP_TABLE, ID_DEVICE_TOOLS_CUSTOMIZE, ID_DEVICE_PROPERTIES});
    std::set<std::string> texts;
    for (int id : notices) {
        SCOPED_TRACE(id);
        const std::size_t from = boxes.size();
        ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", static_cast<int>(id)));
        ASSERT_EQ(boxes.size(), from + 1) << "one notice";
        // Live access and a missing module are not available on this platform.
        EXPECT_NE(boxes.back().find("is not available on this platform."), std::string::npos) << boxes.back();
        texts.insert(boxes.back());
    }
    EXPECT_EQ(texts.size(), notices.size()) << "each command names what is missing";
    const std::size_t beforeCustomize = boxes.size();
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", ID_DEVICE_TOOLS_CUSTOMIZE));
    ASSERT_EQ(boxes.size(), beforeCustomize + 1);
    EXPECT_EQ(boxes.back(), outside::NotYetText("Editing the external tools (QVTools.ini)"));
    // The device's configuration opens in the viewer, its properties in the pane.
    const std::size_t quiet = boxes.size();
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", ID_DEVICE_CONFIGURATION));
    const auto viewers = notepanel::ConfigViewerWindow::OpenWindows();
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers.front()->Host(), "HQ-WAN-R1");
    EXPECT_NE(viewers.front()->Text().find("hostname HQ-WAN-R1"), std::string::npos);
    viewers.front()->close();
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", ID_DEVICE_ROUTE_TABLE));
    mapcommands::CRouteTableDlg* table = mapcommands::CRouteTableDlg::Find("HQ-WAN-R1");
    ASSERT_NE(table, nullptr) << "the route table opens in a window of its own";
    CString caption;
    table->GetWindowText(caption);
    EXPECT_EQ(std::string(caption.GetString()), "Route Table of HQ-WAN-R1");
    table->EndDialog(IDOK);
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", ID_DEVICE_PROPERTIES));
    EXPECT_EQ(frame->GetPropertyBar()->GetPageKind(), propertypane::kPageDevice);
    EXPECT_EQ(frame->GetPropertyBar()->GetCurrentName(), "HQ-WAN-R1");
    EXPECT_EQ(boxes.size(), quiet) << "neither says anything";

    // Chosen again, Ping says so again: each choice is the engineer's act.
    const std::size_t from = boxes.size();
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", ID_DEVICE_PING));
    ASSERT_EQ(boxes.size(), from + 1);
    EXPECT_NE(boxes.back().find("is not available on this platform"), std::string::npos) << boxes.back();

    // All Neighbors draws a neighbour that was taken off the map, as one step.
    CCompDevice* pe1 = m.Map()->GetMapCompFinder().FindDevice("WAN-PE1");
    ASSERT_NE(pe1, nullptr);
    Select(*m.Page(), *pe1);
    QTest::keyClick(m.Page()->GetPaintWidget(), Qt::Key_Delete);
    ASSERT_EQ(m.Map()->GetMapCompFinder().FindDevice("WAN-PE1"), nullptr);
    const std::size_t steps = m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", ID_EXTEND_ALL_NEIGHBORS));
    EXPECT_NE(m.Map()->GetMapCompFinder().FindDevice("WAN-PE1"), nullptr);
    EXPECT_EQ(m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps + 1);
    answers->AnswerMessageBox("Save changes", IDNO);
}

// Empty map space: the map's menu, whose entries the view carries out.
TEST_F(ContextMenuRoadTest, ARightClickOnEmptySpaceShowsTheMapMenu) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CCompDevice* router = m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1");
    Select(*m.Page(), *router);
    const QPoint empty = EmptySpace(*m.Page());
    ASSERT_GE(empty.x(), 0);
    ASSERT_TRUE(RightClick(m, empty));
    EXPECT_EQ(m.Page()->GetMapEditCtrl()->GetSelectCount(), 0)
        << "a click on empty space clears the selection";
    // The map holds sites: their border devices can be shown.
    const std::vector<std::string> layout = {"Auto Layout",
                                             "New D-route",
                                             "Map>",
                                             "  Save Map",
                                             "  Save Map As...",
                                             "  Validate Map",
                                             "Show All Border Devices",
                                             "Print...",
                                             "Print Preview"};
    EXPECT_EQ(shown.layout, layout);
    EXPECT_EQ(shown.ids, (std::set<int>{ID_AUTO_LAYOUT, ID_PATH_NEW, 32824, 33898, 34198, ID_BORDER_DEVICES,
                                        57607, 57609}));

    // Auto Layout moves the devices and marks the map changed.
    const QPoint before = router->Center();
    ASSERT_TRUE(RightClick(m, EmptySpace(*m.Page()), ID_AUTO_LAYOUT));
    EXPECT_TRUE(m.doc->IsModified());
    EXPECT_NE(router->Center(), before);
    answers->AnswerMessageBox("Save changes", IDNO);
}

// On a layer-2 map a switch offers its layer-2 neighbours but no IP
// neighbours and no link command; the blank map has the layer-2 map's menu.
TEST_F(ContextMenuRoadTest, TheLayer2MapHasMenusOfItsOwn) {
    const fs::path l2 = fs::path(HomeFolder()) / "Branch Access.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map", l2);
    OpenMap m = Open(l2);
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_EQ(m.Map()->GetNetMapType(), canvas::kMapL2);
    ASSERT_TRUE(RightClickDevice(m, "BR-DIST1"));
    EXPECT_EQ(shown.ids, With(Without(kNetworkDevice, {ID_EXTEND_ALL_NEIGHBORS, ID_EXTEND_IP_NEIGHBORS,
                                                       ID_EXTEND_L2_NEIGHBORS, ID_EXTEND_SWITCH_NEIGHBORS}),
                              {ID_EXTEND_L2_NEIGHBORS_TOP, ID_CREATE_DEVICE_NOTE}));
    ASSERT_TRUE(RightClick(m, EmptySpace(*m.Page())));
    EXPECT_EQ(shown.layout,
              (std::vector<std::string>{"Auto Layout", "Save Map", "Validate Map", "Print..."}));
}

// A module asks the GUI centre to map three workspace devices: a new map
// shows them with their links, selected.
TEST_F(ContextMenuRoadTest, TheGuiCentreMapsDevicesOntoANewMap) {
    const std::set<std::string> devices = {"HQ-CORE1", "HQ-CORE2", "HQ-DIST1"};
    ASSERT_TRUE(GuiCenter::Instance()->MapDevices(devices, true));
    testsupport::PumpEvents(20);
    CTopologyView* page = frame->GetActiveMapView();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetNetMap(), nullptr);
    for (const std::string& name : devices) {
        canvas::CCompDevice* device = page->GetNetMap()->GetMapCompFinder().FindDevice(name);
        ASSERT_NE(device, nullptr) << name;
        EXPECT_TRUE(page->GetMapEditCtrl()->IsSelected(device)) << name;
    }
    EXPECT_FALSE(page->GetNetMap()->GetLinksOf("HQ-CORE1").empty());
    answers->AnswerMessageBox("Save changes", IDNO);
}

// The GUI centre's host is the program's: the recent maps are the
// application's own list (map pages; packages are not listed).
TEST_F(ContextMenuRoadTest, TheGuiCentreKnowsTheRecentMaps) {
    const fs::path page = fs::path(HomeFolder()) / "Edge.dgraph";
    std::ofstream(page) << "<NetMap/>";
    app->AddToRecentFileList(page.string().c_str());
    std::vector<std::string> files;
    EXPECT_EQ(GuiCenter::Instance()->GetRecentFiles(files, 1), 1);
    EXPECT_EQ(files, std::vector<std::string>{page.string()});
}

// A drawn path has a menu of its own: its views, a procedure run on it and
// Delete Path; the layer-2 view is the path module's, which is not here.
TEST_F(ContextMenuRoadTest, ADrawnPathHasItsOwnMenu) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    for (const char* name : {"HQ-CORE2", "HQ-ACC1"})
        m.Page()->GetMapEditCtrl()->SetObjectSelect(m.Map()->GetMapCompFinder().FindDevice(name), true);
    Command(mapcommands::ID_PATH_BETWEEN_SELECTED);
    ASSERT_EQ(m.Map()->GetPathlets().size(), 1u) << "Calculate Shortest Path drew the path";
    const QPoint object = m.Map()->GetPathlets().front()->Center();
    const std::size_t from = boxes.size();
    ASSERT_TRUE(RightClick(m, object, mapcommands::ID_PATH_L2));
    for (int id : {mapcommands::ID_PATH_SITE_MODE, mapcommands::ID_PATH_L2,
                   mapcommands::ID_PATH_RUN_PROCEDURE, mapcommands::ID_PATH_DELETE})
        EXPECT_EQ(shown.ids.count(id), 1u) << id;
    EXPECT_TRUE(Told(from, "is not available on this platform.")) << "the layer-2 view says it is not here";
}

namespace {

// The first link of the map between two device symbols, and a point on it
// clear of both symbols.
const canvas::CCompLink* DeviceLink(CNetMap& map, QPoint& at) {
    for (const auto& c : map.GetComponentList()) {
        const auto* link = dynamic_cast<const canvas::CCompLink*>(c.get());
        if (!link || link->IsDeleted())
            continue;
        const CCompDevice* a = map.GetMapCompFinder().FindDevice(link->GetDevName(0));
        const CCompDevice* b = map.GetMapCompFinder().FindDevice(link->GetDevName(1));
        if (!a || !b || (a->Center() - b->Center()).manhattanLength() < 120)
            continue;
        at = (a->Center() + b->Center()) / 2;
        return link;
    }
    return nullptr;
}

} // namespace

namespace {

// One right click of the table: what it is made on, what its menu reads,
// which entries are live or greyed, the command chosen and what it did.
struct MenuRow {
    const char* kind;
    std::function<QPoint()> setUp;   // the map point clicked
    std::vector<std::string> layout; // empty: not compared whole
    std::set<int> live;
    std::set<int> greyed;
    int command;
    std::function<void(QPoint)> effect;
};

} // namespace

// Every kind of object on the sample map has its menu, and each menu's
// commands do their work or say why they cannot, as a table: a link, a
// label, an interface's label, a site, a drawing, two and three devices,
// a router, the blank map and a link inside a port channel.
TEST_F(ContextMenuRoadTest, EachKindOfObjectHasItsMenuAndItsCommandsDoTheirWork) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    outside::ResetNotAvailableNotices();
    canvas::CMapEditCtrl* edit = m.Page()->GetMapEditCtrl();
    CNetMap& map = *m.Map();
    const canvas::CMapCompFinder& finder = map.GetMapCompFinder();
    CCompDevice* core = finder.FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    auto undoSteps = [edit] { return edit->GetCommandsControler().GetUndoCount(); };
    auto notice = [this](const std::string& text) {
        return [this, text](QPoint) {
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), text);
        };
    };
    const std::vector<std::string> edits = {"Edit>", "  Cut", "  Copy", "  Paste"};
    auto editsAnd = [&edits](std::initializer_list<std::string> more) {
        std::vector<std::string> all = edits;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };

    auto liveLinks = [&map] {
        return std::count_if(map.GetComponentList().begin(), map.GetComponentList().end(), [](const auto& c) {
            return c->GetType() == canvas::kTypeLink && !c->IsDeleted();
        });
    };
    long links = 0;
    std::size_t steps = 0;
    auto freeLabel = [&]() -> QPoint {
        auto text = std::make_unique<canvas::CCompLabel>();
        text->SetOwnerName("HQ-CORE1");
        text->SetTexts({"core of the campus"});
        text->SetRect(QRect(core->GetRect().right() + 30, core->GetRect().top() - 40, 120, 16));
        const QPoint at = text->Center();
        map.AddComponent(std::move(text));
        // The engineer copied it first, from its own menu.
        EXPECT_TRUE(RightClick(m, at, ID_EDIT_COPY_OBJECTS));
        return at;
    };
    auto labelsReading = [&map](const std::string& line) {
        std::vector<const canvas::CCompLabel*> found;
        for (const auto& c : map.GetComponentList())
            if (const auto* l = dynamic_cast<const canvas::CCompLabel*>(c.get());
                l && !l->IsDeleted() && l->GetTexts() == std::vector<std::string>{line})
                found.push_back(l);
        return found;
    };
    canvas::CCompSimple* rectangle = nullptr;

    const MenuRow rows[] = {
        {"a link between devices",
         [&]() -> QPoint {
             QPoint at;
             const canvas::CCompLink* link = DeviceLink(map, at);
             EXPECT_NE(link, nullptr);
             links = liveLinks();
             steps = undoSteps();
             return at;
         },
         editsAnd({"Properties..."}),
         {ID_EDIT_CUT_OBJECTS, ID_EDIT_COPY_OBJECTS, ID_DEVICE_PROPERTIES},
         {ID_EDIT_PASTE_OBJECTS},
         ID_EDIT_CUT_OBJECTS,
         [&](QPoint) {
             EXPECT_EQ(liveLinks(), links - 1) << "the link is cut off the map";
             EXPECT_EQ(undoSteps(), steps + 1) << "as one step";
             EXPECT_EQ(MapObjectClipboard::Instance().Count(), 1u);
         }},
        {"a label of the map's own text",
         freeLabel,
         editsAnd({"Font", "Background Color", "Transparent Background"}),
         {ID_EDIT_CUT_OBJECTS, ID_EDIT_COPY_OBJECTS, ID_EDIT_PASTE_OBJECTS, ID_MENU_FONT},
         {},
         ID_EDIT_PASTE_OBJECTS,
         [&](QPoint at) {
             const auto copies = labelsReading("core of the campus");
             ASSERT_EQ(copies.size(), 2u) << "the copy is pasted beside the label";
             EXPECT_EQ(copies.back()->GetRect().topLeft(), at) << "where the menu was opened";
             EXPECT_NE(copies.back()->GetId(), copies.front()->GetId());
             EXPECT_TRUE(edit->IsSelected(copies.back())) << "the pasted copy is selected";
         }},
        {"an interface's label",
         [&]() -> QPoint {
             auto port = std::make_unique<canvas::CCompLabel>();
             port->SetOwnerName("HQ-CORE1");
             port->SetValueType(canvas::CCompLabel::kPortLabel);
             port->SetTexts({"Gi1/0/1"});
             port->SetRect(QRect(core->GetRect().right() + 30, core->GetRect().top() - 80, 80, 16));
             const QPoint at = port->Center();
             map.AddComponent(std::move(port));
             return at;
         },
         {"Show Outbound Bandwidth", "Show Inbound Bandwidth", "IP Accounting"},
         {ID_SHOW_OUTBOUND, ID_SHOW_INBOUND, ID_IP_ACCOUNTING},
         {},
         ID_SHOW_OUTBOUND,
         notice("Monitoring interfaces is not available on this platform.")},
        {"a site",
         [&]() -> QPoint {
             for (const auto& c : map.GetComponentList())
                 if (c->GetType() == canvas::kTypeSite && c->GetName() == "WAN")
                     return c->GetRect().topLeft() + QPoint(6, 6);
             ADD_FAILURE() << "the sample map has the site WAN";
             return {};
         },
         {"Open Site Map", "Extend Neighbors", "Map All Devices", "Retrieve Live Data...",
          "Execute Show Commands...", "Split Site", "Properties..."},
         {ID_SITE_OPEN_MAP, ID_SITE_LIVE_DATA, ID_DEVICE_PROPERTIES},
         {},
         ID_DEVICE_PROPERTIES,
         [&](QPoint) { EXPECT_EQ(frame->GetPropertyBar()->GetPageKind(), propertypane::kPageDataObject); }},
        {"a drawn rectangle",
         [&]() -> QPoint {
             const QPoint at = EmptySpace(*m.Page());
             auto shape = std::make_unique<canvas::CCompSimple>(canvas::kShapeRectangle);
             shape->SetFillColor(QColor(250, 230, 120));
             shape->SetRect(QRect(at - QPoint(15, 10), QSize(30, 20)));
             rectangle = static_cast<canvas::CCompSimple*>(map.AddComponent(std::move(shape)));
             return at;
         },
         editsAnd({"Properties..."}),
         {ID_EDIT_CUT_OBJECTS, ID_EDIT_COPY_OBJECTS, ID_EDIT_PASTE_OBJECTS},
         {},
         ID_EDIT_CUT_OBJECTS,
         [&](QPoint) {
             ASSERT_NE(rectangle, nullptr);
             EXPECT_TRUE(rectangle->IsDeleted());
             EXPECT_TRUE(m.doc->IsModified());
         }},
        {"two devices that no link joins",
         [&]() -> QPoint {
             edit->SelectClear();
             for (const char* name : {"HQ-WAN-R1", "HQ-PC1"})
                 edit->SetObjectSelect(finder.FindDevice(name), true);
             EXPECT_EQ(finder.FindLink("HQ-WAN-R1", "", "HQ-PC1", ""), nullptr);
             steps = undoSteps();
             return finder.FindDevice("HQ-PC1")->Center();
         },
         {},
         {ID_DEVICE_COPY, ID_MANUAL_LINK_DEVICES, ID_LINK_TO_CATALOGS, ID_LINK_TO_DOCUMENTS},
         {},
         ID_MANUAL_LINK_DEVICES,
         [&](QPoint) {
             EXPECT_EQ(edit->GetSelectCount(), 2) << "the right click keeps the selection";
             EXPECT_NE(finder.FindLink("HQ-WAN-R1", "", "HQ-PC1", ""), nullptr) << "a manual link joins them";
             EXPECT_EQ(undoSteps(), steps + 1);
         }},
        {"three devices",
         [&]() -> QPoint {
             edit->SelectClear();
             for (const char* name : {"HQ-CORE1", "HQ-CORE2", "HQ-DIST1"})
                 edit->SetObjectSelect(finder.FindDevice(name), true);
             return finder.FindDevice("HQ-CORE2")->Center();
         },
         {"Copy Device(s)", "Auto Layout", "Link to Catalogs...", "Create Device Note",
          "Link to External Documents..."},
         {ID_DEVICE_COPY, ID_AUTO_LAYOUT, ID_CREATE_DEVICE_NOTE},
         {},
         ID_DEVICE_COPY,
         [&](QPoint) {
             EXPECT_EQ(edit->GetSelectCount(), 3);
             EXPECT_EQ(MapObjectClipboard::Instance().Count(), 3u) << "the three are copied for another map";
         }},
        {"a router",
         [&]() -> QPoint {
             edit->SelectClear();
             return finder.FindDevice("HQ-WAN-R1")->Center();
         },
         {},
         {ID_CREATE_DEVICE_NOTE, ID_DEVICE_PROPERTIES},
         {},
         ID_CREATE_DEVICE_NOTE,
         notice("Creating device notes is not in this version of Mapdesk yet.")},
        {"the blank map",
         [&]() -> QPoint {
             edit->SelectClear();
             return EmptySpace(*m.Page());
         },
         {},
         {ID_BORDER_DEVICES, ID_AUTO_LAYOUT},
         {},
         ID_BORDER_DEVICES,
         notice("Showing the border devices of sites is not in this version of Mapdesk yet.")},
        {"a link between member ports of a port channel",
         [&]() -> QPoint {
             // The workspace learned the two ports as members of channel 9.
             GlobalDevstock* topo = m.Page()->GetCurrentGlobalDevstock();
             for (const char* device : {"HQ-CORE1", "HQ-FW1"}) {
                 SwitchPort port;
                 port.deviceName = device;
                 port.name = "GigabitEthernet9/0/9";
                 port.channelGroup = 9;
                 EXPECT_TRUE(topo->AddSwitchPort(port)) << device;
             }
             auto link = std::make_unique<canvas::CCompLink>();
             link->SetEnd(0, "HQ-CORE1", "GigabitEthernet9/0/9");
             link->SetEnd(1, "HQ-FW1", "GigabitEthernet9/0/9");
             const canvas::CCompBase* added = map.AddComponent(std::move(link));
             edit->SelectClear();
             edit->SetObjectSelect(const_cast<canvas::CCompBase*>(added), true);
             // Its own point: the menu of the selection, opened on it.
             return QPoint(-1, -1);
         },
         editsAnd({"Show Port-Channel", "Properties..."}),
         {ID_SHOW_PORT_CHANNEL},
         {},
         ID_SHOW_PORT_CHANNEL,
         notice("Showing the port channel of a link is not in this version of Mapdesk yet.")},
    };
    for (const MenuRow& row : rows) {
        SCOPED_TRACE(row.kind);
        const QPoint at = row.setUp();
        const std::size_t told = boxes.size();
        if (at.x() < 0) {
            // Opened on the selection where no other object lies over it.
            choose = row.command;
            CMapContextMenu(m.Page()).Show(10, 10);
            testsupport::PumpEvents(10);
            choose = 0;
        } else {
            ASSERT_TRUE(RightClick(m, at, row.command)) << "a menu is shown";
        }
        if (!row.layout.empty())
            EXPECT_EQ(shown.layout, row.layout);
        for (int id : row.live)
            EXPECT_EQ(shown.ids.count(id), 1u) << id << " is offered";
        for (int id : row.greyed)
            EXPECT_EQ(shown.ids.count(id), 0u) << id << " is greyed";
        row.effect(at);
        EXPECT_LE(boxes.size(), told + 1) << "at most one notice";
    }
    answers->AnswerMessageBox("Save changes", IDNO);
}

// Two devices of the workspace, a layer-3 switch and a LAN switch: the path
// between them, a traceroute from the first and a manual link.
TEST_F(ContextMenuRoadTest, TwoDevicesOfferThePathBetweenThem) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    canvas::CMapEditCtrl* edit = m.Page()->GetMapEditCtrl();
    edit->SelectClear();
    for (const char* name : {"HQ-CORE2", "HQ-ACC1"})
        edit->SetObjectSelect(m.Map()->GetMapCompFinder().FindDevice(name), true);
    ASSERT_TRUE(RightClickDevice(m, "HQ-ACC1", ID_PATH_BETWEEN_SELECTED));
    EXPECT_EQ(shown.layout,
              (std::vector<std::string>{"Copy Device(s)", "Calculate Shortest Path", "Traceroute",
                                        "Manual Link", "Link to Catalogs...", "Create Device Note",
                                        "Link to External Documents..."}));
    EXPECT_EQ(m.Map()->GetPathlets().size(), 1u) << "the path is drawn";
    answers->AnswerMessageBox("Save changes", IDNO);
}

// A layer-3 switch can be made a device of a related type of its registry;
// an end system is found in the workspace pane.
TEST_F(ContextMenuRoadTest, ADevicesTypeChangesAndAnEndSystemIsLocated) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    answers->AnswerMessageBox("", IDYES);
    ASSERT_TRUE(RightClickDevice(m, "HQ-CORE1", ID_DEVICE_CHANGE_TYPE_FIRST));
    const auto at = std::find(shown.layout.begin(), shown.layout.end(), "Change Device Type>");
    ASSERT_NE(at, shown.layout.end());
    ASSERT_NE(at + 1, shown.layout.end());
    EXPECT_EQ(*(at + 1), "  Set as L3 Switch");
    EXPECT_EQ(m.Page()->GetCurrentGlobalDevstock()->FindDevice("HQ-CORE1").getSubType(),
              DeviceType::l3_switch);
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1"));
    EXPECT_EQ(std::count(shown.layout.begin(), shown.layout.end(), "Change Device Type>"), 0)
        << "a router has no related type";

    ASSERT_TRUE(RightClickDevice(m, "HQ-PC1", ID_LOCATE_IN_WORKSPACE));
    EXPECT_EQ(shown.layout.front(), "Extend Neighbors");
    EXPECT_EQ(shown.layout[1], "Locate in Workspace Pane");
    ASSERT_NE(frame->GetWorkspacePane(), nullptr);
    EXPECT_EQ(frame->GetWorkspacePane()->GetSelectedDeviceName(), "HQ-PC1") << "the pane shows it";
}

namespace {

// A text's or a label's font and background, as the model holds them.
struct Formatting {
    std::string font;
    QColor fill;
};

Formatting FormattingOf(const canvas::CCompBase* c) {
    if (const auto* t = dynamic_cast<const canvas::CCompText*>(c))
        return {t->GetFont(), t->GetFillColor()};
    if (const auto* l = dynamic_cast<const canvas::CCompLabel*>(c))
        return {l->GetFont(), l->GetFillColor()};
    return {};
}

// The object as the page writer keeps it: the map written and read back.
Formatting SavedFormattingOf(const CNetMap& map, canvas::ObjectId id) {
    CNetMap again;
    EXPECT_TRUE(canvas::MapPageXml::Read(canvas::MapPageXml::Write(map), again, false, "copy"));
    for (const auto& c : again.GetComponentList())
        if (c->GetId() == id)
            return FormattingOf(c.get());
    ADD_FAILURE() << "the object is in the saved page";
    return {};
}

// The in-place editor the Text tool opens, as the engineer types into it.
QPlainTextEdit* TextEditor(CTopologyView& view) {
    for (auto* editor : view.GetPaintWidget()->findChildren<QPlainTextEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

} // namespace

// A text made with the Map tab's Text tool, the page's map note and a label:
// each menu's Font, Background Color and Transparent Background change the
// object, and the page keeps what they changed. The dialogs are answered
// the way the engineer answers them.
TEST_F(ContextMenuRoadTest, TextsNotesAndLabelsTakeFontAndBackgroundFromTheirMenus) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    CTopologyView& view = *m.Page();
    QFont chosen;
    chosen.fromString("Serif,18,-1,5,700,0,0,0,0,0");
    const std::string bold = chosen.toString().toStdString();
    const QColor blue(51, 102, 204);
    std::vector<std::string> offeredColors;
    answers->Add([&](win32::ModalContext& dialog) {
        if (dialog.ClassName() == "CFontDialog")
            dialog.SetItemText(CFontDialog::kFontId, bold);
        else if (dialog.ClassName() == "CColorDialog") {
            offeredColors.push_back(dialog.ItemText(ColorChoiceDialog::kColorId));
            dialog.SetItemText(ColorChoiceDialog::kColorId, blue.name().toStdString());
        } else
            return false;
        return dialog.Press(IDOK);
    });
    const std::vector<std::string> order = {"Order>", "  Bring to Front", "  Send to Back", "  Bring Forward",
                                            "  Send Backward"};
    const std::vector<std::string> fontAndBack = {"Font", "Background Color", "Transparent Background"};
    auto menuOf = [&](bool ordered) {
        std::vector<std::string> all = {"Edit>", "  Cut", "  Copy", "  Paste"};
        if (ordered)
            all.insert(all.end(), order.begin(), order.end());
        all.insert(all.end(), fontAndBack.begin(), fontAndBack.end());
        return all;
    };
    struct Row {
        const char* kind;
        std::function<canvas::CCompBase*()> make;
        bool ordered;
    } rows[] = {
        {"a text of the Text tool",
         [&]() -> canvas::CCompBase* {
             Command(CTopologyBaseView::kCmdDrawText);
             const QPoint at = Show(view, QPoint(600, 60));
             QTest::mouseClick(view.GetPaintWidget(), Qt::LeftButton, {}, at);
             testsupport::PumpEvents(10);
             canvas::CCompText* text = view.GetEditingText();
             QPlainTextEdit* editor = TextEditor(view);
             EXPECT_NE(editor, nullptr) << "its editor is open";
             if (!text || !editor)
                 return nullptr;
             editor->selectAll();
             QTest::keyClicks(editor, "campus");
             view.EndEditing();
             EXPECT_EQ(text->GetText(), "campus");
             return text;
         },
         true},
        {"the map note",
         [&]() -> canvas::CCompBase* {
             Command(CTopologyView::kCmdShowMapNote);
             auto* edit = qobject_cast<QPlainTextEdit*>(view.GetMapNoteWnd()->GetWidget());
             EXPECT_NE(edit, nullptr);
             if (!edit)
                 return nullptr;
             edit->setPlainText("Core moved to rack 4");
             canvas::CCompText* note = maps::FindMapNote(map);
             EXPECT_NE(note, nullptr);
             return note;
         },
         true},
        {"a label",
         [&]() -> canvas::CCompBase* {
             auto label = std::make_unique<canvas::CCompLabel>();
             label->SetOwnerName("HQ-CORE1");
             label->SetTexts({"core of the campus"});
             const QRect core = map.GetMapCompFinder().FindDevice("HQ-CORE1")->GetRect();
             label->SetRect(QRect(core.right() + 30, core.top() - 40, 120, 16));
             return map.AddComponent(std::move(label));
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        canvas::CCompBase* object = row.make();
        ASSERT_NE(object, nullptr);
        const QPoint at = object->Center();
        const std::size_t told = boxes.size();
        ASSERT_TRUE(RightClick(m, at, ID_MENU_FONT)) << "a menu is shown";
        EXPECT_EQ(shown.layout, menuOf(row.ordered));
        EXPECT_EQ(FormattingOf(object).font, bold) << "the font chosen";
        offeredColors.clear();
        ASSERT_TRUE(RightClick(m, at, ID_BACKGROUND_COLOR));
        ASSERT_EQ(offeredColors.size(), 1u) << "the colour is chosen first";
        EXPECT_EQ(FormattingOf(object).fill, blue);
        EXPECT_TRUE(m.doc->IsModified());
        const Formatting saved = SavedFormattingOf(map, object->GetId());
        EXPECT_EQ(saved.font, bold);
        EXPECT_EQ(saved.fill, blue);
        ASSERT_TRUE(RightClick(m, at, ID_TRANSPARENT_BACKGROUND));
        EXPECT_EQ(FormattingOf(object).fill.alpha(), 0);
        EXPECT_EQ(SavedFormattingOf(map, object->GetId()).fill.alpha(), 0) << "transparent in the page too";
        EXPECT_EQ(boxes.size(), told) << "none of them has anything to say";
    }

    // A selection without a background or a font is told so.
    Select(view, *map.GetMapCompFinder().FindDevice("HQ-WAN-R1"));
    const std::pair<unsigned, const char*> refusals[] = {{ID_NO_FILL, CMapCmdTarget::kNoBackgroundText},
                                                         {ID_TEXT_FONT, CMapCmdTarget::kNoFontText}};
    for (const auto& [command, text] : refusals) {
        const std::size_t from = boxes.size();
        view.SendMessage(WM_COMMAND, command, 0);
        ASSERT_EQ(boxes.size(), from + 1) << command;
        EXPECT_EQ(boxes.back(), text);
    }
    answers->AnswerMessageBox("Save changes", IDNO);
}

// The Order items move the selected text over or under another, one undo
// step each, and the page is written in the new order.
TEST_F(ContextMenuRoadTest, TheOrderItemsChangeTheDrawingOrder) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    CTopologyView& view = *m.Page();
    canvas::CMapEditCtrl* edit = view.GetMapEditCtrl();
    std::vector<canvas::CCompText*> texts;
    for (QPoint at : {QPoint(600, 60), QPoint(640, 70)}) {
        Command(CTopologyBaseView::kCmdDrawText);
        QTest::mouseClick(view.GetPaintWidget(), Qt::LeftButton, {}, Show(view, at));
        testsupport::PumpEvents(10);
        ASSERT_NE(view.GetEditingText(), nullptr);
        texts.push_back(view.GetEditingText());
        view.EndEditing();
    }
    canvas::CCompText* under = texts[0];
    canvas::CCompText* over = texts[1];
    auto place = [&map](const canvas::CCompBase* c) {
        const auto order = map.GetComponentOrder();
        return std::find(order.begin(), order.end(), c) - order.begin();
    };
    auto savedFirst = [&map, under, over] {
        CNetMap again;
        EXPECT_TRUE(canvas::MapPageXml::Read(canvas::MapPageXml::Write(map), again, false, "copy"));
        for (const auto& c : again.GetComponentList())
            if (c->GetId() == under->GetId() || c->GetId() == over->GetId())
                return c->GetId();
        return canvas::ObjectId{0};
    };
    // A point of the lower text that the upper one leaves free.
    const QPoint at = under->GetRect().topLeft() + QPoint(10, 5);
    struct Step {
        int command;
        bool underGoesOver;
    } steps[] = {{ID_ORDER_TO_BACK, false},
                 {ID_ORDER_TO_FRONT, true},
                 {ID_ORDER_BACKWARD, false},
                 {ID_ORDER_FORWARD, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        const std::size_t undo = edit->GetCommandsControler().GetUndoCount();
        ASSERT_TRUE(RightClick(m, at, step.command));
        EXPECT_TRUE(edit->IsSelected(under)) << "the right click selected the lower text";
        EXPECT_EQ(place(under) > place(over), step.underGoesOver);
        EXPECT_EQ(edit->GetCommandsControler().GetUndoCount(), undo + 1) << "one step";
        EXPECT_EQ(savedFirst(), step.underGoesOver ? over->GetId() : under->GetId()) << "the page's order";
    }
    // Undone, Bring Forward gives the text its place under the other back.
    ASSERT_TRUE(edit->GetCommandsControler().Undo());
    EXPECT_LT(place(under), place(over));
    answers->AnswerMessageBox("Save changes", IDNO);
}

// A site's "Open Site Map" puts the site's devices onto a map of their own,
// as a double click on the site does.
TEST_F(ContextMenuRoadTest, OpenSiteMapShowsTheSitesDevices) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    const Site* site = devicedata::FindWorkspaceSite("WAN");
    ASSERT_NE(site, nullptr);
    ASSERT_FALSE(site->GetDeviceList().empty());
    QPoint at(-1, -1);
    for (const auto& c : m.Map()->GetComponentList())
        if (c->GetType() == canvas::kTypeSite && c->GetName() == "WAN")
            at = c->GetRect().topLeft() + QPoint(6, 6);
    const std::size_t told = boxes.size();
    ASSERT_TRUE(RightClick(m, at, ID_SITE_OPEN_MAP));
    testsupport::PumpEvents(20);
    CTopologyView* opened = frame->GetActiveMapView();
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, m.Page()) << "a map of its own";
    for (const DeviceEntry& device : site->GetDeviceList())
        EXPECT_NE(opened->GetNetMap()->GetMapCompFinder().FindDevice(device.name), nullptr) << device.name;
    EXPECT_EQ(boxes.size(), told) << "no notice";
    answers->AnswerMessageBox("Save changes", IDNO);
}
