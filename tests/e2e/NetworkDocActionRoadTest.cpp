// The documentation actions' own road: the program started on a copy of the
// sample with "Sample Network" open, and the maps of a documentation run
// loaded into hidden frames as the generator loads them. The load gives the
// map's name, its devices and the interfaces its links show, as the
// engineer's own view of the same map has them; a map picture is a PNG of
// the map's size with the map drawn on it; every map-index operation refuses
// an index outside the loaded maps; and nothing of a run outlives it: Reset,
// a second load and the object's end close the hidden frames and delete the
// temporary files.
#include "MapRoad.h"

#include "benchbase/Baseline.h"
#include "canvas/CMapEditCtrl.h"
#include "corelib/QVLastError.h"
#include "devicedata/DeviceConfigClipboard.h"
#include "docpanel/BlockParams.h"
#include "mapcommands/DeviceContextMenu.h"
#include "netdoc/CNetworkDocAction.h"
#include "netdoc/NetDocTexts.h"
#include "netmodel/Groups.h"
#include "outside/NotAvailable.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

using namespace maproad;

namespace {

// The action with the lists the generator cannot see.
class ProbedAction : public CNetworkDocAction {
public:
    const DeviceTexts& Interfaces() const { return m_mapInterfaces; }
    const std::vector<std::string>& TempFiles() const { return m_tempFiles; }
    QSize MapSize(int n) const {
        return m_openedMaps.at(static_cast<size_t>(n)).second->GetNetMap()->GetNetMapSize();
    }
};

// The frame windows that exist now: the main window and the hidden frames
// of the documentation's maps.
int FrameCount() {
    int frames = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        frames += qobject_cast<QMainWindow*>(w) != nullptr;
    return frames;
}

class NetworkDocActionRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        open = Open(package);
        ASSERT_NE(open.Map(), nullptr);
        params.GetParamRoot()->AddItem(std::make_unique<BlockParam_StrList>(
            docpanel::kParamMapFiles, std::vector<std::string>{package}));
    }
    // Every file the action handed out, made the way the generator makes them.
    std::vector<std::string> ExportEverything(CNetworkDocAction& action) {
        std::vector<std::string> files;
        std::string path;
        EXPECT_TRUE(action.ExportMapPng(0, path, 0));
        files.push_back(path);
        EXPECT_TRUE(action.ExportMapPngByProtocol(0, path, true));
        files.push_back(path);
        return files;
    }
    static std::string LastError() { return QVLastError::Instance()->GetLastErrorText(); }

    OpenMap open;
    UseBlockParam params;
};

TEST_F(NetworkDocActionRoadTest, LoadingTheSampleMapGivesItsNameDevicesAndInterfaces) {
    ProbedAction action;
    ASSERT_TRUE(action.LoadMaps(&params)) << LastError();

    EXPECT_EQ(action.GetMapNames(), std::vector<std::string>{"Sample Network"});
    ASSERT_EQ(action.GetMapFileNames().size(), 1u);
    // The page the package shows, as the engineer's view shows it, in the
    // folder the hidden document unpacked the package into.
    const fs::path page = action.GetMapFileNames()[0];
    EXPECT_EQ(page.filename(), open.Map()->GetFullName().filename());
    EXPECT_TRUE(fs::exists(page));
    EXPECT_NE(page, open.Map()->GetFullName());

    std::vector<std::string> expected;
    for (const canvas::CCompDevice* device : open.Map()->GetRealDevices())
        expected.push_back(device->GetDevNmgrID());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(action.GetMapDeviceNames(0), expected);
    const std::set<std::string> unique(expected.begin(), expected.end());
    EXPECT_EQ(action.GetMapDeviceSet(0), unique);
    std::vector<std::string> selected{"stale"};
    action.GetSelectedDeviceNames(selected);
    EXPECT_EQ(selected, std::vector<std::string>(unique.begin(), unique.end())) << "sorted, each once";

    std::map<std::string, std::set<std::string>> interfaces;
    for (const auto& comp : open.Map()->GetComponentList())
        if (const auto* link = dynamic_cast<const canvas::CCompLink*>(comp.get()); link && !link->IsDeleted())
            for (int end = 0; end < 2; ++end)
                if (!link->GetPortName(end).empty())
                    interfaces[link->GetDevName(end)].insert(link->GetPortName(end));
    ASSERT_FALSE(interfaces.empty());
    EXPECT_EQ(action.Interfaces(), interfaces);

    int index = -1;
    EXPECT_TRUE(action.GetMapTypeIconId(0, index));
    EXPECT_EQ(index, 3) << "the layer-3 map picture";
    action.Reset();
}

