// The route-table parser on real-looking output of each platform, including
// lines that are malformed: those are skipped and reported with their line numbers.
#include "netprims/ShowTables.h"

#include <gtest/gtest.h>

namespace {
std::vector<int> issueLines(const std::vector<ParseIssue>& issues) {
    std::vector<int> out;
    for (const auto& i : issues) {
        out.push_back(i.lineNo);
    }
    return out;
}
} // namespace

TEST(RouteTableParser, ReadsCodesPrefixesNextHopsAndEqualCostPaths) {
    const char* text = R"(R1#show ip route
Codes: L - local, C - connected, S - static, R - RIP, M - mobile, B - BGP
       D - EIGRP, EX - EIGRP external, O - OSPF, IA - OSPF inter area
       * - candidate default, U - per-user static route, o - ODR

Gateway of last resort is 10.0.0.1 to network 0.0.0.0

S*       0.0.0.0/0 [1/0] via 10.0.0.1
      10.0.0.0/8 is variably subnetted, 6 subnets, 3 masks
C        10.0.0.0/30 is directly connected, GigabitEthernet0/0
L        10.0.0.2/32 is directly connected, GigabitEthernet0/0
O IA     10.5.0.0/16 [110/20] via 10.0.0.1, 2w3d, GigabitEthernet0/0
                     [110/20] via 10.0.1.1, 2w3d, GigabitEthernet0/1
S        10.9.0.0/16 is directly connected, Null0
D EX     10.8.0.0/24 [170/3072] via 10.0.1.1, 00:12:01, GigabitEthernet0/1
O        10.7.0.0/24 [110/x] via 10.0.0.1, GigabitEthernet0/0
B        10.6.0.0 [20/0] via 192.0.2.1, 1d02h
      172.16.0.0/24 is subnetted, 1 subnets
O        172.16.4.0 [110/2] via 10.0.0.1, 00:00:10, GigabitEthernet0/0
garbage line here
C        10.3.3.300/24 is directly connected, Vlan3
)";
    const auto r = ShowTables::parseRouteTable(text);
    ASSERT_EQ(r.entries.size(), 9u);
    EXPECT_EQ(r.entries[0].code, "S*");
    EXPECT_EQ(r.entries[0].prefix.textForm(), "0.0.0.0/0");
    EXPECT_EQ(r.entries[0].nextHop.textForm(), "10.0.0.1");
    EXPECT_TRUE(r.entries[1].isConnected());
    EXPECT_EQ(r.entries[1].outInterface, "GigabitEthernet0/0");
    EXPECT_EQ(r.entries[3].code, "O IA");
    EXPECT_EQ(r.entries[3].distance, 110);
    EXPECT_EQ(r.entries[3].metric, 20);
    EXPECT_EQ(r.entries[4].prefix, r.entries[3].prefix); // the equal-cost continuation
    EXPECT_EQ(r.entries[4].nextHop.textForm(), "10.0.1.1");
    EXPECT_EQ(r.entries[4].outInterface, "GigabitEthernet0/1");
    EXPECT_TRUE(r.entries[5].isDiscard());
    EXPECT_EQ(r.entries[6].code, "D EX");
    EXPECT_EQ(r.entries[7].prefix.textForm(), "10.0.0.0/8"); // classful without a length
    EXPECT_EQ(r.entries[7].outInterface, "");
    EXPECT_EQ(r.entries[8].prefix.textForm(), "172.16.4.0/24"); // length from "is subnetted"
    EXPECT_EQ(issueLines(r.issues), (std::vector<int>{16, 20, 21}));
}

// An incomplete entry (asked for, not answered) is valid output: it is left

// The awkward lines of real devices: each line gives the entry it stands for,
// and none counts as a problem.
TEST(RouteTableParser, AwkwardLinesOfRealDevices) {
    struct RouteCase {
        const char* what;
        const char* text;
        const char* prefix;
        const char* nextHop; // "" for none
        const char* outInterface;
    };
    const RouteCase routes[] = {
        {"a prefix wrapped onto two lines",
         "O E2     10.5.0.0/16\n           [110/20] via 10.0.0.2, 2d01h, GigabitEthernet1\n", "10.5.0.0/16",
         "10.0.0.2", "GigabitEthernet1"},
        {"a firewall's mask notation", "S        10.1.0.0 255.255.0.0 [1/0] via 192.0.2.1, outside\n",
         "10.1.0.0/16", "192.0.2.1", "outside"},
        {"a firewall's default route", "S*       0.0.0.0 0.0.0.0 [1/0] via 203.0.113.1, outside\n",
         "0.0.0.0/0", "203.0.113.1", "outside"},
        {"a connected route in mask notation",
         "C        10.2.0.0 255.255.255.0 is directly connected, inside\n", "10.2.0.0/24", "", "inside"},
        {"a replicated route", "B    +   10.9.0.0/24 [20/0] via 10.0.0.9, 00:10:01\n", "10.9.0.0/24",
         "10.0.0.9", ""},
        {"a next-hop override", "O %     10.8.0.0/24 [110/3] via 10.0.0.8, 00:01:00, Vlan8\n", "10.8.0.0/24",
         "10.0.0.8", "Vlan8"},
        {"a next hop in another table", "B        10.7.0.0/24 [200/0] via 10.0.0.7 (CUST-A), 00:00:12\n",
         "10.7.0.0/24", "10.0.0.7", ""},
        {"a summary's discard route", "D        10.0.0.0/8 is a summary, 00:12:01, Null0\n", "10.0.0.0/8", "",
         "Null0"},
        {"an OSPF area range's discard route", "O        10.1.0.0/16 is a summary, 00:00:25, Null0\n",
         "10.1.0.0/16", "", "Null0"},
        {"an inter-area summary", "O IA     10.1.0.0/16 is a summary, 1d02h, Null0\n", "10.1.0.0/16", "",
         "Null0"},
        {"a classful summary under its header",
         "     10.0.0.0/16 is subnetted, 2 subnets\nO       10.1.0.0 is a summary, 00:00:25, Null0\n",
         "10.1.0.0/16", "", "Null0"},
        {"a summary without its age", "O        10.1.0.0/16 is a summary, Null0\n", "10.1.0.0/16", "",
         "Null0"},
        {"a summary with its distance", "O        10.1.0.0/16 [110/1] is a summary, 00:00:25, Null0\n",
         "10.1.0.0/16", "", "Null0"},
        {"an aggregate's discard route", "B        10.0.0.0/8 [200/0] via 0.0.0.0, 00:00:12, Null0\n",
         "10.0.0.0/8", "", "Null0"},
    };
    for (const RouteCase& c : routes) {
        SCOPED_TRACE(c.what);
        const auto r = ShowTables::parseRouteTable(c.text);
        ASSERT_EQ(r.entries.size(), 1u);
        EXPECT_TRUE(r.issues.empty()) << r.issues.front().reason;
        EXPECT_EQ(r.entries[0].prefix.textForm(), c.prefix);
        EXPECT_EQ(r.entries[0].nextHop.isNull() ? std::string() : r.entries[0].nextHop.textForm(), c.nextHop);
        EXPECT_EQ(r.entries[0].outInterface, c.outInterface);
        EXPECT_EQ(r.entries[0].isDiscard(), std::string(c.outInterface) == "Null0");
    }
    // A wrapped prefix whose next line never comes is reported, not lost.
    EXPECT_EQ(issueLines(ShowTables::parseRouteTable("O E2     10.5.0.0/16\n\n").issues),
              (std::vector<int>{1}));
}
