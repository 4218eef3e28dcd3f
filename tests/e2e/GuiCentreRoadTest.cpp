// What outside modules get when they reach the program through the GUI
// centre in the running program: the centre works over the program's own
// windows and workspace from start-up on, the workspace's groups follow a
// device that is deleted, the pages of an open map answer to it (its master
// page's files too), and a dialog this version lacks says so plainly and
// fails.
#include "MapRoad.h"

#include "centres/ContextHelper.h"
#include "centres/GuiCenterImpl.h"

#include "benchbase/Baseline.h"
#include "netmodel/Groups.h"
#include "outside/modhub/GuiCenter.h"
#include "topostore/Topostore.h"
#include "topostore/WorkspaceDb.h"

#include <algorithm>

using namespace maproad;

namespace {

class GuiCentreRoadTest : public MapRoadTest {
protected:
    void TearDown() override {
        answers->AnswerMessageBox("Save changes", IDNO);
        MapRoadTest::TearDown();
    }
    static NetmodelStore Store() { return NetmodelStore(*CBaseline::Instance()->GetDB()); }
};

bool SiteHolds(SiteManager& sites, const std::string& device) {
    const std::vector<Site*> all = sites.GetAllSites();
    return std::any_of(all.begin(), all.end(), [&](Site* s) { return s->Contains(device); });
}

bool GroupTouches(const LinkGroup& group, const std::string& device) {
    const auto entries = group.GetDeviceEntries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const DeviceEntry& e) { return e.name == device; });
}

} // namespace

// The program installs its own host before anything asks the centre; with
// the sample workspace open there is no tip to show.
TEST_F(GuiCentreRoadTest, TheCentreWorksOverTheProgramFromStartUp) {
    ASSERT_TRUE(GuiCenterImpl::GetInstance()->HasHost());
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    EXPECT_FALSE(GuiCenter::Instance()->CheckWorkspaceOpen());
    EXPECT_FALSE(GuiCenter::Instance()->ShowAddDeviceTip(true));
    EXPECT_TRUE(boxes.empty());
}

// Deleting a device from its context menu takes it out of the device
// lists, the link groups and the sites that held it; the others stay.
TEST_F(GuiCentreRoadTest, TheWorkspacesGroupsFollowADeletedDevice) {
    std::vector<DeviceList> lists;
    std::vector<LinkGroup> groups;
    SiteManager sites;
    ASSERT_TRUE(Store().LoadDeviceLists(lists) && Store().LoadLinkGroups(groups) && Store().LoadSites(sites));
    ASSERT_TRUE(lists.at(0).Contains("BR-WAN-R2"));
    ASSERT_TRUE(GroupTouches(groups.at(0), "BR-WAN-R2"));
    ASSERT_TRUE(SiteHolds(sites, "BR-WAN-R2"));
    const size_t listed = lists[0].GetSize();

    answers->AnswerMessageBox(centres::CContextHelper::kConfirmRemove, IDYES);
    centres::CContextHelper::ExecuteDeviceCommand(33059, "BR-WAN-R2", 2001, 0);
    testsupport::PumpEvents(10);

    ASSERT_FALSE(GetCurrentGlobalDevstock()->HasDevice("BR-WAN-R2"));
    lists.clear();
    groups.clear();
    SiteManager after;
    ASSERT_TRUE(Store().LoadDeviceLists(lists) && Store().LoadLinkGroups(groups) && Store().LoadSites(after));
    EXPECT_FALSE(lists.at(0).Contains("BR-WAN-R2"));
    EXPECT_EQ(lists[0].GetSize(), listed - 1);
    EXPECT_FALSE(GroupTouches(groups.at(0), "BR-WAN-R2"));
    EXPECT_FALSE(groups[0].GetLinkEntries().empty());
    EXPECT_FALSE(SiteHolds(after, "BR-WAN-R2"));
    EXPECT_TRUE(SiteHolds(after, "BR-PC1"));
}

// A module adds a page to the open map, shows pages by name and makes the
// active page the master page, all through the centre.
TEST_F(GuiCentreRoadTest, ThePagesOfTheOpenMapAnswerToTheCentre) {
    OpenMap map = Open(package);
    ASSERT_NE(map.Page(), nullptr);
    CTopologyView* first = map.Page();
    const std::string firstName = first->GetNetMap()->GetName();

    CView* added = GuiCenter::Instance()->AddMapPage(first, 1, "Extra");
    ASSERT_NE(added, nullptr);
    testsupport::PumpEvents(10);
    EXPECT_EQ(map.Map()->GetName(), "Extra");

    EXPECT_TRUE(GuiCenter::Instance()->ShowMapPage(firstName));
    EXPECT_EQ(map.Page(), first);
    EXPECT_FALSE(GuiCenter::Instance()->ShowMapPage("No such page"));
    EXPECT_EQ(map.Page(), first);

    ASSERT_TRUE(GuiCenter::Instance()->ShowMapPage("Extra"));
    GuiCenter::Instance()->SetActivePageAsMaster(false, false);
    EXPECT_TRUE(map.Map()->IsMaster());
    ASSERT_TRUE(GuiCenter::Instance()->ShowMapPage(firstName));
    GuiCenter::Instance()->ShowMasterPage();
    EXPECT_EQ(map.Map()->GetName(), "Extra");
}

