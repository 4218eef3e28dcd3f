// The show-table parsers on real-looking output, including lines that are
// malformed: those are skipped and reported with their line numbers.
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
// out without counting as a problem; broken lines are reported.
TEST(ArpTableParser, LeavesIncompleteEntriesOutAndReportsBrokenOnes) {
    const char* text = R"(R1#show ip arp
Protocol  Address          Age (min)  Hardware Addr   Type   Interface
Internet  10.1.10.1               -   00a0.c900.1201  ARPA   Vlan10
Internet  10.1.10.21             80   00a0.c900.4701  ARPA   Vlan10
Internet  10.1.10.99              0   Incomplete      ARPA
Internet  10.1.10.300             5   00a0.c900.4701  ARPA   Vlan10
Internet  10.1.10.22              5   00a0.zz00.4701  ARPA   Vlan10
Interne   10.1.10.23              5   00a0.c900.4701  ARPA   Vlan10
)";
    const auto r = ShowTables::parseArpTable(text);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].age, "-");
    EXPECT_EQ(r.entries[1].ip.textForm(), "10.1.10.21");
    EXPECT_EQ(r.entries[1].mac.TextForm(), "00a0.c900.4701");
    EXPECT_EQ(r.entries[1].interfaceName, "Vlan10");
    EXPECT_EQ(issueLines(r.issues), (std::vector<int>{6, 7, 8}));
}

TEST(MacTableParser, ReadsVlansMacsAndPorts) {
    const char* text = R"(SW1#show mac address-table
          Mac Address Table
-------------------------------------------

Vlan    Mac Address       Type        Ports
----    -----------       --------    -----
 All    0100.0ccc.cccc    STATIC      CPU
  10    00a0.c900.4701    DYNAMIC     Gi1/0/1
  20    00a0.c900.4702    DYNAMIC     Po1
 5000   00a0.c900.4703    DYNAMIC     Gi1/0/2
  30    00a0.c900         DYNAMIC     Gi1/0/3
  40    00a0.c900.4704
Total Mac Addresses for this criterion: 3
)";
    const auto r = ShowTables::parseMacTable(text);
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_EQ(r.entries[0].vlan, 0);
    EXPECT_EQ(r.entries[1].vlan, 10);
    EXPECT_EQ(r.entries[1].port, "Gi1/0/1");
    EXPECT_EQ(r.entries[2].port, "Po1");
    EXPECT_EQ(issueLines(r.issues), (std::vector<int>{10, 11, 12}));
}

TEST(CdpParser, ReadsEachNeighbourEntry) {
    const char* text = R"(SW1#show cdp neighbors detail
-------------------------
Device ID: HQ-DIST1
Entry address(es): 
  IP address: 10.1.255.3
Platform: cisco C9500-24Y4C,  Capabilities: Router Switch IGMP 
Interface: GigabitEthernet1/1/1,  Port ID (outgoing port): TenGigabitEthernet1/0/10
Holdtime : 142 sec

Version :
Cisco IOS Software, Version 17.9.4a, RELEASE SOFTWARE (fc3)

advertisement version: 2
Duplex: full
-------------------------
Device ID: AP-LOBBY(FCW2211A0BC)
Entry address(es): 
  IP address: 10.1.30.50
Platform: cisco AIR-AP2802I,  Capabilities: Trans-Bridge 
Interface: GigabitEthernet1/0/5,  Port ID (outgoing port): GigabitEthernet0
-------------------------
Device ID: BROKEN
Entry address(es): 
  IP address: 10.1.300.1
Interface GigabitEthernet1/0/6 Port ID GigabitEthernet0

Total cdp entries displayed : 3
)";
    const auto r = ShowTables::parseCdpNeighbors(text);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].deviceId, "HQ-DIST1");
    EXPECT_EQ(r.entries[0].ip.textForm(), "10.1.255.3");
    EXPECT_EQ(r.entries[0].platform, "cisco C9500-24Y4C");
    EXPECT_EQ(r.entries[0].localInterface, "GigabitEthernet1/1/1");
    EXPECT_EQ(r.entries[0].remoteInterface, "TenGigabitEthernet1/0/10");
    EXPECT_EQ(r.entries[1].deviceId, "AP-LOBBY"); // the serial number is not part of the name
    // The bad address, and the entry that never names its interfaces.
    EXPECT_EQ(issueLines(r.issues), (std::vector<int>{24, 22}));
}

