// The documentation actions' configurations, show commands and archives in
// the running program on a copy of the sample workspace: the action loads
// "Sample Network" as the generator has it do, then packs the stored show
// output of the map's devices, compares their configurations between two
// data folders, packs folder trees, draws a route propagation into a
// picture and deletes what it handed out, each object once. No archive
// carries a configuration's secrets.
#include "DocRoad.h"
#include "MapRoad.h"

#include "canvas/CompPath.h"
#include "corelib/QVLastError.h"
#include "dataport/QVDataFolderManager.h"
#include "docpanel/BlockParams.h"
#include "maps/CTempTopoView.h"
#include "netdoc/CNetworkDocAction.h"
#include "netdoc/NetDocTexts.h"
#include "netprims/DataFolder.h"
#include "notepanel/StoredShowResults.h"

#include <zip.h>

#include <map>

using namespace maproad;

namespace {

// A stand-in for the objects the generator is handed: it counts its deaths.
struct CountedObject : docpanel::DocObject {
    explicit CountedObject(std::map<std::string, int>& deaths, std::string name)
        : deaths(deaths), name(std::move(name)) {}
    ~CountedObject() override { ++deaths[name]; }
    std::map<std::string, int>& deaths;
    std::string name;
};

// The action with its maps' path objects in reach of the test.
class ActionUnderTest : public CNetworkDocAction {
public:
    using CNetworkDocAction::m_mapPathObjects;
    using CNetworkDocAction::MapView;
};

// The route-propagation curves on a map.
size_t PropagationCurves(const CNetMap& map) {
    size_t count = 0;
    for (const auto& c : map.GetComponentList())
        if (const auto* curve = dynamic_cast<const canvas::CPathLinkBezier*>(c.get());
            curve && !curve->IsDeleted() &&
            curve->GetPathType() == canvas::CPathLinkBezier::kIllustrativeLink)
            ++count;
    return count;
}

class DocArchivesRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        QVDataFolderManager* manager = QVDataFolderManager::Instance();
        ASSERT_NE(manager->GetConfigDataFolder(), nullptr);
        current = manager->GetConfigDataFolder()->GetPath();
        for (QVDataFolder* f : manager->GetAllDataFolders())
            if (f->GetDisplayName() == "Last Week")
                lastWeek = f->GetPath();
        ASSERT_FALSE(lastWeek.empty()) << "the sample's data set";
        Load({"show ip route"});
    }
    void TearDown() override {
        action.Reset();
        MapRoadTest::TearDown();
    }
    // The generator's block parameters: the sample map, the data folder
    // of the run and the show commands; then LoadMaps.
    void Load(std::vector<std::string> commands, const std::string& folder = {}) {
        params = std::make_unique<UseBlockParam>();
        BlockParamBase* root = params->GetParamRoot();
        root->AddItem(std::make_unique<BlockParam_StrList>(docpanel::kParamMapFiles,
                                                           std::vector<std::string>{package.string()}));
        root->AddItem(std::make_unique<BlockParam_Input>(docpanel::kParamDataFolder,
                                                         folder.empty() ? current : folder));
        root->AddItem(
            std::make_unique<BlockParam_StrList>(docpanel::kParamShowCommands, std::move(commands)));
        ASSERT_TRUE(action.LoadMaps(params.get())) << QVLastError::Instance()->GetQVError().GetStr();
        action.GetSelectedDeviceNames(devices);
        ASSERT_GT(devices.size(), 10u) << "the devices of Sample Network";
    }
    std::string LastError() { return QVLastError::Instance()->GetQVError().GetStr(); }

    ActionUnderTest action;
    std::unique_ptr<UseBlockParam> params;
    std::vector<std::string> devices;
    std::string current, lastWeek;
};

} // namespace

