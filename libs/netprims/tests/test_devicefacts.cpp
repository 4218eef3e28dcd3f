// What devices say of themselves: show version, show interfaces, the brief
// interface tables and show vlan of each platform, read from captures.
#include "Captures.h"
#include "netprims/DeviceFacts.h"

#include <gtest/gtest.h>

namespace {

// Gives "line reason" phrases, such as "2 bad address; 3 not an interface row". With no issues the
// result is empty, so comparing it with "" checks that the parser reported nothing and shows the
// reasons if it did.
std::string Skipped(const std::vector<ParseIssue>& issues) {
    std::string out;
    for (const ParseIssue& i : issues)
        out += (out.empty() ? "" : "; ") + std::to_string(i.lineNo) + " " + i.reason;
    return out;
}

// An interface as one phrase: "Gi0/2 administratively down/down 10.10.9.1/30".
std::string Phrase(const InterfaceStatus& s) {
    // The slash is left out when there is no protocol state, so "mgmt0 up" and "Vlan100 up/up" in
    // the NX-OS rows tell whether the parser found one.
    std::string out = s.name + " " + s.status + (s.protocol.empty() ? "" : "/" + s.protocol);
    // The address is printed with its length, so a mask that was read wrongly changes the phrase.
    if (!s.ip.isNull())
        out += " " + s.ip.textFormByMaskLen();
    if (!s.vrf.empty())
        out += " vrf=" + s.vrf;
    return out;
}

// The order of the entries is kept; the expected lists therefore check that interfaces come out in
// the expected order and that none is added or lost.
std::vector<std::string> Phrases(const std::vector<InterfaceStatus>& all) {
    std::vector<std::string> out;
    for (const InterfaceStatus& s : all)
        out.push_back(Phrase(s));
    return out;
}

} // namespace

TEST(ShowVersion, ReadsEachPlatform) {
    const struct {
        const char* file;
        DeviceOs os;
        // An empty string is an expectation as well: the IOS-XR row must yield no serial number
        // and the EOS row no hostname. Uptime is kept in the device's own words, "12 day(s), 3
        // hour(s)" on one and "4 hours and 10 minutes" on another, not converted to a common form.
        const char *vendor, *model, *serial, *software, *hostname, *uptime;
    } rows[] = {
        {"ios/show_version.txt", DeviceOs::Ios, "Cisco", "CISCO2911/K9", "FTX1234ABCD", "15.7(3)M5", "BR1",
         "2 weeks, 3 days, 4 hours, 5 minutes"},
        {"iosxe/show_version.txt", DeviceOs::IosXe, "Cisco", "C9300-48P", "FOC1234X0AB", "17.3.4a", "ACC1",
         "1 week, 2 days, 3 hours, 4 minutes"},
        {"nxos/show_version.txt", DeviceOs::NxOs, "Cisco", "N9K-C93180YC-EX", "FDO12345678", "9.3(8)", "N1",
         "12 day(s), 3 hour(s), 4 minute(s), 5 second(s)"},
        {"iosxr/show_version.txt", DeviceOs::IosXr, "Cisco", "ASR9K", "", "7.3.2", "PE1",
         "3 weeks, 2 days, 4 hours, 10 minutes"},
        {"eos/show_version.txt", DeviceOs::Eos, "Arista", "DCS-7050SX-64-F", "JPE12345678", "4.27.1F", "",
         "3 weeks, 2 days, 4 hours and 10 minutes"},
        {"asa/show_version.txt", DeviceOs::Asa, "Cisco", "ASA5516", "JAD123456AB", "9.12(4)", "fw1",
         "30 days 2 hours"},
    };
    for (const auto& row : rows) {
        // Adds the file name to failures in this pass of the loop, since the checks below do not
        // say which capture they read.
        SCOPED_TRACE(row.file);
        const auto r = DeviceFacts::parseShowVersion(Capture(row.file));
        EXPECT_EQ(Skipped(r.issues), "");
        // Guards entries[0] below. A failure here leaves the whole test, so later captures are not
        // tried.
        ASSERT_EQ(r.entries.size(), 1u);
        const VersionInfo& v = r.entries[0];
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
        // addresses.
        EXPECT_STREQ(DeviceOsName(v.os), DeviceOsName(row.os));
        EXPECT_EQ(v.vendor, row.vendor);
        EXPECT_EQ(v.model, row.model);
        EXPECT_EQ(v.serial, row.serial);
        EXPECT_EQ(v.software, row.software);
        EXPECT_EQ(v.hostname, row.hostname);
        EXPECT_EQ(v.uptime, row.uptime);
    }
    // The table has no column for the MAC address, so it is checked here for the EOS capture.
    EXPECT_EQ(DeviceFacts::parseShowVersion(Capture("eos/show_version.txt")).entries[0].mac.TextForm(),
              "001c.7300.0001");
}

