// The border devices of sites on a site overview map in the running program:
// shown inside their sites where they carry a site link, and folded back.

#include "SiteCommandsRoad.h"

#include "netprims/InterfaceTypeCfg.h"

#include <QFont>

using namespace sitecommandsroad;

namespace {

// The small bold Arial that border devices write their names and ports in.
bool IsBorderFont(const std::string& description) {
    QFont font;
    return font.fromString(QString::fromStdString(description)) && font.family() == "Arial" && font.bold() &&
           font.pointSize() == 7;
}

// The names of the border devices and the ports of the links between them
// in the small bold font, the ports named short and drawn on no box.
void ExpectBorderLook(CNetMap& map, const std::vector<std::string>& devices,
                      const std::vector<std::pair<std::string, std::string>>& links) {
    for (const std::string& name : devices) {
        const canvas::CCompDevice* device = map.GetMapCompFinder().FindDevice(name);
        ASSERT_NE(device, nullptr) << name;
        EXPECT_TRUE(IsBorderFont(device->GetNameFont())) << name << ": " << device->GetNameFont();
    }
    for (const auto& [a, b] : links) {
        const CCompLink* link = nullptr;
        for (const CCompLink* l : map.GetLinksOf(a))
            if (StlHelper::iequals(l->GetDevName(0), a) && StlHelper::iequals(l->GetDevName(1), b))
                link = l;
        ASSERT_NE(link, nullptr) << a << " - " << b;
        EXPECT_TRUE(IsBorderFont(link->GetPortFont())) << a << " - " << b;
        EXPECT_TRUE(link->IsPortLabelTransparent()) << a << " - " << b;
        for (int end = 0; end < 2; ++end)
            EXPECT_EQ(link->GetPortName(end),
                      InterfaceTypeCfg::Instance().getShortIfName(link->GetPortName(end)))
                << a << " - " << b << " names its ports short";
    }
}

// The sample's overview page as a site overview (its sites alone, joined by
// site links): showing the border devices draws the routers that carry each
// site link inside their sites, linked as the workspace links them; hiding
// folds them back into the site links. Each is one undo step, and the blank
// map's menu names what the next one does.
TEST_F(SiteCommandsRoadTest, BorderDevicesOfTheSitesAreShownAndHidden) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    ASSERT_EQ(map.GetName(), "Overview");
    for (const auto& c : map.GetComponentList())
        if (c->GetType() != canvas::kTypeSite && c->GetType() != canvas::kTypeMapNote)
            c->SetDeleted(true);
    for (const auto& [a, b] : {std::pair{"HQ", "WAN"}, std::pair{"WAN", "Branch"}}) {
        auto link = std::make_unique<CCompLink>();
        link->SetEnd(0, a, "");
        link->SetEnd(1, b, "");
        map.AddComponent(std::move(link));
    }
    // The page's labels carry every fact of a device, and a label of a
    // border device stayed from an earlier monitoring, large and opaque.
    const std::vector<std::pair<bool (CNetMap::*)() const, void (CNetMap::*)(bool)>> facts = {
        {&CNetMap::IsShowVendorModel, &CNetMap::SetShowVendorModel},
        {&CNetMap::IsShowMngIp, &CNetMap::SetShowMngIp},
        {&CNetMap::IsShowIosVersion, &CNetMap::SetShowIosVersion},
        {&CNetMap::IsShowSerialNumber, &CNetMap::SetShowSerialNumber},
        {&CNetMap::IsShowDevType, &CNetMap::SetShowDevType}};
    for (const auto& [is, set] : facts)
        (map.*set)(true);
    auto stayed = std::make_unique<canvas::CCompLabel>();
    stayed->SetOwnerName("HQ-WAN-R2");
    stayed->SetTexts({"cpu 12%"});
    stayed->SetFont(QFont("Times", 14).toString().toStdString());
    stayed->SetFillColor(Qt::yellow);
    auto* cpu = static_cast<canvas::CCompLabel*>(map.AddComponent(std::move(stayed)));
    const std::string cpuFont = cpu->GetFont();
    CNetMap factsOn;
    ASSERT_TRUE(canvas::MapPageXml::Read(canvas::MapPageXml::Write(map), factsOn, false, "facts on"));
    for (const auto& [is, set] : facts)
        EXPECT_TRUE((factsOn.*is)()) << "the page file keeps the label facts";
    map.InvalidateFinder();
    auto page = [&map] { return Objects(map); };
    std::string label;
    answers->Add([&label](win32::ModalContext& c) {
        if (c.Kind() == win32::ModalKind::PopupMenu)
            label = c.ItemText(ID_BORDER_DEVICES);
        return false;
    });
    const auto sitesOnly = page();