// The archive of the stored show output holds, for every device of the
// run, each output of the data folder under its name in the folder, with
// the configuration's secrets masked; the map of commands names them.
TEST_F(DocArchivesRoadTest, ShowCommandResultsAndTheirArchiveHoldTheStoredOutputs) {
    const std::string host = devices.front();
    const std::string config = QVDataFolder(current, "").FindConfigFile(host, true);
    ASSERT_FALSE(config.empty()) << host;
    std::ofstream(config, std::ios::app)
        << "snmp-server community s3cr3tcomm RO\nenable secret 5 $1$verysecret\n";

    std::string archive = "unchanged";
    ASSERT_TRUE(action.ZipShowCommandResults(archive, true, 0)) << LastError();
    ASSERT_NE(archive, "unchanged");
    const auto entries = docroad::ZipEntries(archive);
    std::map<std::string, std::string> expected;
    for (const std::string& device : devices)
        for (const auto& output : notepanel::StoredShowResults::OfDevice(current, device))
            expected[fs::relative(output.path, current).generic_string()] = ReadBytes(output.path);
    ASSERT_GT(expected.size(), devices.size()) << "configurations and tables of the sample";
    ASSERT_EQ(entries.size(), expected.size());
    for (const auto& [name, text] : expected) {
        ASSERT_TRUE(entries.count(name)) << name;
        if (text.find("s3cr3tcomm") == std::string::npos) {
            EXPECT_EQ(entries.at(name), text) << name;
        }
    }
    for (const auto& [name, text] : entries) {
        EXPECT_EQ(text.find("s3cr3tcomm"), std::string::npos) << name;
        EXPECT_EQ(text.find("verysecret"), std::string::npos) << name;
    }
    EXPECT_NE(entries.at(fs::relative(config, current).generic_string()).find("hostname " + host),
              std::string::npos)
        << "the rest of the configuration is kept";
    EXPECT_EQ(fs::status(archive).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    docpanel::ShowCommandMap commands;
    ASSERT_TRUE(action.GetShowCommandResults(commands, false, 0));
    size_t withRoutes = 0;
    for (const std::string& device : devices)
        if (!QVDataFolder(current, "").FindTableFile(device, DeviceTable::Route, true).empty()) {
            ++withRoutes;
            EXPECT_EQ(commands[device], (std::set<std::string>{"show ip route"})) << device;
        }
    EXPECT_GT(withRoutes, 0u);
    EXPECT_EQ(commands.size(), withRoutes) << "only devices with a stored route table";
}

// No command chosen finds nothing and makes no archive; the all-commands
// flag still needs the command item; an unknown data folder fails.
TEST_F(DocArchivesRoadTest, WithoutResultsNoArchiveIsMade) {
    Load({});
    std::string archive = "unchanged";
    EXPECT_TRUE(action.ZipShowCommandResults(archive, false, 0));
    EXPECT_EQ(archive, "unchanged");
    docpanel::ShowCommandMap commands;
    EXPECT_TRUE(action.GetShowCommandResults(commands, false, 0));
    EXPECT_TRUE(commands.empty());

    Load({"show ip route"}, HomeFolder() + "/no such folder");
    EXPECT_FALSE(action.GetShowCommandResults(commands, true, 0));
    EXPECT_FALSE(action.ZipShowCommandResults(archive, true, 0));
    EXPECT_EQ(archive, "unchanged");

    CNetworkDocAction fresh;
    EXPECT_FALSE(fresh.GetShowCommandResults(commands, true, 0)) << "no block parameters";
}

// Identical configurations are "No", changed ones "Yes" and listed; a
// device with a file in one folder only is neither counted nor listed.
TEST_F(DocArchivesRoadTest, ConfigurationsAreComparedBetweenTwoFolders) {
    const QVDataFolder now(current, ""), then(lastWeek, "");
    const std::string same = "HQ-DIST1", changed = "HQ-DIST2";
    for (const std::string& device : {same, changed})
        ASSERT_NE(std::find(devices.begin(), devices.end(), device), devices.end()) << device;
    fs::copy_file(now.FindConfigFile(same), then.FindConfigFile(same, false),
                  fs::copy_options::overwrite_existing);
    std::ofstream(then.FindConfigFile(changed, false))
        << ReadBytes(now.FindConfigFile(changed)) << "ntp server 1.2.3.4\n";

    std::vector<docpanel::CompareRow> rows;
    std::vector<std::string> listed;
    const int compared = action.CompareDeviceConfigs(current, lastWeek, rows, listed);
    size_t inBoth = 0;
    for (const std::string& device : devices)
        inBoth += !now.FindConfigFile(device).empty() && !then.FindConfigFile(device).empty();
    EXPECT_EQ(compared, static_cast<int>(inBoth));
    EXPECT_EQ(rows.size(), inBoth);
    std::map<std::string, std::string> byDevice;
    for (const auto& row : rows)
        byDevice[row.device] = row.changed;
    EXPECT_EQ(byDevice[same], "No");
    EXPECT_EQ(byDevice[changed], "Yes");
    EXPECT_NE(std::find(listed.begin(), listed.end(), changed), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), same), listed.end());
    EXPECT_FALSE(byDevice.count("BR-PC1")) << "no file last week";

    EXPECT_EQ(action.GetDeviceConfigFilePath(current, same), now.FindConfigFile(same));
    EXPECT_EQ(action.GetDeviceConfigFilePath(HomeFolder() + "/elsewhere", same), "");
}

