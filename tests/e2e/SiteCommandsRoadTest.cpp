// The site and device commands of a map in the running program: a site split
// along links chosen on the map, and devices copied on one map and pasted
// into another through the configuration clipboard.

#include "SiteCommandsRoad.h"

#include "devstock/GlobalDevstock.h"
#include "mapcommands/MapCmdTarget.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"

#include <QLineF>

using namespace sitecommandsroad;

namespace {

// Cutting the firewall's links to the DMZ switch divides HQ: the DMZ switch
// and the web server it carries become a new site beside HQ, the rest stays;
// links that name no usable border device, or border devices of two sites,
// are refused and the sites are left as they were.
TEST_F(SiteCommandsRoadTest, ASiteSplitsAlongTheSelectedLinks) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    const CMapCompFinder& finder = map.GetMapCompFinder();
    const auto before = StoredSites();
    ASSERT_TRUE(before.count("HQ")) << "the sample has an HQ site";
    ASSERT_TRUE(before.at("HQ").count("HQ-DMZ-SW1"));

    CCompLink* dmz = LinkFrom(map, "HQ-FW1", "HQ-DMZ-SW1");
    if (!dmz) {
        // The page draws the link from the switch's side: its ends swapped
        // make the firewall the border device.
        CCompLink* drawn = LinkFrom(map, "HQ-DMZ-SW1", "HQ-FW1");
        ASSERT_NE(drawn, nullptr) << "the page links the firewall and the DMZ switch";
        const std::string a = drawn->GetPortName(0), b = drawn->GetPortName(1);
        drawn->SetEnd(0, "HQ-FW1", b);
        drawn->SetEnd(1, "HQ-DMZ-SW1", a);
        map.InvalidateFinder();
        dmz = drawn;
    }
    ASSERT_FALSE(dmz->GetPortName(0).empty()) << "the link names the firewall's interface";

