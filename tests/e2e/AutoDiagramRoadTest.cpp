// Maps that draw themselves, in the running program on a copy of the sample
// workspace: "Map Configuration Files" draws the chosen devices with their
// configurations as one undo step, "Overview Map" draws the site tree, and
// a site mapped from the Workspace pane comes out with its devices laid out.
#include "MapRoad.h"
#include "WorkspacePaneRoad.h"

#include "shell/CDlgChooseDevices.h"
#include "shell/FrameWorkspaceCommandIds.h"

#include "browser/GroupTreeMenus.h"
#include "canvas/CDGraphFileSystem.h"
#include "canvas/CMapEditCtrl.h"
#include "corelib/StrFormat.h"
#include "devicedata/SiteLookup.h"
#include "devicepanel/CDlgChooseGroups.h"
#include "netmodel/Groups.h"

#include <algorithm>
#include <memory>

using namespace maproad;
using namespace paneroad;

namespace {

const std::vector<std::string> kChosen{"HQ-CORE1", "HQ-CORE2", "HQ-WAN-R1"};

class AutoDiagramRoadTest : public MapRoadTest {
protected:
    static std::size_t Steps(CTopologyView& page) {
        return page.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    }
    static int Live(const CNetMap& map, int type) {
        int n = 0;
        for (const auto& c : map.GetComponentList())
            n += !c->IsDeleted() && c->GetType() == type;
        return n;
    }
    // Runs "Map Configuration Files" with the chooser answered: the names it
    // offered come back in offered.
    void MapConfigurationFiles(const std::vector<std::string>& choose, std::vector<std::string>& offered) {
        answers->AnswerDialog("CDlgChooseDevices", [choose, &offered](win32::ModalContext& d) {
            auto* dialog = static_cast<CDlgChooseDevices*>(static_cast<CDialog*>(d.Object()));
            offered = dialog->Offered();
            for (const std::string& name : choose)
                EXPECT_TRUE(dialog->Choose(name)) << name;
            d.Press(IDOK);
        });
        Command(shell::ID_MAP_CONFIGURATION_FILES);
    }
    static void ExpectNoOverlap(const CNetMap& map) {
        const std::vector<canvas::CCompDevice*> devices = map.GetRealDevices();
        for (std::size_t i = 0; i < devices.size(); ++i)
            for (std::size_t j = i + 1; j < devices.size(); ++j)
                EXPECT_FALSE(devices[i]->GetRect().intersects(devices[j]->GetRect()))
                    << devices[i]->GetName() << " over " << devices[j]->GetName();
    }
};

// The chooser offers devices only; the chosen ones land on the new map with
// their configurations, one Undo takes them all off and Redo brings them
// back; asked again for the same devices the map is left as it is.
TEST_F(AutoDiagramRoadTest, MapConfigurationFilesDrawsTheChosenDevicesAsOneStep) {
    Command(shell::ID_FILE_NEW_MAP);
    CTopologyView* page = frame->GetActiveMapView();
    ASSERT_NE(page, nullptr);
    CNetMap& map = *page->GetNetMap();
    ASSERT_TRUE(map.GetRealDevices().empty());
    const std::size_t steps = Steps(*page);

    std::vector<std::string> offered;
    MapConfigurationFiles(kChosen, offered);
    ASSERT_EQ(frame->GetActiveMapView(), page) << "drawn on the map in front";
    EXPECT_FALSE(offered.empty());
    for (const std::string& name : offered)
        EXPECT_EQ(name.find('/'), std::string::npos) << name << " offered as a device";
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "10.1.253.0/29"), offered.end());
    for (const std::string& name : kChosen)
        EXPECT_NE(map.GetMapCompFinder().FindDevice(name), nullptr) << name;
    EXPECT_EQ(map.GetRealDevices().size(), kChosen.size());
    EXPECT_EQ(Steps(*page), steps + 1) << "one undo step";
    EXPECT_GT(Live(map, canvas::kTypeLink), 0) << "linked as the workspace links them";
    ExpectNoOverlap(map);
    // The configurations travel with the map.
    ASSERT_FALSE(map.GetFullName().empty());
    const fs::path configs = canvas::CDGraphFileSystem(map.GetFullName()).GetSub_ConfigFolder(false);
    for (const std::string& name : kChosen)
        EXPECT_TRUE(fs::exists(configs / (name + ".config"))) << configs / (name + ".config");

    Command(kUndo);
    EXPECT_TRUE(map.GetRealDevices().empty()) << "one Undo takes every device off";
    EXPECT_EQ(Live(map, canvas::kTypeLink), 0);
    Command(kRedo);
    for (const std::string& name : kChosen)
        EXPECT_NE(map.GetMapCompFinder().FindDevice(name), nullptr) << name << " back after Redo";

    // The same devices again: pointed at, nothing changed.
    map.SetModified(false);
    const std::size_t drawn = Steps(*page);
    MapConfigurationFiles({"HQ-CORE1", "HQ-CORE2"}, offered);
    EXPECT_EQ(Steps(*page), drawn);
    EXPECT_EQ(map.GetRealDevices().size(), kChosen.size());
    EXPECT_FALSE(map.IsModified()) << "nothing new: the map is as it was";
    EXPECT_EQ(page->GetMapEditCtrl()->GetSelectObjectList().size(), 2u) << "the two are pointed at";
}

