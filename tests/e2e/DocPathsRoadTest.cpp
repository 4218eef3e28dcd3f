// The documentation road of paths and layer-2 tables: the program started on
// a copy of the sample with "Sample Network" open, and the documentation
// actions asked what a generated document says of the workspace. A saved
// path's hop table follows the hops the path engine calculates for the same
// ends; a sample switch's port table lists its ports with the columns
// chosen and no others; the end-system table of the map lists the sample's
// end systems where their switches learned them.
#include "MapRoad.h"

#include "benchbase/Baseline.h"
#include "benchbase/PathletManager.h"
#include "corelib/DeviceType.h"
#include "corelib/QVLastError.h"
#include "docpanel/BlockParams.h"
#include "netdoc/CNetworkDocAction.h"
#include "netdoc/NetDocTexts.h"
#include "pathpanel/PathEntity.h"
#include "pathpanel/WorkspacePathEngine.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

using namespace maproad;

namespace {

constexpr const char* kPathName = "Doc route";
constexpr const char* kFrom = "10.1.10.21"; // HQ-PC1
constexpr const char* kTo = "10.2.100.10";  // BR-SRV1

class DocPathsRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        map = Open(package);
        ASSERT_NE(map.Map(), nullptr);
        baseline = CBaseline::Instance();
        ASSERT_NE(baseline, nullptr);
        topo = baseline->GetGNI();
        ASSERT_NE(topo, nullptr);
    }
    // The saved path from HQ-PC1 to BR-SRV1, stored in the workspace.
    PathletEntity* SavePath(int direction) {
        PathletManager* paths = baseline->GetPathletManager();
        PathletEntity* saved = paths->createFromEnds(kPathName, kFrom, kTo, QVGuid2(), "tester");
        if (!saved)
            return nullptr;
        PathletEntity changed = *saved;
        changed.setPathDirection(direction);
        paths->Update(changed);
        return paths->Find(changed.GetGuid());
    }
    // The first branch of the path as the map's Calculate Path finds it.
    RoutingPath EnginePath(const char* from, const char* to) {
        const std::shared_ptr<const PathEngine> engine = CurrentPathEngine();
        const PathEntity found = PathEntity::Discover(*engine, *IpAddress::parse(from), *IpAddress::parse(to),
                                                      PathOptions::FromSettings());
        return found.GetBranches().empty() ? RoutingPath() : found.GetBranches().front().path;
    }

    OpenMap map;
    CBaseline* baseline = nullptr;
    GlobalDevstock* topo = nullptr;
};

// The column definition of a switch-port table: each id checked or not.
std::unique_ptr<BlockParamBase> Columns(const std::vector<std::pair<int, bool>>& ids) {
    auto group = std::make_unique<BlockParamBase>(600, BlockParamBase::Kind::Group);
    for (const auto& [id, checked] : ids)
        group->AddItem(std::make_unique<BlockParam_Check>(id, checked));
    return group;
}

std::vector<std::string> Keys(const docpanel::EntryTable& table) {
    std::vector<std::string> keys;
    for (const docpanel::TableEntry& e : table)
        keys.push_back(e.key);
    return keys;
}

} // namespace

