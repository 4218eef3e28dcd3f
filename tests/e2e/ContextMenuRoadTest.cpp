// The right-click menus of a map's devices as an engineer reaches them in
// the running program: a device's menu offers the commands its type allows,
// every entry either does its work or says plainly that it is not available
// here, and two devices, a type change and a layer-2 map have their own.
#include "ContextMenuRoad.h"

#include "shell/FrameCommandIds.h"

#include "notepanel/ShowResultsWindow.h"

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
          ID_DEVICE_ROUTE_TABLE, ID_DEVICE_TRACEROUTE_FROM, ID_DEVICE_TOOLS_CUSTOMIZE, ID_DEVICE_SNMP_WALK,
          ID_CREATE_DEVICE_NOTE, ID_DEVICE_PROPERTIES}},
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
                                             "  Compare ARP Table...",
                                             "  MAC Table...",
                                             "  Compare MAC Table...",
                                             "  CDP Table...",
                                             "  Compare CDP Table...",
                                             "  STP Table...",
                                             "  Fix-up Route Table...",
                                             "  NAT Table...",
                                             "Show Commands>",
                                             "  Execute Show Commands...",
                                             "  View Show Command Outputs...",
                                             "Advanced Tools>",
                                             "  Ping from\tCtrl+U",
                                             "  Traceroute from\tF12",
                                             "  SNMP Walk...",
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
    // The configuration viewer, the route table, the stored tables, the
    // stored show-command outputs, the external-tools editor and the
    // property pane are Mapdesk's own.
    const std::set<int> notices =
        Without(kDeviceCommands,
                {ID_DEVICE_CONFIGURATION, ID_DEVICE_ROUTE_TABLE, ID_DEVICE_ARP_TABLE, ID_DEVICE_MAC_TABLE,
                 ID_DEVICE_CDP_TABLE, ID_DEVICE_STP_TABLE, ID_DEVICE_VIEW_SHOW_OUTPUTS,
                 ID_DEVICE_TOOLS_CUSTOMIZE, ID_DEVICE_SNMP_WALK, ID_DEVICE_PROPERTIES});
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
    bool editor = false;
    answers->AnswerDialog("CExternalToolsDlg", [&](win32::ModalContext& modal) {
        editor = true;
        modal.Press(IDCANCEL);
    });
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", ID_DEVICE_TOOLS_CUSTOMIZE));
    EXPECT_TRUE(editor) << "Customize... opens the external tools editor";
    EXPECT_EQ(boxes.size(), beforeCustomize);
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
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", ID_DEVICE_VIEW_SHOW_OUTPUTS));
    notepanel::ShowResultsWindow* outputs = notepanel::ShowResultsWindow::Current();
    ASSERT_NE(outputs, nullptr) << "the stored show-command outputs open in their window";
    EXPECT_EQ(outputs->Entries().front(), "HQ-WAN-R1");
    EXPECT_EQ(outputs->ShownEntry(), "HQ-WAN-R1: Configuration");
    delete outputs;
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
    // Every neighbour is on the map now: each entry says so rather than
    // leaving the map as it was without a word.
    const std::pair<int, const char*> extended[] = {{ID_EXTEND_ALL_NEIGHBORS, "neighbors"},
                                                    {ID_EXTEND_IP_NEIGHBORS, "IP neighbors"},
                                                    {ID_EXTEND_SWITCH_NEIGHBORS, "neighboring switches"}};
    for (const auto& [command, which] : extended) {
        SCOPED_TRACE(which);
        const std::size_t told = boxes.size();
        ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", command));
        ASSERT_EQ(boxes.size(), told + 1);
        EXPECT_EQ(boxes.back(), std::string("The map already shows every one of the ") + which +
                                    " of HQ-WAN-R1 that the workspace knows.");
    }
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
              (std::vector<std::string>{
                  "Map>", "  Switch Group...", "  Device Group...", "  Devices to Layer-2 Map Module",
                  "Monitor>", "  Start Instant Monitor", "  Stop Instant Monitor", "  Add Monitors to Map",
                  "Auto Layout", "Save Map", "Validate Map", "Create Network Document...", "Print..."}));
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
    EXPECT_EQ(shown.layout, (std::vector<std::string>{
                                "Copy Device(s)", "Calculate Shortest Path", "Traceroute", "Manual Link",
                                "Add to>", "  Device Group...", "Remove from>", "  Device Group...",
                                "  Workspace", "Link to Catalogs...", "Create Device Note",
                                "Link to External Documents...", "Search Relevant Maps"}));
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
    ASSERT_NE(frame->GetObjectBrowser(), nullptr);
    EXPECT_EQ(frame->GetObjectBrowser()->GetSelectedDeviceName(), "HQ-PC1") << "the pane shows it";
    EXPECT_EQ(paneroad::SelectedDeviceText(*frame->GetWorkspacePane()), "HQ-PC1");
}

