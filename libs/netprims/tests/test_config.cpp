// Reading interfaces, static routes and the default gateway out of configurations.
#include "netprims/DeviceConfig.h"
#include "netprims/InterfaceTypeCfg.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(c.staticRoutes[1].outInterface, "Null0");
    EXPECT_EQ(c.defaultGateway.textForm(), "10.1.10.1");
    ASSERT_EQ(r.issues.size(), 2u); // the broken mask and the route without a gateway
    EXPECT_EQ(r.issues[0].lineNo, 18);
    EXPECT_EQ(r.issues[1].lineNo, 25);
}

// Lines of real configurations that read wrongly before: added trunk VLANs,
// a banner whose text looks like a command, NX-OS addresses with a length,
// and the newer interface types.
TEST(ConfigParser, AwkwardLinesOfRealConfigurations) {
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
    EXPECT_TRUE(r.issues.empty()) << r.issues.front().reason;
    const DeviceConfig& c = r.entries[0];
    std::vector<std::string> names;
    for (const auto& i : c.interfaces)
        names.push_back(i.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Ethernet1/1", "Vlan10", "TwoGigabitEthernet1/0/1", "BDI100"}))
        << "the banner's text is no interface";
    EXPECT_EQ(c.interfaces[0].trunkVlans, "10,30,40");
    EXPECT_EQ(c.interfaces[1].ip.textFormByMaskLen(), "10.1.10.1/24");
    ASSERT_EQ(c.interfaces[1].secondaryIps.size(), 1u);
    EXPECT_EQ(c.interfaces[1].secondaryIps[0].textFormByMaskLen(), "10.1.11.1/24");

    const auto& names2 = InterfaceTypeCfg::Instance();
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
}

// Numbers outside what a device accepts are reported, not taken.
TEST(ConfigParser, VlanAndChannelGroupNumbersAreRangeChecked) {
    const auto r = DeviceConfigParser::parse("interface Gi0/1\n switchport access vlan 4095\n"
                                             " channel-group 0 mode active\ninterface Gi0/2\n"
                                             " switchport access vlan 4094\n channel-group 4096\n");
    ASSERT_EQ(r.entries[0].interfaces.size(), 2u);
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
