// Reading interfaces, static routes, VLANs and the default gateway out of
// the configurations of every platform, and telling which system wrote one.
#include "Captures.h"
#include "netprims/DeviceConfig.h"
#include "netprims/InterfaceTypeCfg.h"

#include <gtest/gtest.h>

namespace {

// What a configuration gave, one short phrase per interface, route, VLAN,
// name and skipped line, so that a table row can say it in one string.
std::string Gives(const ParseResult<DeviceConfig>& r) {
    // The phrases come in a fixed order: host, interfaces, static routes, VLANs, names, issues.
    // Within a group they keep the order of the parsed container, so an expected string checks
    // order as well as content. MAC address, description, trunk list, channel group and default
    // gateway are not printed; tests that care about them look at the fields directly.
    std::vector<std::string> parts;
    // at(0) throws when there is no entry, so a table row that expects an empty string still
    // demands one DeviceConfig with nothing in it.
    const DeviceConfig& c = r.entries.at(0);
    if (!c.hostname.empty())
        parts.push_back("host " + c.hostname);
    for (const ConfigInterface& i : c.interfaces) {
        std::string s = "if " + i.name;
        // A null address prints nothing. That is how the row with "ip address dhcp setroute" shows
        // that the interface is kept without an address: "if GigabitEthernet1/1 nameif=outside".
        if (!i.ip.isNull())
            s += " " + i.ip.textFormByMaskLen();
        for (const IpLocation& second : i.secondaryIps)
            s += " +" + second.textFormByMaskLen();
        // An interface with "no shutdown" and one that says nothing about it look the same here.
        if (i.shutdown)
            s += " shut";
        if (!i.nameif.empty())
            s += " nameif=" + i.nameif;
        if (!i.vrf.empty())
            s += " vrf=" + i.vrf;
        // The access VLAN shows up behind a switchport mode and is lost when the mode is empty.
        // The row with "switchport access vlan 100" and no mode line expects "access 100", so the
        // parser has to fill in the mode itself. VLAN 0 stands for none given.
        if (!i.switchportMode.empty())
            s += " " + i.switchportMode + (i.accessVlan ? " " + std::to_string(i.accessVlan) : "");
        parts.push_back(s);
    }
    for (const StaticRoute& sr : c.staticRoutes) {
        std::string s = "route " + (sr.vrf.empty() ? "" : "vrf=" + sr.vrf + " ") + sr.prefix.textForm();
        if (!sr.outInterface.empty())
            s += " dev " + sr.outInterface;
        if (!sr.nextHop.isNull())
            s += " via " + sr.nextHop.textForm();
        // Distance 0 means that the line gave none. An ASA route ending in 1 prints "ad 1", while
        // the same form without the number prints no distance, so a default filled in by the
        // parser would show as a mismatch.
        if (sr.distance)
            s += " ad " + std::to_string(sr.distance);
        if (!sr.name.empty())
            s += " name " + sr.name;
        // As with the distance, 0 counts as no tag, so an explicit "tag 0" could not be told from
        // a missing one.
        if (sr.tag)
            s += " tag " + std::to_string(sr.tag);
        parts.push_back(s);
    }
    for (const VlanEntry& v : c.vlans)
        parts.push_back("vlan " + std::to_string(v.id) + (v.name.empty() ? "" : " " + v.name));
    for (const auto& [name, ip] : c.names)
        parts.push_back("name " + name + "=" + ip.textForm());
    // Issues are part of the string, so a row that does not expect a "problem" phrase fails as
    // soon as the parser reports a line. The number is the line within the parsed text, counted
    // from 1.
    for (const ParseIssue& i : r.issues)
        parts.push_back("problem " + std::to_string(i.lineNo) + " " + i.reason);
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "; ") + p;
    return out;
}

