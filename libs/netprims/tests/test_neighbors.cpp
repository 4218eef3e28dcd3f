// The CDP and LLDP neighbour parsers on the captures of each platform, in
// both the summary and the detail form, and on the rows they cannot read.
#include "netprims/InterfaceTypeCfg.h"
#include "netprims/ShowTables.h"

#include "Captures.h"

#include <gtest/gtest.h>

namespace {
std::string describe(const CdpNeighbor& n) {
    // Device id, address, local interface, remote interface, with "-" for a null address. The
    // summary form prints no address, so its expected lines all have the dash.
    return n.deviceId + " " + (n.ip.isNull() ? "-" : n.ip.textForm()) + " " + n.localInterface + " " +
           n.remoteInterface;
}

std::vector<std::string> described(const ParseResult<CdpNeighbor>& r) {
    std::vector<std::string> out;
    for (const CdpNeighbor& n : r.entries) {
        out.push_back(describe(n));
    }
    return out;
}

// Meant for failure messages: "" when nothing was reported, otherwise number, reason and line of
// the first issue.
std::string firstProblem(const ParseResult<CdpNeighbor>& r) {
    return r.issues.empty()
               ? std::string()
               : std::to_string(r.issues[0].lineNo) + " " + r.issues[0].reason + ": " + r.issues[0].line;
}

struct CaptureCase {
    const char* capture;
    std::vector<std::string> entries;
};

// One pointer type fits both parsers, since CDP and LLDP return the same kind of result. The
// parser gets only the text, so it must work out for itself whether that is the summary or the
// detail form.
void expectCaptures(ParseResult<CdpNeighbor> (*parse)(std::string_view),
                    const std::vector<CaptureCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capture);
        const auto r = parse(Capture(c.capture));
        EXPECT_EQ(described(r), c.entries);
        // A capture counts as read only if nothing in it was reported, which also covers its
        // header, legend and total lines.
        EXPECT_TRUE(r.issues.empty()) << firstProblem(r);
    }
}
} // namespace

// Detail captures give an address and summary captures a dash. Interface names stay as the device
// wrote them, short or long, apart from the space in names such as "Gig 0/1", which is closed up.
TEST(CdpParser, ReadsDetailAndSummaryOfEveryPlatform) {
    expectCaptures(
        ShowTables::parseCdpNeighbors,
        {
            {"nxos/show_cdp_neighbors_detail.txt",
             {"R2 10.1.1.2 Ethernet1/1 Ethernet1/2",
              // no interface address: the management address stands in
              "ACC-SW7.lab.local 192.168.0.7 Ethernet1/7 GigabitEthernet1/0/49"}},
            {"iosxr/show_cdp_neighbors_detail.txt",
             {"R3 10.0.0.2 GigabitEthernet0/0/0/0 GigabitEthernet0/0/0/1",
              "SW-AGG1.lab.local 10.0.3.2 TenGigE0/0/0/4 TenGigabitEthernet1/1/1"}},
            {"ios/show_cdp_neighbors.txt",
             {"R2.lab.local - Gig0/1 Gig0/0/1", "SW3 - Gig0/2 Gig1/0/24",
              "dist-switch-01.lab.local - Ten1/1/1 Ten1/1/2", "SEP001122334455 - Fas0/5 Port1"}},
            {"nxos/show_cdp_neighbors.txt",
             {"N9K-2 - Eth1/49 Eth1/49", "R2 - Eth1/1 Eth1/2", "ACC-SW7.lab.local - Eth1/7 Gig1/0/49"}},
        });
}

