// The route-table parser on real-looking output of each platform, including
// lines that are malformed: those are skipped and reported with their line numbers.
#include "Captures.h"

#include "netprims/ShowTables.h"
#include "netprims/StoredRoutes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// One entry on one line, so that a whole table compares at a glance:
// "CUST-A: B 10.2.0.0/16 [200/0] via 10.9.9.9 Bundle-Ether1".
std::string describe(const RouteEntry& e) {
    // An entry without a VRF gets no "CUST-A: " part. The two cases must look different, because a
    // missing or leftover VRF is one of the faults these comparisons have to show.
    std::string s = e.vrf.empty() ? std::string() : e.vrf + ": ";
    s += e.code + " " + e.prefix.textForm() + " [" + std::to_string(e.distance) + "/" +
         std::to_string(e.metric) + "]";
    // A null next hop adds nothing, not even the word "via". A connected route that wrongly kept a
    // gateway thus differs from its expected text.
    if (!e.nextHop.isNull())
        s += " via " + e.nextHop.textForm();
    if (!e.outInterface.empty())
        s += " " + e.outInterface;
    return s;
}

// Turns a whole table into texts in the parser's order. Comparing the result with a list checks
// count, order and every printed field in one step, and a failure prints both lists in readable
// form.
std::vector<std::string> describe(const std::vector<RouteEntry>& entries) {
    std::vector<std::string> out;
    // The element is a RouteEntry, so this picks the overload for one entry and does not recurse.
    for (const RouteEntry& e : entries)
        out.push_back(describe(e));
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
    // The second argument, the map of address names, is left out here. It matters for firewall
    // tables, which may print a name where an address belongs.
    const auto r = ShowTables::parseRouteTable(text);
    // Nine entries: eight route lines that can be read and one continuation line. ASSERT ends the
    // test here on a different count, so the indexes below stay within the vector.
    ASSERT_EQ(r.entries.size(), 9u);
    // The star of the candidate default stays part of the code.
    EXPECT_EQ(r.entries[0].code, "S*");
    EXPECT_EQ(r.entries[0].prefix.textForm(), "0.0.0.0/0");
    EXPECT_EQ(r.entries[0].nextHop.textForm(), "10.0.0.1");
    // The words "is directly connected" end in a comma and the interface. That name becomes the
    // out interface, and the entry has no next hop.
    EXPECT_TRUE(r.entries[1].isConnected());
    EXPECT_EQ(r.entries[1].outInterface, "GigabitEthernet0/0");
    // A code may have two words. The run of blanks before the prefix does not belong to it, while
    // the single blank inside it stays.
    EXPECT_EQ(r.entries[3].code, "O IA");
    // In "[110/20]" the first number is the distance and the second the metric. Both are checked,
    // so that swapping them would show.
    EXPECT_EQ(r.entries[3].distance, 110);
    EXPECT_EQ(r.entries[3].metric, 20);
    EXPECT_EQ(r.entries[4].prefix, r.entries[3].prefix); // the equal-cost continuation
    // The continuation line has only brackets, gateway, age and interface. Code and prefix come
    // from the route above it, but the next hop and interface must be its own and not those of the
    // first path.
    EXPECT_EQ(r.entries[4].nextHop.textForm(), "10.0.1.1");
    EXPECT_EQ(r.entries[4].outInterface, "GigabitEthernet0/1");
    // The line says "directly connected", yet its interface is Null0, which makes the route a
    // discard route.
    EXPECT_TRUE(r.entries[5].isDiscard());
    EXPECT_EQ(r.entries[6].code, "D EX");
    EXPECT_EQ(r.entries[7].prefix.textForm(), "10.0.0.0/8"); // classful without a length
    // The line ends in "1d02h", which is an age. It must not be taken for an interface name just
    // because it is the last field.
    EXPECT_EQ(r.entries[7].outInterface, "");
    EXPECT_EQ(r.entries[8].prefix.textForm(), "172.16.4.0/24"); // length from "is subnetted"
    EXPECT_EQ(issueLines(r.issues), (std::vector<int>{16, 20, 21}));
}

