// Saved sessions split at their prompts, commands and output told apart,
// and what the names of saved files and folders say.
#include "netprims/CaptureNames.h"
#include "netprims/ShowOutput.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Turns an optional table into words, with "nothing" for no table, so that a hit and a miss are
// checked by the same string comparison and a failure prints readable titles.
std::string Show(const std::optional<DeviceTable>& t) {
    return t ? ShowOutput::TableTitle(*t) : "nothing";
}

} // namespace

TEST(ShowOutputPrompts, PromptsOfEveryPlatformAndDataThatOnlyLooksLikeOne) {
    // A '#' or '>' alone does not make a prompt: BGP status marks, a heading that starts with '#',
    // an indented description and a bare "R1#" without a command are all refused. From a real
    // prompt the device name loses what surrounds it, so "RP/0/RSP0/CPU0:PE-XR1" gives PE-XR1,
    // "LEAF1(config)" gives LEAF1 and "FW-ASA1/pri/act" gives FW-ASA1, while the domain in
    // "sw1.lab.local" stays.
    const struct {
        const char* line;
        const char* device; // nullptr: not a prompt
        const char* command;
    } cases[] = {
        {"R1#show ip route", "R1", "show ip route"},
        {"CORE-NX1# show ip route vrf all", "CORE-NX1", "show ip route vrf all"},
        {"RP/0/RSP0/CPU0:PE-XR1#show route", "PE-XR1", "show route"},
        {"fw1> show arp", "fw1", "show arp"},
        {"LEAF1(config)#show run", "LEAF1", "show run"},
        {"sw1.lab.local#sh mac address-table", "sw1.lab.local", "sh mac address-table"},
        {"FW-ASA1/pri/act# show route", "FW-ASA1", "show route"},
        {"R1#terminal length 0", "R1", "terminal length 0"},
        {"*>  10.9.0.0/16      10.1.12.2        0    0 65002 i", nullptr, nullptr},
        {"r>i 10.0.0.0/8       10.1.1.1         0  100 0 i", nullptr, nullptr},
        {"'%<string>' in via output denotes VRF <string>", nullptr, nullptr},
        {"# How these were collected", nullptr, nullptr},
        {"> note: the core was rebooted", nullptr, nullptr},
        {"R1#", nullptr, nullptr},
        {" description uplink#2 to core", nullptr, nullptr},
        {"Total entries: 3 (#3 > 2)", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The checks below do not print the input themselves; the trace adds the line to each
        // failure.
        SCOPED_TRACE(c.line);
        const auto p = ShowOutput::ReadPrompt(c.line);
        // This has to be an ASSERT: if a line with a null device were read as a prompt, the
        // comparisons below would be handed null pointers.
        ASSERT_EQ(p.has_value(), c.device != nullptr);
        if (p) {
            EXPECT_EQ(p->device, c.device);
            EXPECT_EQ(p->command, c.command);
        }
    }
}

TEST(ShowOutputSplit, ASessionSplitsAtItsPromptsWithoutCopyingAndKeepsLineNumbers) {
    // Five lines, with prompts on the second and fourth; the third holds a '>' but belongs to the
    // output of the first command.
    const std::string text = "banner line\r\n"
                             "R1#show ip route\r\n"
                             "*>  10.9.0.0/16   10.1.12.2   0 0 65002 i\r\n"
                             "R1#show version\r\n"
                             "Cisco IOS Software\r\n";
    const auto parts = ShowOutput::Split(text);
    ASSERT_EQ(parts.size(), 3u);
    // What stands before the first prompt is kept as a part of its own with an empty command, so
    // the banner is not lost and the commands start at index 1.
    EXPECT_EQ(parts[0].command, "");
    EXPECT_EQ(parts[1].device, "R1");
    EXPECT_EQ(parts[1].firstLine, 2);
    EXPECT_EQ(parts[1].text, "R1#show ip route\r\n*>  10.9.0.0/16   10.1.12.2   0 0 65002 i\r\n")
        << "a BGP line is output, not a prompt";
    EXPECT_EQ(parts[2].firstLine, 4);
    // Compares addresses, not characters: the last part must end exactly where text ends, which a
    // copy could not do. The parts therefore stay valid only while the string they were split from
    // lives unchanged.
    EXPECT_EQ(parts[2].text.data() + parts[2].text.size(), text.data() + text.size())
        << "views into the text";
}

TEST(ShowOutputClassify, CommandsAndOutputOfEveryTable) {
    const struct {
        const char* command;
        DeviceTable table;
    } commands[] = {
        {"show running-config", DeviceTable::Config},
        {"sh run", DeviceTable::Config},
        {"show ip route vrf all", DeviceTable::Route},
        {"show route", DeviceTable::Route},
        {"sh ip arp", DeviceTable::Arp},
        {"show arp", DeviceTable::Arp},
        {"show mac address-table", DeviceTable::Mac},
        {"show cdp neighbors detail", DeviceTable::Cdp},
        {"show lldp neighbors detail", DeviceTable::Lldp},
        {"show lldp neighbors", DeviceTable::Lldp},
        {"show spanning-tree", DeviceTable::Stp},
        {"show version", DeviceTable::Version},
        {"show interfaces", DeviceTable::Interfaces},
        {"show interfaces Gi0/1", DeviceTable::Interfaces},
        {"show ip interface brief", DeviceTable::IpBrief},
        {"sh ip int br", DeviceTable::IpBrief},
        {"show ipv4 interface brief", DeviceTable::IpBrief},
        {"show vlan brief", DeviceTable::Vlan},
    };
    // Both sides go through TableTitle, so a failure names the two tables in words. The commands
    // include short forms such as "sh ip int br" for "show ip interface brief".
    for (const auto& c : commands)
        EXPECT_EQ(Show(ShowOutput::TableOfCommand(c.command)), ShowOutput::TableTitle(c.table)) << c.command;
    // Near misses that must give no table: "show interfaces status" is refused although "show
    // interfaces Gi0/1" is accepted, and "show i" could begin either "show ip" or "show
    // interfaces".
    for (const char* other :
         {"show ip bgp all", "show interfaces status", "show clock", "terminal length 0", "show i"})
        EXPECT_EQ(Show(ShowOutput::TableOfCommand(other)), "nothing") << other;

    // A configuration that mentions the MAC table is still a configuration.
    EXPECT_EQ(Show(ShowOutput::ClassifyText("!Command: show running-config\nversion 9.3(8)\nhostname N1\n"
                                            "mac address-table aging-time 0\ninterface Ethernet1/1\n")),
              "configuration");
    // No command stands in this text, so the table has to be told from the wording of the output
    // alone.
    EXPECT_EQ(
        Show(ShowOutput::ClassifyText("IP Route Table for VRF \"default\"\n0.0.0.0/0, ubest/mbest: 1/0\n")),
        "route table");
    EXPECT_EQ(Show(ShowOutput::ClassifyText("Chassis id: 0011.2233.4455\nPort id: Gi0/0\nSystem Name: R2\n")),
              "LLDP neighbours");
    EXPECT_EQ(Show(ShowOutput::ClassifyText("things to check on Monday\n")), "nothing");
    // The name is read after either keyword, "switchname" or "hostname", and quotes around it are
    // dropped.
    EXPECT_EQ(ShowOutput::HostNameOf("switchname N1\n"), "N1");
    EXPECT_EQ(ShowOutput::HostNameOf("hostname \"LEAF1\"\n"), "LEAF1");
}

// Every layout collection tools make: the device and the table a path names.
TEST(CaptureNamesTest, FileAndFolderNamesOfEveryLayout) {
    // An empty device means that the path names none, and "nothing" that it names no known table.
    // The device may stand before the command (R1_show_ip_route.txt), after it
    // (show_ip_route-R2.txt) or as the folder above (R1/show_ip_route.txt). In
    // show_ip_route/R1.txt the roles are turned round: the folder gives the table and the file the
    // device.
    const struct {
        const char* path;
        const char* device;
        const char* table;
    } cases[] = {
        {"R1.txt", "R1", "nothing"},
        {"R1.config", "R1", "configuration"},
        {"EDGE-XE1.route.txt", "EDGE-XE1", "route table"},
        {"r1_cdp.log", "r1", "CDP neighbours"},
        {"R1-confg", "R1", "configuration"},
        {"R1_show_ip_route.txt", "R1", "route table"},
        {"CORE-NX1_show_running-config.txt", "CORE-NX1", "configuration"},
        {"show_running-config_R1.txt", "R1", "configuration"},
        {"show_ip_route-R2.txt", "R2", "route table"},
        {"show_mac_address-table_SW1.txt", "SW1", "MAC address table"},
        {"R1/running-config.cfg", "R1", "configuration"},
        {"R1/show_ip_route.txt", "R1", "route table"},
        {"configs/BR-IOS1/show_running-config.txt", "BR-IOS1", "configuration"},
        {"show/CORE-NX1/show_ip_route_vrf_all.txt", "CORE-NX1", "route table"},
        {"show/PE-XR1/show_ipv4_interface_brief.txt", "PE-XR1", "interface addresses"},
        {"show_ip_route/R1.txt", "R1", "route table"},
        {"show_cdp_neighbors_detail/R2.txt", "R2", "CDP neighbours"},
        {"lab/2026-12-01/R1/show_version.txt", "R1", "version"},
        {"show/BR-IOS1/show_ip_bgp_all.txt", "BR-IOS1", "nothing"},
        {"session-log/capture.log", "", "nothing"},
        {"README.txt", "", "nothing"},
        {"10.255.0.1/show_ip_route.txt", "10.255.0.1", "route table"},
        {"10.255.0.1_show_ip_route.txt", "10.255.0.1", "route table"},
        {"192.168.100.13.route.txt", "192.168.100.13", "route table"},
        {"sh-core1/show_ip_route.txt", "sh-core1", "route table"},
        {"sh-core1_show_ip_route.txt", "sh-core1", "route table"},
        {"sho-edge_show_run.txt", "sho-edge", "configuration"},
        {"R1/show_ip_route_vrf_CUST-A.txt", "R1", "route table"},
        {"R1/show_ip_arp_vrf_MGMT.txt", "R1", "ARP table"},
        {"R1/show_route_vrf_default.txt", "R1", "route table"},
        {"R1/show_ip_route_static.txt", "R1", "route table"},
        {"show_ip_route_vrf_CUST_R1.txt", "R1", "route table"},
        {"R1/show_interfaces_Gi0_1.txt", "R1", "interfaces"},
        {"R1/show_mac_address-table_vlan_10.txt", "R1", "MAC address table"},
        {"R1/show_ip_arp_Vlan10.txt", "R1", "ARP table"},
        {"R1/show_lldp_neighbors_Gi0_1_detail.txt", "R1", "LLDP neighbours"},
        {"show_interfaces_Gi0_1_R1.txt", "R1", "interfaces"},
        {"show_ip_arp_Vlan10_R1.txt", "R1", "ARP table"},
        {"show_mac_address-table_vlan_10-R1.txt", "R1", "MAC address table"},
        {"show_ip_route_vlan10-sw.txt", "vlan10-sw", "route table"},
        {"show_ip_route_mgmt01.txt", "mgmt01", "route table"},
        {"show_version_lo1-pe.txt", "lo1-pe", "version"},
        {"R1/show_interfaces_Gi0-1.txt", "R1", "interfaces"},
        {"R1/show_interfaces_mgmt0.txt", "R1", "interfaces"},
        {"show_vlan_id_10_R1.txt", "R1", "VLANs"},
        {"show_interfaces_Port-channel1_R1.txt", "R1", "interfaces"},
        {"show_version_Port-Channel1-sw.txt", "Port-Channel1-sw", "version"},
        {"R1/show_cdp_neighbors_Gi0-1_detail.txt", "R1", "CDP neighbours"},
    };
    // The hard cases are words after the command, which may be arguments or the device. In
    // show_ip_route_vrf_CUST_R1.txt CUST belongs to the vrf and R1 is the device; in
    // show_ip_arp_Vlan10_R1.txt Vlan10 is passed over as an interface. A name that merely begins
    // like an interface, as in show_ip_route_vlan10-sw.txt, is still the device.
    for (const auto& c : cases) {
        // Dots in an address must not be taken for extensions: 192.168.100.13.route.txt gives the
        // whole address and the route table. Likewise "sh-core1" stays a device although "sh" also
        // abbreviates "show".
        const CaptureNames::PathParts p = CaptureNames::ReadPath(c.path);
        EXPECT_EQ(p.device, c.device) << c.path;
        // Checked apart from the device, since one may be known without the other:
        // show/BR-IOS1/show_ip_bgp_all.txt names BR-IOS1 but no table.
        EXPECT_EQ(Show(p.table), c.table) << c.path;
    }
}