    struct Refusal {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;
        std::string text;
    };
    const std::vector<Refusal> refusals = {
        {"nothing selected", {}, SiteSplit::kNoValidLinks},
        {"an access switch's link to a PC (switches and end systems border no site)",
         {{"HQ-ACC1", "HQ-PC1"}},
         SiteSplit::kNoValidLinks},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        std::vector<canvas::CCompBase*> links;
        for (const auto& [a, b] : r.links) {
            CCompLink* link = LinkFrom(map, a, b) ? LinkFrom(map, a, b) : LinkFrom(map, b, a);
            ASSERT_NE(link, nullptr) << a << " - " << b;
            links.push_back(link);
        }
        SelectOnly(m, links);
        boxes.clear();
        SendToPage(m, ID_SITE_SPLIT);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes.front(), r.text);
        EXPECT_EQ(StoredSites(), before);
    }

    // A border in HQ and one in the WAN: two sites.
    CCompLink* wan = nullptr;
    for (CCompLink* link : map.GetLinksOf("HQ-WAN-R1"))
        if (StlHelper::istartsWith(link->GetDevName(1), "WAN-") ||
            StlHelper::istartsWith(link->GetDevName(0), "WAN-"))
            wan = link;
    if (wan && StlHelper::istartsWith(wan->GetDevName(0), "WAN-") && !wan->GetPortName(0).empty()) {
        SelectOnly(m, {dmz, wan});
        boxes.clear();
        SendToPage(m, ID_SITE_SPLIT);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes.front(), SiteSplit::kSeveralSites);
        EXPECT_EQ(StoredSites(), before);
    }

    // The split as the engineer reaches it: the selected link's own menu.
    SelectOnly(m, {dmz});
    boxes.clear();
    // The sample draws the core, the DMZ switch and the firewall in one
    // column, the core's link to the firewall over this one: the switch is
    // moved aside first, as the engineer would drag it.
    CCompDevice* dmzSwitch = finder.FindDevice("HQ-DMZ-SW1");
    dmzSwitch->SetRect(dmzSwitch->GetRect().translated(140, 0));
    m.Page()->Invalidate(TRUE);
    // The workspace tree's HQ in the property pane, as the engineer clicked
    // it: the split shows it again with the devices it keeps.
    ObjectBrowser* tree = frame->GetObjectBrowser();
    ASSERT_NE(tree, nullptr);
    CTreeCtrl& sitesTree = *tree->GroupTree();
    HTREEITEM hq = nullptr;
    for (HTREEITEM c = sitesTree.GetChildItem(tree->GroupAnchors().sitesRoot); c && !hq;
         c = sitesTree.GetNextSiblingItem(c))
        if (std::string(sitesTree.GetItemText(c).GetString()).rfind("HQ", 0) == 0)
            hq = c;
    ASSERT_NE(hq, nullptr);
    tree->SelectGroupItem(hq);
    tree->SaveGroupTreeSelection();
    CPropertyBar& bar = *frame->GetPropertyBar();
    bar.ShowWindow(SW_SHOW);
    testsupport::PumpEvents(2);
    tree->ShowSiteProperties(hq);
    auto shownDevices = [&bar] {
        CXTPPropertyGridItem* site = bar.GetGrid().FindItem("Site");
        CXTPPropertyGridItem* devices = site ? site->FindItem("Devices") : nullptr;
        return devices ? devices->GetValue().str() : std::string();
    };
    ASSERT_EQ(shownDevices(), std::to_string(before.at("HQ").size()));
    // Yes to the rebuild with no map of sites open changes nothing more and
    // says nothing more.
    rebuildAnswer = IDYES;
    const std::size_t steps = m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    RightClickOn(m, PointOn(m, *dmz), ID_SITE_SPLIT);
    rebuildAnswer = IDNO;
    ASSERT_FALSE(boxes.empty()) << "no split ran";
    EXPECT_EQ(boxes, (std::vector<std::string>{SiteSplit::kRebuildQuestion}));
    EXPECT_EQ(m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps)
        << "the device map is no map of sites";
    const auto after = StoredSites();
    ASSERT_TRUE(after.count("HQ-1")) << "the cut-off part is a site of its own";
    EXPECT_EQ(after.at("HQ-1"), (Names{"HQ-DMZ-SW1", "HQ-WEB1"}));
    Names rest = before.at("HQ");
    rest.erase("HQ-DMZ-SW1");
    rest.erase("HQ-WEB1");
    EXPECT_EQ(after.at("HQ"), rest);
    EXPECT_EQ(shownDevices(), std::to_string(rest.size())) << "the pane shows HQ as it is now";
    EXPECT_EQ(after.at("Branch"), before.at("Branch"));
    EXPECT_EQ(ParentOf("HQ-1"), ParentOf("HQ")) << "beside HQ, as the program now reads the sites";
    EXPECT_NE(finder.FindDevice("HQ-DMZ-SW1"), nullptr) << "the map keeps its devices";

    // The same cut again divides nothing more.
    boxes.clear();
    SendToPage(m, ID_SITE_SPLIT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front(), StrFormat(SiteSplit::kNotDivided, "HQ"));
    EXPECT_EQ(StoredSites(), after);
}