// A folder tree goes into an archive under its paths below the folder, text
// files with their secrets masked; an empty folder gives an empty archive.
TEST_F(DocArchivesRoadTest, FolderTreesAreArchivedUnderTheirRelativeNames) {
    const fs::path tree = fs::path(HomeFolder()) / "tree";
    const fs::path empty = fs::path(HomeFolder()) / "empty";
    fs::create_directories(tree / "sub" / "deeper");
    fs::create_directories(empty);
    std::ofstream(tree / "a.config") << "hostname A\nsnmp-server community s3cr3tcomm RO\n";
    std::ofstream(tree / "sub" / "deeper" / "b.txt") << "route table\n";
    const std::string binary("\x89PNG\0\x01\x02", 7);
    std::ofstream(tree / "sub" / "c.png", std::ios::binary) << binary;

    const fs::path workingFolder = fs::current_path();
    std::string first, second;
    ASSERT_TRUE(action.ZipFolder(tree.string() + "/", empty.string() + "/", first, second)) << LastError();
    const auto entries = docroad::ZipEntries(first);
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at("sub/deeper/b.txt"), "route table\n");
    EXPECT_EQ(entries.at("sub/c.png"), binary);
    EXPECT_EQ(entries.at("a.config").find("s3cr3tcomm"), std::string::npos);
    EXPECT_NE(entries.at("a.config").find("hostname A"), std::string::npos);
    EXPECT_TRUE(docroad::ZipEntries(second).empty());
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(fs::current_path(), workingFolder);

    std::string a, b;
    EXPECT_FALSE(action.ZipFolder((fs::path(HomeFolder()) / "missing").string(), empty.string(), a, b));
    EXPECT_TRUE(a.empty());
}

// Objects handed out are deleted once each: a repeat in the list, and a
// map's path object that Reset would delete again, go once; the list
// stops at its first null entry.
TEST_F(DocArchivesRoadTest, DeleteObjectsDeletesEachObjectOnce) {
    std::map<std::string, int> deaths;
    auto* onMap = new CountedObject(deaths, "map");
    auto* twice = new CountedObject(deaths, "twice");
    auto* afterNull = new CountedObject(deaths, "after");
    ASSERT_FALSE(action.m_mapPathObjects.empty());
    action.m_mapPathObjects[0].push_back(onMap);
    docpanel::ObjectList handed;
    action.GetMapObjectList(0, handed, 0);
    ASSERT_EQ(handed.back(), onMap);
    handed.push_back(twice);
    handed.push_back(twice);
    handed.push_back(nullptr);
    handed.push_back(afterNull);
    action.DeleteObjects(handed);
    EXPECT_EQ(deaths, (std::map<std::string, int>{{"map", 1}, {"twice", 1}}));
    action.Reset();
    EXPECT_EQ(deaths, (std::map<std::string, int>{{"map", 1}, {"twice", 1}})) << "Reset deletes none again";
    delete afterNull;
}