// The 64-bit IOS-XR form names no host and prints the model in its own way.
TEST(ShowVersion, ReadsTheLaterIosXrForm) {
    // The version stands in two places, once followed by "LNT", and the result must be the bare
    // 7.5.2. The model has to come from the "processor with" line, without the "cisco" before it
    // or the CPU in parentheses after it.
    const char* text = "Cisco IOS XR Software, Version 7.5.2 LNT\n"
                       "Copyright (c) 2013-2022 by Cisco Systems, Inc.\n\n"
                       "Build Information:\n"
                       " Built By     : builder\n"
                       " Version      : 7.5.2\n\n"
                       "cisco N540X-8Z16G-SYS-A (C3708 @ 1.70GHz) processor with 8GB of memory\n"
                       "System uptime is 3 days 4 hours 5 minutes\n";
    const auto r = DeviceFacts::parseShowVersion(text);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].os, DeviceOs::IosXr);
    EXPECT_EQ(r.entries[0].software, "7.5.2");
    EXPECT_EQ(r.entries[0].model, "N540X-8Z16G-SYS-A");
    // The uptime line starts with "System", which stands where other forms print the hostname; it
    // must not be taken for one.
    EXPECT_EQ(r.entries[0].hostname, "");
    EXPECT_EQ(r.entries[0].uptime, "3 days 4 hours 5 minutes");
}

// Output of another command is no version: nothing comes out, and it is said once.
TEST(ShowVersion, TellsOutputOfNoKnownPlatform) {
    const auto r = DeviceFacts::parseShowVersion("R1#show clock\n\n*12:00:00.000 UTC Thu Jan 1 2021\n");
    EXPECT_TRUE(r.entries.empty());
    EXPECT_EQ(Skipped(r.issues), "3 not the show version of a known platform");
    // Empty input differs from foreign output: there is nothing to complain about, so no issue is
    // raised.
    EXPECT_TRUE(DeviceFacts::parseShowVersion("").issues.empty());
}