// Yes to the rebuild brings an open overview site map up to date: the site
// cut off HQ appears beside it, joined to HQ's parent, HQ counts the devices
// it keeps, the tree is laid out again with no site over another, and one
// undo on the overview takes it all back.
TEST_F(SiteCommandsRoadTest, RebuildingTheSiteTopologyBringsTheOverviewMapUpToDate) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CCompLink* dmz = FirewallToDmz(*m.Map());
    ASSERT_NE(dmz, nullptr) << "the page links the firewall and the DMZ switch";
    Command(shell::ID_OVERVIEW_MAP);
    CTopologyView* overview = frame->GetActiveMapView();
    ASSERT_TRUE(overview && overview->IsOverviewSiteMap());
    CNetMap& sitesMap = *overview->GetNetMap();
    const std::string parent = ParentOf("HQ");
    ASSERT_FALSE(parent.empty()) << "HQ lies below another site";

    auto drawn = [&sitesMap] { return SitesDrawn(sitesMap); };
    const Drawn before = drawn();
    ASSERT_TRUE(before.sites.count("HQ"));
    ASSERT_TRUE(before.links.count({"HQ", parent}));
    const std::size_t steps = overview->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();

    SelectOnly(m, {dmz});
    boxes.clear();
    rebuildAnswer = IDYES;
    SendToPage(m, ID_SITE_SPLIT);
    rebuildAnswer = IDNO;
    EXPECT_EQ(boxes, (std::vector<std::string>{SiteSplit::kRebuildQuestion}));
    const Drawn after = drawn();
    Names sites = before.sites;
    sites.insert("HQ-1");
    EXPECT_EQ(after.sites, sites);
    auto links = before.links;
    links.emplace("HQ-1", parent);
    EXPECT_EQ(after.links, links) << "the new site joins HQ's parent; no other link changes";
    EXPECT_EQ(after.descriptions.at("HQ-1"), "2 devices");
    EXPECT_EQ(after.descriptions.at("HQ"), std::to_string(StoredSites().at("HQ").size()) + " devices");
    EXPECT_NE(after.descriptions.at("HQ"), before.descriptions.at("HQ"));
    for (const auto& [name, rect] : after.rects)
        for (const auto& [other, at] : after.rects)
            EXPECT_TRUE(name == other || !rect.intersects(at)) << name << " over " << other;
    EXPECT_EQ(overview->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps + 1) << "one step";

    ASSERT_EQ(frame->GetActiveMapView(), overview);
    Command(kUndo);
    const Drawn undone = drawn();
    EXPECT_EQ(undone.sites, before.sites);
    EXPECT_EQ(undone.links, before.links);
    EXPECT_EQ(undone.descriptions, before.descriptions);
    EXPECT_EQ(undone.rects, before.rects);
}

// The site map of HQ's parent, opened from the parent's object on the
// overview, shows its child sites joined where the workspace links their
// devices: after the split and Yes, the site cut off HQ stands beside HQ
// joined to it by the firewall's link, each map changed by one undo step,
// and one undo on the site map puts it back as it was.
TEST_F(SiteCommandsRoadTest, RebuildingTheSiteTopologyRelinksAnOpenSiteMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CCompLink* dmz = FirewallToDmz(*m.Map());
    ASSERT_NE(dmz, nullptr);
    Command(shell::ID_OVERVIEW_MAP);
    CTopologyView* overview = frame->GetActiveMapView();
    ASSERT_TRUE(overview && overview->IsOverviewSiteMap());
    const std::string parent = ParentOf("HQ");
    canvas::CCompBase* parentObject =
        overview->GetNetMap()->GetMapCompFinder().FindLinkObj(parent, canvas::kTypeSite);
    ASSERT_NE(parentObject, nullptr);
    overview->GetMapEditCtrl()->SelectClear();
    overview->GetMapEditCtrl()->SetObjectSelect(parentObject, true);
    overview->SendMessage(WM_COMMAND, ID_SITE_OPEN_MAP, 0);
    testsupport::PumpEvents(10);
    CTopologyView* siteMap = frame->GetActiveMapView();
    ASSERT_TRUE(siteMap && siteMap != overview && !siteMap->IsOverviewSiteMap());
    ASSERT_TRUE(siteMap->IsMapOfSites());
    const Drawn before = SitesDrawn(*siteMap->GetNetMap());
    ASSERT_TRUE(before.sites.count("HQ"));
    ASSERT_FALSE(before.links.empty()) << "the child sites are joined";
    auto stepsOf = [](CTopologyView* v) {
        return v->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    };
    const std::size_t steps = stepsOf(siteMap), overviewSteps = stepsOf(overview);

    SelectOnly(m, {dmz});
    rebuildAnswer = IDYES;
    SendToPage(m, ID_SITE_SPLIT);
    rebuildAnswer = IDNO;
    const Drawn after = SitesDrawn(*siteMap->GetNetMap());
    Names sites = before.sites;
    sites.insert("HQ-1");
    EXPECT_EQ(after.sites, sites);
    auto links = before.links;
    links.emplace("HQ", "HQ-1");
    EXPECT_EQ(after.links, links) << "HQ and the site cut off it are joined; the other joins stay";
    EXPECT_NEAR(after.rects.at("HQ-1").center().y(), after.rects.at("HQ").center().y(), 2) << "beside HQ";
    EXPECT_GT(after.rects.at("HQ-1").left(), after.rects.at("HQ").right());
    for (const auto& [name, rect] : after.rects)
        EXPECT_TRUE(name == "HQ-1" || !rect.intersects(after.rects.at("HQ-1"))) << name;
    EXPECT_EQ(stepsOf(siteMap), steps + 1);
    EXPECT_EQ(stepsOf(overview), overviewSteps + 1);

    ASSERT_EQ(frame->GetActiveMapView(), siteMap);
    Command(kUndo);
    const Drawn undone = SitesDrawn(*siteMap->GetNetMap());
    EXPECT_EQ(undone.sites, before.sites);
    EXPECT_EQ(undone.links, before.links);
    EXPECT_EQ(undone.descriptions, before.descriptions);
}