// The result refers into the given configuration, so that configuration must outlive it. If a name
// occurs twice, the first interface is returned.
const ConfigInterface& Interface(const DeviceConfig& c, const std::string& name) {
    for (const ConfigInterface& i : c.interfaces)
        if (i.name == name)
            return i;
    // ADD_FAILURE marks the test as failed but does not leave it, so a valid reference is still
    // needed. The static empty interface provides one that outlives the call, and the caller's
    // checks then run against empty fields.
    ADD_FAILURE() << "no interface " << name;
    static const ConfigInterface none;
    return none;
}

} // namespace

TEST(ConfigParser, ReadsInterfacesRoutesAndGateway) {
    const char* text = R"(!
hostname HQ-ACC1
!
interface GigabitEthernet1/0/1
 description HQ-PC1
 switchport access vlan 10
 switchport mode access
 mac-address 00a0.c900.4701
!
interface GigabitEthernet1/1/1
 switchport trunk allowed vlan 10,20
 switchport mode trunk
 shutdown
!
interface Vlan10
 ip address 10.1.10.2 255.255.255.0
 ip address 10.1.11.2 255.255.255.0 secondary
 ip address 10.1.12.2 255.0.255.0
!
router ospf 1
 network 10.0.0.0 0.255.255.255 area 0
!
ip route 0.0.0.0 0.0.0.0 10.1.10.1
ip route 10.9.0.0 255.255.0.0 Null0
ip route 10.8.0.0 255.255.0.0
ip default-gateway 10.1.10.1
end
)";
    const auto r = DeviceConfigParser::parse(text);
    // ASSERT leaves the test here, before entries[0] could be read from an empty vector.
    ASSERT_EQ(r.entries.size(), 1u);
    const DeviceConfig& c = r.entries[0];
    EXPECT_EQ(c.hostname, "HQ-ACC1");
    ASSERT_EQ(c.interfaces.size(), 3u);
    EXPECT_EQ(c.interfaces[0].switchportMode, "access");
    EXPECT_EQ(c.interfaces[0].accessVlan, 10);
    EXPECT_EQ(c.interfaces[0].mac.TextForm(), "00a0.c900.4701");
    EXPECT_EQ(c.interfaces[1].trunkVlans, "10,20");
    EXPECT_TRUE(c.interfaces[1].shutdown);
    EXPECT_EQ(c.interfaces[2].ip.textFormByMaskLen(), "10.1.10.2/24");
    ASSERT_EQ(c.interfaces[2].secondaryIps.size(), 1u);
    ASSERT_EQ(c.staticRoutes.size(), 2u);
    EXPECT_EQ(c.staticRoutes[0].nextHop.textForm(), "10.1.10.1");
    // Null0 is stored as the outgoing interface, although it stands where the first route has its
    // gateway address.
    EXPECT_EQ(c.staticRoutes[1].outInterface, "Null0");
    // This comes from "ip default-gateway" and has its own field; it adds no third entry to the
    // static routes, even though a default route to the same address exists.
    EXPECT_EQ(c.defaultGateway.textForm(), "10.1.10.1");
    ASSERT_EQ(r.issues.size(), 2u); // the broken mask and the route without a gateway
    EXPECT_EQ(r.issues[0].lineNo, 18);
    EXPECT_EQ(r.issues[1].lineNo, 25);
}