TEST_F(DocPathsRoadTest, SavedPathHopTableFollowsThePathEngine) {
    ASSERT_NE(SavePath(PathletEntity::kBothWays), nullptr);
    CNetworkDocAction action;

    std::vector<std::string> names;
    EXPECT_EQ(action.GetPathNames(names), 1);
    EXPECT_EQ(names, std::vector<std::string>{kPathName});

    std::string text;
    action.GetPathFromToText(kPathName, text);
    EXPECT_EQ(text, "From 10.1.10.21 To 10.2.100.10");
    action.GetPathFromToText("No such path", text);
    EXPECT_EQ(text, "Path not existed");

    // Both ways: the branches there, then the branches back.
    std::vector<docpanel::TitledRoutingPath> titled;
    const int routes = action.GetRoutingPathTitle(kPathName, titled);
    ASSERT_GE(routes, 2);
    ASSERT_EQ(titled.size(), static_cast<size_t>(routes));
    EXPECT_EQ(titled.front().title, "Path[10.1.10.21-10.2.100.10](Forward)");
    EXPECT_EQ(titled.back().title, "Path[10.2.100.10-10.1.10.21](Backward)");

    const RoutingPath expected = EnginePath(kFrom, kTo);
    ASSERT_TRUE(expected.isComplete()) << expected.reason();
    ASSERT_GE(expected.hopCount(), 3u);
    EXPECT_EQ(*titled.front().path, expected);

    docpanel::HopTable table;
    const int count = action.GetPathHopTableByName(kPathName, table);
    ASSERT_EQ(table.size(), expected.hopCount());
    int rows = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].device);
        const RoutingHop& hop = expected.hops()[i];
        EXPECT_EQ(table[i].device, hop.deviceName);
        rows += static_cast<int>(table[i].rows.size());
        const bool first = i == 0, last = i + 1 == table.size();
        // The source is entered by nothing; the destination left by nothing.
        ASSERT_EQ(table[i].rows.size(), first || last ? 1u : 2u);
        const docpanel::HopRow& in = table[i].rows.front();
        const docpanel::HopRow& out = table[i].rows.back();
        if (!first) {
            EXPECT_EQ(in.direction, "[In]");
            EXPECT_EQ(in.interfaceText.rfind(hop.inInterface + "(" + hop.inIp.textForm() + "/", 0), 0u)
                << in.interfaceText;
        }
        if (!last) {
            EXPECT_EQ(out.direction, "[Out]");
            const TopoInterface left = topo->GetInterface(hop.deviceName, hop.outInterface);
            EXPECT_EQ(out.interfaceText,
                      left.ip.isNull() ? left.name : left.name + "(" + left.ip.textFormByMaskLen() + ")");
            // A router's hop names the protocol of the route it took.
            if (!hop.routeText.empty()) {
                EXPECT_FALSE(out.protocol.empty()) << hop.routeText;
            }
        }
    }
    EXPECT_EQ(count, rows + static_cast<int>(table.size()));

    // The same table from the entity and from the routing path itself.
    PathletEntity* entity = baseline->GetPathletManager()->GetAll().front().get();
    docpanel::HopTable again, direct;
    EXPECT_EQ(action.GetPathHopTable(entity, again), count);
    EXPECT_EQ(action.GetRoutingPathHopTable(titled.front().path, direct), count);
    EXPECT_EQ(again.size(), table.size());
    EXPECT_EQ(direct.size(), table.size());
    EXPECT_EQ(action.GetRoutingPathHopTable(nullptr, direct), 0);
}

TEST_F(DocPathsRoadTest, PathPictureIsDrawnOnAScratchMapAndRemovedByReset) {
    ASSERT_NE(SavePath(1), nullptr);
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    CNetworkDocAction action;
    std::string picture, text;
    ASSERT_TRUE(action.GetPathSourceDestinationText(kPathName, picture, text))
        << QVLastError::Instance()->GetLastErrorText();
    EXPECT_EQ(text, "Source: 10.1.10.21 Destination: 10.2.100.10");
    EXPECT_EQ(fs::path(picture).filename().string().rfind("RTP", 0), 0u) << picture;
    const QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    // The path's eleven devices side by side, not an empty page.
    EXPECT_GT(image.width(), 600);
    std::string endpoints;
    PathletEntity* entity = baseline->GetPathletManager()->GetAll().front().get();
    ASSERT_TRUE(action.GetRoutingPathEndpointsText(entity, picture, endpoints));
    EXPECT_EQ(endpoints, "From 10.1.10.21 To 10.2.100.10");
    EXPECT_FALSE(action.GetRoutingPathEndpointsText(nullptr, picture, endpoints));
    EXPECT_FALSE(action.GetPathSourceDestinationText("No such path", picture, text));
    // The scratch maps closed without a question; the pictures go with Reset.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    action.Reset();
    EXPECT_FALSE(fs::exists(picture));
}

TEST_F(DocPathsRoadTest, PathsWithoutRoutesAreLeftOut) {
    // A saved path whose ends are not set has no routing path.
    ASSERT_NE(baseline->GetPathletManager()->createPathlet(PathletEntity::kPointToPoint, "Unset"), nullptr);
    CNetworkDocAction action;
    std::vector<std::string> names{"left over"};
    EXPECT_EQ(action.GetPathNames(names), 0);
    EXPECT_TRUE(names.empty());
    docpanel::HopTable table;
    std::vector<docpanel::TitledRoutingPath> titled;
    EXPECT_EQ(action.GetPathHopTableByName("Unset", table), 0);
    EXPECT_EQ(action.GetRoutingPathTitle("Unset", titled), 0);
    EXPECT_EQ(action.GetPathHopTable(nullptr, table), 0);
    EXPECT_TRUE(table.empty());
    std::string text;
    action.GetPathFromToText("Unset", text);
    EXPECT_EQ(text, "From  To ");
}