// Devices copied on one map are pasted into another through the blank
// map's menu: their configurations go into the workspace again and the
// devices are drawn, as one undo step. The copying map offers no paste;
// a copy of no device says so and leaves nothing to paste.
TEST_F(SiteCommandsRoadTest, DeviceConfigurationsCopiedOnOneMapArePastedIntoAnother) {
    const fs::path campus = fs::path(HomeFolder()) / "HQ Campus.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "HQ Campus.map", campus);
    OpenMap source = Open(package);
    ASSERT_NE(source.Map(), nullptr);
    const CMapCompFinder& from = source.Map()->GetMapCompFinder();
    CCompDevice* core1 = from.FindDevice("BR-CORE1");
    CCompDevice* core2 = from.FindDevice("BR-CORE2");
    CCompLink* link = core1 ? LinkFrom(*source.Map(), "BR-CORE1", "BR-CORE2") : nullptr;
    if (!link && core1)
        link = LinkFrom(*source.Map(), "BR-CORE2", "BR-CORE1");
    ASSERT_TRUE(core1 && core2 && link);
    auto& clipboard = devicedata::DeviceConfigClipboard::Instance();

    // Only a link: nothing to copy.
    SelectOnly(source, {link});
    boxes.clear();
    SendToPage(source, ID_DEVICE_COPY);
    EXPECT_EQ(boxes, std::vector<std::string>{devicedata::DeviceConfigClipboard::kNothingValid});
    EXPECT_TRUE(clipboard.Paths().empty());

    SelectOnly(source, {core2, link, core1});
    boxes.clear();
    SendToPage(source, ID_DEVICE_COPY);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_EQ(clipboard.Paths().size(), 2u);
    EXPECT_EQ(fs::path(clipboard.Paths()[0]).filename(), "BR-CORE2.config") << "in selection order";
    EXPECT_EQ(fs::path(clipboard.Paths()[1]).filename(), "BR-CORE1.config");
    EXPECT_FALSE(clipboard.CanPaste(source.Page())) << "not into the map it came from";

    OpenMap target = Open(campus);
    ASSERT_NE(target.Map(), nullptr);
    const CMapCompFinder& to = target.Map()->GetMapCompFinder();
    ASSERT_EQ(to.FindDevice("BR-CORE1"), nullptr);
    const std::size_t devicesBefore = GetCurrentGlobalDevstock()->GetDevices().size();
    const std::size_t linksBefore = GetCurrentGlobalDevstock()->GetLinks().size();
    auto& undo = target.Page()->GetMapEditCtrl()->GetCommandsControler();
    const std::size_t steps = undo.GetUndoCount();
    RightClickBlank(target, ID_DEVICE_PASTE);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_NE(to.FindDevice("BR-CORE1"), nullptr);
    EXPECT_NE(to.FindDevice("BR-CORE2"), nullptr);
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);
    EXPECT_EQ(GetCurrentGlobalDevstock()->GetDevices().size(), devicesBefore)
        << "the same devices, imported again";
    EXPECT_EQ(GetCurrentGlobalDevstock()->GetLinks().size(), linksBefore);
    EXPECT_EQ(clipboard.Paths().size(), 2u) << "kept for further maps";

    target.Page()->SendMessage(WM_COMMAND, kUndo, 0);
    testsupport::PumpEvents(10);
    EXPECT_EQ(to.FindDevice("BR-CORE1"), nullptr);

    // Closing a map empties the clipboard.
    target.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);
    EXPECT_TRUE(clipboard.Paths().empty());
}

