// The ARP, MAC and neighbour-table parsers on real-looking output of each
// platform; lines that cannot be read are skipped and reported.
#include "netprims/ShowTables.h"

#include "Captures.h"

#include <gtest/gtest.h>

namespace {

// Each entry in one line, every field the parser fills.
std::string describe(const ArpEntry& e) {
    return e.ip.textForm() + " " + e.mac.TextForm() + " " + e.age + " " + e.interfaceName;
}
std::string describe(const MacEntry& e) {
    return std::to_string(e.vlan) + " " + e.mac.TextForm() + " " + e.type + " " + e.port;
}
// A null address is written as "-", so an entry read without one still shows that field: "R2 -
// Gi0/1 Gi0/0". Platform and capabilities are not part of the line, so a comparison made through
// it says nothing about them.
std::string describe(const CdpNeighbor& n) {
    return n.deviceId + " " + (n.ip.isNull() ? "-" : n.ip.textForm()) + " " + n.localInterface + " " +
           n.remoteInterface;
}

// The overload of describe is picked by the entry type T. Those overloads must stay above this
// template: the call depends on T, and at instantiation only the namespaces of T are searched
// again, which do not include this unnamed one. The order of the entries is kept, so comparing the
// result checks order and count as well as content.
template <typename T> std::vector<std::string> described(const ParseResult<T>& r) {
    std::vector<std::string> out;
    for (const T& e : r.entries) {
        out.push_back(describe(e));
    }
    return out;
}

// Gives "" when there are no problems, so it can be streamed into a failure message or compared
// without a check for an empty list. Otherwise the first problem comes as number, reason and line,
// for example "7 bad address: " followed by the line as reported. Later problems are dropped, so a
// test that cares about them must look at the list itself.
std::string firstProblem(const std::vector<ParseIssue>& problems) {
    return problems.empty()
               ? std::string()
               : std::to_string(problems[0].lineNo) + " " + problems[0].reason + ": " + problems[0].line;
}

// A parser's entries, described, and its first problem.
using Read = std::pair<std::vector<std::string>, std::string>(std::string_view);
// The parser is a template argument and not a parameter, so each instance has the same signature
// although the parsers return different entry types. That is what lets one table hold ARP, MAC,
// CDP and LLDP rows behind a plain function pointer.
template <auto Parse> std::pair<std::vector<std::string>, std::string> readWith(std::string_view text) {
    // The result is held in a variable because both halves of the pair are built from it: the
    // entries as text, then the first problem.
    const auto r = Parse(text);
    return {described(r), firstProblem(r.issues)};
}
} // namespace

// Tells two kinds of unusable row apart. An "Incomplete" entry is a normal state of the device and
// is left out without a word, while a row with a bad address, a bad hardware address or an unknown
// first word is left out and reported.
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
    // ASSERT and not EXPECT, since the checks below index the vector and would read past its end
    // if fewer entries came back.
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].age, "-");
    EXPECT_EQ(r.entries[1].ip.textForm(), "10.1.10.21");
    EXPECT_EQ(r.entries[1].mac.TextForm(), "00a0.c900.4701");
    EXPECT_EQ(r.entries[1].interfaceName, "Vlan10");
    EXPECT_EQ(issueLines(r.issues), (std::vector<int>{6, 7, 8}));
}