// Lines of real configurations that read wrongly before: added trunk VLANs,
// a banner whose text looks like a command, NX-OS addresses with a length,
// and the newer interface types.
TEST(ConfigParser, AwkwardLinesOfRealConfigurations) {
    // The motd banner runs until the next ^C, so the Vlan99 lines in it are text. The login banner
    // opens and closes with # on one line; if its end were missed, the Ethernet1/1 block after it
    // would be swallowed as banner text.
    const char* text = R"(hostname EDGE1
banner motd ^C
interface Vlan99 is what this banner says
  ip address 192.0.2.1 255.255.255.0
^C
banner login # one line #
interface Ethernet1/1
  switchport trunk allowed vlan 10,20
  switchport trunk allowed vlan add 30,40
  switchport trunk allowed vlan remove 20
interface Vlan10
  ip address 10.1.10.1/24
  ip address 10.1.11.1/24 secondary
interface TwoGigabitEthernet1/0/1
interface BDI100
)";
    const auto r = DeviceConfigParser::parse(text);
    ASSERT_EQ(r.entries.size(), 1u);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(r.issues.empty()) << r.issues.front().reason;
    const DeviceConfig& c = r.entries[0];
    std::vector<std::string> names;
    for (const auto& i : c.interfaces)
        names.push_back(i.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Ethernet1/1", "Vlan10", "TwoGigabitEthernet1/0/1", "BDI100"}))
        << "the banner's text is no interface";
    // The three trunk lines build on each other: 10,20 plus 30,40 gives 10,20,30,40, and removing
    // 20 leaves 10,30,40. Taking only the last line, or treating "add" as a new list, would lose
    // VLAN 10.
    EXPECT_EQ(c.interfaces[0].trunkVlans, "10,30,40");
    EXPECT_EQ(c.interfaces[1].ip.textFormByMaskLen(), "10.1.10.1/24");
    ASSERT_EQ(c.interfaces[1].secondaryIps.size(), 1u);
    EXPECT_EQ(c.interfaces[1].secondaryIps[0].textFormByMaskLen(), "10.1.11.1/24");

    const auto& names2 = InterfaceTypeCfg::Instance();
    // Each input goes through both directions, so a name already in the wanted form must come back
    // unchanged. "Tw" and "Twe" begin alike but are different types, so the longer abbreviation
    // must not be taken for the shorter one. BDI100 keeps its full name yet shortens to BD100.
    const struct {
        const char* in;
        const char* full;
        const char* shortName;
    } types[] = {
        {"Tw1/0/1", "TwoGigabitEthernet1/0/1", "Tw1/0/1"},
        {"Twe1/0/1", "TwentyFiveGigE1/0/1", "Twe1/0/1"},
        {"FiveGigabitEthernet1/0/2", "FiveGigabitEthernet1/0/2", "Fi1/0/2"},
        {"Ap1/0/1", "AppGigabitEthernet1/0/1", "Ap1/0/1"},
        {"BDI100", "BDI100", "BD100"},
        {"Eth1/1", "Ethernet1/1", "Et1/1"},
    };
    for (const auto& t : types) {
        EXPECT_EQ(names2.getFullIfNameFromBkn(t.in), t.full) << t.in;
        EXPECT_EQ(names2.getShortIfName(t.in), t.shortName) << t.in;
    }

    // Lines of NX-OS, EOS, IOS-XR and ASA configurations, each with what it must give.
    const struct {
        // Each text is parsed by itself, so no VRF block, name table or banner carries over from
        // one row to the next, and line numbers start at 1 again.
        const char* text;
        // An empty string means nothing stored and nothing reported. Known but unneeded forms,
        // such as "ip route static bfd" or "vlan database", are passed over silently, while a
        // value that cannot be used gives a "problem" phrase, such as distance 300.
        const char* gives;
    } rows[] = {
        // Static routes with a prefix length, a VRF, settings after the gateway.
        {"ip route 10.0.0.0/8 10.1.1.1\n", "route 10.0.0.0/8 via 10.1.1.1"},
        {"ip route 0.0.0.0/0 Ethernet1/1 10.1.1.1\n", "route 0.0.0.0/0 dev Ethernet1/1 via 10.1.1.1"},
        {"ip route 10.9.0.0/16 Null0\n", "route 10.9.0.0/16 dev Null0"},
        {"ip route 10.60.0.0/16 10.0.12.1 name BRANCH2 tag 7 200\n",
         "route 10.60.0.0/16 via 10.0.12.1 ad 200 name BRANCH2 tag 7"},
        {"ip route 10.41.0.0/16 Ethernet1 10.0.24.0 250 tag 5 name LAB\n",
         "route 10.41.0.0/16 dev Ethernet1 via 10.0.24.0 ad 250 name LAB tag 5"},
        {"ip route vrf CUST-A 10.0.0.0 255.0.0.0 10.1.1.1\n", "route vrf=CUST-A 10.0.0.0/8 via 10.1.1.1"},
        {"ip route vrf MGMT 0.0.0.0/0 10.0.0.1\n", "route vrf=MGMT 0.0.0.0/0 via 10.0.0.1"},
        {"vrf context MGMT\n  ip route 0.0.0.0/0 10.0.0.1\nip route 10.0.0.0/8 10.1.1.1\n",
         "route vrf=MGMT 0.0.0.0/0 via 10.0.0.1; route 10.0.0.0/8 via 10.1.1.1"},
        {"ip route static bfd GigabitEthernet0/0 10.0.12.2\nip route 0.0.0.0 0.0.0.0 dhcp\n", ""},
        {"ip route 10.0.0.0/8 10.1.1.1 300\n", "problem 1 bad distance"},
        // IOS-XR interfaces, nested blocks and "router static".
        {"interface GigabitEthernet0/0/0/0\n ipv4 address 10.0.0.1 255.255.255.252\n",
         "if GigabitEthernet0/0/0/0 10.0.0.1/30"},
        {"interface TenGigE0/0/0/1\n ipv4 address 10.0.0.1/30\n ipv4 address 10.0.1.1 255.255.255.0 "
         "secondary\n"
         " shutdown\n",
         "if TenGigE0/0/0/1 10.0.0.1/30 +10.0.1.1/24 shut"},
        {"interface Bundle-Ether1\n lldp\n  receive disable\n !\n ipv4 address 10.0.23.2 "
         "255.255.255.252\n!\n",
         "if Bundle-Ether1 10.0.23.2/30"},
        {"router static\n address-family ipv4 unicast\n  0.0.0.0/0 10.0.0.1\n"
         "  10.9.0.0/16 GigabitEthernet0/0/0/1 10.0.0.5\n  10.8.0.0/16 Null0\n !\n vrf X\n"
         "  address-family ipv4 unicast\n   10.7.0.0/16 10.0.0.9\n  !\n  address-family ipv6 unicast\n"
         "   2001:db8:100::/48 2001:db8::1\n  !\n !\n!\n",
         "route 0.0.0.0/0 via 10.0.0.1; route 10.9.0.0/16 dev GigabitEthernet0/0/0/1 via 10.0.0.5; "
         "route 10.8.0.0/16 dev Null0; route vrf=X 10.7.0.0/16 via 10.0.0.9"},
        {"!! IOS XR Configuration 7.3.2\nBuilding configuration...\nThu Jan  1 12:00:00.000 UTC\nhostname "
         "PE1\n"
         "end\n",
         "host PE1"},
        {"interface preconfigure GigabitEthernet0/1/0/0\n ipv4 address 10.99.0.1 255.255.255.252\n", ""},
        // ASA interfaces, routes by interface name, names.
        {"interface GigabitEthernet0/0\n nameif outside\n security-level 0\n"
         " ip address 203.0.113.2 255.255.255.0 standby 203.0.113.3\n",
         "if GigabitEthernet0/0 203.0.113.2/24 nameif=outside"},
        {"route outside 0.0.0.0 0.0.0.0 203.0.113.1 1\nroute inside 10.2.0.0 255.255.0.0 10.1.1.254\n",
         "route 0.0.0.0/0 dev outside via 203.0.113.1 ad 1; route 10.2.0.0/16 dev inside via 10.1.1.254"},
        {"names\nname 10.2.0.0 branch-net description branch LAN\nname 10.1.1.254 core-gw\n"
         "route inside branch-net 255.255.0.0 core-gw 1\n",
         "route 10.2.0.0/16 dev inside via 10.1.1.254 ad 1; name branch-net=10.2.0.0; name "
         "core-gw=10.1.1.254"},
        {"route inside lab-net 255.255.0.0 10.1.1.254\n", "problem 1 named address not known: lab-net"},
        {"ASA Version 9.12(4)\nbanner motd Authorized access only\ninterface GigabitEthernet1/2\n nameif "
         "inside\n",
         "if GigabitEthernet1/2 nameif=inside"},
        {"interface GigabitEthernet1/1\n nameif outside\n ip address dhcp setroute\n",
         "if GigabitEthernet1/1 nameif=outside"},
        // NX-OS and EOS interfaces and comments.
        {"interface Ethernet1/1\n  no switchport\n  ip address 10.1.1.1/30\n  no shutdown\n",
         "if Ethernet1/1 10.1.1.1/30"},
        {"interface mgmt0\n  vrf member management\n  ip address 192.168.100.11/24\n",
         "if mgmt0 192.168.100.11/24 vrf=management"},
        {"interface Ethernet1/10\n  switchport\n  switchport access vlan 100\n",
         "if Ethernet1/10 access 100"},
        {"interface Vlan100\n  ip address 10.20.0.1/24\n  hsrp 100\n    ip 10.20.0.254\n    shutdown\n",
         "if Vlan100 10.20.0.1/24"},
        {"feature ospf\n!Command: show running-config\n!Running configuration last done at: Thu Jan  1 "
         "11:42:07 "
         "2021\n!Time: Thu Jan  1 12:00:00 2021\nhostname N1\n",
         "host N1"},
        {"interface Ethernet1\n   no switchport\n   ip address 10.1.1.1/31\ninterface Management1\n   vrf "
         "MGMT\n"
         "   ip address 192.168.100.15/24\ninterface Port-Channel2\n   switchport mode trunk\n",
         "if Ethernet1 10.1.1.1/31; if Management1 192.168.100.15/24 vrf=MGMT; if Port-Channel2 trunk"},
        {"banner login\ninterface Ethernet99 is what this banner says\nEOF\ninterface Ethernet2\n",
         "if Ethernet2"},
        {"mac address-table aging-time 0\nmac address-table static 0011.2233.0a0a vlan 10 interface Gi1/0/5\n"
         "interface GigabitEthernet1/0/5\n switchport access vlan 10\n switchport mode access\n",
         "if GigabitEthernet1/0/5 access 10"},
        {"interface GigabitEthernet0/2\n ip vrf forwarding CUST-A\n ip address 10.10.9.1 255.255.255.252\n",
         "if GigabitEthernet0/2 10.10.9.1/30 vrf=CUST-A"},
        // VLAN definitions.
        {"vlan 10\n name USERS\n", "vlan 10 USERS"},
        {"vlan 10\n  name USERS\n", "vlan 10 USERS"},
        {"vlan 101\n   name SERVERS\n", "vlan 101 SERVERS"},
        {"vlan 20,30-32\n", "vlan 20; vlan 30; vlan 31; vlan 32"},
        {"vlan 1,10,20\nvlan 10\n  name USERS\nvlan 20\n  name VOICE\n",
         "vlan 1; vlan 10 USERS; vlan 20 VOICE"},
        {"vlan internal allocation policy ascending\nvlan database\nvlan configuration 10\n", ""},
        {"vlan 4095\nvlan 30-20\n", "problem 1 bad VLAN list; problem 2 bad VLAN list"},
    };
    // Several rows turn on which block a line belongs to. An unindented "ip route" after "vrf
    // context MGMT" is outside that VRF. The "shutdown" below "hsrp 100" must not shut Vlan100.
    // The "!" that ends the lldp block leaves Bundle-Ether1 open for its address. The word
    // "interface" inside a "mac address-table static" line opens no interface. "vlan 10" after
    // "vlan 1,10,20" names the existing entry instead of adding a second one.
    for (const auto& row : rows)
        EXPECT_EQ(Gives(DeviceConfigParser::parse(row.text)), row.gives) << row.text;
}