// The route propagation to a subnet of the sample drawn on the map as a
// picture, the drawing removed again; the notice before a long export; the
// icon; the three slots that do nothing.
TEST_F(DocArchivesRoadTest, RoutePropagationPictureNoticeAndIcon) {
    std::string picture = "old";
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    ASSERT_TRUE(action.ExportRoutePropagationPng(0, "10.1.10.0/24", current, current, picture))
        << LastError();
    ASSERT_TRUE(fs::exists(picture));
    EXPECT_EQ(ReadBytes(picture).substr(1, 3), "PNG");
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    auto* view = dynamic_cast<CTopologyView*>(action.MapView(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(PropagationCurves(*view->GetNetMap()), 0u) << "the drawing is taken off again";
    ASSERT_TRUE(CTempTopoView::ShowRoutePropagation(view, current, current, "10.1.10.0/24"));
    EXPECT_GT(PropagationCurves(*view->GetNetMap()), 0u) << "what the picture showed";
    CTempTopoView::ClearPropagationDrawings(view);
    EXPECT_EQ(PropagationCurves(*view->GetNetMap()), 0u);
    EXPECT_FALSE(action.ExportRoutePropagationPng(7, "10.1.10.0/24", current, current, picture));
    EXPECT_EQ(LastError(), netdoc::kIndexError);
    EXPECT_TRUE(picture.empty());

    int index = -1;
    EXPECT_TRUE(action.GetNetworkDocBitmapId(index));
    EXPECT_EQ(index, 6);
    EXPECT_TRUE(action.NoOpSlot18(1, 2));
    EXPECT_TRUE(action.NoOpSlot19(1, 2));
    EXPECT_TRUE(action.NoOpSlot23(1, 2));
}

// A folder without route tables: as the second, the picture shows the
// first folder's propagation and the reason stays as the last error; as the
// first, there is no picture, and nothing asks the engineer anything.
TEST_F(DocArchivesRoadTest, APropagationFolderWithoutRouteTablesIsSaidNotShown) {
    const std::string empty = (fs::path(HomeFolder()) / "no-route-tables").string();
    fs::create_directories(empty);
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    std::string picture;
    ASSERT_TRUE(action.ExportRoutePropagationPng(0, "10.1.10.0/24", current, empty, picture)) << LastError();
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_NE(LastError().find("no-route-tables"), std::string::npos) << LastError();
    EXPECT_FALSE(action.ExportRoutePropagationPng(0, "10.1.10.0/24", empty, current, picture));
    EXPECT_TRUE(picture.empty()) << "no picture without the propagation";
    EXPECT_NE(LastError().find("no-route-tables"), std::string::npos) << LastError();
    EXPECT_FALSE(action.ExportRoutePropagationPng(0, "10.1.300.0/24", current, current, picture));
    EXPECT_NE(LastError().find("10.1.300.0"), std::string::npos) << LastError();
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    auto* view = dynamic_cast<CTopologyView*>(action.MapView(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(PropagationCurves(*view->GetNetMap()), 0u) << "no drawing is left behind";
}

TEST_F(DocArchivesRoadTest, TheExportNoticeIsTrueOnlyForYes) {
    for (const int answer : {IDYES, IDNO}) {
        std::string caption, text;
        answers->Add([&](win32::ModalContext& m) {
            if (m.Kind() != win32::ModalKind::MessageBox || !caption.empty())
                return false;
            caption = m.Caption();
            text = m.Text();
            m.Press(answer);
            return true;
        });
        EXPECT_EQ(action.ShowExportTimeNotice(nullptr), answer == IDYES);
        EXPECT_EQ(caption, "Network Documentation");
        EXPECT_EQ(text.rfind("The time required to export your map(s)", 0), 0u) << text;
    }
}
