// Simulated route tables: on the sample network's configurations they hold
// the connected, static and OSPF routes of the stored tables; small
// networks show ties, passive interfaces and distances.
#include "simrunner/RouteSimulator.h"
#include "simrunner/SimulationRun.h"

#include "corelib/AtomicFile.h"
#include "coretest/TestFolders.h"
#include "netprims/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

using namespace simrunner;
namespace fs = std::filesystem;

namespace {

fs::path SampleConfigs() {
    return fs::path(std::getenv("MAPDESK_SYSTEM_DIR")) / "samples" / "workspace" / "Config" / "Current";
}

using Key = std::tuple<std::string, std::string, std::string, std::string, int>;
// The routes of the given codes, comparable across tables; OSPF routes with
// their metric when withMetric says so for their prefix.
std::set<Key> Routes(const std::vector<RouteEntry>& routes, const std::set<std::string>& codes,
                     const std::function<bool(const RouteEntry&)>& withMetric = nullptr) {
    std::set<Key> keys;
    for (const RouteEntry& r : routes)
        if (codes.count(r.code) && r.isDefaultVrf())
            keys.insert({r.code, r.prefix.textForm(), r.nextHop.isNull() ? "" : r.nextHop.textForm(),
                         r.outInterface, r.code == "O" && (!withMetric || withMetric(r)) ? r.metric : 0});
    return keys;
}

std::vector<RouterModel> SampleRouters() {
    std::vector<RouterModel> routers;
    const QVDataFolder folder(SampleConfigs().string(), "sample");
    for (const std::string& host : folder.ListDevices()) {
        std::string text;
        EXPECT_TRUE(folder.ReadTable(host, DeviceTable::Config, text)) << host;
        routers.push_back(ReadRouterModel(host, text));
    }
    return routers;
}

} // namespace

TEST(RouteSimulator, SampleTablesMatchTheStoredOnes) {
    const std::vector<RouterModel> routers = SampleRouters();
    ASSERT_GT(routers.size(), 20u);
    const auto tables = SimulateRouteTables(routers);
    const QVDataFolder folder(SampleConfigs().string(), "sample");
    int compared = 0;
    for (const RouterModel& r : routers) {
        std::string stored;
        if (!folder.ReadTable(r.host, DeviceTable::Route, stored)) {
            EXPECT_EQ(tables.count(r.host), 0u) << r.host << " routes nothing in the sample";
            continue;
        }
        ASSERT_EQ(tables.count(r.host), 1u) << r.host;
        const auto& simulated = tables.at(r.host);
        const auto expected = ShowTables::parseRouteTable(stored).entries;
        // Written and read back as the path engine reads it.
        const auto reread = ShowTables::parseRouteTable(FormatRouteTable(r.host, simulated));
        EXPECT_TRUE(reread.issues.empty()) << r.host << ": " << reread.issues.front().line;
        EXPECT_EQ(Routes(reread.entries, {"C", "L", "S", "S*"}), Routes(expected, {"C", "L", "S", "S*"}))
            << r.host;
        // Intra-area OSPF: the same prefixes and next hops, and the same
        // costs to the loopbacks and user networks. A point-to-point link's
        // own net costs the far router's interface cost on it here, as OSPF
        // advertises it; the stored tables count it as 1.
        const auto notALink = [](const RouteEntry& e) { return e.prefix.maskLength() != 30; };
        EXPECT_EQ(Routes(reread.entries, {"O"}, notALink), Routes(expected, {"O"}, notALink)) << r.host;
        ++compared;
    }
    EXPECT_EQ(compared, 17);
}

TEST(RouteSimulator, SampleRunNamesWhatItLeavesOut) {
    const std::vector<RouterModel> routers = SampleRouters();
    for (const RouterModel& r : routers)
        if (r.host == "HQ-CORE1") {
            EXPECT_EQ(r.notSimulated, (std::vector<std::string>{"redistribution into OSPF"}));
        }
}

