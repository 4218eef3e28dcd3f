// Path calculation on the sample workspace (three known paths hop by hop, a
// destination without a route, a next hop outside the workspace) and on small
// hand-made topologies (a routing loop, a device without a route table).
#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"
#include "pathpanel/PathCalculator.h"
#include "topostore/WorkspaceDb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// "DEV[in>out] DEV[in>out] ..." so that a wrong hop shows the whole path.
std::string describe(const RoutingPath& p) {
    // The separator goes in only once something has been written, so the text neither starts nor
    // ends with a space and can be compared for equality. A side without an interface prints as
    // nothing: a source reads "HQ-PC1[>Ethernet0]" and a final device "BR-PC1[Ethernet0>]".
    std::string out;
    for (const auto& h : p.hops()) {
        out += (out.empty() ? "" : " ") + h.deviceName + "[" + h.inInterface + ">" + h.outInterface + "]";
    }
    return out;
}

// The sample workspace is loaded once for the suite and shared by its tests through static
// members, because the test framework builds a new fixture object for each test. A test that
// changed the stock or the route source would change what the following tests see.
class SamplePaths : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* sys = std::getenv("MAPDESK_SYSTEM_DIR");
        // A fatal assertion returns from this function at once. The variable has to be checked
        // before the next line, since building a path from a null pointer is undefined.
        ASSERT_NE(sys, nullptr);
        s_ws = fs::path(sys) / "samples" / "workspace";
        std::string error;
        // The database handle is local and is gone when this function returns. What the tests use
        // afterwards is the topology copied into s_topo and the configuration folder.
        auto db = WorkspaceDb::Open((s_ws / WorkspaceDb::kFileName).string(), false, error);
        ASSERT_TRUE(db) << error;
        s_topo = new GlobalDevstock();
        ASSERT_TRUE(db->LoadTopology(*s_topo));
        s_folder = new QVDataFolder((s_ws / "Config" / "Current").string(), "Sample");
        s_routes = new DataFolderRouteSource(*s_folder);
    }
    static void TearDownTestSuite() {
        // Deleted in the reverse order of creation: the route source was built from the folder, so
        // it goes before it.
        delete s_routes;
        delete s_folder;
        delete s_topo;
    }
    // Builds a fresh calculator for every call, so nothing kept inside one calculator can carry
    // over from one path to the next. The pointers must have been set by the suite's setup.
    RoutingPath path(const char* src, const char* dst) {
        return PathCalculator(*s_topo, *s_routes).CalculatePath(IpAddress(src), IpAddress(dst));
    }
    static inline fs::path s_ws;
    static inline GlobalDevstock* s_topo = nullptr;
    static inline QVDataFolder* s_folder = nullptr;
    static inline DataFolderRouteSource* s_routes = nullptr;
};
} // namespace

// The first two cases cross the WAN in opposite directions, so the same routers appear with their
// interfaces swapped: HQ-WAN-R1 is entered at GigabitEthernet0/0/1 one way and at
// GigabitEthernet0/0/0 on the way back. They also end on different distribution switches, which
// covers both at each site.
TEST_F(SamplePaths, KnownPathsBetweenTheSitesGoHopByHop) {
    struct Case {
        // The ends are given as addresses, but the destination is expected as the name of the
        // device that owns the address.
        const char *src, *dst, *hops, *destination;
    } cases[] = {
        {"10.1.10.21", "10.2.10.31",
         "HQ-PC1[>Ethernet0] HQ-DIST1[Vlan10>TenGigabitEthernet1/0/1] "
         "HQ-CORE1[TenGigabitEthernet1/0/2>TenGigabitEthernet1/0/4] "
         "HQ-WAN-R1[GigabitEthernet0/0/1>GigabitEthernet0/0/0] "
         "WAN-PE1[GigabitEthernet0/0/1>GigabitEthernet0/0/0] "
         "WAN-P1[GigabitEthernet0/0/1>GigabitEthernet0/0/2] "
         "WAN-PE2[GigabitEthernet0/0/0>GigabitEthernet0/0/2] "
         "BR-WAN-R1[GigabitEthernet0/0/0>GigabitEthernet0/0/1] "
         "BR-CORE1[TenGigabitEthernet1/0/4>TenGigabitEthernet1/0/2] "
         "BR-DIST1[TenGigabitEthernet1/0/1>Vlan10] BR-PC1[Ethernet0>]",
         "BR-PC1"},
        {"10.2.100.10", "10.1.100.10",
         "BR-SRV1[>Ethernet0] BR-DIST2[Vlan100>TenGigabitEthernet1/0/1] "
         "BR-CORE1[TenGigabitEthernet1/0/3>TenGigabitEthernet1/0/4] "
         "BR-WAN-R1[GigabitEthernet0/0/1>GigabitEthernet0/0/0] "
         "WAN-PE2[GigabitEthernet0/0/2>GigabitEthernet0/0/0] "
         "WAN-P1[GigabitEthernet0/0/2>GigabitEthernet0/0/1] "
         "WAN-PE1[GigabitEthernet0/0/0>GigabitEthernet0/0/1] "
         "HQ-WAN-R1[GigabitEthernet0/0/0>GigabitEthernet0/0/1] "
         "HQ-CORE1[TenGigabitEthernet1/0/4>TenGigabitEthernet1/0/3] "
         "HQ-DIST2[TenGigabitEthernet1/0/1>Vlan100] HQ-SRV1[Ethernet0>]",
         "HQ-SRV1"},
        // Into the DMZ: through the firewall's inside and DMZ interfaces.
        {"10.2.30.32", "172.16.1.10",
         "BR-PC2[>Ethernet0] BR-DIST2[Vlan30>TenGigabitEthernet1/0/1] "
         "BR-CORE1[TenGigabitEthernet1/0/3>TenGigabitEthernet1/0/4] "
         "BR-WAN-R1[GigabitEthernet0/0/1>GigabitEthernet0/0/0] "
         "WAN-PE2[GigabitEthernet0/0/2>GigabitEthernet0/0/0] "
         "WAN-P1[GigabitEthernet0/0/2>GigabitEthernet0/0/1] "
         "WAN-PE1[GigabitEthernet0/0/0>GigabitEthernet0/0/1] "
         "HQ-WAN-R1[GigabitEthernet0/0/0>GigabitEthernet0/0/1] "
         "HQ-CORE1[TenGigabitEthernet1/0/4>TenGigabitEthernet1/0/24] "
         "HQ-FW1[GigabitEthernet1/2>GigabitEthernet1/3] HQ-WEB1[Ethernet0>]",
         "HQ-WEB1"},
    };
    // The completeness check prints the reason, and the hop comparison prints the whole path, so a
    // failure shows both where the path ended and how it got there.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.src) + " -> " + c.dst);
        const RoutingPath p = path(c.src, c.dst);
        EXPECT_TRUE(p.isComplete()) << p.reason();
        EXPECT_EQ(describe(p), c.hops);
        EXPECT_EQ(p.getDestination(), c.destination);
    }
}

