// The right-click menus of a map's other objects and of the map itself: the
// blank map, a drawn path and each kind of object as a table.
#include "ContextMenuRoad.h"

#include "chartroom/CDlgExtendSiteNeighbor.h"
#include "devicedata/DeviceConfigClipboard.h"
#include "mapcommands/MonitorCmdTarget.h"

namespace {

// The first link of the map between two device symbols, and a point on it
// clear of both symbols.
const canvas::CCompLink* DeviceLink(CNetMap& map, QPoint& at) {
    // Components are taken in the map's own order and the first link that passes wins, so the
    // choice is stable for a given page.
    for (const auto& c : map.GetComponentList()) {
        const auto* link = dynamic_cast<const canvas::CCompLink*>(c.get());
        // A cut object stays in the component list with its deleted mark, so the mark has to be
        // checked here, or a link already cut could be picked.
        if (!link || link->IsDeleted())
            continue;
        const CCompDevice* a = map.GetMapCompFinder().FindDevice(link->GetDevName(0));
        const CCompDevice* b = map.GetMapCompFinder().FindDevice(link->GetDevName(1));
        // A link with an end that is not a device symbol gives a null here and is passed over. The
        // distance keeps the midpoint off the symbols: centres (100,100) and (180,140) are 80 + 40
        // = 120 apart and just pass, with the midpoint (140,120) 60 away from both.
        if (!a || !b || (a->Center() - b->Center()).manhattanLength() < 120)
            continue;
        at = (a->Center() + b->Center()) / 2;
        return link;
    }
    // The caller's point is written on success alone, so the returned pointer has to be checked
    // before the point is used.
    return nullptr;
}

} // namespace