// Each platform's mark on its configuration, and nothing when none shows.
TEST(ConfigParser, TellsWhichSystemWroteTheConfiguration) {
    const struct {
        // Some rows differ by little. "version 15.7" with a license line is IOS, "version 16.9"
        // with one is IOS-XE. "! Command: show running-config" with a blank after the mark is not
        // enough by itself and stays Unknown; the EOS row also has the "! device:" line.
        const char* text;
        DeviceOs os;
    } rows[] = {
        {"!! IOS XR Configuration 7.3.2\nhostname PE1\n", DeviceOs::IosXr},
        {"interface Loopback0\n ipv4 address 10.0.0.1 255.255.255.255\n", DeviceOs::IosXr},
        {": Saved\nASA Version 9.12(4) \nhostname fw1\n", DeviceOs::Asa},
        {"interface GigabitEthernet0/0\n nameif inside\n", DeviceOs::Asa},
        {"!Command: show running-config\nversion 9.3(8) Bios:version 05.44\n", DeviceOs::NxOs},
        {"hostname N1\nfeature lacp\n", DeviceOs::NxOs},
        {"version 7.0(3)I7(8)\nhostname N2\n", DeviceOs::NxOs},
        {"! Command: show running-config\n! device: leaf1 (DCS-7050SX-64, EOS-4.27.1F)\n", DeviceOs::Eos},
        {"transceiver qsfp default-mode 4x10G\n", DeviceOs::Eos},
        {"management api http-commands\n   no shutdown\n", DeviceOs::Eos},
        {"version 17.3\nplatform punt-keepalive disable-kernel-core\n", DeviceOs::IosXe},
        {"version 16.9\nlicense udi pid ISR4331/K9 sn FDO21234567\n", DeviceOs::IosXe},
        {"version 15.7\nlicense udi pid CISCO2911/K9 sn FTX1234ABCD\n", DeviceOs::Ios},
        {"version 12.4\nhostname R9\n", DeviceOs::Ios},
        {"! Command: show running-config\nhostname sw9\n", DeviceOs::Unknown},
        {"hostname R1\ninterface GigabitEthernet0/1\n ip address 10.0.0.1 255.255.255.0\n",
         DeviceOs::Unknown},
    };
    for (const auto& row : rows) {
        // One side is a std::string so that the texts are compared; two C strings would be
        // compared by address. Names also read better than enum numbers when a row fails.
        EXPECT_EQ(DeviceOsName(DeviceFacts::OsOfConfig(row.text)), std::string(DeviceOsName(row.os)))
            << row.text;
        // The parser must reach the same answer as the direct call, and must give an entry even
        // when the system is Unknown.
        EXPECT_EQ(DeviceConfigParser::parse(row.text).entries[0].os, row.os) << row.text;
    }
    const struct {
        const char* file;
        DeviceOs os;
    } captures[] = {
        {"ios/show_running-config.txt", DeviceOs::Ios},   {"iosxe/show_running-config.txt", DeviceOs::IosXe},
        {"nxos/show_running-config.txt", DeviceOs::NxOs}, {"iosxr/show_running-config.txt", DeviceOs::IosXr},
        {"eos/show_running-config.txt", DeviceOs::Eos},   {"asa/show_running-config.txt", DeviceOs::Asa},
    };
    // The rows above show a mark or two at a time; a whole capture holds many lines together, and
    // the right system must still win.
    for (const auto& c : captures)
        EXPECT_EQ(DeviceConfigParser::parse(Capture(c.file)).entries[0].os, c.os) << c.file;
}

