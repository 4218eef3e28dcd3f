// What outside modules get when they reach the program through the GUI
// centre in the running program: the centre works over the program's own
// windows and workspace from start-up on, the workspace's groups follow a
// device that is deleted, the pages of an open map answer to it, and a
// dialog this version lacks says so plainly and fails.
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
    return std::any_of(entries.begin(), entries.end(), [&](const DeviceEntry& e) { return e.name == device; });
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

// Dialogs of subsystems this version lacks, and a live command window,
// say so once each and fail.
TEST_F(GuiCentreRoadTest, WhatThisVersionLacksSaysSoOnceAndFails) {
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    outside::ResetNotAvailableNotices();
    GuiCenter::Instance()->ShowDoNotScanList(0);
    GuiCenter::Instance()->AddToDoNotScanList("10.1.0.0/16");
    EXPECT_FALSE(GuiCenter::Instance()->AddVendorModel("1.3.6.1.4.1.9"));
    EXPECT_FALSE(GuiCenter::Instance()->OpenLiveCommandWindow(0, "show version"));
    GuiCenter::Instance()->ShowMapBrowserFolder(HomeFolder(), true);
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         outside::NotYetText("The do-not-scan list"),
                         outside::NotYetText("The \"Add Vendor and Model\" dialog"),
                         outside::NotAvailableText("The live command window"),
                         outside::NotYetText("The map browser"),
                     }));
}
