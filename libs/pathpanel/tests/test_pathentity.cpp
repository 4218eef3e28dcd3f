// Paths that were not calculated: a traceroute printout's hops on the
// devices that own their addresses, and a path defined by hand over the
// devices touched on the map.
#include "devstock/GlobalDevstock.h"
#include "pathpanel/PathEntity.h"

#include <gtest/gtest.h>

namespace {

struct Topo {
    GlobalDevstock topo;
    Topo() {
        for (const auto& [name, ip] : {std::pair{"R1", "10.0.0.1"}, {"R2", "10.0.0.2"}}) {
            TopoDevice d{name, 1000, 1000};
            d.manageIp = IpAddress(ip);
            topo.AddDevice(d);
            TopoInterface i;
            i.deviceName = name;
            i.name = "Gi0/0";
            i.ip = *IpLocation::parse(std::string(ip) + "/24");
            topo.AddInterface(i);
        }
    }
};

std::vector<std::string> Devices(const PathEntity& p) {
    std::vector<std::string> out;
    for (const RoutingHop& h : p.GetBranches().front().path.hops())
        out.push_back(h.deviceName);
    return out;
}

} // namespace

TEST(DefinedPath, RunsOverTheDevicesInTheOrderGiven) {
    Topo t;
    const auto p = PathEntity::FromDefinedHops({"R1", "R2", "R1"}, &t.topo);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetPathType(), PathEntity::kManualPath);
    EXPECT_EQ(Devices(*p), (std::vector<std::string>{"R1", "R2", "R1"}));
    EXPECT_EQ(p->GetSource().textForm(), "10.0.0.1");
    EXPECT_EQ(p->GetDestination().textForm(), "10.0.0.1");
    EXPECT_EQ(p->GetName(), "Defined path R1 to R1");
    ASSERT_EQ(p->Listing().size(), 1u);
    EXPECT_EQ(p->Listing().front(), "1. defined by hand, 3 hops: R1 > R2 > R1");
}

TEST(DefinedPath, HopsTakeTheInterfacesOfTheLinkBetweenThem) {
    Topo t;
    t.topo.AddLink({LinkEntry::Kind::L3, "R2", "Gi0/0", "R1", "Gi0/0", {}});
    const auto p = PathEntity::FromDefinedHops({"R1", "R2", "ghost"}, &t.topo);
    ASSERT_TRUE(p);
    const std::vector<RoutingHop>& hops = p->GetBranches().front().path.hops();
    ASSERT_EQ(hops.size(), 3u);
    EXPECT_EQ(hops[0].outInterface, "Gi0/0");
    EXPECT_EQ(hops[0].outIp.textForm(), "10.0.0.1");
    EXPECT_EQ(hops[0].nextHopIp.textForm(), "10.0.0.2");
    EXPECT_EQ(hops[1].inInterface, "Gi0/0");
    EXPECT_EQ(hops[1].inIp.textForm(), "10.0.0.2");
    // No link to the unknown device: its side stays bare.
    EXPECT_TRUE(hops[1].outInterface.empty());
    EXPECT_TRUE(hops[2].inInterface.empty());
}

TEST(DefinedPath, OneDeviceIsAPathOfOneHopBetweenItself) {
    Topo t;
    const auto p = PathEntity::FromDefinedHops({"R2"}, &t.topo);
    ASSERT_TRUE(p);
    EXPECT_EQ(Devices(*p), std::vector<std::string>{"R2"});
    EXPECT_EQ(p->GetSource(), p->GetDestination());
    EXPECT_EQ(p->GetBranches().front().path.getSource(), "R2");
    EXPECT_EQ(p->GetBranches().front().path.getDestination(), "R2");
}

TEST(DefinedPath, NoDeviceNoPathAndAnUnknownDeviceGoesByName) {
    Topo t;
    EXPECT_FALSE(PathEntity::FromDefinedHops({}, &t.topo));
    const auto p = PathEntity::FromDefinedHops({"R1", "ghost"}, &t.topo);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->GetDestination().isNull());
    EXPECT_EQ(Devices(*p).back(), "ghost");
    const auto bare = PathEntity::FromDefinedHops({"R1"}, nullptr);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->GetSource().isNull());
}

TEST(TraceRoutePath, AnsweringHopsOnTheirDevices) {
    Topo t;
    const char* printout = "Tracing the route to 10.0.0.2\n"
                           "  1 10.0.0.1 1 msec\n"
                           "  2 * * *\n"
                           "  3 (10.0.0.2) 2 msec\n"
                           "  4 10.0.0.2 2 msec\n"
                           "  5 192.0.2.9 3 msec\n";
    EXPECT_EQ(PathEntity::TraceRouteHops(printout).size(), 4u);
    const auto p = PathEntity::FromTraceRoute(printout, &t.topo);
    ASSERT_TRUE(p);
    EXPECT_EQ(Devices(*p), (std::vector<std::string>{"R1", "R2", "192.0.2.9"}))
        << "two answers from one device are one hop; an address no device owns is its own";
    EXPECT_EQ(p->GetPathType(), 0);
    EXPECT_FALSE(PathEntity::FromTraceRoute("no hops here\n", &t.topo));
}

namespace {

// A branch over the devices, each written "in|name|out" with empty sides
// left out.
PathEntity::Branch BranchOver(const std::vector<std::string>& hops) {
    PathEntity::Branch b;
    for (const std::string& h : hops) {
        RoutingHop hop;
        const size_t a = h.find('|'), z = h.rfind('|');
        hop.inInterface = h.substr(0, a);
        hop.deviceName = h.substr(a + 1, z - a - 1);
        hop.outInterface = h.substr(z + 1);
        b.path.addHop(hop);
    }
    return b;
}

} // namespace

// Branches that cross the same devices are told apart by the interfaces in
// which they differ; branches whose devices already tell them apart, and a
// branch of its own, are listed by device alone.
TEST(PathListing, BranchesOverTheSameDevicesNameTheirDifferingInterfaces) {
    const std::vector<PathEntity::Branch> branches = {
        BranchOver({"|D2|Te1", "Te1|C1|Te3", "Te3|C2|Gi0", "Gi0|W2|"}),
        BranchOver({"|D2|Te1", "Te1|C1|Te4", "Te4|C2|Gi0", "Gi0|W2|"}),
        BranchOver({"|D2|Te2", "Te2|C2|Gi0", "Gi0|W2|"}),
    };
    EXPECT_EQ(PathEntity::ListBranches(branches, false),
              (std::vector<std::string>{
                  "1. reached, 4 hops: D2 > C1 [Te3] > [Te3] C2 > W2",
                  "2. reached, 4 hops: D2 > C1 [Te4] > [Te4] C2 > W2",
                  "3. reached, 3 hops: D2 > C2 > W2",
              }));

    // Two branches that part at the first link: the source names its way out.
    const std::vector<PathEntity::Branch> atSource = {BranchOver({"|A|Gi1", "Gi1|B|"}),
                                                      BranchOver({"|A|Gi2", "Gi9|B|"})};
    EXPECT_EQ(PathEntity::ListBranches(atSource, false),
              (std::vector<std::string>{"1. reached, 2 hops: A [Gi1] > [Gi1] B",
                                        "2. reached, 2 hops: A [Gi2] > [Gi9] B"}));

    // Branches alike in every interface have nothing to name.
    const std::vector<PathEntity::Branch> twins = {BranchOver({"|A|Gi1", "Gi1|B|"}),
                                                   BranchOver({"|A|Gi1", "Gi1|B|"})};
    EXPECT_EQ(PathEntity::ListBranches(twins, false)[1], "2. reached, 2 hops: A > B");
}