TEST(ConfigParser, ReadsAnIosXrConfiguration) {
    const auto r = DeviceConfigParser::parse(Capture("iosxr/show_running-config.txt"));
    // Comparing the whole string also proves that no line of the capture was reported, since an
    // issue would add a "problem" phrase at the end.
    EXPECT_EQ(Gives(r),
              "host PE1; if Bundle-Ether1 10.0.23.2/30; if Bundle-Ether1.100 10.100.1.1/24 vrf=CUST-A; "
              "if Loopback0 10.255.0.3/32; if MgmtEth0/RP0/CPU0/0 192.168.100.13/24 vrf=MGMT; "
              "if TenGigE0/0/0/1 10.30.1.1/24 +10.30.2.1/24; if GigabitEthernet0/0/0/0 10.0.35.1/30; "
              "if GigabitEthernet0/0/0/1; if GigabitEthernet0/0/0/2 shut; "
              "route 0.0.0.0/0 via 10.0.23.1; route 10.50.0.0/16 dev GigabitEthernet0/0/0/0 via 10.0.35.2; "
              "route 10.8.0.0/16 dev Null0 ad 254; route vrf=CUST-A 10.200.0.0/16 via 10.100.1.254 tag 100; "
              "route vrf=MGMT 0.0.0.0/0 via 192.168.100.1");
    const DeviceConfig& c = r.entries[0];
    // These fields are not in the string above, so they are looked up by interface name, which
    // does not depend on the position in the list.
    EXPECT_EQ(Interface(c, "TenGigE0/0/0/1").mac.TextForm(), "0011.2233.7701");
    EXPECT_EQ(Interface(c, "Bundle-Ether1").description, "to CORE1 Po10");
}