// Empty map space: the map's menu, whose entries the view carries out.
TEST_F(ContextMenuRoadTest, ARightClickOnEmptySpaceShowsTheMapMenu) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CCompDevice* router = m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1");
    // The router is selected first so that the count of 0 below shows the click clearing
    // something.
    Select(*m.Page(), *router);
    const QPoint empty = EmptySpace(*m.Page());
    // A negative x is taken as no free point on the page, and clicking there would prove nothing.
    ASSERT_GE(empty.x(), 0);
    ASSERT_TRUE(RightClick(m, empty));
    EXPECT_EQ(m.Page()->GetMapEditCtrl()->GetSelectCount(), 0)
        << "a click on empty space clears the selection";
    // The map holds sites: their border devices can be shown.
    const std::vector<std::string> layout = {"Auto Layout",
                                             "Auto Link",
                                             "Auto Link Groups...",
                                             "Link Group Discovery...",
                                             "Map Device Group...",
                                             "Map Site Devices...",
                                             "New D-route",
                                             "Map>",
                                             "  Save Map",
                                             "  Save Map As...",
                                             "  Validate Map",
                                             "  Set as Master Page",
                                             "  Search Relevant Maps",
                                             "  Create Network Document...",
                                             "Add to>",
                                             "  Device Group...",
                                             "  Site...",
                                             "Monitor>",
                                             "  Start Instant Monitor",
                                             "  Stop Instant Monitor",
                                             "  Add Monitors to Map",
                                             "Show All Border Devices",
                                             "Print...",
                                             "Print Preview"};
    // The layout leaves separators out, marks a submenu's title with ">" and indents its entries
    // by two spaces.
    EXPECT_EQ(shown.layout, layout);
    EXPECT_EQ(shown.ids, (std::set<int>{ID_AUTO_LAYOUT,
                                        ID_AUTO_LINK,
                                        ID_AUTO_LINK_GROUPS,
                                        ID_LINK_GROUP_DISCOVERY,
                                        ID_MAP_DEVICE_GROUP,
                                        ID_DIAGRAM_SITE_DEVICES,
                                        ID_PATH_NEW,
                                        32824,
                                        33898,
                                        34198,
                                        34818,
                                        34764,
                                        34150,
                                        33140,
                                        34462,
                                        ID_MONITOR_START_INSTANT,
                                        ID_MONITOR_ADD_COMPONENTS,
                                        ID_BORDER_DEVICES,
                                        57607,
                                        57609}))
        << "the instant monitor can only be stopped while it runs";

    // Before the layout: a link cut and the cut undone, then a device moved.
    canvas::CMapEditCtrl* edit = m.Page()->GetMapEditCtrl();
    // Held by reference, so the checks below read the history as it stands at that moment and not
    // as it was here.
    const canvas::CXCommandsControler& history = edit->GetCommandsControler();
    QPoint onLink;
    ASSERT_NE(DeviceLink(*m.Map(), onLink), nullptr);
    // Cutting and then undoing leaves a step to redo and the link back on the map. That is the
    // state in which a layout could wrongly bring the cut back.
    ASSERT_TRUE(RightClick(m, onLink, ID_EDIT_CUT_OBJECTS));
    Command(kUndo);
    ASSERT_TRUE(history.CanRedo());
    // The move puts an undoable step of its own under the layout, so one Undo after the layout
    // must stop at the moved position and not go back to where the router first stood.
    Drag(*m.Page(), *router, QPoint(40, 30));
    ASSERT_TRUE(history.CanUndo());

    // Auto Layout lays the whole map out and marks it changed, as one undo
    // step: Undo puts every device back, Redo lays them out again.
    const QPoint before = router->Center();
    // The empty point is looked up again because the router has moved since the last one was
    // found. The router's centre was saved after the drag, so it is the place that undoing the
    // layout must restore.
    ASSERT_TRUE(RightClick(m, EmptySpace(*m.Page()), ID_AUTO_LAYOUT));
    EXPECT_TRUE(m.doc->IsModified());
    EXPECT_NE(router->Center(), before);
    // Centres are keyed by device name, so two snapshots compare equal whatever order the devices
    // are listed in.
    auto places = [&m] {
        std::map<std::string, QPoint> at;
        for (const CCompDevice* device : m.Map()->GetRealDevices())
            at[device->GetName()] = device->Center();
        return at;
    };
    // Deleted links are still in the list, so the list's size would not show a cut; the count has
    // to leave them out.
    auto liveLinks = [&m] {
        return std::count_if(
            m.Map()->GetComponentList().begin(), m.Map()->GetComponentList().end(),
            [](const auto& c) { return c->GetType() == canvas::kTypeLink && !c->IsDeleted(); });
    };
    // Both baselines are taken after the layout and before Undo. Redo has to reproduce these
    // centres exactly, not merely move the devices again.
    const auto laidOut = places();
    const auto links = liveLinks();
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo()) << "the earlier cut is not redone on the new layout";
    Command(kUndo);
    EXPECT_EQ(router->Center(), before);
    // The link count must hold through Undo and Redo. If Redo replayed the earlier cut instead of
    // the layout, it would fall by one.
    EXPECT_EQ(liveLinks(), links);
    Command(kRedo);
    EXPECT_EQ(places(), laidOut);
    EXPECT_EQ(liveLinks(), links);
    // The map is left modified, so a question about saving it is answered No and the sample
    // package stays as it was.
    answers->AnswerMessageBox("Save changes", IDNO);
}