    RightClickBlank(m, ID_BORDER_DEVICES);
    EXPECT_EQ(label, SiteBorderDevices::kShowText);
    const auto shown = page();
    const CMapCompFinder& finder = map.GetMapCompFinder();
    for (const auto& [device, site] :
         {std::pair{"HQ-WAN-R2", "HQ"}, std::pair{"WAN-PE2", "WAN"}, std::pair{"BR-WAN-R1", "Branch"}}) {
        ASSERT_NE(finder.FindDevice(device), nullptr) << device;
        EXPECT_EQ(
            shown.count(std::to_string(finder.FindDevice(device)->GetType()) + " " + device + " in " + site),
            1u)
            << device << " inside " << site;
    }
    EXPECT_NE(LinkFrom(map, "HQ-WAN-R2", "WAN-PE2"), nullptr);
    EXPECT_NE(LinkFrom(map, "WAN-PE2", "BR-WAN-R1"), nullptr);
    EXPECT_EQ(LinkFrom(map, "HQ", "WAN"), nullptr) << "the site link gives way to its devices";
    EXPECT_EQ(LinkFrom(map, "WAN", "Branch"), nullptr);
    for (const auto& [is, set] : facts)
        EXPECT_FALSE((map.*is)()) << "the labels name the devices alone";
    ExpectBorderLook(map, {"HQ-WAN-R2", "WAN-PE2", "BR-WAN-R1"},
                     {{"HQ-WAN-R2", "WAN-PE2"}, {"WAN-PE2", "BR-WAN-R1"}});
    EXPECT_FALSE(LinkFrom(map, "HQ-WAN-R2", "WAN-PE2")->GetPortName(0).empty());
    QFont font;
    ASSERT_TRUE(font.fromString(QString::fromStdString(cpu->GetFont())));
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSize(), 7);
    EXPECT_EQ(cpu->GetFillColor().alpha(), 0) << "transparent";

    RightClickBlank(m, ID_BORDER_DEVICES);
    EXPECT_EQ(label, SiteBorderDevices::kHideText);
    EXPECT_EQ(page(), sitesOnly) << "hiding brings the site links back";
    Command(kUndo);
    EXPECT_EQ(page(), shown) << "one undo shows them again";
    Command(kUndo);
    EXPECT_EQ(page(), sitesOnly) << "one more undo takes the showing back";
    EXPECT_EQ(cpu->GetFont(), cpuFont);
    EXPECT_EQ(cpu->GetFillColor(), QColor(Qt::yellow));

    // The shown devices keep their sites in the page file.
    Command(kRedo);
    CNetMap reread;
    ASSERT_TRUE(canvas::MapPageXml::Read(canvas::MapPageXml::Write(map), reread, false, "shown"));
    EXPECT_EQ(SiteBorderDevices::MenuType(reread), 2);
    ExpectBorderLook(reread, {"HQ-WAN-R2", "WAN-PE2", "BR-WAN-R1"},
                     {{"HQ-WAN-R2", "WAN-PE2"}, {"WAN-PE2", "BR-WAN-R1"}});
}