// A configuration file imported for the selected router: its device joins
// the workspace and takes the router's place and links on the map, as one
// undo step. A file of no host, or of a host another device of the map
// shows, changes nothing; the router's own host is imported over itself
// once the engineer agrees to replace it.
TEST_F(SiteCommandsRoadTest, AnImportedConfigurationFileTakesTheSelectedDevicesPlace) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    const CMapCompFinder& finder = map.GetMapCompFinder();
    const std::string own = ReadBytes(fs::path(sample) / "Config" / "Current" / "HQ-WAN-R1.config");
    ASSERT_FALSE(own.empty());
    std::string renamed = own;
    renamed.replace(renamed.find("hostname HQ-WAN-R1"), 18, "hostname HQ-WAN-R9");
    auto& undo = m.Page()->GetMapEditCtrl()->GetCommandsControler();

    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> boxes; // what the engineer is told, in order
        std::string onMap;              // the device in the router's place; empty: the router stays
    };
    const std::vector<Case> cases = {
        {"a file that configures no host", "just some text\n", {DeviceConfigImportTexts::kNotValid}, ""},
        {"a host another device of the map shows",
         ReadBytes(fs::path(sample) / "Config" / "Current" / "HQ-CORE1.config"),
         {StrFormat(DeviceConfigImportTexts::kOnMapAlready, "HQ-CORE1")},
         ""},
        {"the router's own host, replaced",
         own,
         {StrFormat(DeviceConfigImportTexts::kReplaceQuestion, "HQ-WAN-R1")},
         "HQ-WAN-R1"},
        {"a new host", renamed, {}, "HQ-WAN-R9"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCompDevice* router = finder.FindDevice("HQ-WAN-R1");
        ASSERT_NE(router, nullptr);
        const QPoint centre = router->Center();
        const std::size_t links = map.GetLinksOf("HQ-WAN-R1").size();
        const std::size_t steps = undo.GetUndoCount();
        const fs::path file = fs::path(HomeFolder()) / ("import" + std::to_string(++n) + ".cfg");
        std::ofstream(file, std::ios::binary) << c.text;
        Select(*m.Page(), *router);
        boxes.clear();
        answers->AnswerFileDialog(file.string());
        SendToPage(m, ID_IMPORT_CONFIG_FILE);
        EXPECT_EQ(boxes, c.boxes);
        if (c.onMap.empty()) {
            EXPECT_EQ(finder.FindDevice("HQ-WAN-R1"), router) << "the router stays";
            EXPECT_EQ(undo.GetUndoCount(), steps);
            continue;
        }
        EXPECT_TRUE(GetCurrentGlobalDevstock()->FindDevice(c.onMap).isValid()) << "in the workspace";
        CCompDevice* placed = finder.FindDevice(c.onMap);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->Center(), centre) << "in the router's place";
        EXPECT_EQ(map.GetLinksOf(c.onMap).size(), links) << "with its links";
        EXPECT_EQ(undo.GetUndoCount(), steps + 1) << "one undo step";
    }
    EXPECT_EQ(finder.FindDevice("HQ-WAN-R1"), nullptr);
    Command(kUndo);
    EXPECT_NE(finder.FindDevice("HQ-WAN-R1"), nullptr) << "one undo brings the router back";
    EXPECT_EQ(finder.FindDevice("HQ-WAN-R9"), nullptr);
}

