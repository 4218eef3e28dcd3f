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

TEST(ArpTableParser, SkipsIncompleteAndBrokenEntries) {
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
    EXPECT_EQ(issueLines(r.issues), (std::vector<int>{5, 6, 7, 8}));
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