// Each platform's own columns: the interface of IOS-XR is not its "Interface"
// state, EOS names the VLAN interface first, ASA prints no header at all.
TEST(ArpTableParser, ReadsTheTableOfEveryPlatform) {
    // Each case names a capture and the entries it must give, in the order of the table. ASA rows
    // put the interface name first and may have "-" for the age, yet they end up in the same field
    // order as the others.
    const struct {
        const char* capture;
        std::vector<std::string> entries;
    } cases[] = {
        {"iosxr/show_arp.txt",
         {"10.0.0.1 0011.2233.4455 - GigabitEthernet0/0/0/0",
          "10.0.0.2 0011.2233.4466 00:01:23 GigabitEthernet0/0/0/0",
          "10.0.1.1 0011.2233.4477 - Bundle-Ether10.100", "10.0.2.5 0011.2233.4488 01:12:40 TenGigE0/0/0/4"}},
        {"nxos/show_ip_arp.txt",
         {"10.1.1.2 0011.2233.4455 00:02:35 Vlan10", "10.1.1.3 0011.2233.4466 00:11:02 Vlan10",
          "10.1.1.4 0011.2233.4477 00:00:09 Vlan10"}},
        {"eos/show_ip_arp.txt",
         {"10.1.1.2 0011.2233.4455 0:00:12 Vlan101", "10.1.1.3 0011.2233.4466 N/A Vlan101",
          "10.0.0.0 001c.7300.0010 0:03:21 Ethernet49/1"}},
        {"asa/show_arp.txt",
         {"10.1.1.1 0011.2233.4455 12 inside", "10.1.1.20 0011.2233.4456 3541 inside",
          "203.0.113.1 0011.2233.4466 - outside", "203.0.113.254 0011.2233.4467 87 outside",
          "172.16.0.10 0011.2233.4468 1041 dmz"}},
    };
    for (const auto& c : cases) {
        // Adds the capture's name to a failure inside the loop, which would otherwise show only
        // the shared source line.
        SCOPED_TRACE(c.capture);
        const auto r = ShowTables::parseArpTable(Capture(c.capture));
        EXPECT_EQ(described(r), c.entries);
        // Matching entries alone would not show that a title, prompt or separator line had been
        // reported as a broken row, so the problem list must be empty too.
        EXPECT_TRUE(r.issues.empty()) << firstProblem(r.issues);
    }
}

// Under a header the columns are the header's: a broken entry is reported at
// its own line, whatever platform printed it.
TEST(ArpTableParser, ReportsBrokenEntriesUnderAnyHeader) {
    const auto r = ShowTables::parseArpTable(R"(Thu Jan  1 12:00:00.000 UTC
0/RP0/CPU0
Address         Age        Hardware Addr   State      Type  Interface
10.0.0.1        -          0011.2233.4455  Interface  ARPA  Gi0/0/0/0
10.0.0.2        00:01:23   0011.22334466   Dynamic    ARPA  Gi0/0/0/0
10.0.0.3        00:01:23
	inside 10.1.1.256 0011.2233.4455 12
)");
    // The good row has the word "Interface" in its State column. The entry must end in
    // "Gi0/0/0/0", which shows that the interface comes from the column under the "Interface"
    // heading and not from the state.
    EXPECT_EQ(described(r), (std::vector<std::string>{"10.0.0.1 0011.2233.4455 - Gi0/0/0/0"}));
    ASSERT_EQ(issueLines(r.issues), (std::vector<int>{5, 6, 7}));
    // "0011.22334466" lacks its second dot and is a bad hardware address, while the next row stops
    // after the age and has none. The two get different reasons. In the last row 256 is over the
    // limit of an octet.
    EXPECT_EQ(r.issues[0].reason, "bad hardware address");
    EXPECT_EQ(r.issues[1].reason, "no hardware address");
    EXPECT_EQ(r.issues[2].reason, "bad address");
}