// A module asking for a device's configuration in the master page gets the
// file of the active map's own master page, never that of another open map.
TEST_F(GuiCentreRoadTest, TheMasterPagesConfigurationIsTheActiveMapsOwn) {
    OpenMap first = Open(package);
    ASSERT_NE(first.Page(), nullptr);
    GuiCenter::Instance()->SetActivePageAsMaster(false, false);
    ASSERT_TRUE(first.Map()->IsMaster());
    const std::string firstMaster = GuiCenter::Instance()->GetMasterMapDeviceConfigPath("HQ-CORE1");
    EXPECT_EQ(firstMaster, GuiCenter::Instance()->GetActiveMapDeviceConfigPath("HQ-CORE1"));
    ASSERT_FALSE(firstMaster.empty());

    const fs::path otherPackage = fs::path(HomeFolder()) / "Second Network.map";
    fs::copy_file(package, otherPackage);
    OpenMap second = Open(otherPackage);
    ASSERT_NE(second.Page(), nullptr);
    ASSERT_NE(second.doc, first.doc);
    const std::string secondFirstPage = second.Map()->GetName();

    ASSERT_NE(GuiCenter::Instance()->AddMapPage(second.Page(), 1, "Extra"), nullptr);
    testsupport::PumpEvents(10);
    GuiCenter::Instance()->SetActivePageAsMaster(false, false);
    ASSERT_TRUE(second.Map()->IsMaster());
    const std::string secondMaster = GuiCenter::Instance()->GetMasterMapDeviceConfigPath("HQ-CORE1");
    EXPECT_EQ(secondMaster, GuiCenter::Instance()->GetActiveMapDeviceConfigPath("HQ-CORE1"));
    ASSERT_TRUE(GuiCenter::Instance()->ShowMapPage(secondFirstPage));
    ASSERT_FALSE(second.Map()->IsMaster());
    EXPECT_EQ(GuiCenter::Instance()->GetMasterMapDeviceConfigPath("HQ-CORE1"), secondMaster)
        << "from another page of the map, the master page's file";
    EXPECT_NE(GuiCenter::Instance()->GetActiveMapDeviceConfigPath("HQ-CORE1"), secondMaster);
    EXPECT_NE(secondMaster, firstMaster);
    EXPECT_NE(secondMaster.find("HQ-CORE1"), std::string::npos);
}

// A live command window says so once and fails; the map browser a module
// asks for opens without a word.
TEST_F(GuiCentreRoadTest, WhatThisVersionLacksSaysSoOnceAndFails) {
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    outside::ResetNotAvailableNotices();
    EXPECT_FALSE(GuiCenter::Instance()->OpenLiveCommandWindow(0, "show version"));
    GuiCenter::Instance()->ShowMapBrowserFolder(HomeFolder(), true);
    EXPECT_NE(frame->GetThumbnailWnd(), nullptr);
    EXPECT_TRUE(GuiCenter::Instance()->IsMapBrowserActive());
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         outside::NotAvailableText("The live command window"),
                     }));
}

// A module maps the sample's WAN link group with its title: a new map shows
// the group's devices and links under a title box naming the group.
TEST_F(GuiCentreRoadTest, ALinkGroupIsMappedUnderItsTitle) {
    std::vector<LinkGroup> groups;
    ASSERT_TRUE(Store().LoadLinkGroups(groups));
    ASSERT_FALSE(groups.empty());
    LinkGroup& wan = groups[0];
    ASSERT_TRUE(GuiCenter::Instance()->MapLinkGroup(&wan, true, false));
    testsupport::PumpEvents(20);
    CTopologyView* page = frame->GetActiveMapView();
    ASSERT_NE(page, nullptr);
    CNetMap* map = page->GetNetMap();
    ASSERT_NE(map, nullptr);
    for (const DeviceEntry& entry : wan.GetDeviceEntries())
        EXPECT_NE(map->GetMapCompFinder().FindDevice(entry.name), nullptr) << entry.name;
    const LinkEntry& link = wan.GetLinkEntries().front();
    EXPECT_FALSE(map->GetLinksOf(link.device1).empty());
    const auto title = std::find_if(map->GetComponentList().begin(), map->GetComponentList().end(),
                                    [](const auto& c) { return c->GetType() == canvas::kTypeRichText; });
    ASSERT_NE(title, map->GetComponentList().end());
    EXPECT_NE(static_cast<canvas::CCompRichText*>(title->get())->GetPlainText().find("WAN Links"),
              std::string::npos);
}

