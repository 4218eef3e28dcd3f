// The path engine on small hand-made networks, each with every branch it
// must find and how each ends: equal-cost branches, a blackholed branch, a
// summary's discard route, a recursive static route, a loop, the hop limit,
// ARP entries present and missing, and the branch cap.
#include "corelib/CGlobalSet.h"
#include "devstock/GlobalDevstock.h"
#include "pathpanel/PathEngine.h"
#include "pathpanel/RouteSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

namespace {

// A network written as its devices' interfaces and route and ARP tables in
// the devices' own words.
struct Net {
    // The stock and the tables are kept together because an engine is compiled from both, and a
    // case hands them over as one shared object.
    GlobalDevstock topo;
    MemoryRouteSource tables;

    // The MAC may be left out of the braces and is then an empty string, which AddIf takes as no
    // MAC.
    struct If {
        std::string name, ip, mac;
    };
    // Adds a device and hands the printed tables to the parser, so these tests depend on
    // ShowTables reading the text correctly. An empty route text still sets a table, unlike a
    // device for which none was set. Returns the net itself so that calls can be chained.
    Net& Router(const std::string& name, const std::vector<If>& ifs, const std::string& routes,
                const char* arp = nullptr) {
        Device(name, 1000, ifs);
        tables.SetRouteTable(name, ShowTables::parseRouteTable(routes).entries);
        // Null sets no ARP table at all, while an empty text sets the result of parsing nothing.
        // The ARP cases below use the empty text for the missing entry.
        if (arp)
            tables.SetArpTable(name, ShowTables::parseArpTable(arp).entries);
        return *this;
    }
    // An end system gets a default gateway in place of a route table, so its way out can only come
    // from that address and its one interface.
    Net& Host(const char* name, If iface, const char* gateway) {
        TopoDevice d{name, 1004, 1004};
        d.defaultGateway = IpAddress(gateway);
        topo.AddDevice(d);
        AddIf(name, iface);
        return *this;
    }
    void Device(const std::string& name, int type, const std::vector<If>& ifs) {
        topo.AddDevice(TopoDevice{name, type, type});
        for (const If& i : ifs)
            AddIf(name, i);
    }
    void AddIf(const std::string& dev, const If& i) {
        TopoInterface t;
        t.deviceName = dev;
        t.name = i.name;
        t.ip = *IpLocation::parse(i.ip);
        // The parse result is dereferenced, so an empty text must not get that far. An interface
        // without a MAC keeps the default value.
        if (!i.mac.empty())
            t.mac = *MacAddress::parse(i.mac);
        topo.AddInterface(t);
    }
};

// "R1[>Gi0/0] R2[Gi0/0>] reached" for each branch.
std::vector<std::string> Describe(const PathEngine& e, const PathResult& r) {
    // Device and interface names are looked up through the engine, so it has to be the one that
    // produced the result. A branch without hops gives just the name of its end, as in "no
    // source".
    std::vector<std::string> out;
    for (const PathBranch& b : r.branches) {
        std::string s;
        for (const PathHop& h : r.Hops(b))
            s += e.DeviceName(h.device) + "[" + e.InterfaceName(h.inInterface) + ">" +
                 e.InterfaceName(h.outInterface) + "] ";
        out.push_back(s + PathEndName(b.end));
    }
    return out;
}

// R1 - R2 - R4 and R1 - R3 - R4: two equal-cost ways to R4's 10.9.0.0/16.
std::shared_ptr<Net> Diamond(const char* r3Routes) {
    auto n = std::make_shared<Net>();
    n->Router("R1", {{"Gi0/0", "10.0.12.1/30"}, {"Gi0/1", "10.0.13.1/30"}, {"Vlan1", "10.1.0.1/24"}},
              "O        10.9.0.0/16 [110/3] via 10.0.12.2, 00:10:00, Gi0/0\n"
              "                     [110/3] via 10.0.13.2, 00:10:00, Gi0/1\n"
              "C        10.1.0.0/24 is directly connected, Vlan1\n");
    // The route prints the interface in its long form while the device has it as Gi0/1. The
    // expected hops show Gi0/1, so the two spellings must be matched as one interface.
    n->Router("R2", {{"Gi0/0", "10.0.12.2/30"}, {"Gi0/1", "10.0.24.1/30"}},
              "O        10.9.0.0/16 [110/2] via 10.0.24.2, 00:10:00, GigabitEthernet0/1\n");
    n->Router("R3", {{"Gi0/0", "10.0.13.2/30"}, {"Gi0/1", "10.0.34.1/30"}}, r3Routes);
    n->Router("R4", {{"Gi0/0", "10.0.24.2/30"}, {"Gi0/1", "10.0.34.2/30"}, {"Lo0", "10.9.0.1/32"}},
              "C        10.0.24.0/30 is directly connected, Gi0/0\n");
    return n;
}

// One network with a question and the expected branches, in the order in which the engine must
// return them. The label also serves as a key: later tests find a case by its text, so changing it
// means changing it there too.
struct Case {
    const char* what;
    std::shared_ptr<Net> net;
    const char *src, *dst;
    std::vector<std::string> branches;
    // These defaults equal the ones that the settings test expects, so a case that leaves them out
    // runs under the usual limits.
    int maxHops = 255;
    int maxBranches = 256;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"equal-cost branches, both reaching",
                     Diamond("O        10.9.0.0/16 [110/2] via 10.0.34.2, 00:10:00, Gi0/1\n"),
                     "10.1.0.50",
                     "10.9.0.1",
                     {"R1[Vlan1>Gi0/0] R2[Gi0/0>Gi0/1] R4[Gi0/0>] reached",
                      "R1[Vlan1>Gi0/1] R3[Gi0/0>Gi0/1] R4[Gi0/1>] reached"}});
    // R3 knows just its connected subnet, so its branch stops there with no way out. The other
    // branch must still be followed to its end.
    cases.push_back(
        {"the second branch is blackholed",
         Diamond("C        10.0.34.0/30 is directly connected, Gi0/1\n"),
         "10.1.0.50",
         "10.9.0.1",
         {"R1[Vlan1>Gi0/0] R2[Gi0/0>Gi0/1] R4[Gi0/0>] reached", "R1[Vlan1>Gi0/1] R3[Gi0/0>] no route"}});
    {
        const char* summary = "O        10.9.1.0/24 [110/2] via 10.0.34.2, 00:10:00, Gi0/1\n"
                              "O        10.9.0.0/16 is a summary, 00:10:00, Null0\n";
        cases.push_back(
            {"an address inside the summary but on no subnet is discarded there",
             Diamond(summary),
             "10.1.0.50",
             "10.9.7.7",
             {"R1[Vlan1>Gi0/0] R2[Gi0/0>Gi0/1] R4[Gi0/0>] no route", "R1[Vlan1>Gi0/1] R3[Gi0/0>] discard"}});
    }
    {
        // R1's static route names R3's address, two hops away; R1's own
        // table reaches it through R2, so the packet goes to R2, not to R3.
        auto n = std::make_shared<Net>();
        n->Router("R1", {{"Gi0/0", "10.0.0.1/30"}},
                  "S        192.168.5.0/24 [1/0] via 10.0.1.2\n"
                  "S        192.168.6.0/24 [1/0] via 172.31.0.9\n"
                  "O        10.0.1.0/30 [110/2] via 10.0.0.2, 00:01:00, Gi0/0\n");
        n->Router("R2", {{"Gi0/0", "10.0.0.2/30"}, {"Gi0/1", "10.0.1.1/30"}},
                  "S        192.168.5.0/24 [1/0] via 10.0.1.2\n");
        // R3 has no routes, yet a packet to one of its own addresses has arrived and needs no
        // lookup.
        n->Router("R3", {{"Gi0/0", "10.0.1.2/30"}, {"Lo0", "192.168.5.1/32"}, {"Lo1", "192.168.6.1/32"}}, "");
        cases.push_back({"a recursive static route",
                         n,
                         "10.0.0.1",
                         "192.168.5.1",
                         {"R1[>Gi0/0] R2[Gi0/0>Gi0/1] R3[Gi0/0>] reached"}});
        cases.push_back({"a recursive next hop the device cannot reach",
                         n,
                         "10.0.0.1",
                         "192.168.6.1",
                         {"R1[>] no route"}});
    }
    {
        auto n = std::make_shared<Net>();
        n->Router("R1", {{"Gi0/0", "10.0.0.1/30"}}, "S        10.9.0.0/16 [1/0] via 10.0.0.2, Gi0/0\n");
        n->Router("R2", {{"Gi0/0", "10.0.0.2/30"}}, "S        10.9.0.0/16 [1/0] via 10.0.0.1, Gi0/0\n");
        // Each router points at the other. The branch ends after R2 as a loop and does not run on
        // to the hop limit, which has an end of its own.
        cases.push_back({"a static loop", n, "10.0.0.1", "10.9.1.1", {"R1[>Gi0/0] R2[Gi0/0>Gi0/0] loop"}});
    }
    {
        // A chain R1 - R2 - R3 - R4 - R5 towards R5's 10.9.0.1.
        auto n = std::make_shared<Net>();
        for (int i = 1; i <= 5; ++i) {
            const std::string n1 = std::to_string(i - 1), n2 = std::to_string(i);
            std::vector<Net::If> ifs;
            if (i > 1)
                ifs.push_back({"Gi0/0", "10.0." + n1 + ".2/30"});
            if (i < 5)
                ifs.push_back({"Gi0/1", "10.0." + n2 + ".1/30"});
            else
                ifs.push_back({"Lo0", "10.9.0.1/32"});
            n->Router("R" + n2, ifs,
                      i < 5 ? "O        10.9.0.0/16 [110/1] via 10.0." + n2 + ".2, 00:01:00, Gi0/1\n" : "");
        }
        cases.push_back({"within the hop limit",
                         n,
                         "10.0.1.1",
                         "10.9.0.1",
                         {"R1[>Gi0/1] R2[Gi0/0>Gi0/1] R3[Gi0/0>Gi0/1] R4[Gi0/0>Gi0/1] R5[Gi0/0>] reached"}});
        // The same chain with a limit of 3: three devices are recorded, the third with its
        // outgoing interface, and the branch ends before R4. No device repeats, so calling this a
        // loop would be wrong.
        cases.push_back({"beyond the hop limit: not a loop",
                         n,
                         "10.0.1.1",
                         "10.9.0.1",
                         {"R1[>Gi0/1] R2[Gi0/0>Gi0/1] R3[Gi0/0>Gi0/1] hop limit"},
                         3});
    }
    {
        // R1's gateway 10.0.0.254 is a shared address that no interface
        // carries: only R1's ARP entry says whose it is, by R2's MAC.
        const char* routes = "S        10.9.0.0/16 [1/0] via 10.0.0.254, Gi0/0\n"
                             "S        10.8.0.0/16 [1/0] via 10.0.0.3, Gi0/0\n";
        const char* arp = "Protocol  Address          Age (min)  Hardware Addr   Type   Interface\n"
                          "Internet  10.0.0.254              3   0000.0c07.ac01  ARPA   Gi0/0\n";
        // Builds the network with or without the ARP entry and changes nothing else, so a
        // different result can come only from that entry. R2's interface carries the MAC which the
        // entry gives for 10.0.0.254.
        auto make = [&](bool withArp) {
            auto n = std::make_shared<Net>();
            n->Router("R1", {{"Gi0/0", "10.0.0.1/24", "0000.1111.0001"}}, routes, withArp ? arp : "");
            n->Router("R2", {{"Gi0/0", "10.0.0.2/24", "0000.0c07.ac01"}, {"Lo0", "10.9.0.1/32"}}, "");
            n->Router("R3", {{"Gi0/0", "10.0.0.3/24", "0000.1111.0003"}, {"Lo0", "10.8.0.1/32"}}, "");
            return n;
        };
        cases.push_back({"a gateway known by its ARP entry",
                         make(true),
                         "10.0.0.1",
                         "10.9.0.1",
                         {"R1[>Gi0/0] R2[Gi0/0>] reached"}});
        // The route names Gi0/0, so the outgoing interface is known even though the neighbour
        // behind it is not. The branch ends at R1 and must not guess between R2 and R3, which
        // share the subnet.
        cases.push_back({"the same gateway with its ARP entry missing",
                         make(false),
                         "10.0.0.1",
                         "10.9.0.1",
                         {"R1[>Gi0/0] unknown next hop"}});
        // The ARP table is there but holds no line for 10.0.0.3. The next hop is then found as the
        // address of R3's own interface, so a missing ARP line alone does not end a path.
        cases.push_back({"a gateway missing from ARP but owning its address",
                         make(true),
                         "10.0.0.1",
                         "10.8.0.1",
                         {"R1[>Gi0/0] R3[Gi0/0>] reached"}});
    }
    {
        // A host behind R1 through its default gateway; the cap keeps one branch.
        auto n = Diamond("O        10.9.0.0/16 [110/2] via 10.0.34.2, 00:10:00, Gi0/1\n");
        n->Host("PC1", {"Eth0", "10.1.0.50/24"}, "10.1.0.1");
        cases.push_back({"from an end system, only the primary path",
                         n,
                         "10.1.0.50",
                         "10.9.0.1",
                         {"PC1[>Eth0] R1[Vlan1>Gi0/0] R2[Gi0/0>Gi0/1] R4[Gi0/0>] reached"},
                         255,
                         1});
        // No interface subnet contains 192.0.2.1. The result is still one branch, without hops, so
        // that the failure is reported as an end like the others.
        cases.push_back(
            {"a source on no subnet of the workspace", n, "192.0.2.1", "10.9.0.1", {"no source"}});
    }
    return cases;
}

} // namespace