// A drawn path has a menu of its own: its views, a procedure run on it and
// Delete Path, and on a branch its properties; the layer-2 view is the path
// module's, which is not here.
TEST_F(ContextMenuRoadTest, ADrawnPathHasItsOwnMenu) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    // The path command works on the selection, so nothing but the two ends may be selected. They
    // are selected in the order in which the path's name is expected to read, HQ-CORE2 first.
    m.Page()->GetMapEditCtrl()->SelectClear();
    for (const char* name : {"HQ-CORE2", "HQ-ACC1"})
        m.Page()->GetMapEditCtrl()->SetObjectSelect(m.Map()->GetMapCompFinder().FindDevice(name), true);
    Command(mapcommands::ID_PATH_BETWEEN_SELECTED);
    // This has to stop the test on failure, because front() on an empty list below would be
    // undefined.
    ASSERT_EQ(m.Map()->GetPathlets().size(), 1u) << "Calculate Shortest Path drew the path";
    const QPoint object = m.Map()->GetPathlets().front()->Center();
    // Marks how many boxes were shown before the click, so that an older notice cannot satisfy the
    // check.
    const std::size_t from = boxes.size();
    ASSERT_TRUE(RightClick(m, object, mapcommands::ID_PATH_L2));
    // These entries must be among the live ones. The menu may hold others, such as Save As
    // D-route, which is checked on its own below.
    for (int id : {mapcommands::ID_PATH_SITE_MODE, mapcommands::ID_PATH_L2,
                   mapcommands::ID_PATH_RUN_PROCEDURE, mapcommands::ID_PATH_DELETE})
        EXPECT_EQ(shown.ids.count(id), 1u) << id;
    EXPECT_TRUE(Told(from, "is not available on this platform.")) << "the layer-2 view says it is not here";

    // Save As D-route keeps the path under the name it was drawn with and
    // says so.
    frame->SetStatusText("");
    // The status bar was blanked just before, so the text compared below must come from this
    // command.
    ASSERT_TRUE(RightClick(m, object, mapcommands::ID_PATH_SAVE_AS_DROUTE));
    EXPECT_EQ(shown.ids.count(mapcommands::ID_PATH_SAVE_AS_DROUTE), 1u);
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()),
              "The path is saved as the D-route \"HQ-CORE2 to HQ-ACC1\".");

    // The branch itself, right-clicked on its curve: its menu ends with
    // Properties..., which shows the branch in the property pane.
    const canvas::CCompPathlet& path = *m.Map()->GetPathlets().front();
    // A negative x stands for "no point found yet"; it both stops the search and fails the check
    // after it.
    QPoint onBranch(-1, -1);
    // Tries the points at 0.05, 0.10 and so on to 0.95 of the curves, leaving out both ends. A
    // point counts only when the hit test returns this very branch, since a click where another
    // object lies on top would open that object's menu. Once a point is found the inner loop no
    // longer runs, so the first one is kept.
    for (const canvas::CPathLinkBezier* branch : m.Map()->GetPathLinks(path.GetId()))
        for (const canvas::PathCurve& curve : canvas::PathLinkCurves(*m.Map(), *branch))
            for (int i = 1; i < 20 && onBranch.x() < 0; ++i)
                if (const QPoint at = curve.PointAt(i / 20.0).toPoint(); m.Map()->HitTest(at) == branch)
                    onBranch = at;
    ASSERT_GE(onBranch.x(), 0) << "a point of a branch that no other object covers";
    CPropertyBar* pane = frame->GetPropertyBar();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(RightClick(m, onBranch, ID_DEVICE_PROPERTIES));
    // The branch is read back from the selection instead of being kept from the search, which also
    // proves that the right click selected it. The cast gives null if some other kind of object is
    // current.
    const auto* branch =
        dynamic_cast<const canvas::CPathLinkBezier*>(m.Page()->GetMapEditCtrl()->GetCurrentSelect());
    ASSERT_NE(branch, nullptr) << "the click selected the branch";
    // Builds the text expected in the Devices field from the branch's own hops, joined in order,
    // so hops A, B and C give "A > B > C". The separator goes before a name only when something is
    // already there.
    std::string devices;
    for (const canvas::PathHopData& hop : branch->GetHops())
        devices += (devices.empty() ? "" : " > ") + hop.device;
    // Guards back() on the next line, which needs at least one line.
    ASSERT_FALSE(shown.lines.empty());
    EXPECT_EQ(shown.lines.back(), "Properties...");
    EXPECT_EQ(shown.ids.count(ID_DEVICE_PROPERTIES), 1u);
    // Branch and Devices are worked out from the branch that was hit, since the search may land on
    // any branch of the path; branch 0 reads Primary.
    const std::pair<const char*, std::string> fields[] = {
        {"Type", "Path"},
        {"Name", "HQ-CORE2 to HQ-ACC1"},
        {"Branch", branch->GetBranch() == 0 ? "Primary" : "2"},
        {"Result", "reached"},
        {"Devices", devices}};
    for (const auto& [caption, value] : fields)
        EXPECT_EQ(PaneValue(pane->GetGrid(), caption), value) << caption;
}

namespace {

// One right click of the table: what it is made on, what its menu reads,
// which entries are live or greyed, the command chosen and what it did.
struct MenuRow {
    // Names the row in failure messages, through the trace set in the loop.
    const char* kind;
    // Runs just before the click and may add objects, change the selection and take baselines. A
    // point with a negative x means no click: the menu is opened on the current selection instead.
    std::function<QPoint()> setUp;   // the map point clicked
    std::vector<std::string> layout; // empty: not compared whole
    // Ids that must be among the entries that can be chosen; further live entries do not fail the
    // row.
    std::set<int> live;
    // Ids that must be absent from the entries that can be chosen.
    std::set<int> greyed;
    int command;
    // Runs after the menu itself has been compared and is given the clicked point.
    std::function<void(QPoint)> effect;
    // The default lets a row leave this out; an empty list is not compared.
    std::vector<std::string> lines = {}; // the layout with its separators ("-"), when compared
};

} // namespace