// Devices of two sites that meet over a segment: a LAN becomes a cloud
// object at the middle of the two border devices, a WAN drawn as a link
// (a /30) one device link; the site objects grow to hold their devices, the
// pane showing the map shows it again, and hiding folds it all back.
TEST_F(SiteCommandsRoadTest, BorderDevicesMeetOverSegments) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    CTopologyView& view = *m.Page();
    GlobalDevstock* topo = view.GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    for (const auto& [name, type] : {std::pair{"10.9.0.0/29", 1007}, std::pair{"10.9.1.0/30", 1008}}) {
        TopoDevice segment;
        segment.name = name;
        segment.mainType = segment.subType = type;
        ASSERT_TRUE(topo->AddDevice(segment));
    }
    auto link = [](const char* a, const char* pa, const char* b, const char* pb) {
        LinkEntry e;
        e.device1 = a, e.interface1 = pa, e.device2 = b, e.interface2 = pb;
        return e;
    };
    topo->AddLink(link("HQ-CORE1", "Te1/0/9", "10.9.0.0/29", ""));
    topo->AddLink(link("10.9.0.0/29", "", "BR-CORE1", "Te1/0/9"));
    topo->AddLink(link("HQ-INET-R1", "Gi0/0/9", "10.9.1.0/30", ""));
    topo->AddLink(link("BR-DIST1", "Gi0/0/9", "10.9.1.0/30", ""));
    std::map<std::string, canvas::CCompBase*> site;
    for (const auto& c : map.GetComponentList()) {
        if (c->GetType() == canvas::kTypeSite)
            site[c->GetName()] = c.get();
        else if (c->GetType() != canvas::kTypeMapNote)
            c->SetDeleted(true);
    }
    ASSERT_TRUE(site.count("HQ") && site.count("Branch"));
    site["HQ"]->SetRect(QRect(100, 100, 60, 60));
    site["Branch"]->SetRect(QRect(700, 100, 60, 60));
    auto siteLink = std::make_unique<CCompLink>();
    siteLink->SetEnd(0, "HQ", "");
    siteLink->SetEnd(1, "Branch", "");
    map.AddComponent(std::move(siteLink));
    map.InvalidateFinder();
    auto page = [&map] { return Objects(map); };
    const auto sitesOnly = page();
    const QRect hqBefore = site["HQ"]->GetRect(), branchBefore = site["Branch"]->GetRect();
    // The pane shows the map.
    ASSERT_NE(CPropertyBar::GetMain(), nullptr);
    CPropertyBar& pane = *CPropertyBar::GetMain();
    view.GetMapEditCtrl()->SelectClear();
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdShowProperties, 0);
    ASSERT_EQ(pane.GetPageKind(), propertypane::kPageMap);
    ASSERT_TRUE(pane.IsWindowVisible());
    const void* mapShownBefore = pane.GetProperty();

    RightClickBlank(m, ID_BORDER_DEVICES);
    const auto shown = page();
    const CMapCompFinder& finder = map.GetMapCompFinder();
    for (const std::string d : {"1001 HQ-CORE1 in HQ", "1001 BR-CORE1 in Branch", "1000 HQ-INET-R1 in HQ",
                                "1001 BR-DIST1 in Branch", "1007 10.9.0.0/29 in Branch (outside)"})
        EXPECT_EQ(shown.count(d), 1u) << d << " in " << testing::PrintToString(shown);
    EXPECT_EQ(finder.FindDevice("10.9.1.0/30"), nullptr) << "a /30 is drawn as a link";
    ASSERT_NE(LinkFrom(map, "HQ-INET-R1", "BR-DIST1"), nullptr);
    EXPECT_EQ(LinkFrom(map, "HQ-INET-R1", "BR-DIST1")->GetPortName(0), "Gi0/0/9");
    EXPECT_NE(LinkFrom(map, "HQ-CORE1", "10.9.0.0/29"), nullptr);
    EXPECT_NE(LinkFrom(map, "10.9.0.0/29", "BR-CORE1"), nullptr);
    EXPECT_EQ(LinkFrom(map, "HQ", "Branch"), nullptr);
    ExpectBorderLook(map, {"HQ-CORE1", "BR-CORE1", "HQ-INET-R1", "BR-DIST1"},
                     {{"HQ-INET-R1", "BR-DIST1"}, {"HQ-CORE1", "10.9.0.0/29"}, {"10.9.0.0/29", "BR-CORE1"}});
    ASSERT_TRUE(finder.FindDevice("10.9.0.0/29") && finder.FindDevice("HQ-CORE1") &&
                finder.FindDevice("BR-CORE1"));
    EXPECT_EQ(finder.FindDevice("10.9.0.0/29")->Center(),
              (finder.FindDevice("HQ-CORE1")->Center() + finder.FindDevice("BR-CORE1")->Center()) / 2);
    const QRect hqShown = site["HQ"]->GetRect(), branchShown = site["Branch"]->GetRect();
    EXPECT_TRUE(hqShown.contains(hqBefore) && hqShown != hqBefore);
    EXPECT_LE((hqShown.center() - hqBefore.center()).manhattanLength(), 2) << "grown about its centre";
    EXPECT_TRUE(branchShown.contains(branchBefore) && branchShown != branchBefore);
    EXPECT_EQ(pane.GetPageKind(), propertypane::kPageMap);
    EXPECT_NE(pane.GetProperty(), mapShownBefore) << "the pane shows the changed map again";

    RightClickBlank(m, ID_BORDER_DEVICES);
    EXPECT_EQ(page(), sitesOnly) << "hiding brings the site link back";
    EXPECT_EQ(site["HQ"]->GetRect(), hqShown) << "the sites keep their room";
    Command(kUndo);
    EXPECT_EQ(page(), shown);
    Command(kUndo);
    EXPECT_EQ(page(), sitesOnly);
    EXPECT_EQ(site["HQ"]->GetRect(), hqBefore) << "one undo takes the growing back too";
    EXPECT_EQ(site["Branch"]->GetRect(), branchBefore);
}

// The sample's overview page draws its sites' devices itself and joins no
// two sites by a site link: the menu offers to show border devices, and
// showing them says there is nothing to show and leaves the page as it was.
TEST_F(SiteCommandsRoadTest, AMapWithoutSiteLinksSaysItHasNoBorderDevicesToShow) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    ASSERT_EQ(map.GetName(), "Overview");
    ASSERT_FALSE(SiteBorderDevices::HasSiteLinks(map));
    map.SetShowMngIp(true);
    const auto before = Objects(map);
    const std::size_t steps = m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    std::string label;
    answers->Add([&label](win32::ModalContext& c) {
        if (c.Kind() == win32::ModalKind::PopupMenu)
            label = c.ItemText(ID_BORDER_DEVICES);
        return false;
    });
    boxes.clear();

    RightClickBlank(m, ID_BORDER_DEVICES);
    EXPECT_EQ(label, SiteBorderDevices::kShowText);
    EXPECT_EQ(boxes, std::vector<std::string>{SiteBorderDevices::kNoSiteLinks});
    EXPECT_EQ(Objects(map), before);
    EXPECT_TRUE(map.IsShowMngIp()) << "the labels keep their facts";
    EXPECT_EQ(m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps);
}

} // namespace