TEST(PathEngine, HandMadeNetworksGiveEveryBranchWithItsEnd) {
    for (Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The engine is compiled anew for each case from that case's own stock and tables, so
        // nothing carries over between networks.
        const auto engine = PathEngine::Compile(c.net->topo, c.net->tables);
        PathOptions o;
        o.maxHops = c.maxHops;
        o.maxBranches = c.maxBranches;
        const PathResult r = engine->Discover(IpAddress(c.src), IpAddress(c.dst), o);
        // Comparing whole lists also checks the number and order of the branches: an extra,
        // missing or swapped branch fails.
        EXPECT_EQ(Describe(*engine, r), c.branches);
    }
}

// What the user reads of an end, and the branch as the routing path that is drawn.
TEST(PathEngine, EndsAreToldApartInWordsAndInTheRoutingPath) {
    std::vector<Case> cases = Cases();
    struct Expect {
        const char* what;
        RoutingPath::Status status;
        const char* reason;
    } expects[] = {
        {"an address inside the summary but on no subnet is discarded there", RoutingPath::Status::NoRoute,
         "R3 has no route to 10.9.7.7 (it discards it: O 10.9.0.0/16 is a summary, Null0)."},
        {"a static loop", RoutingPath::Status::Loop, "Routing loop: the path to 10.9.1.1 comes back to R1."},
        {"beyond the hop limit: not a loop", RoutingPath::Status::Unreachable,
         "The path to 10.9.0.1 is longer than 3 hops."},
        {"the same gateway with its ARP entry missing", RoutingPath::Status::UnknownDevice,
         "The next hop 10.0.0.254 of R1 towards 10.9.0.1 is not a device of the workspace."},
        {"a recursive next hop the device cannot reach", RoutingPath::Status::NoRoute,
         "R1 has no route to the next hop 172.31.0.9 of its route to 192.168.6.1 (S 192.168.6.0/24 via "
         "172.31.0.9)."},
    };
    for (const Expect& x : expects) {
        SCOPED_TRACE(x.what);
        // One side is made a std::string so that the texts are compared. Two plain character
        // pointers would be compared by address.
        const auto c = std::find_if(cases.begin(), cases.end(),
                                    [&](const Case& k) { return k.what == std::string(x.what); });
        ASSERT_NE(c, cases.end());
        const auto engine = PathEngine::Compile(c->net->topo, c->net->tables);
        PathOptions o;
        o.maxHops = c->maxHops;
        const PathResult r = engine->Discover(IpAddress(c->src), IpAddress(c->dst), o);
        // Takes the last branch, which is the one of interest: in the summary case the first ends
        // at R4 without a route and the second is the discard at R3. The other cases listed have a
        // single branch.
        const RoutingPath p = engine->ToRoutingPath(r, r.branches.size() - 1);
        EXPECT_EQ(p.status(), x.status);
        EXPECT_EQ(p.reason(), x.reason);
    }
    // The recursive route: R1 hands the packet to the neighbour its own table
    // names, and the hop keeps the route as the table printed it.
    const auto c = std::find_if(cases.begin(), cases.end(), [](const Case& k) {
        return k.what == std::string("a recursive static route");
    });
    const auto engine = PathEngine::Compile(c->net->topo, c->net->tables);
    const RoutingPath p = engine->ToRoutingPath(engine->Discover(IpAddress(c->src), IpAddress(c->dst)), 0);
    ASSERT_EQ(p.hopCount(), 3u);
    EXPECT_EQ(p.hops()[0].nextHopIp, IpAddress("10.0.0.2"));
    EXPECT_EQ(p.hops()[0].routeText, "S 192.168.5.0/24 via 10.0.1.2");
    EXPECT_TRUE(p.isComplete());
    EXPECT_EQ(p.getDestination(), "R3");
}