// The map's workspace reset is refused for a shared workspace before the
// workspace module is asked.
TEST_F(SiteCommandsRoadTest, ASharedWorkspaceIsNotResetFromTheMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    outside::ClearCalls();
    QVEnvironment::Instance()->SetShareWorkspace(true);
    SendToPage(m, ID_MAP_RESET_WORKSPACE);
    QVEnvironment::Instance()->SetShareWorkspace(false);
    EXPECT_EQ(boxes, std::vector<std::string>{kShareWorkspaceNoReset});
    EXPECT_FALSE(outside::WasCalled("BenchpanelCenter::ResetWorkspace"));
    // A local workspace is ours to reset, which this version does not yet do.
    boxes.clear();
    SendToPage(m, ID_MAP_RESET_WORKSPACE);
    EXPECT_TRUE(outside::WasCalled("BenchpanelCenter::ResetWorkspace"));
    EXPECT_EQ(boxes, std::vector<std::string>{outside::NotYetText(BenchpanelCenter::kReset)});
}

// No bar places a button 34035: the map view claims no such command (it
// once forwarded it to a command that nothing answers), while the path
// bar's 34036 still reaches its command.
TEST_F(SiteCommandsRoadTest, TheViewClaimsNoButtonThatNoBarPlaces) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    auto claimed = [&m](UINT id) {
        AFX_CMDHANDLERINFO info{};
        return m.Page()->OnCmdMsg(id, CN_COMMAND, nullptr, &info) && info.pTarget != nullptr;
    };
    EXPECT_FALSE(claimed(34035));
    EXPECT_TRUE(claimed(34036));
}

// "Map All Devices" of a site object draws the site's devices the map lacks,
// as one undo step; a site object whose site the workspace no longer has
// says so and changes nothing.
TEST_F(SiteCommandsRoadTest, MapAllDevicesOfASiteDrawsItsDevices) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    const CMapCompFinder& finder = map.GetMapCompFinder();
    canvas::CCompBase* wan = nullptr;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite && c->GetName() == "WAN")
            wan = c.get();
    ASSERT_NE(wan, nullptr) << "the sample map has the site WAN";
    const Site* site = devicedata::FindWorkspaceSite("WAN");
    ASSERT_TRUE(site && !site->GetDeviceList().empty());
    const std::string first = site->GetDeviceList().front().name;
    if (CCompDevice* shown = finder.FindDevice(first)) {
        Select(*m.Page(), *shown);
        SendToPage(m, 33129); // Delete
    }
    ASSERT_EQ(finder.FindDevice(first), nullptr);
    auto& undo = m.Page()->GetMapEditCtrl()->GetCommandsControler();
    const std::size_t steps = undo.GetUndoCount();

    SelectOnly(m, {wan});
    SendToPage(m, ID_SITE_MAP_DEVICES);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    for (const DeviceEntry& e : site->GetDeviceList())
        EXPECT_NE(finder.FindDevice(e.name), nullptr) << e.name;
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);

    wan->SetName("A site no workspace has");
    map.InvalidateFinder();
    SelectOnly(m, {wan});
    SendToPage(m, ID_SITE_MAP_DEVICES);
    EXPECT_EQ(boxes, std::vector<std::string>{SiteSplit::kSiteGone});
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);
}