TEST_F(DocPathsRoadTest, SwitchPortTableListsThePortsWithTheChosenColumns) {
    CNetworkDocAction action;
    // HQ-ACC1: Gi1/0/1 an access port of VLAN 10 to HQ-PC1, Gi1/1/1 the
    // trunk to HQ-DIST1.
    const auto columns = Columns({{docpanel::kColPortNeighbours, true},
                                  {docpanel::kColPortMode, true},
                                  {docpanel::kColPortDuplex, false},
                                  {docpanel::kColPortTrunkEncap, true},
                                  {docpanel::kColPortPermitVlan, true},
                                  {docpanel::kColPortNativeVlan, true}});
    docpanel::EntryTable table;
    ASSERT_TRUE(action.GetSwitchPortTable("HQ-ACC1", table, columns.get(), true, false, false, ""));
    // Every port, in the topology's order, each key a blank and the name.
    std::vector<std::string> ports;
    for (const SwitchPort& port : topo->GetSwitchPorts("HQ-ACC1"))
        ports.push_back(" " + port.name);
    ASSERT_EQ(ports.size(), 2u);
    ASSERT_EQ(Keys(table), ports);
    std::map<std::string, docpanel::Row> rows;
    for (const docpanel::TableEntry& e : table)
        rows[e.key] = e.row;
    EXPECT_EQ(rows[" GigabitEthernet1/0/1"], (docpanel::Row{"HQ-PC1:Ethernet0", "access", "", "10", ""}));
    EXPECT_EQ(rows[" GigabitEthernet1/1/1"],
              (docpanel::Row{"HQ-DIST1:GigabitEthernet1/0/10", "trunk", "802.1Q", "10", "1"}));

    // Which ports the filters keep.
    struct Case {
        const char* what;
        bool all, onMaps, lan;
        const char* prefixes;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"no filter", false, false, false, "", {}},
        {"LAN ports", false, false, true, "", {" GigabitEthernet1/0/1"}},
        {"a prefix in lower case", false, false, false, "gigabitethernet1/1", {" GigabitEthernet1/1/1"}},
        {"one of several prefixes", false, false, false, "Te;GigabitEthernet1/0", {" GigabitEthernet1/0/1"}},
        {"a prefix nothing has", false, false, false, "Serial", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        docpanel::EntryTable kept;
        EXPECT_TRUE(
            action.GetSwitchPortTable("HQ-ACC1", kept, columns.get(), c.all, c.onMaps, c.lan, c.prefixes));
        EXPECT_EQ(Keys(kept), c.keys);
    }

    // No column checked: one empty row per port. No definition: refused.
    const auto none = Columns({{docpanel::kColPortMode, false}});
    docpanel::EntryTable bare;
    EXPECT_TRUE(action.GetSwitchPortTable("HQ-ACC1", bare, none.get(), true, false, false, ""));
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_TRUE(bare[0].row.empty());
    EXPECT_FALSE(action.GetSwitchPortTable("HQ-ACC1", bare, nullptr, true, false, false, ""));
}

TEST_F(DocPathsRoadTest, OneIpTableListsTheEndSystemsOfTheMap) {
    CNetworkDocAction action;
    UseBlockParam params;
    params.GetParamRoot()->AddItem(std::make_unique<BlockParam_StrList>(
        docpanel::kParamMapFiles, std::vector<std::string>{package.string()}));
    ASSERT_TRUE(action.LoadMaps(&params)) << QVLastError::Instance()->GetLastErrorText();
    const std::vector<std::string> onMap = action.GetMapDeviceNames(0);
    ASSERT_FALSE(onMap.empty());
    const std::set<std::string> mapDevices(onMap.begin(), onMap.end());

    // What the workspace linked at import: each end system to the switch
    // port that learned it, for the switches the map shows.
    std::set<docpanel::Row> expected;
    for (const LinkEntry& link : topo->GetLinks()) {
        if (link.kind != LinkEntry::Kind::L2 || !mapDevices.count(link.device1) ||
            !DeviceType::IsEndSystemDevice(topo->GetDeviceType(link.device2)))
            continue;
        const TopoInterface host = topo->GetInterface(link.device2, link.interface2);
        expected.insert({host.ip.unmaskedAddress().textForm(), host.mac.TextForm(),
                         link.device1 + "." + link.interface1, link.device2});
    }
    ASSERT_GE(expected.size(), 3u);

    docpanel::EntryTable table;
    ASSERT_TRUE(action.GetMapOneIpTable(0, table));
    std::set<docpanel::Row> listed;
    for (const docpanel::TableEntry& e : table) {
        EXPECT_EQ(e.key, "");
        listed.insert(e.row);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.size(), table.size());

    // The sample map is a layer-3 map: no layer-2 connection table.
    docpanel::EntryTable l2;
    EXPECT_FALSE(action.GetL2MapConnectionTable(0, l2));
    QVLastError::Instance()->Clear();
    EXPECT_FALSE(action.GetL2MapConnectionTable(5, l2));
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), netdoc::kIndexError);
    docpanel::ObjectList objects;
    EXPECT_EQ(action.GetMapObjectList(5, objects, 0), 0);
    action.Reset();
}