// The expected lines show what the parser evens out between platforms: the VLAN is a plain number
// and the port is the device's own short or long name, left as printed.
TEST(MacTableParser, ReadsTheTableOfEveryPlatform) {
    const struct {
        const char* capture;
        std::vector<std::string> entries;
    } cases[] = {
        {"ios/show_mac_address-table.txt",
         {"0 0100.0ccc.cccc STATIC CPU", "0 0180.c200.0000 STATIC CPU", "10 0011.2233.4455 DYNAMIC Gi1/0/1",
          "10 0011.2233.4456 DYNAMIC Gi1/0/2", "20 0011.2233.4457 DYNAMIC Po1",
          "1 ffff.ffff.ffff SYSTEM Gi1/0/1", "10 ffff.ffff.ffff SYSTEM Gi1/0/1"}},
        {"eos/show_mac_address-table.txt",
         {"1 0008.1600.0001 DYNAMIC Et32", "101 001c.7300.0002 DYNAMIC Po2",
          "101 001c.7300.00ff STATIC Router"}},
        {"catos/show_mac_address-table.txt",
         {"1 0011.2233.4455 DYNAMIC FastEthernet0/1", "1 0011.2233.4466 DYNAMIC FastEthernet0/2",
          "10 0011.2233.4477 DYNAMIC GigabitEthernet0/1"}},
        // no type column; the router entry's mark and the CoS column stand between address and port
        {"catos/show_mac_address-table_cam_dynamic.txt",
         {"1 0011.2233.4455  3/1", "10 0011.2233.4466  2/12", "10 0011.2233.4477  15/1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capture);
        const auto r = ShowTables::parseMacTable(Capture(c.capture));
        // The whole list is compared, so rows for the CPU, the router and the broadcast address
        // must appear as well; they are entries of the table and not noise to be filtered.
        EXPECT_EQ(described(r), c.entries);
        EXPECT_TRUE(r.issues.empty()) << firstProblem(r.issues);
    }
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
    // "All" in the VLAN column is read as 0, a number no real VLAN has, so such an entry cannot be
    // mistaken for one in VLAN 1.
    EXPECT_EQ(r.entries[0].vlan, 0);
    EXPECT_EQ(r.entries[1].vlan, 10);
    EXPECT_EQ(r.entries[1].port, "Gi1/0/1");
    EXPECT_EQ(r.entries[2].port, "Po1");
    // VLAN 5000 is above the highest VLAN number, 4094. The row of VLAN 30 has a hardware address
    // of two groups where three are needed, and the row of VLAN 40 ends before its type and port.
    // The total line below them is no entry and is not reported.
    EXPECT_EQ(issueLines(r.issues), (std::vector<int>{10, 11, 12}));
}

// Reads the detail form, where an entry is spread over several labelled lines and is complete only
// once the next one starts or the text ends. Lines between the labels, such as the software
// version and duplex, must neither break the entry nor count as problems.
TEST(CdpParser, ReadsEachNeighbourEntry) {
    // The third entry is broken twice: 300 is no octet, and its "Interface" line lacks the colons
    // after both labels, so neither interface name is found.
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
    // The value ends at the comma before "Capabilities", which shares the line with the platform.
    // The local interface below is cut the same way, before "Port ID".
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
    // "INCOMPLETE" in capitals is left out without a problem, just like "Incomplete" in the IOS
    // table. The announced total of 2 does not match the one entry kept, and that is no problem
    // either.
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

    // Two tables with different columns follow each other in one text, so the second header must
    // replace the column positions of the first. The port is the seventh heading in one and the
    // sixth in the other. The marks "*" and "G" before the VLAN must not be taken for a column.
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
    // The streamed message is evaluated only when the check fails, that is when there is at least
    // one issue, so front() is not called on an empty list.
    EXPECT_TRUE(macs.issues.empty()) << macs.issues.front().reason << ": " << macs.issues.front().line;
    // Three entries include the gateway row, whose VLAN is "-". It sits at index 1 and is kept
    // although it names no VLAN number.
    ASSERT_EQ(macs.entries.size(), 3u);
    EXPECT_EQ(macs.entries[0].vlan, 10);
    EXPECT_EQ(macs.entries[0].port, "Eth1/1");
    EXPECT_EQ(macs.entries[2].vlan, 20);
    EXPECT_EQ(macs.entries[2].port, "Gi1/1");

    // The four names are pointers of one type, so they can share the column below. LLDP needs no
    // describe of its own, because its parser returns the same entry type as the CDP one.
    const auto arp = readWith<&ShowTables::parseArpTable>;
    const auto mac = readWith<&ShowTables::parseMacTable>;
    const auto cdp = readWith<&ShowTables::parseCdpNeighbors>;
    const auto lldp = readWith<&ShowTables::parseLldpNeighbors>;
    // The header or the lines around it that make the line awkward, the
    // line, and the one entry it must give.
    const struct {
        Read* read;
        // Several rows announce more entries than they contain, for example "Total number of
        // entries: 3" over a single one. Totals are not checked against the rows, so this must not
        // give a problem.
        const char* text;
        // Written in the form of describe, after the parser has tidied the values: "dynamic"
        // becomes "DYNAMIC", "Gig 0/1" becomes "Gig0/1", "Vlan101, Port-Channel2" keeps only
        // "Vlan101", and "N9K-2(FDO12345678)" loses its serial number. A domain such as
        // ".lab.local" stays, and so does the space in "vPC Peer-Link".
        const char* entry;
    } rows[] = {
        {arp,
         "Protocol  Address          Age (min)  Hardware Addr   Type   Interface\n"
         "Internet  10.1.1.1          -   0011.2233.4455  ARPA   Vlan10\n",
         "10.1.1.1 0011.2233.4455 - Vlan10"},
        {arp,
         "IP ARP Table for context default\nTotal number of entries: 3\n"
         "Address         Age       MAC Address     Interface       Flags\n"
         "10.1.1.3        00:11:02  0011.2233.4466  Vlan10          *\n",
         "10.1.1.3 0011.2233.4466 00:11:02 Vlan10"},
        {arp,
         "Thu Jan  1 12:00:00.000 UTC\n-------\n0/RP0/CPU0\n-------\n"
         "Address         Age        Hardware Addr   State      Type  Interface\n"
         "10.0.0.1        -          0011.2233.4455  Interface  ARPA  GigabitEthernet0/0/0/0\n",
         "10.0.0.1 0011.2233.4455 - GigabitEthernet0/0/0/0"},
        {arp,
         "Address         Age (sec)  Hardware Addr   Interface\n"
         "10.1.1.2          0:00:12  0011.2233.4455  Vlan101, Port-Channel2\n",
         "10.1.1.2 0011.2233.4455 0:00:12 Vlan101"},
        {arp,
         "Address         Age (sec)  Hardware Addr   Interface\n"
         "10.1.1.3              N/A  0011.2233.4466  Vlan101, not learned\n",
         "10.1.1.3 0011.2233.4466 N/A Vlan101"},
        {arp,
         "Load for five secs: 2%/0%; one minute: 1%; five minutes: 1%\n"
         "Time source is NTP, 10:00:00.123 UTC Thu Dec 17 2026\n\n"
         "Protocol  Address          Age (min)  Hardware Addr   Type   Interface\n"
         "Internet  10.1.1.2               12   0011.2233.4466  ARPA   Vlan10\n",
         "10.1.1.2 0011.2233.4466 12 Vlan10"},
        {arp, "\tinside 10.1.1.1 0011.2233.4455 12\n", "10.1.1.1 0011.2233.4455 12 inside"},
        {arp, "\toutside 203.0.113.1 0011.2233.4466 alias\n", "203.0.113.1 0011.2233.4466 - outside"},
        {mac,
         "Vlan    Mac Address       Type        Ports\n----    -----------       --------    -----\n"
         "  10    0011.2233.4455    DYNAMIC     Gi1/0/1\nTotal Mac Addresses for this criterion: 5\n"
         "Multicast Entries\n",
         "10 0011.2233.4455 DYNAMIC Gi1/0/1"},
        {mac,
         "Load for five secs: 2%/0%; one minute: 1%; five minutes: 1%\n"
         "Time source is NTP, 10:00:00.123 UTC Thu Dec 17 2026\n\n"
         "          Mac Address Table\n-------------------------------------------\n\n"
         "Vlan    Mac Address       Type        Ports\n----    -----------       --------    -----\n"
         "  20    0011.2233.4477    DYNAMIC     Gi1/0/2\n",
         "20 0011.2233.4477 DYNAMIC Gi1/0/2"},
        {mac,
         "   VLAN     MAC Address      Type      age     Secure NTFY Ports\n"
         "+   10     0011.2233.4455   dynamic  0         F      F    vPC Peer-Link\n",
         "10 0011.2233.4455 DYNAMIC vPC Peer-Link"},
        {mac,
         "          Mac Address Table\n"
         "Vlan    Mac Address       Type        Ports      Moves   Last Move\n"
         "   1    0008.1600.0001    DYNAMIC     Et32       1       0:08:16 ago\n"
         "Total Mac Addresses for this criterion: 2\n",
         "1 0008.1600.0001 DYNAMIC Et32"},
        {mac,
         "Non-static Address Table:\nDestination Address  Address Type  VLAN  Destination Port\n"
         "-------------------  ------------  ----  --------------------\n"
         "0011.2233.4455       Dynamic          1   FastEthernet0/1\n",
         "1 0011.2233.4455 DYNAMIC FastEthernet0/1"},
        {cdp,
         "Device ID:R2(SSI1234)\nSystem Name: R2\nInterface address(es):\n    IPv4 Address: 10.1.1.2\n"
         "Platform: N9K-C93180YC-EX, Capabilities: Router Switch IGMP Filtering\n"
         "Interface: Ethernet1/1, Port ID (outgoing port): Ethernet1/2\nMgmt address(es):\n"
         "    IPv4 Address: 192.168.0.2\n",
         "R2 10.1.1.2 Ethernet1/1 Ethernet1/2"},
        {cdp,
         "Thu Jan  1 12:00:00.000 UTC\nDevice ID: R3\nSysName : R3\nEntry address(es): \n"
         "  IPv4 address: 10.0.0.2\nPlatform: cisco ASR9K,  Capabilities: Router\n"
         "Interface: GigabitEthernet0/0/0/0\nPort ID (outgoing port): GigabitEthernet0/0/0/1\n",
         "R3 10.0.0.2 GigabitEthernet0/0/0/0 GigabitEthernet0/0/0/1"},
        {cdp,
         "Capability Codes: R - Router, T - Trans Bridge, B - Source Route Bridge\n"
         "                  S - Switch, H - Host, I - IGMP, r - Repeater, P - Phone\n"
         "Device ID        Local Intrfce     Holdtme    Capability  Platform  Port ID\n"
         "R2.lab.local     Gig 0/1           150             R S I  ISR4331   Gig 0/0/1\n"
         "Total cdp entries displayed : 1\n",
         "R2.lab.local - Gig0/1 Gig0/0/1"},
        {cdp,
         "Device ID        Local Intrfce     Holdtme    Capability  Platform  Port ID\n"
         "dist-switch-01.lab.local\n"
         "                 Ten 1/1/1         121            R S I   WS-C3850- Ten 1/1/2\n",
         "dist-switch-01.lab.local - Ten1/1/1 Ten1/1/2"},
        {cdp,
         "Device-ID          Local Intrfce  Hldtme Capability  Platform      Port ID\n"
         "N9K-2(FDO12345678)\n"
         "                    Eth1/49        179    R S I s   N9K-C93180YC- Eth1/49\n",
         "N9K-2 - Eth1/49 Eth1/49"},
        {cdp,
         "Device ID       Local Intrfce    Holdtme Capability Platform        Port ID\n"
         "R3              Gi0/0/0/0        171     R          ASR9K Series    Gi0/0/0/1\n",
         "R3 - Gi0/0/0/0 Gi0/0/0/1"},
        {lldp,
         "Device ID           Local Intf     Hold-time  Capability      Port ID\n"
         "R2                  Gi0/1          120        B,R             Gi0/0\n",
         "R2 - Gi0/1 Gi0/0"},
        {lldp,
         "Device ID            Local Intf      Hold-time  Capability  Port ID\n"
         "N2                   Eth1/49         120        BR          Eth1/1\n"
         "Total entries displayed: 1\n",
         "N2 - Eth1/49 Eth1/1"},
        {lldp,
         "Port          Neighbor Device ID       Neighbor Port ID    TTL\n"
         "Et1           sw2.lab                  Ethernet1           120\n",
         "sw2.lab - Et1 Ethernet1"},
        {lldp,
         "Device ID       Local Intf               Hold-time  Capability     Port ID\n"
         "R4              Gi0/0/0/0                120        R               Gi0/0/0/1\n",
         "R4 - Gi0/0/0/0 Gi0/0/0/1"},
        {lldp,
         "Local Intf: Gi0/1\nChassis id: 0011.2233.4455\nPort id: Gi0/0\nPort Description: Gi0/0\n"
         "System Name: R2\n\nSystem Description: \nCisco IOS Software, Version 17.3.4a\n"
         "System Capabilities: B,R\nManagement Addresses:\n    IP: 10.0.0.2\n",
         "R2 10.0.0.2 Gi0/1 Gi0/0"},
        {lldp,
         "Chassis id: 0011.2233.0002\nPort id: Eth1/1\nLocal Port id: Eth1/49\nSystem Name: N2\n"
         "Management Address: 10.1.1.2\n",
         "N2 10.1.1.2 Eth1/49 Eth1/1"},
        {lldp,
         "Interface Ethernet1 detected 1 LLDP neighbors:\n"
         "  Neighbor 001c.7300.0001/Ethernet1, age 3 seconds\n  - System Name: \"sw2\"\n"
         "  - Port ID     : \"Ethernet1\"\n  - Management Address Subtype: ipv4\n"
         "    Management Address        : 10.0.0.2\n",
         "sw2 10.0.0.2 Ethernet1 Ethernet1"},
        {lldp,
         "Local Interface: GigabitEthernet0/0/0/0\nChassis id: 0011.2233.4466\nPort id: Gi0/0/0/1\n"
         "System Name: R4\nManagement Addresses:\n  IPv4 address: 10.0.0.2\n",
         "R4 10.0.0.2 GigabitEthernet0/0/0/0 Gi0/0/0/1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto [entries, problem] = row.read(row.text);
        // Comparing with a list of exactly one entry also catches a header, legend or total line
        // that was wrongly read as a second one.
        EXPECT_EQ(entries, std::vector<std::string>{row.entry});
        // An empty string here means that no issue was reported at all, because firstProblem gives
        // text for any non-empty list.
        EXPECT_EQ(problem, "");
    }
}