// The awkward lines of real devices: each text gives the one entry it stands for,
// and none counts as a problem.
TEST(RouteTableParser, AwkwardLinesOfRealDevices) {
    // One row gives a text and the fields of its single entry. Distance and metric are not
    // compared here; the capture tests cover them through describe().
    struct RouteCase {
        // Says what is special about the row. It is shown when a check fails, since the text alone
        // rarely tells why it is there.
        const char* what;
        // A borrowed pointer. For the rows built from strings, those strings must live as long as
        // the array, so they are declared before it in the same scope.
        const char* text;
        // The expected code after marks such as "+" and "%" are dropped: "B    +" gives "B", and
        // "O %" gives "O".
        const char* code;
        const char* prefix;
        const char* nextHop; // "" for none
        // Empty when the line names no interface, as when it ends with an age or a remark like
        // "(CUST-A)".
        const char* outInterface;
        // Rows that leave this out expect an entry without a VRF, which also proves that no VRF is
        // made up for a table without a header.
        const char* vrf = "";
    };
    // This header sets the VRF of the entries after it, so the rows built on it expect "default"
    // and not an empty VRF.
    const char* nxosDefault = "IP Route Table for VRF \"default\"\n";
    // On NX-OS the prefix stands alone on its line and the paths follow, so neither line makes a
    // route by itself. The explicit std::string is needed because two character pointers cannot be
    // added.
    const std::string nxosPrefix = std::string(nxosDefault) + "10.2.0.0/16, ubest/mbest: 1/0\n";
    // "attached" marks a prefix on a local network. The protocol word at the end of the path below
    // it still decides the code.
    const std::string nxosAttached = std::string(nxosDefault) + "10.1.1.0/24, ubest/mbest: 1/0, attached\n";
    // The protocol field "eigrp-100" gives the code D. The process number after the dash is not
    // part of it, and "internal" adds no second word.
    const std::string eigrpPath =
        nxosPrefix + "    *via 10.1.1.5, Eth1/3, [90/3072], 00:10:10, eigrp-100, internal\n";
    // For a direct path the address after "via" is on the prefix's own network and is no gateway.
    // The entry gets code C, the interface Vlan10 and no next hop.
    const std::string directPath = nxosAttached + "    *via 10.1.1.1, Vlan10, [0/0], 1w2d, direct\n";
    // The same line ending in "local" gives L, again without a next hop. Only the last word
    // differs from the direct path.
    const std::string localPath = nxosAttached + "    *via 10.1.1.1, Vlan10, [0/0], 1w2d, local\n";
    // A protocol without a letter code keeps its own word, here "hsrp". Unlike direct and local
    // paths, it also keeps the address after "via" as next hop.
    const std::string hsrpPath = nxosAttached + "    *via 10.1.1.1, Vlan10, [0/0], 1w2d, hsrp\n";
    const std::string amPath = nxosAttached + "    *via 10.1.1.7, Vlan10, [250/0], 00:01:02, am\n";
    // "%default" names the VRF of the next hop and must be cut off before the address is read. The
    // entry's own VRF still comes from the header. No interface is printed, and the trailing "tag
    // 65000" must not be taken for one.
    const std::string bgpPath =
        nxosPrefix + "    *via 10.2.2.2%default, [200/0], 01:02:03, bgp-65000, internal, tag 65000\n";
    // The star before "via" marks a best path and is not the candidate-default star of IOS, so the
    // expected code is "S" and not "S*".
    const std::string staticPath = "IP Route Table for VRF \"CUST-A\"\n0.0.0.0/0, ubest/mbest: 1/0\n"
                                   "    *via 10.1.1.1, Eth1/1, [1/0], 2d03h, static\n";
    // Two paths stand under the prefix, but just the starred one is in use. The rip path must be
    // dropped without a report, leaving one entry with code O.
    const std::string notBestPath = nxosPrefix +
                                    "    *via 10.0.0.1, Eth1/1, [110/41], 3d01h, ospf-1, intra\n" +
                                    "     via 10.0.0.5, Eth1/2, [120/2], 3d01h, rip-1, rip\n";
    // The path has no star, but "ubest/mbest: 1/0" promises one unicast path, so it is kept. Under
    // "0/1" the same kind of line gives nothing, as the test of lines that are no routes shows.
    const std::string onlyPath = nxosPrefix + "    via 10.0.0.5, Eth1/2, [110/41], 3d01h, ospf-1, intra\n";
    // The last word refines an OSPF code: "inter" gives "O IA", while "intra" leaves plain "O".
    const std::string interPath = nxosPrefix + "    *via 10.0.0.5, Eth1/2, [110/41], 3d01h, ospf-1, inter\n";
    // "type-2" gives "O E2", so that NX-OS routes carry the same codes as those IOS prints itself.
    const std::string type2Path = nxosPrefix + "    *via 10.0.0.5, Eth1/2, [110/20], 3d01h, ospf-1, type-2\n";
    const RouteCase routes[] = {
        {"a prefix wrapped onto two lines",
         "O E2     10.5.0.0/16\n           [110/20] via 10.0.0.2, 2d01h, GigabitEthernet1\n", "O E2",
         "10.5.0.0/16", "10.0.0.2", "GigabitEthernet1"},
        {"a firewall's mask notation", "S        10.1.0.0 255.255.0.0 [1/0] via 192.0.2.1, outside\n", "S",
         "10.1.0.0/16", "192.0.2.1", "outside"},
        {"a firewall's default route", "S*       0.0.0.0 0.0.0.0 [1/0] via 203.0.113.1, outside\n", "S*",
         "0.0.0.0/0", "203.0.113.1", "outside"},
        {"a connected route in mask notation",
         "C        10.2.0.0 255.255.255.0 is directly connected, inside\n", "C", "10.2.0.0/24", "", "inside"},
        {"a firewall's VPN host route",
         "V        10.8.0.5 255.255.255.255 connected by VPN (advertised), outside\n", "V", "10.8.0.5/32", "",
         "outside"},
        {"a firewall's local route", "L        10.1.1.1 255.255.255.255 is directly connected, inside\n", "L",
         "10.1.1.1/32", "", "inside"},
        {"a replicated route", "B    +   10.9.0.0/24 [20/0] via 10.0.0.9, 00:10:01\n", "B", "10.9.0.0/24",
         "10.0.0.9", ""},
        {"a next-hop override", "O %     10.8.0.0/24 [110/3] via 10.0.0.8, 00:01:00, Vlan8\n", "O",
         "10.8.0.0/24", "10.0.0.8", "Vlan8"},
        {"a next hop in another table", "B        10.7.0.0/24 [200/0] via 10.0.0.7 (CUST-A), 00:00:12\n", "B",
         "10.7.0.0/24", "10.0.0.7", ""},
        {"a summary's discard route", "D        10.0.0.0/8 is a summary, 00:12:01, Null0\n", "D",
         "10.0.0.0/8", "", "Null0"},
        {"an OSPF area range's discard route", "O        10.1.0.0/16 is a summary, 00:00:25, Null0\n", "O",
         "10.1.0.0/16", "", "Null0"},
        {"an inter-area summary", "O IA     10.1.0.0/16 is a summary, 1d02h, Null0\n", "O IA", "10.1.0.0/16",
         "", "Null0"},
        {"a classful summary under its header",
         "     10.0.0.0/16 is subnetted, 2 subnets\nO       10.1.0.0 is a summary, 00:00:25, Null0\n", "O",
         "10.1.0.0/16", "", "Null0"},
        {"a summary without its age", "O        10.1.0.0/16 is a summary, Null0\n", "O", "10.1.0.0/16", "",
         "Null0"},
        {"a summary with its distance", "O        10.1.0.0/16 [110/1] is a summary, 00:00:25, Null0\n", "O",
         "10.1.0.0/16", "", "Null0"},
        {"an aggregate's discard route", "B        10.0.0.0/8 [200/0] via 0.0.0.0, 00:00:12, Null0\n", "B",
         "10.0.0.0/8", "", "Null0"},
        // Codes of two words: everything before the prefix, one blank between.
        {"an eBGP route", "B E      10.2.0.0/16 [200/0] via 10.1.1.2, Ethernet1\n", "B E", "10.2.0.0/16",
         "10.1.1.2", "Ethernet1"},
        {"an iBGP route", "B I      10.3.0.0/16 [200/0] via 10.1.1.2, Ethernet1\n", "B I", "10.3.0.0/16",
         "10.1.1.2", "Ethernet1"},
        {"a BGP aggregate", "A B      10.0.0.0/8 is directly connected, Null0\n", "A B", "10.0.0.0/8", "",
         "Null0"},
        {"an IS-IS level-1 route", "i L1     10.5.5.0/24 [115/10] via 10.0.0.2, 00:10:00, Gi0/0\n", "i L1",
         "10.5.5.0/24", "10.0.0.2", "Gi0/0"},
        {"an external default", "O*E2  0.0.0.0/0 [110/1] via 10.0.0.2, 00:10:00, Gi0/0\n", "O*E2",
         "0.0.0.0/0", "10.0.0.2", "Gi0/0"},
        {"an external default in mask notation",
         "O E2     0.0.0.0 0.0.0.0 [110/1] via 10.1.1.5, 1:02:03, inside\n", "O E2", "0.0.0.0/0", "10.1.1.5",
         "inside"},
        // EOS.
        {"an EOS connected /31", "C        10.0.0.0/31 is directly connected, Ethernet49/1\n", "C",
         "10.0.0.0/31", "", "Ethernet49/1"},
        {"an EOS static route out of the management port",
         "S        0.0.0.0/0 [1/0] via 10.0.0.1, Management1\n", "S", "0.0.0.0/0", "10.0.0.1", "Management1"},
        {"an EOS default route under its gateway header",
         "Gateway of last resort:\n S        0.0.0.0/0 [1/0] via 10.0.0.1, Management1\n", "S", "0.0.0.0/0",
         "10.0.0.1", "Management1"},
        {"the EOS gateway's route repeated in the table",
         "Gateway of last resort:\n S        0.0.0.0/0 [1/0] via 10.0.0.1, Management1\n\n"
         " S        0.0.0.0/0 [1/0] via 10.0.0.1, Management1\n",
         "S", "0.0.0.0/0", "10.0.0.1", "Management1"},
        {"an EOS route over EVPN",
         " B I      10.200.0.0/16 [200/0] via VTEP 10.255.0.7 VNI 50100 router-mac 50:00:00:d5:5d:c0 "
         "local-interface Vxlan1\n",
         "B I", "10.200.0.0/16", "10.255.0.7", "Vxlan1"},
        {"an EOS table's VRF", "VRF: CUST-A\n C        10.1.1.0/24 is directly connected, Vlan100\n", "C",
         "10.1.1.0/24", "", "Vlan100", "CUST-A"},
        // IOS-XR: ages before the interface, remarks after the gateway, its interface names.
        {"an XR connected route",
         "C    10.0.0.0/30 is directly connected, 00:10:00, GigabitEthernet0/0/0/0\n", "C", "10.0.0.0/30", "",
         "GigabitEthernet0/0/0/0"},
        {"an XR local route", "L    10.0.0.1/32 is directly connected, 00:10:00, GigabitEthernet0/0/0/0\n",
         "L", "10.0.0.1/32", "", "GigabitEthernet0/0/0/0"},
        {"an XR OSPF route", "O    10.1.1.0/24 [110/2] via 10.0.0.2, 00:10:00, GigabitEthernet0/0/0/0\n", "O",
         "10.1.1.0/24", "10.0.0.2", "GigabitEthernet0/0/0/0"},
        {"an XR default without its interface", "S*   0.0.0.0/0 [1/0] via 10.0.0.1, 00:10:00\n", "S*",
         "0.0.0.0/0", "10.0.0.1", ""},
        {"an XR next hop in another VRF",
         "B    10.2.0.0/16 [200/0] via 10.9.9.9 (nexthop in vrf default), 00:00:10\n", "B", "10.2.0.0/16",
         "10.9.9.9", ""},
        {"an XR IS-IS level-2 route", "i L2 10.5.5.5/32 [115/20] via 10.0.1.2, 2w3d, Bundle-Ether1\n", "i L2",
         "10.5.5.5/32", "10.0.1.2", "Bundle-Ether1"},
        {"an XR external route", "O E2 10.3.0.0/16 [110/20] via 10.0.0.2, 1d02h, TenGigE0/0/0/1\n", "O E2",
         "10.3.0.0/16", "10.0.0.2", "TenGigE0/0/0/1"},
        {"an XR application route", "a    10.7.0.0/24 [1/0] via 10.0.0.2, 00:00:10, TenGigE0/0/0/1\n", "a",
         "10.7.0.0/24", "10.0.0.2", "TenGigE0/0/0/1"},
        {"an XR subscriber route", "A    10.8.0.9/32 is directly connected, 1y2w, Bundle-Ether1.100\n", "A",
         "10.8.0.9/32", "", "Bundle-Ether1.100"},
        {"an XR management route", "C    172.16.0.0/24 is directly connected, 5d, MgmtEth0/RP0/CPU0/0\n", "C",
         "172.16.0.0/24", "", "MgmtEth0/RP0/CPU0/0"},
        {"an XR backup path's mark",
         "O    10.1.1.0/24 [110/2] via 10.0.0.2, 00:10:00, GigabitEthernet0/0/0/0 (!)\n", "O", "10.1.1.0/24",
         "10.0.0.2", "GigabitEthernet0/0/0/0"},
        {"a mark glued to the interface", "O    10.1.1.0/24 [110/2] via 10.0.0.2, 00:10:00, Vlan10(R)\n", "O",
         "10.1.1.0/24", "10.0.0.2", "Vlan10"},
        {"an XR table's VRF", "VRF: CUST-B\nB    10.2.0.0/16 [200/0] via 10.9.9.9, 00:00:10\n", "B",
         "10.2.0.0/16", "10.9.9.9", "", "CUST-B"},
        // Interfaces whose names hold ":" are not ages; ages wherever they stand are not interfaces.
        {"a channelised serial interface",
         "D    10.4.0.0/16 [90/2681856] via 10.7.0.1, 1d02h, Serial0/0/0:0\n", "D", "10.4.0.0/16", "10.7.0.1",
         "Serial0/0/0:0"},
        {"a serial subinterface", "C    10.7.0.4/30 is directly connected, Serial1/0:1.100\n", "C",
         "10.7.0.4/30", "", "Serial1/0:1.100"},
        {"an age before the connected interface", "C    10.5.0.0/24 is directly connected, 3w4d, Vlan5\n",
         "C", "10.5.0.0/24", "", "Vlan5"},
        {"an age after the connected interface", "C    10.5.0.0/24 is directly connected, Vlan5, 3w4d\n", "C",
         "10.5.0.0/24", "", "Vlan5"},
        {"an age that never was", "R    10.6.0.0/24 [120/1] via 10.0.0.6, never, Serial0/1:0\n", "R",
         "10.6.0.0/24", "10.0.0.6", "Serial0/1:0"},
        {"a route to an interface after its distance", "S        10.0.0.0/8 [200/0], 2w0d, Null0\n", "S",
         "10.0.0.0/8", "", "Null0"},
        // IOS VRF tables.
        {"an IOS VRF table", "Routing Table: CUST-A\nC    10.1.1.0/24 is directly connected, Gi0/1\n", "C",
         "10.1.1.0/24", "", "Gi0/1", "CUST-A"},
        // NX-OS paths under their prefix.
        {"an NX-OS static path", staticPath.c_str(), "S", "0.0.0.0/0", "10.1.1.1", "Eth1/1", "CUST-A"},
        {"an NX-OS direct path", directPath.c_str(), "C", "10.1.1.0/24", "", "Vlan10", "default"},
        {"an NX-OS local path", localPath.c_str(), "L", "10.1.1.0/24", "", "Vlan10", "default"},
        {"an NX-OS HSRP path", hsrpPath.c_str(), "hsrp", "10.1.1.0/24", "10.1.1.1", "Vlan10", "default"},
        {"an NX-OS adjacency path", amPath.c_str(), "am", "10.1.1.0/24", "10.1.1.7", "Vlan10", "default"},
        {"an NX-OS BGP path in another VRF", bgpPath.c_str(), "B", "10.2.0.0/16", "10.2.2.2", "", "default"},
        {"an NX-OS EIGRP path", eigrpPath.c_str(), "D", "10.2.0.0/16", "10.1.1.5", "Eth1/3", "default"},
        {"an NX-OS path beside one that is not best", notBestPath.c_str(), "O", "10.2.0.0/16", "10.0.0.1",
         "Eth1/1", "default"},
        {"an NX-OS unicast path without the star", onlyPath.c_str(), "O", "10.2.0.0/16", "10.0.0.5", "Eth1/2",
         "default"},
        {"an NX-OS inter-area path", interPath.c_str(), "O IA", "10.2.0.0/16", "10.0.0.5", "Eth1/2",
         "default"},
        {"an NX-OS external path", type2Path.c_str(), "O E2", "10.2.0.0/16", "10.0.0.5", "Eth1/2", "default"},
    };
    for (const RouteCase& c : routes) {
        // Adds the row's description to failures inside this turn of the loop. Without it they
        // would show the same source position for every row.
        SCOPED_TRACE(c.what);
        const auto r = ShowTables::parseRouteTable(c.text);
        // With no entry, reading entries[0] below would be out of range, so this must be an
        // ASSERT. It leaves the whole test, so later rows are not run after such a failure. The
        // parser's reasons are printed because they usually explain the missing entry.
        ASSERT_EQ(r.entries.size(), 1u) << reasons(r.issues);
        // Having the right entry is not enough: a line can be read correctly and still leave a
        // complaint about some other part of the text.
        EXPECT_TRUE(r.issues.empty()) << reasons(r.issues);
        EXPECT_EQ(r.entries[0].code, c.code);
        EXPECT_EQ(r.entries[0].prefix.textForm(), c.prefix);
        // A null address is mapped to "" first, to match the table's way of writing no next hop.
        EXPECT_EQ(r.entries[0].nextHop.isNull() ? std::string() : r.entries[0].nextHop.textForm(), c.nextHop);
        EXPECT_EQ(r.entries[0].outInterface, c.outInterface);
        EXPECT_EQ(r.entries[0].vrf, c.vrf);
        // Checked in both directions: rows with Null0 must be discard routes and the others must
        // not. The std::string makes this a comparison of text; two plain character pointers would
        // be compared by address.
        EXPECT_EQ(r.entries[0].isDiscard(), std::string(c.outInterface) == "Null0");
    }
    // A wrapped prefix whose next line never comes is reported, not lost.
    EXPECT_EQ(issueLines(ShowTables::parseRouteTable("O E2     10.5.0.0/16\n\n").issues),
              (std::vector<int>{1}));
}