TEST(CdpParser, SummaryKeepsPlatformAndCapabilitiesAndGivesExpandableNames) {
    const auto r = ShowTables::parseCdpNeighbors(Capture("ios/show_cdp_neighbors.txt"));
    // Stops the test on a wrong count, because the entries are indexed up to 3 below.
    ASSERT_EQ(r.entries.size(), 4u);
    EXPECT_EQ(r.entries[0].platform, "ISR4331");
    // Capabilities are several single letters with spaces between them, and a platform may be two
    // words, as "IP Phone" below. Splitting the row at each space would therefore put words in the
    // wrong column.
    EXPECT_EQ(r.entries[0].capabilities, "R S I");
    EXPECT_EQ(r.entries[3].platform, "IP Phone");
    EXPECT_EQ(r.entries[3].capabilities, "H P M");
    const auto& names = InterfaceTypeCfg::Instance();
    // The short name must be in a form the interface table can expand: "Gig0/1" becomes
    // "GigabitEthernet0/1" and "Ten1/1/2" becomes "TenGigabitEthernet1/1/2".
    EXPECT_EQ(names.getFullIfNameFromBkn(r.entries[0].localInterface), "GigabitEthernet0/1");
    EXPECT_EQ(names.getFullIfNameFromBkn(r.entries[2].remoteInterface), "TenGigabitEthernet1/1/2");

    const auto xr = ShowTables::parseCdpNeighbors(Capture("iosxr/show_cdp_neighbors_detail.txt"));
    ASSERT_EQ(xr.entries.size(), 2u);
    EXPECT_EQ(xr.entries[0].platform, "cisco ASR9K");
    // The detail form spells capabilities out, and they are kept that way and not turned into the
    // letters of the summary form.
    EXPECT_EQ(xr.entries[0].capabilities, "Router");
}

TEST(CdpParser, ReportsSummaryRowsItCannotRead) {
    const auto r = ShowTables::parseCdpNeighbors(
        R"(Device ID        Local Intrfce     Holdtme    Capability  Platform  Port ID
R2               Gig 0/1           150             R S I  ISR4331   Gig 0/0/1
very-long-device-name.lab.local
R4               Gig 0/4           abc             R      ISR4331   Gig 0/0/1
R5               Gig 0/5           150
Total cdp entries displayed : 4
)");
    EXPECT_EQ(described(r), (std::vector<std::string>{"R2 - Gig0/1 Gig0/0/1"}));
    ASSERT_EQ(r.issues.size(), 3u);
    // The held device id is told when the next line proves it has no row.
    EXPECT_EQ(r.issues[0].lineNo, 3);
    EXPECT_EQ(r.issues[1].lineNo, 4);
    EXPECT_EQ(r.issues[2].lineNo, 5);
    // The R5 row ends after its hold time.
    EXPECT_EQ(r.issues[2].reason, "no port id");
}