TEST_F(NetworkDocActionRoadTest, NamedDeviceGroupsJoinTheDeviceNamesOnceEach) {
    // "WAN Edge Routers" holds two routers the map shows and two it does not
    // (the sample's HQ and branch WAN routers); a group the workspace lacks
    // adds nothing.
    params.GetParamRoot()->AddItem(std::make_unique<BlockParam_StrList>(
        docpanel::kParamDeviceGroups, std::vector<std::string>{"WAN Edge Routers", "No such group"}));
    CNetworkDocAction action;
    ASSERT_TRUE(action.LoadMaps(&params)) << LastError();
    std::set<std::string> expected;
    for (const std::string& name : action.GetMapDeviceNames(0))
        expected.insert(name);
    expected.insert({"HQ-WAN-R1", "HQ-WAN-R2", "BR-WAN-R1", "BR-WAN-R2"});
    std::vector<std::string> selected;
    action.GetSelectedDeviceNames(selected);
    EXPECT_EQ(selected, std::vector<std::string>(expected.begin(), expected.end()));
    action.Reset();
}

TEST_F(NetworkDocActionRoadTest, AMapPictureIsAPngOfTheMapsSizeWithTheMapDrawnOnIt) {
    ProbedAction action;
    ASSERT_TRUE(action.LoadMaps(&params)) << LastError();
    std::string path;
    ASSERT_TRUE(action.ExportMapPng(0, path, 0)) << LastError();
    EXPECT_EQ(fs::path(path).extension(), ".png");
    EXPECT_EQ(fs::path(path).filename().string().rfind("NDO", 0), 0u);
    // The temporary folder is the user's alone.
    struct stat folder {};
    ASSERT_EQ(::stat(fs::path(path).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    const QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull());
    // The size of the map the hidden frame holds (fitted to what it shows).
    EXPECT_EQ(picture.size(), action.MapSize(0));
    int drawn = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            drawn += picture.pixel(x, y) != picture.pixel(0, 0);
    EXPECT_GT(drawn, 100) << "the devices and links are drawn";

    std::string protocols;
    ASSERT_TRUE(action.ExportMapPngByProtocol(0, protocols, true)) << LastError();
    EXPECT_EQ(fs::path(protocols).filename().string().rfind("RTP", 0), 0u);
    EXPECT_EQ(QImage(QString::fromStdString(protocols)).size(), picture.size());
    EXPECT_EQ(action.TempFiles(), (std::vector<std::string>{path, protocols}));
    action.Reset();
}

TEST_F(NetworkDocActionRoadTest, EveryMapIndexOperationRefusesAnIndexOutsideTheLoadedMaps) {
    ProbedAction action;
    struct Case {
        const char* operation;
        std::function<bool(CNetworkDocAction&, int)> call;
    };
    const std::vector<Case> cases = {
        {"ExportMapPng",
         [](CNetworkDocAction& a, int n) {
             std::string p;
             return a.ExportMapPng(n, p, 0);
         }},
        {"ExportMapPngByProtocol",
         [](CNetworkDocAction& a, int n) {
             std::string p;
             return a.ExportMapPngByProtocol(n, p, true);
         }},
        {"ExportMapVisio",
         [](CNetworkDocAction& a, int n) {
             std::string p;
             return a.ExportMapVisio(n, p);
         }},
        {"GetMapNotes",
         [](CNetworkDocAction& a, int n) {
             std::vector<std::string> t, f;
             return a.GetMapNotes(n, t, f);
         }},
        {"GetMapTypeIconId",
         [](CNetworkDocAction& a, int n) {
             int i = 0;
             return a.GetMapTypeIconId(n, i);
         }},
        {"GetMapDeviceNames", [](CNetworkDocAction& a, int n) { return !a.GetMapDeviceNames(n).empty(); }},
        {"GetMapDeviceSet", [](CNetworkDocAction& a, int n) { return !a.GetMapDeviceSet(n).empty(); }},
    };
    auto expectRefused = [&](int n, const char* when) {
        for (const Case& c : cases) {
            QVLastError::Instance()->Clear();
            EXPECT_FALSE(c.call(action, n)) << c.operation << " " << n << " " << when;
            EXPECT_EQ(LastError(), netdoc::kIndexError) << c.operation << " " << n << " " << when;
        }
    };
    expectRefused(0, "before LoadMaps");
    EXPECT_TRUE(action.GetMapNames().empty());
    // The exports took their temporary names before they looked at the index.
    EXPECT_EQ(action.TempFiles().size(), 3u);

    ASSERT_TRUE(action.LoadMaps(&params)) << LastError();
    expectRefused(-1, "after LoadMaps");
    expectRefused(1, "after LoadMaps");
    action.Reset();
    EXPECT_TRUE(action.GetMapNames().empty());
    expectRefused(0, "after Reset");
    action.Reset();
}

TEST_F(NetworkDocActionRoadTest, NothingOfARunOutlivesIt) {
    const int before = FrameCount();
    std::vector<std::string> files;
    // The files of the last load, and how many frames a load may keep open.
    auto expectAllGone = [&](const char* when, int open) {
        testsupport::PumpEvents(10);
        EXPECT_EQ(FrameCount(), before + open) << "hidden frames left " << when;
        for (const std::string& file : files)
            EXPECT_FALSE(fs::exists(file)) << file << " left " << when;
    };
    {
        ProbedAction action;
        ASSERT_TRUE(action.LoadMaps(&params)) << LastError();
        EXPECT_EQ(FrameCount(), before + 1) << "the map is open in a hidden frame";
        files = ExportEverything(action);
        std::string visio;
        EXPECT_FALSE(action.ExportMapVisio(0, visio));
        EXPECT_EQ(LastError(), netdoc::kVisioNotYet);
        files.push_back(action.TempFiles().back());
        for (const std::string& file : files)
            EXPECT_TRUE(fs::exists(file)) << file;
        EXPECT_TRUE(action.Reset());
        expectAllGone("by Reset", 0);

        // A second load without Reset in between leaves nothing of the first.
        ASSERT_TRUE(action.LoadMaps(&params)) << LastError();
        files = ExportEverything(action);
        ASSERT_TRUE(action.LoadMaps(&params)) << LastError();
        expectAllGone("by the second LoadMaps", 1);
        ASSERT_EQ(action.GetMapNames().size(), 1u);

        // A run the generator abandons without Reset.
        files = ExportEverything(action);
    }
    expectAllGone("by the action's end", 0);
}

TEST_F(NetworkDocActionRoadTest, APackageRunOpensEveryPageInTheOrderOfTheirIdentifiers) {
    params.GetParamRoot()->AddItem(std::make_unique<BlockParam_Check>(docpanel::kParamPackages, true));
    const int before = FrameCount();
    ProbedAction action;
    ASSERT_TRUE(action.LoadMaps(&params)) << LastError();
    // The sample package has two pages, "Overview" and "WAN"; each is a map
    // of its own, named after the package.
    const std::vector<std::string> files = action.GetMapFileNames();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(action.GetMapNames(), (std::vector<std::string>{"Sample Network", "Sample Network"}));
    std::set<std::string> pages;
    std::vector<canvas::ObjectId> ids;
    for (const std::string& file : files) {
        pages.insert(fs::path(file).filename().string());
        CNetMap head;
        head.SetFullName(file);
        ASSERT_TRUE(head.LoadHead()) << file;
        ids.push_back(head.GetId());
    }
    EXPECT_EQ(pages, (std::set<std::string>{"Overview.dgraph", "WAN.dgraph"}));
    EXPECT_LT(ids[0], ids[1]);
    for (int n = 0; n < 2; ++n)
        EXPECT_EQ(action.GetMapDeviceNames(n).empty(), false) << files[static_cast<size_t>(n)];
    // The package's own frame and one frame per page.
    EXPECT_EQ(FrameCount(), before + 3);
    action.Reset();
    testsupport::PumpEvents(10);
    EXPECT_EQ(FrameCount(), before);
    for (const std::string& file : files)
        EXPECT_FALSE(fs::exists(file)) << "the unpacked package goes with its frame";
}

TEST_F(NetworkDocActionRoadTest, ALayer2MapHasTheLayer2PictureAndNoProtocolPicture) {
    // A layer-2 page of its own beside the sample map.
    const fs::path l2 = fs::path(HomeFolder()) / "Access.l2map";
    {
        CNetMap page;
        page.SetName("Access");
        page.SetNetMapType(canvas::kMapL2);
        page.SetFullName(l2);
        auto sw = std::make_unique<canvas::CCompSwitch>();
        sw->SetName("HQ-ACC1");
        sw->SetRect(QRect(100, 100, 40, 40));
        page.AddComponent(std::move(sw));
        ASSERT_TRUE(page.Save()) << LastError();
    }
    UseBlockParam both;
    both.GetParamRoot()->AddItem(std::make_unique<BlockParam_StrList>(
        docpanel::kParamMapFiles, std::vector<std::string>{package, l2.string()}));
    ProbedAction action;
    ASSERT_TRUE(action.LoadMaps(&both)) << LastError();
    EXPECT_EQ(action.GetMapNames(), (std::vector<std::string>{"Sample Network", "Access"}));
    EXPECT_EQ(action.GetMapDeviceNames(1), std::vector<std::string>{"HQ-ACC1"});

    int index = -1;
    EXPECT_TRUE(action.GetMapTypeIconId(1, index));
    EXPECT_EQ(index, 2) << "the layer-2 map picture";
    QVLastError::Instance()->Clear();
    std::string path = "before";
    EXPECT_FALSE(action.ExportMapPngByProtocol(1, path, true));
    EXPECT_EQ(path, "");
    EXPECT_EQ(LastError(), "") << "no message for a map without routing protocols";
    ASSERT_EQ(action.TempFiles().size(), 1u) << "its name was taken all the same";
    // The plain picture of a layer-2 map is made as any other.
    EXPECT_TRUE(action.ExportMapPng(1, path, 0)) << LastError();
    action.Reset();
    EXPECT_TRUE(fs::exists(l2)) << "the engineer's own page file stays";
}

TEST_F(NetworkDocActionRoadTest, AMapThatWillNotOpenStopsTheLoadAndIsNamed) {
    const std::string missing = (fs::path(HomeFolder()) / "Gone.map").string();
    UseBlockParam bad;
    bad.GetParamRoot()->AddItem(std::make_unique<BlockParam_StrList>(
        docpanel::kParamMapFiles, std::vector<std::string>{package, missing, package}));
    const int before = FrameCount();
    CNetworkDocAction action;
    EXPECT_FALSE(action.LoadMaps(&bad));
    EXPECT_EQ(LastError(), "Failed to open the map file " + missing + ".");
    // What opened before it stays, until Reset.
    EXPECT_EQ(action.GetMapNames(), std::vector<std::string>{"Sample Network"});
    action.Reset();
    testsupport::PumpEvents(10);
    EXPECT_EQ(FrameCount(), before);
}

// Device groups of the workspace beside the sample's: each name and its
// devices; a group with a map file of its own names it.
void AddGroups(const std::vector<DeviceList>& added) {
    NetmodelStore store(*CBaseline::Instance()->GetDB());
    std::vector<DeviceList> groups;
    ASSERT_TRUE(store.LoadDeviceLists(groups));
    groups.insert(groups.end(), added.begin(), added.end());
    ASSERT_TRUE(store.SaveDeviceLists(groups));
}

DeviceList Group(std::uint64_t id, const std::string& name, const std::vector<std::string>& devices,
                 const std::string& mapFile = {}) {
    DeviceList group(QVGuid2(static_cast<std::int64_t>(id)), name);
    for (const std::string& d : devices)
        group.AddDeviceEntry({d, 0});
    group.SetDGraphFullPath(mapFile);
    return group;
}

TEST_F(NetworkDocActionRoadTest, ADeviceGroupWithoutAMapBringsANewMapOfItsDevices) {
    UseBlockParam groups;
    groups.GetParamRoot()->AddItem(std::make_unique<BlockParam_StrList>(
        docpanel::kParamDeviceGroups, std::vector<std::string>{"WAN Edge Routers", "No such group"}));
    BlockParam_Check* groupMaps = static_cast<BlockParam_Check*>(
        groups.GetParamRoot()->AddItem(std::make_unique<BlockParam_Check>(docpanel::kParamGroupMaps, false)));
    const int before = FrameCount();
    ProbedAction action;
    ASSERT_TRUE(action.LoadMaps(&groups)) << LastError();
    EXPECT_TRUE(action.GetMapNames().empty()) << "unchecked, the groups bring only their devices";

    groupMaps->SetValue(true);
    ASSERT_TRUE(action.LoadMaps(&groups)) << LastError();
    EXPECT_EQ(action.GetMapNames(), std::vector<std::string>{"WAN Edge Routers"});
    EXPECT_EQ(action.GetMapDeviceSet(0),
              (std::set<std::string>{"BR-WAN-R1", "BR-WAN-R2", "HQ-WAN-R1", "HQ-WAN-R2"}));
    ASSERT_EQ(action.GetMapFileNames().size(), 1u);
    EXPECT_EQ(FrameCount(), before + 1) << "the new map is open in a hidden frame";
    std::string picture;
    EXPECT_TRUE(action.ExportMapPng(0, picture, 0)) << LastError();
    action.Reset();
    testsupport::PumpEvents(10);
    EXPECT_EQ(FrameCount(), before);
}

TEST_F(NetworkDocActionRoadTest, AGroupsOwnMapIsOpenedAndAGroupMapThatWillNotOpenStopsTheLoad) {
    const fs::path campus = fs::path(HomeFolder()) / "Campus Group.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "HQ Campus.map", campus);
    const fs::path broken = fs::path(HomeFolder()) / "Broken Group.map";
    std::ofstream(broken) << "not a map";
    AddGroups({Group(0x0100000000000b01ull, "Campus group", {"HQ-CORE1"}, campus.string()),
               Group(0x0100000000000b02ull, "Broken group", {"HQ-CORE2"}, broken.string())});
    UseBlockParam groups;
    auto* names =
        static_cast<BlockParam_StrList*>(groups.GetParamRoot()->AddItem(std::make_unique<BlockParam_StrList>(
            docpanel::kParamDeviceGroups, std::vector<std::string>{"Campus group"})));
    groups.GetParamRoot()->AddItem(std::make_unique<BlockParam_Check>(docpanel::kParamGroupMaps, true));
    const int before = FrameCount();
    {
        ProbedAction action;
        ASSERT_TRUE(action.LoadMaps(&groups)) << LastError();
        EXPECT_EQ(action.GetMapNames(), std::vector<std::string>{"Campus group"});
        // The map file's devices, not the group's one device drawn afresh.
        const std::set<std::string> onMap = action.GetMapDeviceSet(0);
        EXPECT_GT(onMap.size(), 1u);
        EXPECT_TRUE(onMap.count("HQ-CORE1"));
        action.Reset();
    }
    names->SetValue({"Campus group", "Broken group"});
    CNetworkDocAction action;
    EXPECT_FALSE(action.LoadMaps(&groups));
    EXPECT_EQ(LastError(), "Failed to open the map file Broken group.");
    EXPECT_EQ(action.GetMapNames(), std::vector<std::string>{"Campus group"}) << "what opened before stays";
    action.Reset();
    testsupport::PumpEvents(10);
    EXPECT_EQ(FrameCount(), before) << "the map of the group that failed is not left open";
    EXPECT_TRUE(fs::exists(campus)) << "the group's own map file stays";
}

// Hidden maps come and go in a run; the configurations the engineer copied
// on a map stay to be pasted.
TEST_F(NetworkDocActionRoadTest, ARunLeavesTheEngineersCopiedConfigurations) {
    auto& clipboard = devicedata::DeviceConfigClipboard::Instance();
    canvas::CMapEditCtrl* edit = open.Page()->GetMapEditCtrl();
    edit->SelectClear();
    edit->SetObjectSelect(open.Map()->GetMapCompFinder().FindDevice("HQ-CORE1"), true);
    open.Page()->SendMessage(WM_COMMAND, mapcommands::ID_DEVICE_COPY, 0);
    testsupport::PumpEvents(10);
    ASSERT_EQ(clipboard.Paths().size(), 1u);
    {
        CNetworkDocAction action;
        ASSERT_TRUE(action.LoadMaps(&params)) << LastError();
        action.Reset();
        testsupport::PumpEvents(10);
    }
    EXPECT_EQ(clipboard.Paths().size(), 1u);
    EXPECT_EQ(clipboard.Source(), open.Page());
}

// The route-table data of a document come from the route-table module,
// which this platform lacks: the engineer is told so and the answer is 0.
TEST_F(NetworkDocActionRoadTest, RouteTableDataAreAskedOfTheRouteTableModule) {
    outside::ResetNotAvailableNotices();
    std::vector<std::string> texts;
    answers->RecordMessageBoxes(texts);
    CNetworkDocAction action;
    ASSERT_TRUE(action.LoadMaps(&params)) << LastError();
    EXPECT_EQ(action.GetRouteTableData("first", "second", 0, 1), 0);
    EXPECT_EQ(texts,
              std::vector<std::string>{"The route-table data of network documents is not available on this "
                                       "platform."});
    action.Reset();
}

} // namespace