// From a device: a router starts itself, an end system through its gateway.
TEST(PathEngine, FromADeviceOrBetweenTwo) {
    auto n = Diamond("O        10.9.0.0/16 [110/2] via 10.0.34.2, 00:10:00, Gi0/1\n");
    n->Host("PC1", {"Eth0", "10.1.0.50/24"}, "10.1.0.1");
    const auto engine = PathEngine::Compile(n->topo, n->tables);
    // With a cap of 1 each start gives one branch, so the rows below can hold a single expected
    // text.
    PathOptions primary;
    primary.maxBranches = 1;
    PathResult r;
    std::string error;
    const struct {
        const char* from;
        const char* first;
    } rows[] = {{"r2", "R2[>Gi0/1] R4[Gi0/0>] reached"},
                {"PC1", "PC1[>Eth0] R1[Vlan1>Gi0/0] R2[Gi0/0>Gi0/1] R4[Gi0/0>] reached"}};
    for (const auto& row : rows) {
        // The name "r2" finds R2, so device names are matched without regard to case. R2 starts
        // the path itself and has no incoming interface; PC1 has to go through R1 first.
        ASSERT_TRUE(engine->DiscoverFromDevice(row.from, IpAddress("10.9.0.1"), primary, r, error)) << error;
        EXPECT_EQ(Describe(*engine, r), std::vector<std::string>{row.first}) << row.from;
    }
    // An unknown start makes the call return false with a message, where an unplaced source
    // address gives a result with a "no source" end.
    EXPECT_FALSE(engine->DiscoverFromDevice("R9", IpAddress("10.9.0.1"), primary, r, error));
    EXPECT_EQ(error, "R9 is not a device of the workspace.");
    ASSERT_TRUE(engine->DiscoverByEnds("PC1", "R1", primary, r, error)) << error;
    // R1 has several addresses, and the path is accepted by the name of the device it ends on, so
    // the test does not depend on which one was chosen.
    EXPECT_EQ(engine->ToRoutingPath(r, 0).getDestination(), "R1");
    EXPECT_FALSE(engine->DiscoverByEnds("PC1", "R9", primary, r, error));
    EXPECT_EQ(error, "R9 is not a device of the workspace with an address.");
}