TEST(ConfigParser, ReadsAnNxOsConfigurationWithVrfContextsAndVlans) {
    const auto r = DeviceConfigParser::parse(Capture("nxos/show_running-config.txt"));
    EXPECT_EQ(Gives(r),
              "host N1; if Vlan1; if Vlan100 10.20.0.1/24; if port-channel10 trunk; "
              "if Ethernet1/1 10.0.12.2/30; if Ethernet1/2 10.0.23.1/30 vrf=CUST-A; "
              "if Ethernet1/10 access 100; if Ethernet1/11 trunk; if Ethernet1/48 shut; "
              "if mgmt0 192.168.100.11/24 vrf=management; "
              "route 10.60.0.0/16 via 10.0.12.1 ad 200 name BRANCH2 tag 7; route 10.9.0.0/16 dev Null0; "
              "route vrf=CUST-A 10.100.0.0/16 dev Ethernet1/2 via 10.0.23.2; "
              "route vrf=management 0.0.0.0/0 via 192.168.100.1; "
              "vlan 1; vlan 10 USERS; vlan 20 VOICE; vlan 100 SERVERS");
    const DeviceConfig& c = r.entries[0];
    // The member port carries the group number and the port-channel carries the trunk list, so the
    // two have to be checked on different interfaces.
    EXPECT_EQ(Interface(c, "Ethernet1/11").channelGroup, 10);
    EXPECT_EQ(Interface(c, "port-channel10").trunkVlans, "10,20,100");
}

