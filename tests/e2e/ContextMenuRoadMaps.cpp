// The right-click road beyond one map's objects: the GUI centre mapping
// workspace devices and knowing the recent maps, and a site's own map.
#include "ContextMenuRoad.h"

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
