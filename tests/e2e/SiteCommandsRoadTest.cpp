// The site and device commands of a map in the running program: devices
// copied on one map and pasted into another through the configuration
// clipboard, an imported configuration, the site's menu and its hand-overs.

#include "SiteCommandsRoad.h"

#include "devstock/GlobalDevstock.h"
#include "mapcommands/MapCmdTarget.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"


using namespace sitecommandsroad;

namespace {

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
         outside::NotYetText(BridgeviewCenter::kLayer2)},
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

} // namespace