// A detail entry without interfaces is reported at its "Device ID" line,
// quoted as it stands in the text (however it is spaced), never rebuilt.
TEST(CdpParser, ReportsUnreadableDetailEntriesAtTheirOwnLine) {
    struct Case {
        const char* text;
        int lineNo;
        const char* line;
    };
    const Case cases[] = {
        {"Device ID:x", 1, "Device ID:x"},
        {"\n  Device ID :  R7(SSI1)\r\nPlatform: cisco,  Capabilities: Router\n", 2,
         "  Device ID :  R7(SSI1)"},
        {"Device ID: R1\nInterface: Gi0/1, Port ID (outgoing port): Gi0/2\nDevice ID:R2\n", 3,
         "Device ID:R2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = ShowTables::parseCdpNeighbors(c.text);
        // Exactly one issue per text: an entry that lacks several things at once is still reported
        // a single time.
        ASSERT_EQ(r.issues.size(), 1u);
        EXPECT_EQ(r.issues[0].lineNo, c.lineNo);
        EXPECT_EQ(r.issues[0].line, c.line);
        EXPECT_EQ(r.issues[0].reason, "neighbour entry without device or interfaces");
    }
}

// The columns differ by platform: EOS starts its summary with the local port, the others with the
// device id. A remote port may also be a hardware address, as for "ap-lobby", and is then kept as
// the port name.
TEST(LldpParser, ReadsSummaryAndDetailOfEveryPlatform) {
    expectCaptures(
        ShowTables::parseLldpNeighbors,
        {
            {"iosxe/show_lldp_neighbors.txt",
             // IOS cuts the device id at 20 characters, right against the interface
             {"R2 - Gi0/0/1 Gi0/0/0", "dist-switch-01.lab.l - Gi0/0/2 Te1/1/2",
              "ap-lobby - Gi0/0/3 0011.2233.4455"}},
            {"iosxr/show_lldp_neighbors.txt", {"R4 - Gi0/0/0/0 Gi0/0/0/1", "SW-AGG1 - Te0/0/0/4 Te1/1/1"}},
            {"eos/show_lldp_neighbors.txt",
             {"sw2.lab - Et1 Ethernet1", "spine1.lab - Et49/1 Ethernet3/1", "oob-sw1 - Ma1 Gi0/12"}},
            {"ios/show_lldp_neighbors_detail.txt",
             // a neighbour without a system name is known by its chassis id
             {"R2 10.0.0.2 Gi0/1 Gi0/0", "00aa.bb00.0003 - Gi0/3 00aa.bb00.0003"}},
            {"nxos/show_lldp_neighbors_detail.txt",
             {"N2 10.1.1.2 Eth1/49 Eth1/1", "00aa.bb00.0100 - Eth1/20 00aa.bb00.0100"}},
            {"eos/show_lldp_neighbors_detail.txt",
             // the IPv6 management address and the link-aggregation "Port ID" are passed over
             {"sw2 10.0.0.2 Ethernet1 Ethernet1", "spine1.lab 10.0.0.100 Ethernet49/1 Ethernet3/1"}},
            {"iosxr/show_lldp_neighbors_detail.txt",
             {"R4 10.0.0.2 GigabitEthernet0/0/0/0 Gi0/0/0/1", "SW-AGG1 10.0.3.2 TenGigE0/0/0/4 Te1/1/1"}},
        });
}

TEST(LldpParser, PlatformIsTheFirstLineOfTheSystemDescription) {
    const struct {
        const char* capture;
        const char* platform;
        // Kept as printed, so the separator and the wording differ between platforms: "B,R", "B,
        // R" and "Bridge, Router".
        const char* capabilities;
    } cases[] = {
        {"ios/show_lldp_neighbors_detail.txt",
         "Cisco IOS Software [Amsterdam], ISR Software (X86_64_LINUX_IOSD-UNIVERSALK9-M), Version 17.3.4a, "
         "RELEASE SOFTWARE (fc3)",
         "B,R"},
        {"nxos/show_lldp_neighbors_detail.txt", "Cisco Nexus Operating System (NX-OS) Software 9.3(8)",
         "B, R"},
        {"eos/show_lldp_neighbors_detail.txt",
         "Arista Networks EOS version 4.28.3M running on an Arista Networks DCS-7050SX3-48YC8",
         "Bridge, Router"},
        {"iosxr/show_lldp_neighbors_detail.txt", "Cisco IOS XR Software, Version 7.3.2[Default]", "R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capture);
        const auto r = ShowTables::parseLldpNeighbors(Capture(c.capture));
        // Guards the reads of entries[0] below, which would be out of range for an empty result.
        ASSERT_FALSE(r.entries.empty());
        EXPECT_EQ(r.entries[0].platform, c.platform);
        EXPECT_EQ(r.entries[0].capabilities, c.capabilities);
    }
    // "not advertised" is no platform.
    EXPECT_EQ(
        ShowTables::parseLldpNeighbors(Capture("nxos/show_lldp_neighbors_detail.txt")).entries[1].platform,
        "");
}

TEST(LldpParser, ReportsEntriesItCannotRead) {
    const auto r = ShowTables::parseLldpNeighbors(R"(------------------------------------------------
Local Intf: Gi0/1
Chassis id: 0011.2233.4455
System Name: R2
Management Addresses:
    IP: 10.0.300.2
------------------------------------------------
Local Intf: Gi0/2
Chassis id: 0011.2233.4466
Port id: Gi0/0
System Name: R3
Device ID           Local Intf     Hold-time  Capability      Port ID
R7                  Gi0/7          abc        R               Gi0/0
R8                  Gi0/8          120        R               Gi0/1
)");
    // R3 has no management address and is still a good entry, shown with "-". R2 is left out
    // because it lacks a port id, and its chassis id does not stand in for one.
    EXPECT_EQ(described(r), (std::vector<std::string>{"R3 - Gi0/2 Gi0/0", "R8 - Gi0/8 Gi0/1"}));
    ASSERT_EQ(r.issues.size(), 3u);
    EXPECT_EQ(r.issues[0].lineNo, 6);
    EXPECT_EQ(r.issues[0].reason, "bad neighbour address");
    // The entry without the neighbour's port, told at its first line.
    EXPECT_EQ(r.issues[1].lineNo, 2);
    // "abc" is no hold time. The row after it is read as usual, so one bad row does not end the
    // table.
    EXPECT_EQ(r.issues[2].lineNo, 13);
}
