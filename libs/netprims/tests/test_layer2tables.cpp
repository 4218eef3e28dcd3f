// The ARP, MAC and neighbour-table parsers on real-looking output of each
// platform; lines that cannot be read are skipped and reported.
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

// Output of other platforms: each line gives the entry it stands for, and
// none counts as a problem.
TEST(Layer2TableParsers, AwkwardLinesOfRealDevices) {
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
}