// "Map Device Group" with "Apply device group colors" ticked: the group's
// devices come out in the group's colour, behind their symbols; one Undo
// takes devices and colours off; unticked, no colour.
TEST_F(AutoDiagramRoadTest, MapDeviceGroupAppliesTheGroupColourWhenTicked) {
    const DeviceList* group = devicedata::FindWorkspaceDeviceGroup("WAN Edge Routers");
    ASSERT_NE(group, nullptr);
    ASSERT_GT(group->GetSize(), 0u);
    // The workspace's group in a colour of its own (0x00BBGGRR).
    const_cast<DeviceList*>(group)->SetColor(0x00C08040u);
    const QColor colour(0x40, 0x80, 0xC0);
    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick ? "ticked" : "unticked");
        Command(shell::ID_FILE_NEW_MAP);
        CTopologyView* page = frame->GetActiveMapView();
        ASSERT_NE(page, nullptr);
        const CNetMap& map = *page->GetNetMap();
        const std::size_t steps = Steps(*page);
        answers->AnswerDialog("CDlgChooseGroups", [tick](win32::ModalContext& d) {
            auto* dialog = static_cast<devicepanel::CDlgChooseGroups*>(static_cast<CDialog*>(d.Object()));
            EXPECT_TRUE(dialog->Choose("WAN Edge Routers"));
            dialog->SetColours(tick);
            d.Press(IDOK);
        });
        Command(shell::ID_MAP_DEVICE_GROUP);
        ASSERT_EQ(map.GetRealDevices().size(), group->GetSize());
        for (const DeviceEntry& e : group->GetDeviceList()) {
            const canvas::CCompDevice* d = map.GetMapCompFinder().FindDevice(e.name);
            ASSERT_NE(d, nullptr) << e.name;
            if (tick)
                EXPECT_EQ(d->GetBackColor(), colour) << e.name;
            else
                EXPECT_FALSE(d->GetBackColor().isValid()) << e.name;
        }
        EXPECT_EQ(Steps(*page), steps + 1) << "one undo step";
        Command(kUndo);
        EXPECT_TRUE(map.GetRealDevices().empty());
    }
}

// "Overview Map" shows every site of the workspace, each joined to its
// parent by a grey link of thickness 3.
TEST_F(AutoDiagramRoadTest, OverviewMapDrawsTheSitesLinkedToTheirParents) {
    Command(shell::ID_OVERVIEW_MAP);
    CTopologyView* page = frame->GetActiveMapView();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsOverviewSiteMap());
    const CNetMap& map = *page->GetNetMap();
    EXPECT_TRUE(map.GetStamp() & 2u) << "stamped as the overview";
    SiteManager* sites = devicedata::WorkspaceSites();
    ASSERT_NE(sites, nullptr);
    const std::vector<Site*> all = sites->GetAllSites();
    ASSERT_GT(all.size(), 1u);
    EXPECT_EQ(Live(map, canvas::kTypeSite), static_cast<int>(all.size()));
    int withParent = 0;
    for (Site* s : all) {
        Site* parent = sites->GetParentSite(s);
        if (!parent)
            continue;
        ++withParent;
        int links = 0;
        for (const canvas::CCompLink* l : map.GetLinksOf(s->GetName()))
            if (StlHelper::iequals(l->GetDevName(0), parent->GetName()) ||
                StlHelper::iequals(l->GetDevName(1), parent->GetName())) {
                ++links;
                EXPECT_EQ(l->GetColor(), QColor(100, 100, 100));
                EXPECT_EQ(l->GetWidth(), 3);
            }
        EXPECT_EQ(links, 1) << s->GetName();
    }
    EXPECT_EQ(Live(map, canvas::kTypeLink), withParent);
    EXPECT_TRUE(map.GetRealDevices().empty()) << "sites only";
}

// A site's "Topology Map" in the Workspace pane: a new map named after the
// site with every device of the site, laid out clear of each other.
TEST_F(AutoDiagramRoadTest, MappingASiteFromTheWorkspacePaneDrawsItsDevicesLaidOut) {
    ASSERT_NE(frame->GetWorkspacePane(), nullptr);
    frame->ShowDockingPane(165, true);
    testsupport::PumpEvents(5);
    CTreeCtrl& groups = frame->GetWorkspacePane()->GroupTree();
    HTREEITEM hq = FindItem(groups, "HQ");
    ASSERT_NE(hq, nullptr);
    CTopologyView* before = frame->GetActiveMapView();
    answers->Add([](win32::ModalContext& m) {
        if (m.Kind() != win32::ModalKind::PopupMenu)
            return false;
        EXPECT_TRUE(m.Press(browser::ID_GROUP_MAP_REQUEST));
        return true;
    });
    Click(groups, hq, Qt::RightButton);
    testsupport::PumpEvents(10);
    CTopologyView* page = frame->GetActiveMapView();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page, before) << "a map of its own";
    const CNetMap& map = *page->GetNetMap();
    EXPECT_EQ(map.GetName(), "HQ");
    const Site* site = devicedata::FindWorkspaceSite("HQ");
    ASSERT_NE(site, nullptr);
    for (const DeviceEntry& e : site->GetDeviceList())
        EXPECT_NE(map.GetMapCompFinder().FindDevice(e.name), nullptr) << e.name;
    EXPECT_EQ(map.GetRealDevices().size(), site->GetSize());
    EXPECT_GT(Live(map, canvas::kTypeLink), 0);
    ExpectNoOverlap(map);
    EXPECT_EQ(Steps(*page), 1u) << "one undo step";
}

} // namespace
