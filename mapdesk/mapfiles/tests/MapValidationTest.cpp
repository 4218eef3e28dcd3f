// The comparison behind the validate-map pane: configuration files, map
// elements against a small workspace topology, the pane's rows and the
// commands of its row menu, and the copies of "Regenerate Map".
#include "mapfiles/MapValidation.h"
#include "mapfiles/MapConfigRegeneration.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace mapfiles;

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

canvas::CCompDevice* AddDevice(canvas::CNetMap& map, const std::string& name, int type) {
    auto d = std::make_unique<canvas::CCompDevice>(static_cast<std::uint16_t>(type));
    d->SetName(name);
    d->SetRect(QRect(0, 0, 40, 40));
    return static_cast<canvas::CCompDevice*>(map.AddComponent(std::move(d)));
}

void AddLink(canvas::CNetMap& map, const std::string& d0, const std::string& p0, const std::string& d1,
             const std::string& p1) {
    auto l = std::make_unique<canvas::CCompLink>();
    l->SetEnd(0, d0, p0);
    l->SetEnd(1, d1, p1);
    map.AddComponent(std::move(l));
}

class MapValidationTest : public ::testing::Test {
protected:
    fs::path Root() const { return fs::path(dir.path().toStdString()); }
    QTemporaryDir dir;
};