TEST(SpanningTreeParser, ReadsRootBridgeAndPortRoles) {
    const char* text = R"(SW1#show spanning-tree

VLAN0010
  Spanning tree enabled protocol rstp
  Root ID    Priority    24586
             Address     00a0.c900.1201
             Cost        4
             Port        25 (GigabitEthernet1/1/1)
             Hello Time   2 sec  Max Age 20 sec  Forward Delay 15 sec

  Bridge ID  Priority    32778  (priority 32768 sys-id-ext 10)
             Address     00a0.c900.4401
             Hello Time   2 sec  Max Age 20 sec  Forward Delay 15 sec
             Aging Time  300 sec

Interface           Role Sts Cost      Prio.Nbr Type
------------------- ---- --- --------- -------- --------------------------------
Gi1/1/1             Root FWD 4         128.1    P2p
Gi1/0/1             Desg FWD 4         128.3    P2p Edge
Gi1/0/2             Altn BLK
VLAN0020
  Spanning tree enabled protocol rstp
  Root ID    Priority    24596
             Address     00a0.c900.4401
             This bridge is the root
Interface           Role Sts Cost      Prio.Nbr Type
Gi1/0/9             Desg FWD 4         128.9    P2p
)";
    const auto r = ShowTables::parseSpanningTree(text);
    ASSERT_EQ(r.entries.size(), 2u);
    const StpVlan& v10 = r.entries[0];
    EXPECT_EQ(v10.vlan, 10);
    EXPECT_EQ(v10.protocol, "rstp");
    EXPECT_EQ(v10.rootPriority, 24586);
    EXPECT_EQ(v10.bridgePriority, 32778);
    EXPECT_EQ(v10.rootMac.TextForm(), "00a0.c900.1201");
    EXPECT_FALSE(v10.isRoot);
    ASSERT_EQ(v10.ports.size(), 2u);
    EXPECT_EQ(v10.ports[0].role, "Root");
    EXPECT_EQ(v10.ports[1].type, "P2p Edge");
    EXPECT_TRUE(r.entries[1].isRoot);
    EXPECT_EQ(issueLines(r.issues), (std::vector<int>{20}));
}

TEST(ShowTableParsers, EmptyAndBinaryInputNeverCrash) {
    const std::string junk("\0\xff\n#\n\r\n[\n  [1/2] via\nVLAN\n", 24);
    for (const std::string& text : {std::string(), junk}) {
        ShowTables::parseRouteTable(text);
        ShowTables::parseArpTable(text);
        ShowTables::parseMacTable(text);
        ShowTables::parseCdpNeighbors(text);
        ShowTables::parseSpanningTree(text);
    }
    EXPECT_EQ(ShowTables::parseRouteTable("[110/2] via 10.0.0.1\n").issues.size(), 1u);
}

// Output of other platforms and the awkward lines of real devices: each line
// gives the entry it stands for, and none counts as a problem.
TEST(ShowTableParsers, AwkwardLinesOfRealDevices) {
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

    const auto nxosArp = ShowTables::parseArpTable(R"(IP ARP Table for context default
Total number of entries: 2
Address         Age       MAC Address     Interface
10.1.1.2        00:02:35  0011.2233.4455  Vlan10
10.1.1.3        00:00:10  INCOMPLETE      Vlan10
)");
    ASSERT_EQ(nxosArp.entries.size(), 1u);
    EXPECT_TRUE(nxosArp.issues.empty());
    EXPECT_EQ(nxosArp.entries[0].interfaceName, "Vlan10");
    EXPECT_EQ(nxosArp.entries[0].mac.TextForm(), "0011.2233.4455");

    const auto macs = ShowTables::parseMacTable(R"(Legend:
        * - primary entry, G - Gateway MAC, (R) - Routed MAC
        age - seconds since last seen
   VLAN     MAC Address      Type      age     Secure NTFY Ports
---------+-----------------+--------+---------+------+----+------------------
*   10     0011.2233.4455   dynamic  0         F      F    Eth1/1
G    -     0011.2233.4466   static   -         F      F    sup-eth1(R)
  vlan   mac address     type    learn     age              ports
------+----------------+--------+-----+----------+--------------------------
*  20  0011.2233.4477   dynamic  Yes          0   Gi1/1
)");
    EXPECT_TRUE(macs.issues.empty()) << macs.issues.front().reason << ": " << macs.issues.front().line;
    ASSERT_EQ(macs.entries.size(), 3u);
    EXPECT_EQ(macs.entries[0].vlan, 10);
    EXPECT_EQ(macs.entries[0].port, "Eth1/1");
    EXPECT_EQ(macs.entries[2].vlan, 20);
    EXPECT_EQ(macs.entries[2].port, "Gi1/1");

    const auto mst = ShowTables::parseSpanningTree(R"(MST0
  Spanning tree enabled protocol mstp
  Root ID    Priority    32768
             Address     0011.2233.0001
             This bridge is the root

Interface           Role Sts Cost      Prio.Nbr Type
------------------- ---- --- --------- -------- --------------------------------
Gi1/0/1             Desg FWD 20000     128.1    P2p
Po1                 Desg BKN*4         128.56   P2p Bound(PVST) *PVST_Inc
)");
    EXPECT_TRUE(mst.issues.empty()) << mst.issues.front().reason << ": " << mst.issues.front().line;
    ASSERT_EQ(mst.entries.size(), 1u);
    EXPECT_EQ(mst.entries[0].protocol, "mstp");
    ASSERT_EQ(mst.entries[0].ports.size(), 2u);
    EXPECT_EQ(mst.entries[0].ports[1].interfaceName, "Po1");
    EXPECT_EQ(mst.entries[0].ports[1].state, "BKN*");
    EXPECT_EQ(mst.entries[0].ports[1].cost, 4);
}