// Equal-cost paths give one entry each, whichever way the platform prints them.
TEST(RouteTableParser, EqualCostPathsOfEachPlatform) {
    // Unlike the rows above, a case here yields several entries, so the expectation is a list of
    // describe() texts.
    struct EcmpCase {
        const char* what;
        const char* text;
        // One text per path, in the order in which the paths are printed.
        std::vector<std::string> entries;
    };
    // In the EOS case the second line has no brackets, so [200/0] is taken over from the route
    // above along with code and prefix. The IOS-XR continuation has its own brackets and an age to
    // skip. The NX-OS case has no VRF header, so its texts start directly with the code.
    const EcmpCase cases[] = {
        {"EOS continuations carry no distance",
         " B E      10.2.0.0/16 [200/0] via 10.1.1.2, Ethernet1\n"
         "                           via 10.1.1.6, Ethernet2\n",
         {"B E 10.2.0.0/16 [200/0] via 10.1.1.2 Ethernet1",
          "B E 10.2.0.0/16 [200/0] via 10.1.1.6 Ethernet2"}},
        {"NX-OS paths under one prefix",
         "10.255.0.1/32, ubest/mbest: 2/0\n"
         "    *via 10.0.0.1, Eth1/49, [110/41], 3d01h, ospf-1, intra\n"
         "    *via 10.0.0.3, Eth1/50, [110/41], 3d01h, ospf-1, intra\n",
         {"O 10.255.0.1/32 [110/41] via 10.0.0.1 Eth1/49", "O 10.255.0.1/32 [110/41] via 10.0.0.3 Eth1/50"}},
        {"IOS-XR continuations with their ages",
         "O    10.1.1.0/24 [110/2] via 10.0.0.1, 00:10:00, GigabitEthernet0/0/0/0\n"
         "                 [110/2] via 10.0.1.2, 00:10:00, Bundle-Ether1\n",
         {"O 10.1.1.0/24 [110/2] via 10.0.0.1 GigabitEthernet0/0/0/0",
          "O 10.1.1.0/24 [110/2] via 10.0.1.2 Bundle-Ether1"}},
    };
    for (const EcmpCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ShowTables::parseRouteTable(c.text);
        // A lost second path, a doubled one or a swapped order all fail here, since the lists are
        // compared as a whole.
        EXPECT_EQ(describe(r.entries), c.entries);
        EXPECT_TRUE(r.issues.empty()) << reasons(r.issues);
    }
}