TEST(RouteSimulator, TiesPassiveLinksAndDistances) {
    // A and D are joined over B and C at equal cost; the A-D link is passive
    // on D's side, so no adjacency forms over it. A's static route to D's
    // loopback is floating (distance 200) and loses to OSPF; its static
    // route to 192.0.2.0/24 stands alone.
    const char* a = "hostname A\n"
                    "interface Loopback0\n ip address 1.1.1.1 255.255.255.255\n"
                    "interface Gi0/1\n ip address 10.0.1.1 255.255.255.252\n ip ospf cost 5\n"
                    "interface Gi0/2\n ip address 10.0.2.1 255.255.255.252\n ip ospf cost 5\n"
                    "interface Gi0/3\n ip address 10.0.9.1 255.255.255.252\n ip ospf cost 1\n"
                    "interface Gi0/4\n ip address 10.0.8.1 255.255.255.252\n shutdown\n"
                    "router ospf 1\n network 0.0.0.0 255.255.255.255 area 0\n"
                    "ip route 4.4.4.4 255.255.255.255 10.0.9.2 200\n"
                    "ip route 192.0.2.0 255.255.255.0 10.0.1.2\n";
    const char* b = "hostname B\n"
                    "interface Gi0/1\n ip address 10.0.1.2 255.255.255.252\n"
                    "interface Gi0/2\n ip address 10.0.3.1 255.255.255.252\n ip ospf cost 3\n"
                    "router ospf 1\n network 10.0.0.0 0.255.255.255 area 0\n";
    const char* c = "hostname C\n"
                    "interface Gi0/1\n ip address 10.0.2.2 255.255.255.252\n"
                    "interface Gi0/2\n ip address 10.0.4.1 255.255.255.252\n ip ospf cost 3\n"
                    "router ospf 1\n network 10.0.0.0 0.255.255.255 area 0.0.0.0\n";
    const char* d = "hostname D\n"
                    "interface Loopback0\n ip address 4.4.4.4 255.255.255.255\n"
                    "interface Gi0/1\n ip address 10.0.3.2 255.255.255.252\n"
                    "interface Gi0/2\n ip address 10.0.4.2 255.255.255.252\n"
                    "interface Gi0/3\n ip address 10.0.9.2 255.255.255.252\n"
                    "router ospf 1\n passive-interface Gi0/3\n network 0.0.0.0 255.255.255.255 area 0\n"
                    "router bgp 65000\n";
    const auto tables = SimulateRouteTables(
        {ReadRouterModel("A", a), ReadRouterModel("B", b), ReadRouterModel("C", c), ReadRouterModel("D", d)});
    const auto& t = tables.at("A");
    const std::set<Key> ospf = Routes(t, {"O"});
    // D's loopback: 5 + 3 + 1 over both B and C.
    EXPECT_TRUE(ospf.count({"O", "4.4.4.4/32", "10.0.1.2", "Gi0/1", 9}));
    EXPECT_TRUE(ospf.count({"O", "4.4.4.4/32", "10.0.2.2", "Gi0/2", 9}));
    // 10.0.9.0/30 is A's own; the shut interface's net is nowhere.
    for (const Key& k : ospf) {
        EXPECT_NE(std::get<1>(k), "10.0.9.0/30");
        EXPECT_NE(std::get<1>(k), "10.0.8.0/30");
    }
    EXPECT_EQ(Routes(t, {"S"}), (std::set<Key>{{"S", "192.0.2.0/24", "10.0.1.2", "", 0}}));
    EXPECT_EQ(Routes(t, {"C"}).size(), 3u);
    // B and C route nothing but OSPF; D names what it leaves out.
    ReadRouterModel("D", d);
    EXPECT_EQ(ReadRouterModel("D", d).notSimulated, (std::vector<std::string>{"BGP"}));
}

TEST(SimulationRun, WritesTablesWhereTheReaderFindsThemAndStops) {
    const fs::path ws = coretest::MakeTempFolder("simrun");
    fs::create_directories(ws / "Config");
    fs::copy(SampleConfigs(), ws / "Config" / "Current", fs::copy_options::recursive);
    IslandFile file;
    file.baseline = ws.string();
    file.simulation = (ws / "DataSet" / "run" / "Data" / "SimulatedRT").string() + "/";
    file.islands.push_back({"Branch", 3, {"BR-CORE1", "BR-CORE2", "BR-PC1"}});
    // A table an earlier run left of a device not simulated now is gone.
    coretest::WriteFile(fs::path(file.simulation) / "OLD.route.txt", "stale");
    std::vector<std::string> log;
    std::atomic<bool> stop{false};
    SimulationRun run([&](const std::string& l) { log.push_back(l); }, stop);
    ASSERT_TRUE(run.Run(file));
    EXPECT_EQ(run.TablesWritten(), 2);
    const QVDataFolder out(file.simulation, "Simulation");
    std::string text;
    ASSERT_TRUE(out.ReadTable("BR-CORE1", DeviceTable::Route, text));
    EXPECT_FALSE(out.ReadTable("BR-PC1", DeviceTable::Route, text));
    EXPECT_FALSE(fs::exists(fs::path(file.simulation) / "OLD.route.txt"));
    EXPECT_NE(std::find(log.begin(), log.end(), "BR-PC1: routes nothing, no route table."), log.end());

    stop = true;
    log.clear();
    EXPECT_FALSE(run.Run(file));
    EXPECT_EQ(log.back(), "Stopped.");
    fs::remove_all(ws);
}