// Layer-2 relations arrive as table items: on a new layer-2 map both ends
// are drawn and linked; an IP SLA link joins two devices on the design map;
// an unknown device is added to the map where the module asked.
TEST_F(GuiCentreRoadTest, RelationsSlaLinksAndUnknownDevicesAreDrawn) {
    GuiL2LinkItem item;
    item.deviceType1 = 2001;
    item.deviceType2 = 2001;
    item.text1 = "HQ-ACC1";
    item.text2 = "Gi1/1/1";
    item.text3 = "HQ-DIST1";
    item.text4 = "Gi1/0/10";
    ASSERT_TRUE(GuiCenter::Instance()->DrawL2Relations({item}, true, 200, 250));
    testsupport::PumpEvents(20);
    CTopologyView* l2 = frame->GetActiveMapView();
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(l2->GetNetMap()->GetNetMapType(), canvas::kMapL2);
    EXPECT_NE(l2->GetNetMap()->GetMapCompFinder().FindDevice("HQ-ACC1"), nullptr);
    EXPECT_NE(l2->GetNetMap()->GetMapCompFinder().FindDevice("HQ-DIST1"), nullptr);
    EXPECT_FALSE(l2->GetNetMap()->GetLinksOf("HQ-ACC1").empty());

    OpenMap map = Open(package);
    ASSERT_NE(map.Page(), nullptr);
    ASSERT_TRUE(GuiCenter::Instance()->DrawIpSlaLink("HQ-WAN-R1", "BR-WAN-R1", "probe 7", "icmp-echo"));
    testsupport::PumpEvents(10);
    CNetMap* page = frame->GetActiveMapView()->GetNetMap();
    bool sla = false;
    for (canvas::CCompLink* link : page->GetLinksOf("HQ-WAN-R1"))
        sla = sla || link->GetPortName(0) == "IP SLA probe 7, icmp-echo";
    EXPECT_TRUE(sla);

    GuiCenter::Instance()->AddUnknownDeviceToMap("10.9.9.9", 300, 300);
    testsupport::PumpEvents(10);
    canvas::CCompDevice* unknown =
        frame->GetActiveMapView()->GetNetMap()->GetMapCompFinder().FindDevice("10.9.9.9");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetType(), canvas::kTypeUnknownDevice);
}

// A module finds the open map page again by the two keys the page keeps;
// with only the first key matching it gets the last page of that map and
// nothing is activated.
TEST_F(GuiCentreRoadTest, AMapPageIsFoundAgainByItsKeys) {
    OpenMap map = Open(package);
    ASSERT_NE(map.Page(), nullptr);
    std::string first, second;
    ASSERT_TRUE(map.Page()->GetViewKeys(first, second));
    bool exact = false;
    EXPECT_EQ(GuiCenter::Instance()->ActivateMapViewByKeys(first, second, exact), map.Page());
    EXPECT_TRUE(exact);
    CView* sameMap = GuiCenter::Instance()->ActivateMapViewByKeys(first, "No such page", exact);
    EXPECT_FALSE(exact);
    std::string a, b;
    ASSERT_NE(dynamic_cast<CTopologyView*>(sameMap), nullptr);
    ASSERT_TRUE(dynamic_cast<CTopologyView*>(sameMap)->GetViewKeys(a, b));
    EXPECT_EQ(a, first);
    EXPECT_EQ(map.Page()->GetNetMap()->GetName(), second);
    EXPECT_EQ(GuiCenter::Instance()->ActivateMapViewByKeys("", second, exact), nullptr);
}

// Without a title the link group's map is named after the group.
TEST_F(GuiCentreRoadTest, ALinkGroupsOwnMapIsNamedAfterIt) {
    std::vector<LinkGroup> groups;
    ASSERT_TRUE(Store().LoadLinkGroups(groups));
    ASSERT_TRUE(GuiCenter::Instance()->MapLinkGroup(&groups.at(0), false, false));
    testsupport::PumpEvents(20);
    CTopologyView* page = frame->GetActiveMapView();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::string(page->GetDocument()->GetTitle().GetString()), "WAN Links");
    EXPECT_FALSE(page->GetNetMap()->GetLinksOf(groups[0].GetLinkEntries().front().device1).empty());
}