// A site's devices go to the live-access and show-command modules, which
// are not on this platform and say so.
TEST_F(SiteCommandsRoadTest, ASitesDevicesGoToTheLiveModules) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    canvas::CCompBase* wan = nullptr;
    for (const auto& c : m.Map()->GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite && c->GetName() == "WAN")
            wan = c.get();
    ASSERT_NE(wan, nullptr);
    const std::string devices = std::to_string(devicedata::FindWorkspaceSite("WAN")->GetDeviceList().size());
    const struct {
        UINT id;
        std::string call;
    } cases[] = {
        {ID_SITE_LIVE_DATA, "SlapanelCenter::OpenLiveAccessForMapObjects " + devices + " 0   "},
        {ID_SITE_SHOW_COMMANDS, "ShowcmdpanelCenter::ViewShowCommandOutputs " + devices},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        outside::ClearCalls();
        outside::ResetNotAvailableNotices();
        boxes.clear();
        SelectOnly(m, {wan});
        SendToPage(m, c.id);
        EXPECT_TRUE(outside::WasCalled(c.call)) << (outside::Calls().empty() ? "" : outside::Calls().back());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes.front().find("not available on this platform"), std::string::npos) << boxes.front();
    }
}

// A site object's own entries: its properties in the property pane (the
// root site in the main window's site manager), the neighbours of its
// devices for the layer-2 map centre, and its name for the live-access
// centre's asset report and live data.
TEST_F(SiteCommandsRoadTest, ASitesMenuEntriesHandTheSiteOn) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    canvas::CCompBase* wan = nullptr;
    for (const auto& c : m.Map()->GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite && c->GetName() == "WAN")
            wan = c.get();
    ASSERT_NE(wan, nullptr);
    CPropertyBar* pane = frame->GetPropertyBar();
    ASSERT_NE(pane, nullptr);
    pane->ResetPageKind();

    // The neighbours of the WAN's devices, each once, in the site's order.
    const Site* site = devicedata::FindWorkspaceSite("WAN");
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    ASSERT_TRUE(site && topo);
    std::vector<std::string> names;
    std::vector<int> types;
    CMapCmdTarget::SiteNeighbours(*site, *topo, names, types);
    // Its provider routers reach each other and the branch and HQ edge
    // routers; a router two of them reach comes once.
    ASSERT_EQ(names, (std::vector<std::string>{"WAN-PE1", "WAN-PE2", "HQ-WAN-R1", "BR-WAN-R2", "WAN-P1",
                                               "HQ-WAN-R2", "BR-WAN-R1"}));
    EXPECT_EQ(types, std::vector<int>(names.size(), canvas::kTypeRouter));

    const struct {
        UINT id;
        std::string call;
        std::string told;
    } cases[] = {
        {CMapCmdTarget::ID_SITE_NEIGHBORS_LAYER2,
         "BridgeviewCenter::ShowDevicesLayer2 " + std::to_string(names.size()),
         outside::NotAvailableText(BridgeviewCenter::kLayer2)},
        {CMapCmdTarget::ID_SITE_ASSET_REPORT, "SlapanelCenter::CreateAssetReport WAN",
         outside::NotAvailableText(SlapanelCenter::kAssetReport)},
        {CMapCmdTarget::ID_SITE_RETRIEVE_LIVE_DATA, "SlapanelCenter::RetrieveLiveData WAN",
         outside::NotAvailableText(SlapanelCenter::kLiveRetrieval)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        outside::ClearCalls();
        outside::ResetNotAvailableNotices();
        boxes.clear();
        SelectOnly(m, {wan});
        SendToPage(m, c.id);
        EXPECT_TRUE(outside::WasCalled(c.call)) << (outside::Calls().empty() ? "" : outside::Calls().back());
        EXPECT_EQ(boxes, std::vector<std::string>{c.told});
    }

    // Properties: the pane shows the site even while it is hidden (where it
    // does not follow the selection).
    pane->ShowWindow(SW_HIDE);
    boxes.clear();
    SelectOnly(m, {wan});
    testsupport::PumpEvents(10);
    pane->ResetPageKind();
    SendToPage(m, CMapCmdTarget::ID_SITE_PROPERTIES);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(pane->GetPageKind(), propertypane::kPageDataObject);
    EXPECT_EQ(pane->GetCurrentName(), "WAN");

    // The root site is edited in the site manager the main window opens.
    wan->SetName(devicedata::WorkspaceSites()->GetRootSite()->GetName());
    m.Map()->InvalidateFinder();
    outside::ResetNotAvailableNotices();
    SelectOnly(m, {wan});
    testsupport::PumpEvents(10);
    pane->ResetPageKind();
    boxes.clear();
    SendToPage(m, CMapCmdTarget::ID_SITE_PROPERTIES);
    EXPECT_EQ(boxes, std::vector<std::string>{outside::NotYetText(DevicepanelCenter::kSiteDevices)})
        << "the main window's site manager (command 4165)";
    EXPECT_EQ(pane->GetPageKind(), propertypane::kPageNone);
    pane->ShowWindow(SW_SHOW);
}