TEST_F(MapValidationTest, ConfigurationFilesCompareLineByLineIgnoringCarriageReturns) {
    struct Case {
        const char* name;
        const char* mapText; // null: the map holds no file
        const char* workspaceText;
        const char* expected;
    } cases[] = {
        {"no file on either side", nullptr, nullptr, kNotInMapAndWorkspace},
        {"only the workspace has one", nullptr, "a\n", kNotInMap},
        {"only the map has one", "a\n", nullptr, kNotInWorkspace},
        {"the same lines", "hostname R1\n!\nend\n", "hostname R1\n!\nend\n", kUnchanged},
        {"CR LF against LF", "hostname R1\r\n!\r\nend\r\n", "hostname R1\n!\nend\n", kUnchanged},
        {"no line end after the last line", "a\nb", "a\nb\n", kUnchanged},
        {"one more non-empty line", "a\nb\n", "a\nb\nc\n", kChanged},
        {"a line that differs", "a\nb\n", "a\nB\n", kChanged},
        {"empty files", "", "", kUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path mapFile = Root() / c.name / "map.config";
        const fs::path wsFile = Root() / c.name / "ws.config";
        if (c.mapText)
            Write(mapFile, c.mapText);
        if (c.workspaceText)
            Write(wsFile, c.workspaceText);
        EXPECT_STREQ(
            CompareConfigFiles(c.mapText ? mapFile.string() : "", c.workspaceText ? wsFile.string() : "")
                .c_str(),
            c.expected);
    }
    // A path whose file cannot be read is no match for a readable file.
    Write(Root() / "ws.config", "a\n");
    EXPECT_EQ(CompareConfigFiles((Root() / "gone.config").string(), (Root() / "ws.config").string()),
              kChanged);
}

TEST_F(MapValidationTest, TheRowsFollowTheComparisonTableInNameOrder) {
    canvas::CNetMap map;
    AddDevice(map, "R2", DeviceType::router);
    AddDevice(map, "R1", DeviceType::router);
    canvas::CCompDevice* pc = AddDevice(map, "PC1", DeviceType::end_system);
    canvas::CCompDevice* gone = AddDevice(map, "R3", DeviceType::router);
    map.CompareAllDevicesBetweenMapAndWorkspace([](const canvas::CCompDevice& d) {
        canvas::DeviceDifference diff;
        diff.code = d.GetName() == "R2" ? kDiffDeviceType : kDiffNone;
        return diff;
    });
    ASSERT_EQ(map.GetMapWorkspaceDiffs().size(), 4u);
    gone->SetDeleted(true); // no longer on the map: no row for it

    std::vector<std::string> asked;
    const auto rows = BuildValidateRows(map, [&](const std::string& name) {
        asked.push_back(name);
        return std::string(kNotInMap);
    });
    const std::vector<ValidateRow> expected = {
        {"PC1", kUnchanged, kNotApplicable}, // end systems carry no configuration files
        {"R1", kUnchanged, kNotInMap},
        {"R2", kChanged, kNotInMap},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(asked, (std::vector<std::string>{"R1", "R2"}));
    EXPECT_TRUE(map.IsCheckFailed("R2"));
    EXPECT_FALSE(map.IsCheckFailed(pc->GetName()));

    // Without comparing again the rows come from the same table.
    EXPECT_EQ(BuildValidateRows(map, [](const std::string&) { return std::string(kNotInMap); }), expected);
    map.ClearMapWorkspaceDiffs();
    EXPECT_TRUE(BuildValidateRows(map, [](const std::string&) { return std::string(); }).empty());
}

TEST_F(MapValidationTest, TheRowMenuOffersWhatTheRowsFilesAllow) {
    struct Case {
        ValidateRow row;
        bool workspace, map, compare, element;
    } cases[] = {
        {{"R1", kUnchanged, kUnchanged}, true, true, true, false},
        {{"R1", kChanged, kChanged}, true, true, true, true},
        {{"R1", kUnchanged, kNotInMap}, true, false, false, false},
        {{"R1", kChanged, kNotInMap}, true, false, false, true},
        {{"R1", kUnchanged, kNotInWorkspace}, false, true, false, false},
        {{"R1", kUnchanged, kNotInMapAndWorkspace}, false, false, false, false},
        {{"PC1", kUnchanged, kNotApplicable}, false, false, false, false},
        {{"PC1", kChanged, kNotApplicable}, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.element + " / " + c.row.configuration);
        const RowCommands got = CommandsOfRow(c.row);
        EXPECT_EQ(got.viewWorkspaceConfig, c.workspace);
        EXPECT_EQ(got.viewMapConfig, c.map);
        EXPECT_EQ(got.compareConfigs, c.compare);
        EXPECT_EQ(got.viewElementDifference, c.element);
    }
}

class ElementComparisonTest : public ::testing::Test {
protected:
    void SetUp() override {
        topo.AddDevice(Device("R1", DeviceType::router));
        topo.AddDevice(Device("R2", DeviceType::router));
        topo.AddDevice(Device("SW1", DeviceType::lan_switch));
        for (const auto& [dev, port] : std::vector<std::pair<std::string, std::string>>{
                 {"R1", "Gi0/0"}, {"R1", "Gi0/1"}, {"R2", "GigabitEthernet0/0"}, {"SW1", "Fa0/1"}}) {
            TopoInterface i;
            i.deviceName = dev;
            i.name = port;
            topo.AddInterface(i);
        }
        LinkEntry l;
        l.device1 = "R1";
        l.interface1 = "Gi0/0";
        l.device2 = "R2";
        l.interface2 = "GigabitEthernet0/0";
        topo.AddLink(l);
    }
    static TopoDevice Device(const std::string& name, int subType) {
        TopoDevice d;
        d.name = name;
        d.subType = subType;
        d.mainType = subType;
        return d;
    }
    GlobalDevstock topo;
};

TEST_F(ElementComparisonTest, EachDeviceIsComparedWithItsWorkspaceRecordAndLinks) {
    canvas::CNetMap map;
    AddDevice(map, "R1", DeviceType::router);
    AddDevice(map, "r2", DeviceType::router); // names match without regard to case
    AddDevice(map, "SW1", DeviceType::router);
    AddDevice(map, "NEW1", DeviceType::router);
    AddLink(map, "R1", "Gi0/0", "r2", "gi0/0");  // in the workspace, with the port written short
    AddLink(map, "R1", "Gi0/1", "SW1", "Fa0/1"); // both ports exist, the link does not
    AddLink(map, "R1", "Gi9/9", "NEW1", "e0");   // R1 has no Gi9/9

    const MapElementComparer comparer(map, &topo);
    map.CompareAllDevicesBetweenMapAndWorkspace(comparer.AsComparer());
    const auto& diffs = map.GetMapWorkspaceDiffs();
    ASSERT_EQ(diffs.size(), 4u);

    EXPECT_EQ(diffs.at("r2").code, kDiffNone);
    EXPECT_TRUE(diffs.at("r2").rows.empty());

    const canvas::DeviceDifference& r1 = diffs.at("R1");
    EXPECT_EQ(r1.code, kDiffInterface | kDiffLink);
    ASSERT_EQ(r1.rows.count("Gi9/9"), 1u);
    EXPECT_EQ(r1.rows.at("Gi9/9").front()[1], "Interface");
    ASSERT_EQ(r1.rows.count("Gi0/1"), 1u);
    EXPECT_EQ(r1.rows.at("Gi0/1").front()[2], "SW1 Fa0/1");
    EXPECT_EQ(r1.rows.count("Gi0/0"), 0u);

    const canvas::DeviceDifference& sw = diffs.at("SW1");
    EXPECT_EQ(sw.code, kDiffDeviceType | kDiffLink);
    ASSERT_EQ(sw.rows.count(kDeviceDataGroup), 1u);
    EXPECT_EQ(sw.rows.at(kDeviceDataGroup).front()[1], "Device Type");

    EXPECT_EQ(diffs.at("NEW1").code, kDiffNotInWorkspace);
    EXPECT_EQ(diffs.at("NEW1").rows.at(kDeviceDataGroup).front()[3], "Not in workspace");

    // Without a workspace no device is found in it.
    const MapElementComparer none(map, nullptr);
    map.CompareAllDevicesBetweenMapAndWorkspace(none.AsComparer());
    for (const auto& [name, diff] : map.GetMapWorkspaceDiffs())
        EXPECT_EQ(diff.code, kDiffNotInWorkspace) << name;
}

// A map drawn before its segment became a LAN links the members directly.
TEST_F(ElementComparisonTest, ADirectLinkBetweenMembersOfOneLanStandsForTheirLinksToIt) {
    topo.AddDevice(Device("10.9.9.0/24", DeviceType::lan_segment));
    for (const char* member : {"R1", "R2"}) {
        LinkEntry l;
        l.device1 = member;
        l.interface1 = member == std::string("R1") ? "Gi0/1" : "GigabitEthernet0/0";
        l.device2 = "10.9.9.0/24";
        topo.AddLink(l);
    }
    canvas::CNetMap map;
    AddDevice(map, "R1", DeviceType::router);
    AddDevice(map, "R2", DeviceType::router);
    AddDevice(map, "SW1", DeviceType::lan_switch);
    AddLink(map, "R1", "Gi0/1", "R2", "Gi0/0");  // both on the LAN
    AddLink(map, "R1", "Gi0/1", "SW1", "Fa0/1"); // SW1 is not
    map.CompareAllDevicesBetweenMapAndWorkspace(MapElementComparer(map, &topo).AsComparer());
    EXPECT_EQ(map.GetMapWorkspaceDiffs().at("R2").code, kDiffNone);
    EXPECT_EQ(map.GetMapWorkspaceDiffs().at("SW1").code, kDiffLink);
}

TEST_F(ElementComparisonTest, ConfigurationPathsComeFromThePageFolderAndTheDataFolder) {
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    canvas::CNetMap map;
    EXPECT_EQ(MapConfigPathOfDevice(map, "R1"), "") << "a page without a file has no folder";
    map.SetFullName(root / "map" / "Page.dgraph");
    const fs::path config = canvas::CDGraphFileSystem(map.GetFullName()).GetSub_ConfigFolder(true);
    Write(config / "R1.config", "hostname R1\n");
    EXPECT_EQ(fs::path(MapConfigPathOfDevice(map, "R1")), config / "R1.config");
    EXPECT_EQ(MapConfigPathOfDevice(map, "R2"), "");

    Write(root / "data" / "R2.config", "hostname R2\n");
    const QVDataFolder folder((root / "data").string(), "Current Baseline");
    EXPECT_EQ(fs::path(WorkspaceConfigPathOfDevice(&topo, &folder, "R2")), root / "data" / "R2.config");
    EXPECT_EQ(WorkspaceConfigPathOfDevice(&topo, &folder, "R1"), "") << "no file in the folder";
    EXPECT_EQ(WorkspaceConfigPathOfDevice(&topo, &folder, "NEW1"), "") << "not in the workspace";
    EXPECT_EQ(WorkspaceConfigPathOfDevice(nullptr, &folder, "R2"), "");
    EXPECT_EQ(WorkspaceConfigPathOfDevice(&topo, nullptr, "R2"), "");
}

TEST_F(ElementComparisonTest, RegeneratingCopiesTheWorkspaceFilesOverTheMapsCopies) {
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    canvas::CNetMap map;
    map.SetFullName(root / "map" / "Page.dgraph");
    const fs::path config = canvas::CDGraphFileSystem(map.GetFullName()).GetSub_ConfigFolder(true);
    Write(config / "R1.config", "old R1\n");
    Write(config / "SW1.config", "kept SW1\n");
    Write(root / "data" / "R1.config", "new R1\n");
    Write(root / "data" / "R2.config", "new R2\n");
    const QVDataFolder folder((root / "data").string(), "Current Baseline");

    EXPECT_EQ(MapConfigFileTime(map, "R2"), kNotInMapTime);
    EXPECT_EQ(WorkspaceConfigFileTime(&topo, &folder, "SW1"), kNotInWorkspaceTime);
    EXPECT_EQ(WorkspaceConfigFileTime(&topo, &folder, "R1").size(), 19u) << "%Y-%m-%d %H:%M:%S";

    EXPECT_EQ(CopyWorkspaceConfigsToMap(map, folder, {"R1", "R2", "SW1"}), 2);
    EXPECT_EQ(Read(config / "R1.config"), "new R1\n");
    EXPECT_EQ(Read(config / "R2.config"), "new R2\n");
    EXPECT_EQ(Read(config / "SW1.config"), "kept SW1\n") << "no workspace file: the map keeps its own";
    EXPECT_NE(MapConfigFileTime(map, "R2"), kNotInMapTime);
}

TEST(MapCheckFailState, IsStoredWithThePage) {
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "Page.dgraph";
    for (bool on : {true, false}) {
        canvas::CNetMap map;
        map.SetFullName(file);
        map.ShowCheckFailState(on);
        map.SetLock(on);
        ASSERT_TRUE(map.Save());
        canvas::CNetMap again;
        again.SetFullName(file);
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.IsShowCheckFailState(), on);
        EXPECT_EQ(again.IsLock(), on);
    }
}

} // namespace
