// Splitting a site in the running program: along links chosen on the map,
// refused for links that give no border devices of one site, and the open
// maps of sites brought up to date when the engineer asks for the rebuild.

#include "SiteCommandsRoad.h"

#include "mapcommands/MapCmdTarget.h"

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