// With another site right of HQ on the parent's site map, the site cut off
// HQ is not put beyond it: it stands where it overlaps no site and its links
// to the sites it joins run over no other site object.
TEST_F(SiteCommandsRoadTest, ANewSiteStandsWhereItsLinksCrossNoOtherSite) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CCompLink* dmz = FirewallToDmz(*m.Map());
    ASSERT_NE(dmz, nullptr);
    Command(shell::ID_OVERVIEW_MAP);
    CTopologyView* overview = frame->GetActiveMapView();
    ASSERT_TRUE(overview && overview->IsOverviewSiteMap());
    canvas::CCompBase* parentObject =
        overview->GetNetMap()->GetMapCompFinder().FindLinkObj(ParentOf("HQ"), canvas::kTypeSite);
    ASSERT_NE(parentObject, nullptr);
    overview->GetMapEditCtrl()->SelectClear();
    overview->GetMapEditCtrl()->SetObjectSelect(parentObject, true);
    overview->SendMessage(WM_COMMAND, ID_SITE_OPEN_MAP, 0);
    testsupport::PumpEvents(10);
    CTopologyView* siteMap = frame->GetActiveMapView();
    ASSERT_TRUE(siteMap && siteMap != overview && siteMap->IsMapOfSites());
    CNetMap& map = *siteMap->GetNetMap();
    canvas::CCompBase* hq = map.GetMapCompFinder().FindLinkObj("HQ", canvas::kTypeSite);
    canvas::CCompBase* inTheWay = nullptr;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite && c.get() != hq)
            inTheWay = c.get();
    ASSERT_TRUE(hq && inTheWay);
    // Just right of HQ, on its row.
    inTheWay->SetRect(inTheWay->GetRect().translated(hq->GetRect().topRight() + QPoint(60, 0) -
                                                     inTheWay->GetRect().topLeft()));

    SelectOnly(m, {dmz});
    rebuildAnswer = IDYES;
    SendToPage(m, ID_SITE_SPLIT);
    rebuildAnswer = IDNO;
    const Drawn after = SitesDrawn(map);
    ASSERT_TRUE(after.rects.count("HQ-1"));
    const QRect made = after.rects.at("HQ-1");
    for (const auto& [name, rect] : after.rects)
        EXPECT_TRUE(name == "HQ-1" || !rect.intersects(made)) << "HQ-1 over " << name;
    auto crosses = [](const QLineF& line, const QRectF& r) {
        const QLineF sides[] = {{r.topLeft(), r.topRight()},
                                {r.topRight(), r.bottomRight()},
                                {r.bottomRight(), r.bottomLeft()},
                                {r.bottomLeft(), r.topLeft()}};
        for (const QLineF& side : sides)
            if (line.intersects(side, nullptr) == QLineF::BoundedIntersection)
                return true;
        return false;
    };
    int joined = 0;
    for (const auto& [a, b] : after.links) {
        if (a != "HQ-1" && b != "HQ-1")
            continue;
        const std::string other = a == "HQ-1" ? b : a;
        ++joined;
        const QLineF line(QPointF(made.center()), QPointF(after.rects.at(other).center()));
        for (const auto& [name, rect] : after.rects)
            EXPECT_TRUE(name == "HQ-1" || name == other || !crosses(line, QRectF(rect)))
                << "the link HQ-1 - " << other << " runs over " << name;
    }
    EXPECT_GE(joined, 1) << "HQ-1 is joined to HQ";
}

} // namespace