TEST(ConfigParser, ReadsAnEosConfiguration) {
    const auto r = DeviceConfigParser::parse(Capture("eos/show_running-config.txt"));
    EXPECT_EQ(Gives(r),
              "host leaf1; if Port-Channel2 trunk; if Ethernet1 10.0.24.1/31; if Ethernet3 access 101; "
              "if Ethernet4 access 101; if Ethernet5; if Ethernet6 shut; if Loopback0 10.255.0.4/32; "
              "if Management1 192.168.100.15/24 vrf=MGMT; if Vlan101 10.40.1.1/24 +10.40.2.1/24; "
              "route 0.0.0.0/0 via 10.0.24.0; "
              "route 10.41.0.0/16 dev Ethernet1 via 10.0.24.0 ad 250 name LAB tag 5; "
              "route vrf=MGMT 0.0.0.0/0 via 192.168.100.1; "
              "vlan 101 SERVERS; vlan 201; vlan 202; vlan 203")
        << "the login banner's text is no interface";
    EXPECT_EQ(Interface(r.entries[0], "Ethernet5").channelGroup, 2);
}

TEST(ConfigParser, ReadsAnAsaConfigurationWithNames) {
    const auto r = DeviceConfigParser::parse(Capture("asa/show_running-config.txt"));
    // The "dev" of an ASA route is the nameif, such as "outside", not the hardware name, so
    // matching a route to its interface goes through nameif. The names branch-net and core-gw are
    // listed at the end, while the routes show plain addresses.
    EXPECT_EQ(Gives(r), "host fw1; if GigabitEthernet1/1 203.0.113.2/24 nameif=outside; "
                        "if GigabitEthernet1/2 10.1.1.1/24 nameif=inside; if GigabitEthernet1/3 shut; "
                        "if Management1/1 192.168.100.16/24 nameif=management; "
                        "route 0.0.0.0/0 dev outside via 203.0.113.1 ad 1; "
                        "route 10.2.0.0/16 dev inside via 10.1.1.254 ad 1; "
                        "route 10.3.0.0/16 dev inside via 10.1.1.254; "
                        "route 10.99.0.0/16 dev management via 192.168.100.1 ad 1; "
                        "name branch-net=10.2.0.0; name core-gw=10.1.1.254");
}