// Headers, legends, timestamps and messages: never an entry, never a problem.
TEST(RouteTableParser, LinesThatAreNeitherRoutesNorProblems) {
    // Each text is parsed on its own, so nothing carries over from one row to the next. Several
    // come close to a route: the detail lines hold "via GigabitEthernet2" after a star and an
    // address, and the legends start with route codes. In the last two rows "0/1" means no unicast
    // path, so the path is ignored with two stars and also with none.
    const char* lines[] = {
        "VRF: default\n",
        "Routing Table: default\n",
        "IP Route Table for VRF \"default\"\n",
        "'*' denotes best ucast next-hop\n'**' denotes best mcast next-hop\n",
        "'[x/y]' denotes [preference/metric]\n",
        "'%<string>' in via output denotes VRF <string>\n",
        "Thu Jan  1 12:00:00.000 UTC\n",
        "Mon Mar 13 09:41:27.123 PDT\n",
        "Gateway of last resort is not set\n",
        "Gateway of last resort:\n",
        "Codes: C - connected, S - static, K - kernel,\n       O - OSPF, IA - OSPF inter area,\n"
        "       DH - DHCP client installed default route,\n       G  - gRIBI, RC - Route Cache Route\n",
        "Codes: C - connected, S - static, R - RIP, B - BGP, (>) - Diversion path\n"
        "       M - mobile route, r - RPL, t - Traffic Engineering, (!) - FRR Backup path\n",
        "% Network not in table\n",
        "Routing entry for 10.10.0.0/16\n  Known via \"ospf 1\", distance 110, metric 2, type intra area\n"
        "  Routing Descriptor Blocks:\n  * 10.0.12.2, from 10.255.0.2, 00:42:17 ago, via GigabitEthernet2\n"
        "      Route metric is 2, traffic share count is 1\n",
        "  Known via \"static\", distance 1, metric 0\n",
        "\n\n   \n",
        "nx-leaf1# show ip route vrf all\n",
        "RP/0/RP0/CPU0:pe1#show route\n",
        // A route with only a multicast path forwards no unicast traffic.
        "10.77.0.0/24, ubest/mbest: 0/1\n    **via 10.0.0.1, Eth1/49, [110/41], 3d01h, ospf-1, intra\n",
        "10.77.0.0/24, ubest/mbest: 0/1\n     via 10.0.0.1, Eth1/49, [110/41], 3d01h, ospf-1, intra\n",
    };
    for (const char* text : lines) {
        // These rows have no description, so the text itself identifies the failing one.
        SCOPED_TRACE(text);
        const auto r = ShowTables::parseRouteTable(text);
        // front() is safe to write here although the vector should be empty: the streamed part is
        // evaluated only when the check fails, and then there is an entry.
        EXPECT_TRUE(r.entries.empty()) << describe(r.entries.front());
        EXPECT_TRUE(r.issues.empty()) << reasons(r.issues);
    }
}