// Every kind of object on the sample map has its menu, and each menu's
// commands do their work or say why they cannot, as a table: a link, a
// label, an interface's label, a site, a drawing, two and three devices,
// a router, the blank map and a link inside a port channel.
TEST_F(ContextMenuRoadTest, EachKindOfObjectHasItsMenuAndItsCommandsDoTheirWork) {
    // One map serves the whole table, so what a row adds, cuts, copies or selects is still there
    // for the rows after it.
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    outside::ResetNotAvailableNotices();
    canvas::CMapEditCtrl* edit = m.Page()->GetMapEditCtrl();
    CNetMap& map = *m.Map();
    const canvas::CMapCompFinder& finder = map.GetMapCompFinder();
    CCompDevice* core = finder.FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    // Effects compare this count with the one taken in their row's setUp, to tell a command that
    // made one step from one that made none.
    auto undoSteps = [edit] { return edit->GetCommandsControler().GetUndoCount(); };
    // Makes an effect that expects the latest box to read exactly this text. The text is captured
    // by copy, because the effect runs long after this call has returned and a reference would
    // dangle.
    auto notice = [this](const std::string& text) {
        return [this, text](QPoint) {
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), text);
        };
    };
    const std::vector<std::string> edits = {"Edit>", "  Cut", "  Copy", "  Paste"};
    // Puts the shared Edit submenu in front of a row's own entries: editsAnd({"Properties..."})
    // gives five lines, the four of edits and then Properties.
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
    // Baselines shared between a row's setUp and its effect, captured by reference. A row that
    // compares against one must set it in its own setUp, or it would read the value left by an
    // earlier row.
    long links = 0;
    std::size_t steps = 0;
    // Adds a text label to the upper right of HQ-CORE1 and copies it, which replaces the link cut
    // by the row before as what Paste will insert.
    auto freeLabel = [&]() -> QPoint {
        auto text = std::make_unique<canvas::CCompLabel>();
        text->SetOwnerName("HQ-CORE1");
        text->SetTexts({"core of the campus"});
        text->SetRect(QRect(core->GetRect().right() + 30, core->GetRect().top() - 40, 120, 16));
        // The centre is read before the label is moved into the map, since the pointer is null
        // afterwards.
        const QPoint at = text->Center();
        map.AddComponent(std::move(text));
        // The engineer copied it first, from its own menu.
        EXPECT_TRUE(RightClick(m, at, ID_EDIT_COPY_OBJECTS));
        return at;
    };
    // Finds the live labels whose whole text is this one line, in the map's order. The paste check
    // takes the first as the original and the last as the copy.
    auto labelsReading = [&map](const std::string& line) {
        std::vector<const canvas::CCompLabel*> found;
        for (const auto& c : map.GetComponentList())
            if (const auto* l = dynamic_cast<const canvas::CCompLabel*>(c.get());
                l && !l->IsDeleted() && l->GetTexts() == std::vector<std::string>{line})
                found.push_back(l);
        return found;
    };
    // Set by the rectangle's setUp and read by its effect. The map owns the object; this is just a
    // way to look at it after the cut.
    canvas::CCompSimple* rectangle = nullptr;

    // The order of the rows matters. The first expects Paste greyed, so no row that copies or cuts
    // map objects may come before it; later rows expect Paste live and rely on what these first
    // rows put on the clipboard.
    const MenuRow rows[] = {
        {"a link between devices",
         [&]() -> QPoint {
             QPoint at;
             const canvas::CCompLink* link = DeviceLink(map, at);
             EXPECT_NE(link, nullptr);
             // Taken before the click, so that the effect can ask for exactly one link fewer and
             // one step more.
             links = liveLinks();
             steps = undoSteps();
             return at;
         },
         editsAnd({"Split Site", "Properties..."}),
         {ID_EDIT_CUT_OBJECTS, ID_EDIT_COPY_OBJECTS, ID_SITE_SPLIT, ID_DEVICE_PROPERTIES},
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
             // The clicked point becomes the copy's top left corner, not its centre, so the copy
             // is offset from the original instead of covering it.
             EXPECT_EQ(copies.back()->GetRect().topLeft(), at) << "where the menu was opened";
             EXPECT_NE(copies.back()->GetId(), copies.front()->GetId());
             EXPECT_TRUE(edit->IsSelected(copies.back())) << "the pasted copy is selected";
         }},
        {"an interface's label",
         [&]() -> QPoint {
             auto port = std::make_unique<canvas::CCompLabel>();
             port->SetOwnerName("HQ-CORE1");
             // The value type makes this an interface's label, with the three traffic entries in
             // its menu in place of the Edit submenu and the font entries of the free label.
             port->SetValueType(canvas::CCompLabel::kPortLabel);
             port->SetTexts({"Gi1/0/1"});
             // Placed clear of the free label, which would otherwise take the click: with heights
             // of 16 this one covers top-80 to top-65 and the other top-40 to top-25.
             port->SetRect(QRect(core->GetRect().right() + 30, core->GetRect().top() - 80, 80, 16));
             const QPoint at = port->Center();
             map.AddComponent(std::move(port));
             // The effect expects no box at all, so those of earlier rows are dropped first.
             boxes.clear();
             return at;
         },
         {"Show Outbound Bandwidth", "Show Inbound Bandwidth", "IP Accounting"},
         {ID_SHOW_OUTBOUND, ID_SHOW_INBOUND, ID_IP_ACCOUNTING},
         {},
         ID_SHOW_OUTBOUND,
         // A workspace label has no monitored values to switch between: it
         // stays as it is, and nothing is said.
         [&](QPoint) { EXPECT_TRUE(boxes.empty()); }},
        {"a site",
         [&]() -> QPoint {
             for (const auto& c : map.GetComponentList())
                 if (c->GetType() == canvas::kTypeSite && c->GetName() == "WAN")
                     return c->GetRect().topLeft() + QPoint(6, 6);
             // ASSERT and FAIL return void and so cannot be used in a function that returns a
             // point; this records the failure and lets the lambda return.
             ADD_FAILURE() << "the sample map has the site WAN";
             return {};
         },
         {},
         {ID_SITE_OPEN_MAP, ID_SITE_EXTEND_NEIGHBORS, ID_SITE_MAP_DEVICES,
          CMapCmdTarget::ID_SITE_NEIGHBORS_LAYER2, CMapCmdTarget::ID_SITE_RETRIEVE_LIVE_DATA,
          ID_SITE_LIVE_DATA, ID_SITE_SHOW_COMMANDS, CMapCmdTarget::ID_SITE_ASSET_REPORT, ID_SITE_SPLIT,
          CMapCmdTarget::ID_SITE_PROPERTIES},
         {ID_DEVICE_PROPERTIES},
         CMapCmdTarget::ID_SITE_PROPERTIES,
         [&](QPoint) {
             EXPECT_EQ(frame->GetPropertyBar()->GetPageKind(), propertypane::kPageDataObject);
             EXPECT_EQ(frame->GetPropertyBar()->GetCurrentName(), "WAN") << "the site's own properties";
         },
         {"Open Site Map", "-", "Extend Neighbors", "Map All Devices", "Layer-2 Map of Neighbors", "-",
          "Retrieve Live Data...", "Execute Show Commands...", "View Show Command Outputs...", "-",
          "Create Asset Report...", "-", "Split Site", "-", "Properties..."}},
        {"a site's neighbors",
         [&]() -> QPoint {
             // The site is looked up again for a second row because a row chooses a single command
             // from its menu.
             for (const auto& c : map.GetComponentList())
                 if (c->GetType() == canvas::kTypeSite && c->GetName() == "WAN")
                     return c->GetRect().topLeft() + QPoint(6, 6);
             return {};
         },
         {},
         {ID_SITE_EXTEND_NEIGHBORS},
         {},
         ID_SITE_EXTEND_NEIGHBORS,
         [&](QPoint) {
             EXPECT_EQ(m.Page()->GetDlgExtendSiteNeighbor()->GetSite(), "WAN")
                 << "the site's neighbours window";
         }},
        {"a device the workspace does not know",
         [&]() -> QPoint {
             auto unknown = std::make_unique<CCompDevice>(canvas::kTypeUnknownDevice);
             unknown->SetName("10.9.9.9");
             const QPoint at = EmptySpace(*m.Page());
             // The 40 by 40 symbol is laid around the free point, 20 to the left of it and 20
             // above, so the click lands on the device.
             unknown->SetRect(QRect(at - QPoint(20, 20), QSize(40, 40)));
             map.AddComponent(std::move(unknown));
             // Counted after the device is added, so that the effect measures the command alone.
             steps = undoSteps();
             return at;
         },
         {},
         {ID_EXTEND_NEIGHBORS, ID_DEVICE_PING, ID_DEVICE_TRACEROUTE},
         {},
         ID_EXTEND_NEIGHBORS,
         [&](QPoint at) {
             // notice() only builds the check; the second pair of parentheses runs it. The
             // workspace has no such device, so the command must explain itself and leave the
             // history alone.
             notice("The workspace does not know 10.9.9.9, so it knows none of its neighbors.")(at);
             EXPECT_EQ(undoSteps(), steps) << "nothing drawn";
         }},
        {"an end system the workspace does not know",
         [&]() -> QPoint {
             auto laptop = std::make_unique<CCompDevice>(canvas::kTypeEndSystem);
             laptop->SetName("HQ-LAPTOP9");
             const QPoint at = EmptySpace(*m.Page());
             laptop->SetRect(QRect(at - QPoint(20, 20), QSize(40, 40)));
             map.AddComponent(std::move(laptop));
             return at;
         },
         {"Ping to...\tCtrl+G", "Traceroute to...\tCtrl+R"},
         {ID_DEVICE_PING, ID_DEVICE_TRACEROUTE},
         {},
         ID_DEVICE_TRACEROUTE,
         [&](QPoint) {
             ASSERT_FALSE(boxes.empty()) << "the traceroute says why it cannot run";
             // Just the common ending is looked for, so the start of the message may differ.
             EXPECT_NE(boxes.back().find("is not available on this platform."), std::string::npos)
                 << boxes.back();
         }},
        {"a drawn rectangle",
         [&]() -> QPoint {
             const QPoint at = EmptySpace(*m.Page());
             auto shape = std::make_unique<canvas::CCompSimple>(canvas::kShapeRectangle);
             shape->SetFillColor(QColor(250, 230, 120));
             shape->SetRect(QRect(at - QPoint(15, 10), QSize(30, 20)));
             // The map takes ownership and hands back a plain pointer to the shape, which has to
             // be kept now because the local pointer is empty after the move.
             rectangle = static_cast<canvas::CCompSimple*>(map.AddComponent(std::move(shape)));
             return at;
         },
         editsAnd({"Properties..."}),
         {ID_EDIT_CUT_OBJECTS, ID_EDIT_COPY_OBJECTS, ID_EDIT_PASTE_OBJECTS},
         {},
         ID_EDIT_CUT_OBJECTS,
         [&](QPoint) {
             ASSERT_NE(rectangle, nullptr);
             // Cutting marks the shape as deleted but keeps the object, which is why it can still
             // be read through the pointer.
             EXPECT_TRUE(rectangle->IsDeleted());
             EXPECT_TRUE(m.doc->IsModified());
         }},
        {"two devices that no link joins",
         [&]() -> QPoint {
             edit->SelectClear();
             for (const char* name : {"HQ-WAN-R1", "HQ-PC1"})
                 edit->SetObjectSelect(finder.FindDevice(name), true);
             // Checks the starting point: were the two already joined, finding a link afterwards
             // would prove nothing.
             EXPECT_EQ(finder.FindLink("HQ-WAN-R1", "", "HQ-PC1", ""), nullptr);
             steps = undoSteps();
             // The click goes on one of the two selected devices, since a click elsewhere could
             // replace the selection that the command needs.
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
         {"Copy Device(s)", "Auto Layout", "Add to>", "  Device Group...", "Remove from>",
          "  Device Group...", "  Workspace", "Link to Catalogs...", "Create Device Note",
          "Link to External Documents...", "Search Relevant Maps"},
         {ID_DEVICE_COPY, ID_AUTO_LAYOUT, ID_CREATE_DEVICE_NOTE},
         {},
         ID_DEVICE_COPY,
         [&](QPoint) {
             EXPECT_EQ(edit->GetSelectCount(), 3);
             // Device configurations go to a clipboard of their own, apart from the one that holds
             // cut and copied map objects.
             EXPECT_EQ(devicedata::DeviceConfigClipboard::Instance().Paths().size(), 3u)
                 << "the three devices' configurations are copied for another map";
         }},
        {"a router",
         [&]() -> QPoint {
             // Drops the three devices selected by the row above, so that the menu is that of the
             // router alone.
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
             steps = undoSteps();
             links = liveLinks();
             return EmptySpace(*m.Page());
         },
         {},
         {ID_BORDER_DEVICES, ID_AUTO_LAYOUT},
         {},
         ID_BORDER_DEVICES,
         // The sample page draws the sites' devices itself and joins no two
         // sites by a site link: there is nothing to replace.
         [&](QPoint) {
             // Both baselines must be unchanged: the command is offered, yet here it draws nothing
             // and records no step.
             EXPECT_EQ(undoSteps(), steps);
             EXPECT_EQ(liveLinks(), links);
         },
         // The border-device item stands between separators just before the
         // three items that end the menu (a separator and the two print
         // items).
         {"Auto Layout",
          "Auto Link",
          "Auto Link Groups...",
          "Link Group Discovery...",
          "Map Device Group...",
          "Map Site Devices...",
          "-",
          "New D-route",
          "-",
          "Map>",
          "  Save Map",
          "  Save Map As...",
          "  Validate Map",
          "  Set as Master Page",
          "  Search Relevant Maps",
          "  Create Network Document...",
          "Add to>",
          "  Device Group...",
          "  Site...",
          "Monitor>",
          "  Start Instant Monitor",
          "  Stop Instant Monitor",
          "  -",
          "  Add Monitors to Map",
          "-",
          "Show All Border Devices",
          "-",
          "-",
          "Print...",
          "Print Preview"}},
        {"a link between member ports of a port channel",
         [&]() -> QPoint {
             // The workspace learned the two ports as members of channel 9.
             GlobalDevstock* topo = m.Page()->GetCurrentGlobalDevstock();
             // Both ends need a port with the same name as the link's end and the same channel
             // group, here 9, so that the link joins two member ports.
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
             // With a negative point returned below, the menu opens on the selection, so this link
             // must be the one object selected.
             edit->SetObjectSelect(const_cast<canvas::CCompBase*>(added), true);
             // Its own point: the menu of the selection, opened on it.
             return QPoint(-1, -1);
         },
         editsAnd({"Show Port-Channel", "Split Site", "Properties..."}),
         {ID_SHOW_PORT_CHANNEL},
         {},
         ID_SHOW_PORT_CHANNEL,
         notice("Showing the port channel of a link is not in this version of Mapdesk yet.")},
    };
    for (const MenuRow& row : rows) {
        SCOPED_TRACE(row.kind);
        const QPoint at = row.setUp();
        // Read after setUp, which may clear the boxes or open a menu of its own, so that only
        // boxes from this row's command count.
        const std::size_t told = boxes.size();
        if (at.x() < 0) {
            // Opened on the selection where no other object lies over it.
            choose = row.command;
            // The choice has to be set before the menu is shown and is put back to 0 afterwards,
            // so that a later menu is not answered with this row's command.
            CMapContextMenu(m.Page()).Show(10, 10);
            testsupport::PumpEvents(10);
            choose = 0;
        } else {
            // Stops the whole test and not just the row, since the checks below would otherwise
            // read the menu left by an earlier row.
            ASSERT_TRUE(RightClick(m, at, row.command)) << "a menu is shown";
        }
        if (!row.layout.empty()) {
            EXPECT_EQ(shown.layout, row.layout);
        }
        if (!row.lines.empty()) {
            EXPECT_EQ(shown.lines, row.lines);
        }
        for (int id : row.live)
            EXPECT_EQ(shown.ids.count(id), 1u) << id << " is offered";
        for (int id : row.greyed)
            EXPECT_EQ(shown.ids.count(id), 0u) << id << " is greyed";
        // A failed ASSERT inside an effect leaves that effect alone; the loop goes on with the
        // next row.
        row.effect(at);
        // With told at 3, a fourth box is allowed and a fifth fails: a command may explain itself
        // once.
        EXPECT_LE(boxes.size(), told + 1) << "at most one notice";
    }
    answers->AnswerMessageBox("Save changes", IDNO);
}