// The IOS and IOS-XE forms the workspace read before, with what real ones add:
// routes in a VRF and with settings, VRF members, VLAN lists, MAC table lines.
TEST(ConfigParser, ReadsIosAndIosXeConfigurations) {
    const auto ios = DeviceConfigParser::parse(Capture("ios/show_running-config.txt"));
    // GigabitEthernet0/2 is shut and in a VRF at once and still keeps its address; neither setting
    // hides the other.
    EXPECT_EQ(Gives(ios),
              "host BR1; if Loopback0 10.255.0.1/32; if GigabitEthernet0/0 10.0.12.1/30; "
              "if GigabitEthernet0/1 10.10.1.1/24; if GigabitEthernet0/2 10.10.9.1/30 shut vrf=CUST-A; "
              "route 0.0.0.0/0 via 10.0.12.2; "
              "route 10.70.0.0/16 dev GigabitEthernet0/0 via 10.0.12.2 ad 200 name LAB tag 9; "
              "route vrf=CUST-A 10.0.0.0/8 via 10.10.9.2");
    const auto xe = DeviceConfigParser::parse(Capture("iosxe/show_running-config.txt"));
    EXPECT_EQ(Gives(xe), "host ACC1; if GigabitEthernet0/0 192.168.100.12/24 vrf=Mgmt-vrf; "
                         "if GigabitEthernet1/0/5 access 10; if GigabitEthernet1/0/6 access 10; "
                         "if GigabitEthernet1/0/48 access 10; if GigabitEthernet1/1/1 trunk; if Vlan1 shut; "
                         "if Vlan10 10.10.1.2/24; route vrf=Mgmt-vrf 0.0.0.0/0 via 192.168.100.1; "
                         "vlan 10 USERS; vlan 20 VOICE; vlan 30; vlan 31; vlan 32; vlan 40");
    // The string above has no route for this gateway: the only default route there belongs to
    // Mgmt-vrf. The address must be found in its own field.
    EXPECT_EQ(xe.entries[0].defaultGateway.textForm(), "10.10.1.1");
}

// Numbers outside what a device accepts are reported, not taken.
TEST(ConfigParser, VlanAndChannelGroupNumbersAreRangeChecked) {
    const auto r = DeviceConfigParser::parse("interface Gi0/1\n switchport access vlan 4095\n"
                                             " channel-group 0 mode active\ninterface Gi0/2\n"
                                             " switchport access vlan 4094\n channel-group 4096\n");
    ASSERT_EQ(r.entries[0].interfaces.size(), 2u);
    // A refused number leaves the field at 0, the value for "not set", and the interface itself is
    // kept.
    EXPECT_EQ(r.entries[0].interfaces[0].accessVlan, 0);
    EXPECT_EQ(r.entries[0].interfaces[0].channelGroup, 0);
    EXPECT_EQ(r.entries[0].interfaces[1].accessVlan, 4094);
    EXPECT_EQ(r.entries[0].interfaces[1].channelGroup, 4096);
    std::vector<std::pair<int, std::string>> issues;
    for (const ParseIssue& i : r.issues)
        issues.emplace_back(i.lineNo, i.reason);
    EXPECT_EQ(issues,
              (std::vector<std::pair<int, std::string>>{{2, "bad access VLAN"}, {3, "bad channel group"}}));
}