// Lines that look like routes but cannot be read are reported, with the reason.
TEST(RouteTableParser, UnreadableRouteLinesAreReported) {
    // Each text holds exactly one fault, so that a second report for the same fault shows up as an
    // error.
    struct BadCase {
        const char* text;
        int lineNo;
        // Compared word for word, so rewording a message in the parser means changing it here too.
        const char* reason;
    };
    // The row with "10.2.0/16" has a valid path below its bad prefix. That path must stay silent,
    // since "path without a prefix before it" would report one fault twice. The last row shows
    // that a VRF header gives a continuation line nothing to continue. A name in place of an
    // address is reported with the name, in the prefix and in the next hop alike.
    const BadCase cases[] = {
        {"S        branch-net 255.255.0.0 [1/0] via 203.0.113.1, outside\n", 1,
         "named address not known: branch-net"},
        {"S        10.2.0.0 255.255.0.0 [1/0] via gw-outside, outside\n", 1,
         "named address not known: gw-outside"},
        {"C        10.1.1.0/24 is directly connected\n", 1, "connected route without its interface"},
        {"S        10.0.0.0/8 [1/0]\n", 1, "route without a next hop"},
        {"O        10.1.0.0/16 [110/20] via 10.0.0.300, Gi0/0\n", 1, "unreadable next hop"},
        {"    *via 10.1.1.1, Eth1/1, [1/0], 2d03h, static\n", 1, "path without a prefix before it"},
        {"10.2.0.0/16, ubest/mbest: 1/0\n    *via 10.1.1.1, Eth1/1, 2d03h, static\n", 2,
         "path without its preference and metric"},
        {"10.2.0.0/16, ubest/mbest: 1/0\n    *via 10.1.1.1, Eth1/1, [1/0]\n", 2, "path without its protocol"},
        {"10.2.0/16, ubest/mbest: 1/0\n    *via 10.1.1.1, Eth1/1, [1/0], 2d03h, static\n", 1, "bad prefix"},
        {"VRF: default\n                           via 10.1.1.6, Ethernet2\n", 2,
         "equal-cost path without a route before it"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = ShowTables::parseRouteTable(c.text);
        // A route that was half read must not leave an entry behind, for example one with a null
        // next hop.
        EXPECT_TRUE(r.entries.empty());
        // Exactly one, and an ASSERT because issues[0] is read next.
        ASSERT_EQ(r.issues.size(), 1u) << reasons(r.issues);
        EXPECT_EQ(r.issues[0].lineNo, c.lineNo);
        EXPECT_EQ(r.issues[0].reason, c.reason);
    }
}

TEST(RouteTableCaptures, NxosTwoVrfs) {
    const auto r = ShowTables::parseRouteTable(Capture("nxos/show_ip_route_vrf_all.txt"));
    EXPECT_TRUE(r.issues.empty()) << reasons(r.issues);
    EXPECT_EQ(describe(r.entries), (std::vector<std::string>{
                                       "default: S 0.0.0.0/0 [1/0] via 10.1.1.1 Eth1/1",
                                       "default: C 10.0.0.0/31 [0/0] Eth1/49",
                                       "default: L 10.0.0.0/32 [0/0] Eth1/49",
                                       "default: C 10.1.1.0/24 [0/0] Vlan10",
                                       "default: hsrp 10.1.1.1/32 [0/0] via 10.1.1.1 Vlan10",
                                       "default: L 10.1.1.2/32 [0/0] Vlan10",
                                       "default: am 10.1.1.50/32 [250/0] via 10.1.1.50 Vlan10",
                                       "default: O E2 10.40.0.0/16 [110/20] via 10.0.0.1 Eth1/49",
                                       "default: O IA 10.41.0.0/16 [110/31] via 10.0.0.1 Eth1/49",
                                       "default: D 10.60.0.0/24 [90/3072] via 10.1.1.5 Vlan10",
                                       "default: O 10.255.0.1/32 [110/41] via 10.0.0.1 Eth1/49",
                                       "default: O 10.255.0.1/32 [110/41] via 10.0.0.3 Eth1/50",
                                       "default: L 10.255.0.3/32 [0/0] Lo0",
                                       "default: C 10.255.0.3/32 [0/0] Lo0",
                                       "CUST-A: C 10.100.1.0/24 [0/0] Vlan100",
                                       "CUST-A: L 10.100.1.1/32 [0/0] Vlan100",
                                       "CUST-A: B 10.200.0.0/16 [200/0] via 10.255.0.7",
                                       "CUST-A: S 10.250.0.0/16 [1/0] Null0",
                                   }));
    // The comparison above lets the test continue when it fails, so the size is checked again
    // before the entries are accessed by index and through back().
    ASSERT_GE(r.entries.size(), 3u);
    EXPECT_TRUE(r.entries[1].isConnected());
    // This entry has code L. Local addresses count as connected just like the C route before it.
    EXPECT_TRUE(r.entries[2].isConnected());
    // The name "default" printed by NX-OS stands for the default VRF, even though the entry's VRF
    // is not empty.
    EXPECT_TRUE(r.entries[0].isDefaultVrf());
    EXPECT_FALSE(r.entries.back().isDefaultVrf());
    // The last entry is the static route to Null0 in CUST-A. Its distance of 1 does not matter;
    // the interface makes it a discard route.
    EXPECT_TRUE(r.entries.back().isDiscard());
}

TEST(RouteTableCaptures, IosXr) {
    const auto r = ShowTables::parseRouteTable(Capture("iosxr/show_route.txt"));
    EXPECT_TRUE(r.issues.empty()) << reasons(r.issues);
    EXPECT_EQ(describe(r.entries), (std::vector<std::string>{
                                       "S* 0.0.0.0/0 [1/0] via 10.0.0.1",
                                       "C 10.0.0.0/30 [0/0] GigabitEthernet0/0/0/0",
                                       "L 10.0.0.2/32 [0/0] GigabitEthernet0/0/0/0",
                                       "C 10.0.1.0/30 [0/0] Bundle-Ether1",
                                       "L 10.0.1.1/32 [0/0] Bundle-Ether1",
                                       "C 10.0.2.0/30 [0/0] TenGigE0/0/0/1",
                                       "L 10.0.2.1/32 [0/0] TenGigE0/0/0/1",
                                       "O 10.1.1.0/24 [110/2] via 10.0.0.1 GigabitEthernet0/0/0/0",
                                       "O 10.1.1.0/24 [110/2] via 10.0.1.2 Bundle-Ether1",
                                       "B 10.2.0.0/16 [200/0] via 10.9.9.9",
                                       "O E2 10.3.0.0/16 [110/20] via 10.0.1.2 Bundle-Ether1",
                                       "i L2 10.5.5.5/32 [115/20] via 10.0.1.2 Bundle-Ether1",
                                       "a 10.7.0.0/24 [1/0] via 10.0.2.2 TenGigE0/0/0/1",
                                       "A 10.8.0.9/32 [0/0] Bundle-Ether1.100",
                                       "S 10.99.0.0/16 [0/0] Null0",
                                       "C 172.16.0.0/24 [0/0] MgmtEth0/RP0/CPU0/0",
                                       "L 172.16.0.10/32 [0/0] MgmtEth0/RP0/CPU0/0",
                                   }));
}

TEST(RouteTableCaptures, EosTwoVrfs) {
    // The EOS output covers two VRFs and has codes of two words, such as "A B" and "B E", next to
    // plain ones.
    const auto r = ShowTables::parseRouteTable(Capture("eos/show_ip_route_vrf_all.txt"));
    EXPECT_TRUE(r.issues.empty()) << reasons(r.issues);
    // The default route printed under "Gateway of last resort:" and again in the table is one route.
    EXPECT_EQ(describe(r.entries), (std::vector<std::string>{
                                       "default: S 0.0.0.0/0 [1/0] via 192.168.0.1 Management1",
                                       "default: A B 10.0.0.0/8 [0/0] Null0",
                                       "default: C 10.0.0.0/31 [0/0] Ethernet49/1",
                                       "default: C 10.0.0.2/31 [0/0] Ethernet50/1",
                                       "default: C 10.1.1.0/24 [0/0] Ethernet1",
                                       "default: B E 10.2.0.0/16 [200/0] via 10.0.0.1 Ethernet49/1",
                                       "default: B E 10.2.0.0/16 [200/0] via 10.0.0.3 Ethernet50/1",
                                       "default: B I 10.3.0.0/16 [200/0] via 10.0.0.3 Ethernet50/1",
                                       "default: O IA 10.20.0.0/16 [110/30] via 10.1.1.9 Ethernet1",
                                       "default: O E2 10.30.0.0/16 [110/1] via 10.1.1.9 Ethernet1",
                                       "default: O 10.255.0.1/32 [110/20] via 10.0.0.1 Ethernet49/1",
                                       "default: C 192.168.0.0/24 [0/0] Management1",
                                       "CUST-A: C 10.100.1.0/24 [0/0] Vlan100",
                                       "CUST-A: B I 10.200.0.0/16 [200/0] via 10.255.0.7 Vxlan1",
                                       "CUST-A: S 10.250.0.0/16 [0/0] Null0",
                                   }));
}

TEST(RouteTableCaptures, AsaWithNames) {
    // Kept in a variable because the same text is parsed three times below, with all names, with
    // none and with one.
    const std::string text = Capture("asa/show_route.txt");
    // The names a firewall may print instead of addresses. They stand for a network as well as for
    // a gateway: branch-net and lab-net are prefixes, gw-outside is a next hop.
    const std::map<std::string, IpAddress> names = {{"branch-net", IpAddress("10.2.0.0")},
                                                    {"gw-outside", IpAddress("203.0.113.4")},
                                                    {"lab-net", IpAddress("10.30.5.0")}};
    const auto r = ShowTables::parseRouteTable(text, names);
    EXPECT_TRUE(r.issues.empty()) << reasons(r.issues);
    EXPECT_EQ(describe(r.entries), (std::vector<std::string>{
                                       "S* 0.0.0.0/0 [1/0] via 203.0.113.1 outside",
                                       "C 10.1.1.0/24 [0/0] inside",
                                       "L 10.1.1.1/32 [0/0] inside",
                                       "S 10.2.0.0/16 [1/0] via 203.0.113.4 outside",
                                       "S 10.30.5.0/24 [1/0] via 10.1.1.254 inside",
                                       "O 10.20.0.0/16 [110/20] via 10.1.1.5 inside",
                                       "O IA 10.21.0.0/16 [110/30] via 10.1.1.5 inside",
                                       "C 192.168.50.0/24 [0/0] dmz",
                                       "L 192.168.50.1/32 [0/0] dmz",
                                       "C 203.0.113.0/29 [0/0] outside",
                                       "L 203.0.113.2/32 [0/0] outside",
                                       "V 10.8.0.5/32 [0/0] outside",
                                       "V 10.8.0.6/32 [0/0] outside",
                                   }));

    // Without the names, each line that uses one is reported once, by the first name it lacks.
    const auto unnamed = ShowTables::parseRouteTable(text);
    // The full table has 13 entries. Two lines use names, so 13 - 2 = 11 remain, and the other
    // lines are read as before.
    EXPECT_EQ(unnamed.entries.size(), 11u);
    EXPECT_EQ(reasons(unnamed.issues), "16: named address not known: branch-net\n"
                                       "17: named address not known: lab-net\n");
    const auto partly = ShowTables::parseRouteTable(text, {{"branch-net", IpAddress("10.2.0.0")}});
    EXPECT_EQ(reasons(partly.issues), "16: named address not known: gw-outside\n"
                                      "17: named address not known: lab-net\n");
}

TEST(RouteTableCaptures, IosXeWithVrfSection) {
    // This capture holds the output of more than one command. The two OSPF routes at the end
    // repeat earlier ones exactly and are still expected, so equal routes from separate outputs
    // are not merged, unlike the gateway route that EOS prints twice in one output.
    const auto r = ShowTables::parseRouteTable(Capture("iosxe/show_ip_route_vrf.txt"));
    EXPECT_TRUE(r.issues.empty()) << reasons(r.issues);
    // The VRF ends with its command's output: "show ip route ospf" after it lists the global table.
    EXPECT_EQ(describe(r.entries), (std::vector<std::string>{
                                       "S* 0.0.0.0/0 [1/0] via 198.51.100.1",
                                       "C 10.0.12.0/30 [0/0] GigabitEthernet2",
                                       "L 10.0.12.1/32 [0/0] GigabitEthernet2",
                                       "O 10.10.0.0/16 [110/2] via 10.0.12.2 GigabitEthernet2",
                                       "D EX 10.30.0.0/16 [170/3072] via 10.0.12.2 GigabitEthernet2",
                                       "O*E2 10.40.0.0/16 [110/20] via 10.0.12.2 GigabitEthernet2",
                                       "C 198.51.100.0/29 [0/0] GigabitEthernet1",
                                       "L 198.51.100.2/32 [0/0] GigabitEthernet1",
                                       "CUST-A: C 172.20.1.0/24 [0/0] GigabitEthernet3.100",
                                       "CUST-A: L 172.20.1.1/32 [0/0] GigabitEthernet3.100",
                                       "CUST-A: B 172.20.8.0/24 [200/0] via 10.255.0.1",
                                       "O 10.10.0.0/16 [110/2] via 10.0.12.2 GigabitEthernet2",
                                       "O*E2 10.40.0.0/16 [110/20] via 10.0.12.2 GigabitEthernet2",
                                   }));
}

TEST(RouteTableCaptures, IosSerialInterfacesAndAges) {
    const auto r = ShowTables::parseRouteTable(Capture("ios/show_ip_route.txt"));
    EXPECT_TRUE(r.issues.empty()) << reasons(r.issues);
    EXPECT_EQ(describe(r.entries), (std::vector<std::string>{
                                       "S* 0.0.0.0/0 [1/0] via 10.7.0.1",
                                       "S 10.0.0.0/8 [200/0] Null0",
                                       "C 10.7.0.0/30 [0/0] Serial0/0/0:0",
                                       "L 10.7.0.2/32 [0/0] Serial0/0/0:0",
                                       "C 10.7.0.4/30 [0/0] Serial1/0:1.100",
                                       "L 10.7.0.6/32 [0/0] Serial1/0:1.100",
                                       "D 10.20.0.0/16 [90/2681856] via 10.7.0.1 Serial0/0/0:0",
                                       "D 10.20.0.0/16 [90/2681856] via 10.7.0.5 Serial1/0:1.100",
                                       "C 10.77.1.0/24 [0/0] Vlan5",
                                       "L 10.77.1.1/32 [0/0] Vlan5",
                                   }));
}

// A stored firewall table is read again with the names of the stored
// configuration: what the import kept, the path finder sees whole.
TEST(RouteTableCaptures, AStoredFirewallTableIsReadWithItsStoredNames) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs that happen at the same time from using each
    // other's files.
    const fs::path dir = fs::temp_directory_path() / ("storedroutes-" + std::to_string(::getpid()));
    // Must come before the files are written, because an ofstream does not create missing
    // directories.
    fs::create_directories(dir);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before anything reads it. The configuration leaves out lab-net on purpose.
    std::ofstream(dir / "fw1.config")
        << "hostname fw1\nname 10.2.0.0 branch-net\nname 203.0.113.4 gw-outside\n";
    // The route table is found by the device name in the file name, next to the configuration of
    // the same device.
    std::ofstream(dir / "fw1.route.txt") << Capture("asa/show_route.txt");
    std::ofstream(dir / "fw2.route.txt") << Capture("asa/show_route.txt"); // no configuration kept
    const QVDataFolder folder(dir.string(), "Lab");
    const auto routes = StoredRoutes::Read(folder, "fw1");
    // An ASSERT, because the optional is dereferenced below.
    ASSERT_TRUE(routes.has_value());
    EXPECT_EQ(routes->size(), 12u) << "all but the route to lab-net, which the configuration does not name";
    // Searches by prefix and not by position, so the check does not depend on where the route
    // stands in the table.
    const auto branch = std::find_if(routes->begin(), routes->end(), [](const RouteEntry& e) {
        return e.prefix.textForm() == "10.2.0.0/16";
    });
    // The iterator is dereferenced next, which is not allowed at end().
    ASSERT_NE(branch, routes->end());
    // The table itself says "gw-outside" here. The address can only come from the name line in the
    // stored configuration, so this proves that the configuration was used.
    EXPECT_EQ(branch->nextHop.textForm(), "203.0.113.4");
    // A missing configuration does not make the read fail. The two lines with names are dropped
    // and the other 11 routes are returned.
    EXPECT_EQ(StoredRoutes::Read(folder, "fw2")->size(), 11u);
    // Without a stored route file there is no value at all, which callers can tell apart from a
    // table that holds no routes.
    EXPECT_FALSE(StoredRoutes::Read(folder, "fw3").has_value());
    fs::remove_all(dir);
}