// The branch cap and the hop limit come from the user's settings; values out
// of range keep the defaults.
TEST(PathEngine, OptionsFromTheSettings) {
    // The accepted ranges show at their edges: 65536 branches and 255 hops are kept, as is 1 hop,
    // while 0, -3 and 70000 branches and 0 and 256 hops are refused. A refused value becomes the
    // default and is not cut to the nearest limit: 70000 gives 256. Each setting is judged alone,
    // so the last row keeps its 1 hop.
    struct Row {
        int branches, hops;
        int wantBranches, wantHops;
    } rows[] = {{16, 30, 16, 30},
                {0, 256, 256, 255},
                {-3, 0, 256, 255},
                {65536, 255, 65536, 255},
                {70000, 1, 256, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.branches) + " " + std::to_string(r.hops));
        // Writes into the configuration shared by the whole process, which FromSettings reads on
        // the next call.
        CGlobalSet::GetConf().SetValue("Path", "MaxBranches", r.branches);
        CGlobalSet::GetConf().SetValue("Path", "MaxHops", r.hops);
        const PathOptions o = PathOptions::FromSettings();
        EXPECT_EQ(o.maxBranches, r.wantBranches);
        EXPECT_EQ(o.maxHops, r.wantHops);
    }
    // Puts the default values back. The last row leaves 70000 and 1 behind, and a later test in
    // the same process that read its options from the settings would stop after one hop. The
    // checks in the loop are not fatal, so these lines run even when a row fails.
    CGlobalSet::GetConf().SetValue("Path", "MaxBranches", 256);
    CGlobalSet::GetConf().SetValue("Path", "MaxHops", 255);
}