TEST(ShowInterfaces, ReadsStatesAddressesAndSizesOfEachPlatform) {
    const struct {
        const char* file;
        // States are expected in lower case and as the device words them, so "administratively
        // down/notpresent" on EOS is not reduced to a plain down.
        std::vector<std::string> interfaces;
    } rows[] = {
        {"ios/show_interfaces.txt",
         {"GigabitEthernet0/0 up/up 10.0.12.1/30", "GigabitEthernet0/1 up/up 10.10.1.1/24",
          "GigabitEthernet0/2 administratively down/down 10.10.9.1/30", "Loopback0 up/up 10.255.0.1/32",
          "Tunnel0 up/up 172.16.0.2/30"}},
        {"nxos/show_interfaces.txt",
         {"mgmt0 up 192.168.100.11/24", "Vlan100 up/up 10.20.0.1/24", "Ethernet1/1 up 10.0.12.2/30",
          "Ethernet1/2 down", "Ethernet1/48 administratively down"}},
        {"eos/show_interfaces.txt",
         {"Ethernet1 up/up 10.0.24.1/31", "Ethernet3 up/up", "Ethernet6 administratively down/notpresent",
          "Management1 up/up 192.168.100.15/24", "Vlan101 up/up 10.40.1.1/24"}},
        {"iosxr/show_interfaces.txt",
         {"Bundle-Ether1 up/up 10.0.23.2/30", "GigabitEthernet0/0/0/0 up/up 10.0.35.1/30",
          "GigabitEthernet0/0/0/2 administratively down/administratively down",
          "Loopback0 up/up 10.255.0.3/32"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const auto r = DeviceFacts::parseShowInterfaces(Capture(row.file));
        EXPECT_EQ(Skipped(r.issues), "");
        EXPECT_EQ(Phrases(r.entries), row.interfaces);
    }
    // The MAC address, description, MTU and bandwidth, in each platform's words.
    const struct {
        const char* file;
        // Index into the entries of that capture, in the order of the lists above: 4 in the IOS
        // file is Tunnel0, 4 in the EOS file is Vlan101.
        std::size_t at;
        const char *mac, *description;
        int mtu;
        // Kilobits per second, so 1000000 is 1 Gbit/s and the tunnel's 100 is 100 kbit/s. The EOS
        // Vlan101 row expects 0, and the tunnel's missing MAC address is expected as zeros.
        int64_t kbps;
    } details[] = {
        {"ios/show_interfaces.txt", 0, "0011.2233.4455", "to N1 Eth1/1", 1500, 1000000},
        {"ios/show_interfaces.txt", 1, "0011.2233.4456", "branch LAN", 1500, 100000},
        {"ios/show_interfaces.txt", 4, "0000.0000.0000", "to HQ over the internet", 17912,
         100}, // not the tunnel's MTU
        {"nxos/show_interfaces.txt", 1, "0011.2233.6601", "", 1500, 1000000},
        {"nxos/show_interfaces.txt", 2, "0011.2233.6611", "to BR1 Gi0/0", 1500, 10000000},
        {"eos/show_interfaces.txt", 0, "001c.7300.0011", "to N1 Eth1/3", 9214, 10000000},
        {"eos/show_interfaces.txt", 4, "001c.7300.0001", "", 1500, 0},
        {"iosxr/show_interfaces.txt", 0, "0011.2233.7700", "to CORE1 Po10", 1514, 1000000},
    };
    for (const auto& d : details) {
        SCOPED_TRACE(std::string(d.file) + " #" + std::to_string(d.at));
        const auto r = DeviceFacts::parseShowInterfaces(Capture(d.file));
        // Stops before an index past the end if the parser returned fewer interfaces than the row
        // needs.
        ASSERT_GT(r.entries.size(), d.at);
        const InterfaceStatus& s = r.entries[d.at];
        EXPECT_EQ(s.mac.TextForm(), d.mac);
        EXPECT_EQ(s.description, d.description);
        EXPECT_EQ(s.mtu, d.mtu);
        EXPECT_EQ(s.bandwidthKbps, d.kbps);
    }
}

// The ASA's form, and lines that look like an interface's but cannot be read.
TEST(ShowInterfaces, ReadsTheAsaFormAndReportsBrokenLines) {
    const char* text = "fw1# show interface\n"
                       "Interface GigabitEthernet1/1 \"outside\", is up, line protocol is up\n"
                       "  Hardware is i211, BW 1000 Mbps, DLY 10 usec\n"
                       "\tMAC address 0011.2233.5501, MTU 1500\n"
                       "\tIP address 203.0.113.2, subnet mask 255.255.255.0\n"
                       "GigabitEthernet0/0 is up, line protocol is up\n"
                       "  Hardware is iGbE, address is 0011.2233 (bia 0011.2233.4455)\n"
                       "  Internet address is 10.0.0.300/30\n"
                       "GigabitEthernet0/1 is , line protocol is up\n";
    const auto r = DeviceFacts::parseShowInterfaces(text);
    // GigabitEthernet0/0 stays although its MAC and IP address cannot be read, because its state
    // line was good. GigabitEthernet0/1 has no state and so gives no entry.
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(Phrase(r.entries[0]), "GigabitEthernet1/1 up/up 203.0.113.2/24");
    EXPECT_EQ(r.entries[0].mac.TextForm(), "0011.2233.5501");
    // The ASA prints Mbps while the field holds kbps: 1000 times 1000 is 1000000.
    EXPECT_EQ(r.entries[0].bandwidthKbps, 1000000);
    EXPECT_EQ(r.entries[0].mtu, 1500);
    EXPECT_EQ(Skipped(r.issues), "7 bad MAC address; 8 bad interface address; 9 no interface state");
}

TEST(IpInterfaceBrief, ReadsEachPlatformByItsColumns) {
    const struct {
        const char* file;
        // Most of these tables print no prefix length, and such an address comes out as /32; the
        // EOS table prints one, hence its /31 and /24. Names stay as the table has them, so NX-OS
        // gives "Eth1/1" and not the full name. The VRF is expected for the NX-OS and IOS-XR
        // tables, where even the default one is named.
        std::vector<std::string> interfaces;
    } rows[] = {
        {"ios/show_ip_interface_brief.txt",
         {"Embedded-Service-Engine0/0 administratively down/down", "GigabitEthernet0/0 up/up 10.0.12.1/32",
          "GigabitEthernet0/1 up/up 10.10.1.1/32",
          "GigabitEthernet0/2 administratively down/down 10.10.9.1/32",
          "GigabitEthernet0/1.100 up/up 10.10.100.1/32", "Loopback0 up/up 10.255.0.1/32"}},
        {"nxos/show_ip_interface_brief.txt",
         {"Vlan100 up/up 10.20.0.1/32 vrf=default", "Lo0 up/up 10.255.0.2/32 vrf=default",
          "Eth1/1 up/up 10.0.12.2/32 vrf=default", "Eth1/3 down/down 10.0.24.0/32 vrf=default",
          "Eth1/47 administratively down/down 10.0.99.1/32 vrf=default",
          "mgmt0 up/up 192.168.100.11/32 vrf=management", "Eth1/2 up/up 10.0.23.1/32 vrf=CUST-A"}},
        {"iosxr/show_ipv4_interface_brief.txt",
         {"Bundle-Ether1 up/up 10.0.23.2/32 vrf=default", "Bundle-Ether1.100 up/up 10.100.1.1/32 vrf=CUST-A",
          "Loopback0 up/up 10.255.0.3/32 vrf=default", "MgmtEth0/RP0/CPU0/0 up/up 192.168.100.13/32 vrf=MGMT",
          "TenGigE0/0/0/1 up/up 10.30.1.1/32 vrf=default",
          "GigabitEthernet0/0/0/0 up/up 10.0.35.1/32 vrf=default", "GigabitEthernet0/0/0/1 up/up vrf=default",
          "GigabitEthernet0/0/0/2 administratively down/down vrf=default"}},
        {"eos/show_ip_interface_brief.txt",
         {"Ethernet1 up/up 10.0.24.1/31", "Ethernet7 administratively down/down 10.0.25.1/31",
          "Loopback0 up/up 10.255.0.4/32", "Management1 up/up 192.168.100.15/24",
          "Vlan101 up/up 10.40.1.1/24", "Vlan201 up/lowerlayerdown"}},
        {"asa/show_ip_interface_brief.txt",
         {"GigabitEthernet1/1 up/up 203.0.113.2/32", "GigabitEthernet1/2 up/up 10.1.1.1/32",
          "GigabitEthernet1/3 administratively down/down", "Internal-Data1/1 up/up",
          "Management1/1 up/up 192.168.100.16/32"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const auto r = DeviceFacts::parseIpInterfaceBrief(Capture(row.file));
        EXPECT_EQ(Skipped(r.issues), "");
        EXPECT_EQ(Phrases(r.entries), row.interfaces);
    }
    // Entry 2 is Loopback0 in the EOS list above. The phrases do not show the MTU, so this column
    // is checked separately.
    EXPECT_EQ(DeviceFacts::parseIpInterfaceBrief(Capture("eos/show_ip_interface_brief.txt")).entries[2].mtu,
              65535);
}

TEST(IpInterfaceBrief, ReportsRowsItCannotRead) {
    const char* text = "Interface              IP-Address      OK? Method Status                Protocol\n"
                       "GigabitEthernet0/0     10.0.0.256      YES NVRAM  up                    up\n"
                       "GigabitEthernet0/1     10.0.0.1        YES\n"
                       "GigabitEthernet0/2     10.0.0.5        YES NVRAM  up                    up\n";
    const auto r = DeviceFacts::parseIpInterfaceBrief(text);
    // A row with a bad address is dropped entirely, unlike in the long form above, where the
    // interface is kept without its address.
    EXPECT_EQ(Phrases(r.entries), std::vector<std::string>{"GigabitEthernet0/2 up/up 10.0.0.5/32"});
    EXPECT_EQ(Skipped(r.issues), "2 bad address; 3 not an interface row");
}

TEST(ShowVlan, ReadsMembersWithWrappedPortLists) {
    const struct {
        const char* file;
        std::vector<std::string> vlans; // "id name status: ports"
    } rows[] = {
        {"iosxe/show_vlan.txt",
         {"1 default active: Gi1/0/1 Gi1/0/2 Gi1/0/3 Gi1/0/4 Gi1/0/7 Gi1/0/8 Gi1/0/9",
          "10 USERS active: Gi1/0/5 Gi1/0/6 Gi1/0/48", "20 VOICE active:", "30 lab-bench act/lshut:",
          "1002 fddi-default act/unsup:", "1003 token-ring-default act/unsup:"}},
        {"nxos/show_vlan_brief.txt",
         {"1 default active: Eth1/5 Eth1/6 Eth1/7 Eth1/8 Eth1/9",
          "10 USERS active:", "20 VOICE active:", "100 SERVERS active: Po10 Eth1/10 Eth1/11"}},
        {"eos/show_vlan_brief.txt",
         {"1 default active: Et5 Et6", "101 SERVERS active: Cpu Et3 Et4 Po2",
          "201 VLAN0201 active:", "202 VLAN0202 suspended:"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const auto r = DeviceFacts::parseShowVlan(Capture(row.file));
        EXPECT_EQ(Skipped(r.issues), "");
        std::vector<std::string> got;
        for (const VlanEntry& v : r.entries) {
            // The colon is written even when no port follows, so "20 VOICE active:" states that
            // the VLAN is there and empty. The status stays as printed, "act/lshut" for example.
            std::string s = std::to_string(v.id) + " " + v.name + " " + v.status + ":";
            // Ports from continuation lines must land in the VLAN above them and in printed order.
            // VLAN 1 of the IOS-XE capture collects seven ports this way into a single entry.
            for (const std::string& p : v.ports)
                s += " " + p;
            got.push_back(s);
        }
        EXPECT_EQ(got, row.vlans);
    }
}

// A name with blanks is read by the header's columns; a broken row is told,
// and the ports under it go to no other VLAN.
TEST(ShowVlan, ReadsNamesByColumnAndReportsBrokenRows) {
    // The columns start where the header words start, so "lab bench" is cut out whole; splitting
    // at blanks would give the name "lab" and the status "bench". VLAN 5000 is above the highest
    // number, 4094, and the last line continues its port list.
    const char* text = "VLAN Name                             Status    Ports\n"
                       "---- -------------------------------- --------- -------------------------------\n"
                       "30   lab bench                        active    Gi0/3\n"
                       "5000 toolarge                         active    Gi0/4\n"
                       "                                                Gi0/5\n";
    const auto r = DeviceFacts::parseShowVlan(text);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].name, "lab bench");
    // Gi0/5 hangs below the refused VLAN 5000. If the parser still held on to VLAN 30 at that
    // point, this list would wrongly become Gi0/3 and Gi0/5.
    EXPECT_EQ(r.entries[0].ports, std::vector<std::string>{"Gi0/3"});
    // The refused row is reported once; the port line that belongs to it raises no second issue.
    EXPECT_EQ(Skipped(r.issues), "4 bad VLAN number");
}