// A session with timestamped exec commands prints the load and the clock
// before each output: neither is a route nor a fault.
TEST(RouteTableCaptures, TimestampedExecLinesAreNotRoutes) {
    // The second clock line has a star before the time, and the last line follows directly after a
    // route. Neither may be taken for a path or a continuation of that route.
    const auto r =
        ShowTables::parseRouteTable("Load for five secs: 2%/0%; one minute: 1%; five minutes: 1%\n"
                                    "Time source is NTP, 10:00:00.123 UTC Thu Dec 17 2026\n\n"
                                    "No time source, *12:00:01.123 UTC Thu Dec 17 2026\n"
                                    "Codes: C - connected, L - local\n\n"
                                    "C        10.1.1.0/24 is directly connected, GigabitEthernet0/1\n"
                                    "Thu Jan  1 12:00:00.000 UTC\n");
    // Checked apart from the entries, because a clock line could be rejected as a route and still
    // be reported as unreadable.
    EXPECT_TRUE(r.issues.empty()) << reasons(r.issues);
    // The one route is read although a clock, a legend and a blank line come before it. No
    // parentheses are needed around the vector here, since a single element has no comma to split
    // the macro's arguments.
    EXPECT_EQ(describe(r.entries), std::vector<std::string>{"C 10.1.1.0/24 [0/0] GigabitEthernet0/1"});
}