TEST_F(SamplePaths, EachHopRecordsTheRouteItUsedAndTheGateway) {
    const RoutingPath p = path("10.1.10.21", "10.2.10.31");
    // Fatal, because the lines below index into the hops and would read past the end of a shorter
    // path.
    ASSERT_GE(p.hopCount(), 3u);
    EXPECT_EQ(p.hops()[0].nextHopIp, IpAddress("10.1.10.1")); // the host's default gateway
    // Hop 1 is HQ-DIST1. Its gateway has to agree with the "via" address in the route text checked
    // next, since both come from the one route that was used.
    EXPECT_EQ(p.hops()[1].nextHopIp, IpAddress("10.1.254.5"));
    EXPECT_EQ(p.hops()[1].routeText, "O 10.2.10.0/24 via 10.1.254.5, TenGigabitEthernet1/0/1");
    // The source is reported as a device name although the path was asked for by address.
    EXPECT_EQ(p.getSource(), "HQ-PC1");
}

TEST_F(SamplePaths, PathsThatCannotCompleteSayWhere) {
    struct Case {
        const char *src, *dst;
        RoutingPath::Status status;
        // Null means that the path must have no hops, which is the case when the source itself
        // cannot be placed. Otherwise it names the device where the path stopped, and that device
        // is still recorded as a hop.
        const char* lastHop;
        const char* reasonPart;
    } cases[] = {
        // 10/8 outside the known subnets is discarded by the HQ core's summary route.
        {"10.1.10.21", "10.99.0.1", RoutingPath::Status::NoRoute, "HQ-CORE1", "has no route to 10.99.0.1"},
        // The internet edge hands it to the provider, which is not in the workspace.
        {"10.1.10.21", "8.8.8.8", RoutingPath::Status::UnknownDevice, "HQ-INET-R1",
         "next hop 203.0.113.1 of HQ-INET-R1"},
        {"192.168.77.5", "10.1.10.21", RoutingPath::Status::Unreachable, nullptr, "source 192.168.77.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.src) + " -> " + c.dst);
        const RoutingPath p = path(c.src, c.dst);
        EXPECT_EQ(p.status(), c.status) << describe(p);
        // Looks for a part of the sentence, so the wording around it may change as long as the
        // device or address at fault is still named.
        EXPECT_NE(p.reason().find(c.reasonPart), std::string::npos) << p.reason();
        if (c.lastHop) {
            // Guards the call to back(), which is undefined on an empty list.
            ASSERT_FALSE(p.hops().empty());
            EXPECT_EQ(p.hops().back().deviceName, c.lastHop);
        } else {
            EXPECT_TRUE(p.hops().empty());
        }
    }
}

TEST_F(SamplePaths, DiscoverPathByEndsUsesTheDevicesAddresses) {
    // The ends are device names here, and the calculator has to find addresses for them. The path
    // must begin and end on the named devices, whichever of their addresses were chosen.
    const RoutingPath p = PathCalculator(*s_topo, *s_routes).DiscoverPathByEnds("HQ-DIST1", "BR-DIST1");
    EXPECT_TRUE(p.isComplete()) << p.reason();
    EXPECT_EQ(p.hops().front().deviceName, "HQ-DIST1");
    EXPECT_EQ(p.hops().back().deviceName, "BR-DIST1");
    const RoutingPath unknown =
        PathCalculator(*s_topo, *s_routes).DiscoverPathByEnds("HQ-DIST1", "NO-SUCH-DEVICE");
    // A name that is not in the workspace gives the same status as a next hop outside it. The
    // reason is what tells them apart, so it has to contain the name.
    EXPECT_EQ(unknown.status(), RoutingPath::Status::UnknownDevice);
    EXPECT_NE(unknown.reason().find("NO-SUCH-DEVICE"), std::string::npos);
}

namespace {
// Two routers on 10.0.0.0/30 and a third one behind R2 that has no route table.
struct SmallNet {
    GlobalDevstock topo;
    MemoryRouteSource routes;
    SmallNet() {
        for (const char* n : {"R1", "R2", "R3"}) {
            topo.AddDevice(TopoDevice{n, 1000, 1000});
        }
        auto addIf = [&](const char* dev, const char* name, const char* ip) {
            TopoInterface i;
            i.deviceName = dev;
            i.name = name;
            // The parse result is dereferenced without a check, so each literal passed in must be
            // a valid address with its prefix length.
            i.ip = *IpLocation::parse(ip);
            topo.AddInterface(i);
        };
        addIf("R1", "Gi0/0", "10.0.0.1/30");
        addIf("R2", "Gi0/0", "10.0.0.2/30");
        addIf("R2", "Gi0/1", "10.0.1.1/30");
        addIf("R3", "Gi0/0", "10.0.1.2/30");
    }
    // Makes a static route with distance 1 that names both the next hop and the interface. Tests
    // that need another distance change the entry afterwards.
    static RouteEntry via(const char* prefix, const char* nh, const char* ifName) {
        RouteEntry r;
        r.code = "S";
        r.prefix = *NetAddress::parse(prefix);
        r.distance = 1;
        r.nextHop = IpAddress(nh);
        r.outInterface = ifName;
        return r;
    }
};
} // namespace

TEST(PathCalculatorRules, ARoutingLoopEndsThePathInsteadOfHanging) {
    SmallNet net;
    net.routes.SetRouteTable("R1", {SmallNet::via("10.9.0.0/16", "10.0.0.2", "Gi0/0")});
    net.routes.SetRouteTable("R2", {SmallNet::via("10.9.0.0/16", "10.0.0.1", "Gi0/0")});
    const RoutingPath p =
        PathCalculator(net.topo, net.routes).CalculatePath(IpAddress("10.0.0.1"), IpAddress("10.9.1.1"));
    EXPECT_EQ(p.status(), RoutingPath::Status::Loop);
    // The return to R1 ends the path without adding R1 a second time, so there are two hops. R2
    // shows Gi0/0 on both sides because the packet leaves by the interface it came in on.
    EXPECT_EQ(describe(p), "R1[>Gi0/0] R2[Gi0/0>Gi0/0]");
    EXPECT_NE(p.reason().find("comes back to R1"), std::string::npos) << p.reason();
}

TEST(PathCalculatorRules, ANextHopWithoutRouteTableStopsWithItsName) {
    SmallNet net;
    net.routes.SetRouteTable("R1", {SmallNet::via("10.9.0.0/16", "10.0.0.2", "Gi0/0")});
    net.routes.SetRouteTable("R2", {SmallNet::via("10.9.0.0/16", "10.0.1.2", "Gi0/1")});
    const RoutingPath p =
        PathCalculator(net.topo, net.routes).CalculatePath(IpAddress("10.0.0.1"), IpAddress("10.9.1.1"));
    EXPECT_EQ(p.status(), RoutingPath::Status::NoRoute);
    EXPECT_EQ(p.hops().back().deviceName, "R3");
    EXPECT_NE(p.reason().find("no route table of R3"), std::string::npos) << p.reason();
}

TEST(PathCalculatorRules, LongestPrefixWinsThenTheLowerDistance) {
    std::vector<RouteEntry> table = {
        SmallNet::via("0.0.0.0/0", "1.1.1.1", "a"), SmallNet::via("10.0.0.0/8", "2.2.2.2", "b"),
        SmallNet::via("10.1.0.0/16", "3.3.3.3", "c"), SmallNet::via("10.1.0.0/16", "4.4.4.4", "d")};
    table[3].distance = 0;
    EXPECT_EQ(PathCalculator::LookupRoute(table, IpAddress("10.1.2.3"))->nextHop, IpAddress("4.4.4.4"));
    EXPECT_EQ(PathCalculator::LookupRoute(table, IpAddress("10.2.2.3"))->nextHop, IpAddress("2.2.2.2"));
    EXPECT_EQ(PathCalculator::LookupRoute(table, IpAddress("11.0.0.1"))->nextHop, IpAddress("1.1.1.1"));
    table.erase(table.begin());
    EXPECT_EQ(PathCalculator::LookupRoute(table, IpAddress("11.0.0.1")), nullptr);
}
