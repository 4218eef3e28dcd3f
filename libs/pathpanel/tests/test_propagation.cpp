// Route propagation over a small hand-made data folder: the route each
// device takes to the destination network, its next hop resolved to the
// device that owns the address, the hops to the device that has the network
// connected, the devices it cannot map, a second folder's changed next hops,
// and the folders it refuses.
#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"
#include "pathpanel/RoutePropagation.h"
#include "pathpanel/RouteSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// R1 - 10.0.0.0/30 - R2 - 10.0.1.0/30 - R3, which has 10.9.1.0/24 connected.
struct Chain {
    GlobalDevstock topo;
    fs::path root = fs::temp_directory_path() / ("propagation-" + std::to_string(::getpid()));
    Chain() {
        for (const char* n : {"R1", "R2", "R3", "R4", "R5", "R6"})
            topo.AddDevice(TopoDevice{n, 1000, 1000});
        const auto addIf = [&](const char* dev, const char* name, const char* ip) {
            TopoInterface i;
            i.deviceName = dev;
            i.name = name;
            i.ip = *IpLocation::parse(ip);
            topo.AddInterface(i);
        };
        addIf("R1", "Gi0/0", "10.0.0.1/30");
        addIf("R2", "Gi0/0", "10.0.0.2/30");
        addIf("R2", "Gi0/1", "10.0.1.1/30");
        addIf("R3", "Gi0/0", "10.0.1.2/30");
        addIf("R3", "Gi0/2", "10.9.1.1/24");
    }
    ~Chain() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A data folder holding the route tables given as "show ip route" lines.
    std::string Folder(const char* name, const std::map<std::string, std::string>& tables) {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        for (const auto& [device, lines] : tables)
            std::ofstream(folder / QVDataFolder::TableFileName(device, DeviceTable::Route))
                << device << "#show ip route\n\n"
                << lines;
        return folder.string();
    }
};

const std::map<std::string, std::string> kBaseline = {
    // The default route is the only one that covers the whole /24; the /25
    // is more specific than the destination and must not be taken.
    {"R1", "S*       0.0.0.0/0 [1/0] via 10.0.0.2\n"
           "S        10.9.1.0/25 [1/0] via 10.0.0.99\n"},
    // The longer prefix wins over the shorter static route.
    {"R2", "S        10.9.0.0/16 [1/0] via 10.0.0.1\n"
           "O        10.9.1.0/24 [110/2] via 10.0.1.2, 00:01:02, GigabitEthernet0/1\n"},
    {"R3", "C        10.9.1.0/24 is directly connected, GigabitEthernet0/2\n"},
    // A next hop no device of the workspace owns.
    {"R5", "S        10.9.0.0/16 [1/0] via 10.50.0.1\n"},
    // No route to the destination at all.
    {"R6", "C        10.0.5.0/24 is directly connected, GigabitEthernet0/0\n"},
};

RoutePropagation Make() {
    return RoutePropagation("10.9.1.0/24", {"R1", "R2", "R3", "R4", "R5", "R6"});
}

} // namespace

TEST(RoutePropagationRules, EachDeviceTakesItsRouteToTheWholeNetworkAndCountsTheHops) {
    Chain net;
    QVDataFolder folder(net.Folder("first", kBaseline), "First");
    DataFolderRouteSource tables(folder);
    RoutePropagation propagation = Make();
    ASSERT_TRUE(propagation.discover(tables, &net.topo, "First")) << propagation.GetLastError();
    const PropagationResult& r = propagation.getLastResult();
    const std::map<std::string, int> numbers = {
        {"R1", 2}, {"R2", 1}, {"R3", 0}, {"R5", PropagationResult::kNotReached}};
    EXPECT_EQ(r.deviceNumbers, numbers);
    struct Hop {
        const char *key, *device, *name, *address;
    } hops[] = {
        {"R1>10.0.0.2", "R1", "R2", "10.0.0.2"},
        {"R2>10.0.1.2", "R2", "R3", "10.0.1.2"},
        {"R5>10.50.0.1", "R5", "", "10.50.0.1"},
    };
    ASSERT_EQ(r.nextHops.size(), std::size(hops));
    for (const Hop& h : hops) {
        SCOPED_TRACE(h.key);
        ASSERT_TRUE(r.nextHops.count(h.key));
        EXPECT_EQ(r.nextHops.at(h.key), (PropagationNextHop{h.device, h.name, h.address, 0}));
    }
    EXPECT_EQ(r.unreachable, (std::set<std::string>{"R4", "R6"}));
    EXPECT_EQ(propagation.GetFolders(), std::vector<std::string>{"First"});
}

TEST(RoutePropagationRules, ASecondFolderMarksTheNextHopsThatChanged) {
    Chain net;
    QVDataFolder first(net.Folder("first", kBaseline), "First");
    std::map<std::string, std::string> changed = kBaseline;
    // R2 now sends the network back to R1: a loop, and a new next hop.
    changed["R2"] = "S        10.9.0.0/16 [1/0] via 10.0.0.1\n";
    QVDataFolder second(net.Folder("second", changed), "Second");
    DataFolderRouteSource firstTables(first), secondTables(second);
    RoutePropagation propagation = Make();
    ASSERT_TRUE(propagation.discover(firstTables, &net.topo, "First"));
    ASSERT_TRUE(propagation.discover(secondTables, &net.topo, "Second"));
    const PropagationResult& r = propagation.getLastResult();
    EXPECT_EQ(r.nextHops.at("R2>10.0.0.1").state, PropagationNextHop::kStateChanged);
    EXPECT_EQ(r.nextHops.at("R1>10.0.0.2").state, 0);
    EXPECT_EQ(r.nextHops.at("R5>10.50.0.1").state, 0);
    EXPECT_FALSE(r.nextHops.count("R2>10.0.1.2"));
    EXPECT_EQ(r.deviceNumbers.at("R1"), PropagationResult::kNotReached);
    EXPECT_EQ(r.deviceNumbers.at("R2"), PropagationResult::kNotReached);
    EXPECT_EQ(r.deviceNumbers.at("R3"), 0);
}

TEST(RoutePropagationRules, AFolderWithoutTablesIsRefusedWithWhatIsMissing) {
    Chain net;
    RoutePropagation propagation = Make();
    const std::string missing = (net.root / "nowhere").string();
    EXPECT_FALSE(propagation.discover(missing, true));
    EXPECT_NE(propagation.GetLastError().find("\"" + missing + "\" does not exist"), std::string::npos)
        << propagation.GetLastError();
    const std::string empty =
        net.Folder("empty", {{"OTHER", "C        10.9.1.0/24 is directly connected, Gi0\n"}});
    EXPECT_FALSE(propagation.discover(empty, true));
    EXPECT_NE(propagation.GetLastError().find("No device has a route table"), std::string::npos)
        << propagation.GetLastError();
    EXPECT_TRUE(propagation.getLastResult().nextHops.empty());
    EXPECT_TRUE(propagation.GetFolders().empty());
    // The same folder path read through the path-module entry point.
    EXPECT_TRUE(propagation.discover(net.Folder("first", kBaseline), true)) << propagation.GetLastError();
    EXPECT_EQ(propagation.getLastResult().deviceNumbers.at("R3"), 0);
}