// The property pane shows the device the engineer right-clicks, lets go of
// a link once it is cut, and follows the active map.
TEST_F(ContextMenuRoadTest, ThePropertyPaneFollowsTheRightClickTheCutAndTheActiveMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CPropertyBar* pane = frame->GetPropertyBar();
    ASSERT_NE(pane, nullptr);
    // Room for the map beside the pane once it shows.
    frame->GetWidget()->resize(2200, 1200);
    testsupport::PumpEvents(10);
    ASSERT_TRUE(RightClickDevice(m, "HQ-CORE1", ID_DEVICE_PROPERTIES));
    ASSERT_EQ(pane->GetPageKind(), propertypane::kPageDevice);
    ASSERT_EQ(pane->GetCurrentName(), "HQ-CORE1");
    // A right click on another device shows it before anything is chosen.
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1"));
    EXPECT_EQ(pane->GetCurrentName(), "HQ-WAN-R1");

    // A link's properties, and the link cut: it is no longer shown.
    const canvas::CCompLink* link = nullptr;
    QPoint onLink;
    for (const auto& c : m.Map()->GetComponentList())
        if (const auto* l = dynamic_cast<const canvas::CCompLink*>(c.get()); l && !link) {
            const CCompDevice* a = m.Map()->GetMapCompFinder().FindDevice(l->GetDevName(0));
            const CCompDevice* b = m.Map()->GetMapCompFinder().FindDevice(l->GetDevName(1));
            if (a && b && (a->Center() - b->Center()).manhattanLength() >= 120) {
                link = l;
                onLink = (a->Center() + b->Center()) / 2;
            }
        }
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(RightClick(m, onLink, ID_DEVICE_PROPERTIES));
    // The link under the click: another may cross the first one there.
    link = dynamic_cast<const canvas::CCompLink*>(m.Page()->GetMapEditCtrl()->GetCurrentSelect());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(PaneValue(pane->GetGrid(), "Device 1"), link->GetDevName(0));
    EXPECT_EQ(PaneValue(pane->GetGrid(), "Device 2"), link->GetDevName(1));
    ASSERT_TRUE(RightClick(m, onLink, ID_EDIT_CUT_OBJECTS));
    ASSERT_TRUE(link->IsDeleted());
    EXPECT_EQ(PaneValue(pane->GetGrid(), "Device 1"), "<no row Device 1>");

    // Another map made active: the pane no longer shows this one's device;
    // back on this map, its selection is shown again.
    ASSERT_TRUE(RightClickDevice(m, "HQ-CORE1", ID_DEVICE_PROPERTIES));
    ASSERT_EQ(pane->GetCurrentName(), "HQ-CORE1");
    const fs::path l2 = fs::path(HomeFolder()) / "Branch Access.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map", l2);
    OpenMap other = Open(l2);
    ASSERT_NE(other.Map(), nullptr);
    ASSERT_NE(other.Page(), m.Page());
    EXPECT_EQ(pane->GetPageKind(), propertypane::kPageNone);
    ASSERT_TRUE(RightClickDevice(other, "BR-DIST1"));
    EXPECT_EQ(pane->GetCurrentName(), "BR-DIST1");
    frame->MDIActivate(m.frame);
    testsupport::PumpEvents(10);
    EXPECT_EQ(pane->GetPageKind(), propertypane::kPageDevice);
    EXPECT_EQ(pane->GetCurrentName(), "HQ-CORE1");
    answers->AnswerMessageBox("Save changes", IDNO);
}

// The property pane shows what the map in front selects: a rectangle just
// drawn rather than the device shown before, nothing of a map while the
// start page is in front, and nothing of the first map's site on the map that
// site opened.
TEST_F(ContextMenuRoadTest, ThePropertyPaneShowsWhatTheMapInFrontSelects) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CPropertyBar* pane = frame->GetPropertyBar();
    ASSERT_NE(pane, nullptr);
    frame->GetWidget()->resize(2200, 1200);
    testsupport::PumpEvents(10);
    auto title = [this] {
        CXTPDockingPane* dock = frame->FindPane(propertypane::kDockingPaneId);
        return dock ? std::string(dock->GetTitle().GetString()) : std::string();
    };
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1", ID_DEVICE_PROPERTIES));
    ASSERT_EQ(title(), "Properties: HQ-WAN-R1");

    // Map > Draw, a rectangle dragged out where the map is empty.
    Command(ID_SHAPE_RECTANGLE);
    const QPoint corner = Show(*m.Page(), EmptySpace(*m.Page()));
    QWidget* surface = m.Page()->GetPaintWidget();
    QTest::mousePress(surface, Qt::LeftButton, {}, corner);
    QTest::mouseMove(surface, corner + QPoint(15, 10));
    QTest::mouseMove(surface, corner + QPoint(30, 20));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, corner + QPoint(30, 20));
    testsupport::PumpEvents(10);
    m.Page()->GetMapEditCtrl()->SetType(canvas::kEditSelect);
    ASSERT_NE(dynamic_cast<const canvas::CCompSimple*>(m.Page()->GetMapEditCtrl()->GetCurrentSelect()),
              nullptr)
        << "the drawn rectangle is selected";
    EXPECT_EQ(title(), "Properties: Shape");
    EXPECT_EQ(PaneValue(pane->GetGrid(), "Type"), "Shape");

    // The start page in front; then the map again, with its rectangle.
    Command(shell::ID_SHOW_START_PAGE);
    ASSERT_EQ(frame->GetActiveMapView(), nullptr);
    EXPECT_EQ(pane->GetPageKind(), propertypane::kPageNone);
    EXPECT_EQ(PaneValue(pane->GetGrid(), "Type"), "<no row Type>");
    EXPECT_EQ(title(), "Properties...");
    frame->MDIActivate(m.frame);
    testsupport::PumpEvents(10);
    EXPECT_EQ(title(), "Properties: Shape");

    // The HQ site, right-clicked on its frame, is shown; the map its Open
    // Site Map makes is in front without it.
    QPoint onSite(-1, -1);
    for (const auto& c : m.Map()->GetComponentList())
        if (c->GetType() == canvas::kTypeSite && c->GetName() == "HQ")
            onSite = c->GetRect().topLeft() + QPoint(6, 6);
    ASSERT_TRUE(RightClick(m, onSite));
    ASSERT_EQ(title(), "Properties: HQ");
    ASSERT_TRUE(RightClick(m, onSite, ID_SITE_OPEN_MAP));
    testsupport::PumpEvents(20);
    ASSERT_NE(frame->GetActiveMapView(), m.Page()) << "the site's map is in front";
    EXPECT_EQ(pane->GetPageKind(), propertypane::kPageNone);
    EXPECT_EQ(title(), "Properties...");
    answers->AnswerMessageBox("Save changes", IDNO);
}
