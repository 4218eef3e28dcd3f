// Topology look-ups and link derivation on a small hand-made network.
#include "devstock/DeviceUtility.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/TopologyBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// R1 and R2 on a /30, R1's LAN with a switch and a host, a shut interface on R2.
struct Net {
    GlobalDevstock topo;
    void addIf(const char* dev, const char* name, const char* ip, const char* mac = "", bool shut = false) {
        TopoInterface i;
        i.deviceName = dev;
        i.name = name;
        if (*ip) {
            i.ip = *IpLocation::parse(ip);
        }
        if (*mac) {
            i.mac = *MacAddress::parse(mac);
        }
        i.shutdown = shut;
        topo.AddInterface(i);
    }
    Net() {
        topo.AddDevice(TopoDevice{"R1", 1000, 1000});
        topo.AddDevice(TopoDevice{"R2", 1000, 1000});
        topo.AddDevice(TopoDevice{"SW1", 1009, 1009});
        topo.AddDevice(TopoDevice{"PC1", 1004, 1004});
        addIf("R1", "GigabitEthernet0/0", "10.0.0.1/30");
        addIf("R2", "GigabitEthernet0/0", "10.0.0.2/30");
        addIf("R2", "GigabitEthernet0/9", "10.0.0.3/30", "", true);
        addIf("R1", "GigabitEthernet0/1", "10.1.1.1/24");
        addIf("SW1", "Vlan1", "10.1.1.2/24");
        addIf("PC1", "Ethernet0", "10.1.1.50/24", "0000.0000.0050");
        SwitchPort p{"SW1", "GigabitEthernet1/0/5", "access", 1};
        topo.AddSwitchPort(p);
        SwitchPort t{"SW1", "GigabitEthernet1/0/48", "trunk"};
        topo.AddSwitchPort(t);
    }
};
} // namespace

TEST(GlobalDevstockLookups, ByNameAddressAndInterface) {
    Net n;
    EXPECT_FALSE(n.topo.AddDevice(TopoDevice{"r1", 1000, 1000})); // names are unique without regard to case
    EXPECT_TRUE(n.topo.FindDevice("r1").isValid());
    EXPECT_FALSE(n.topo.FindDevice("R9").isValid());
    EXPECT_EQ(n.topo.GetDeviceType("PC1"), 1004);
    EXPECT_EQ(n.topo.GetDeviceType("nobody"), 0);
    EXPECT_EQ(n.topo.FindDeviceByIp("10.0.0.2").name, "R2");
    EXPECT_FALSE(n.topo.FindDeviceByIp("10.0.0.9").isValid());
    EXPECT_EQ(n.topo.FindInterface("R1", "Gi0/1")->ip.textFormByMaskLen(), "10.1.1.1/24");
    EXPECT_FALSE(n.topo.FindInterface("R1", "Gi0/7"));
    EXPECT_EQ(n.topo.FindInterfaceByMac(*MacAddress::parse("0000.0000.0050"))->deviceName, "PC1");
    EXPECT_TRUE(n.topo.FindSwitchPort("sw1", "Gi1/0/5").isLanPort());
    EXPECT_EQ(n.topo.GetEndHosts().size(), 1u);
    EXPECT_EQ(n.topo.GetLanInfo(*NetAddress::parse("10.1.1.0/24")).members.size(), 3u);
    EXPECT_EQ(n.topo.GetDevicesOfType(1000).size(), 2u);
}

TEST(TopologyBuilderLinks, SharedSubnetsCdpAndLearnedHosts) {
    Net n;
    const auto l3 = TopologyBuilder::layer3Links(n.topo).links;
    // R1-R2 on the /30 (the shut interface links nothing) and R1-SW1 on the LAN; the host is no network
    // device.
    ASSERT_EQ(l3.size(), 2u);
    EXPECT_TRUE(l3[0].touches("R1", "Gi0/0") && l3[0].touches("R2", "Gi0/0"));
    EXPECT_TRUE(l3[1].touches("R1", "Gi0/1") && l3[1].touches("SW1", "Vlan1"));

    std::map<std::string, std::vector<CdpNeighbor>> cdp;
    cdp["R1"] = {{"R2", {}, "", "", "Gi0/0", "Gi0/0"}, {"UNKNOWN-AP", {}, "", "", "Gi0/2", "Gi0"}};
    cdp["R2"] = {{"R1", {}, "", "", "GigabitEthernet0/0", "GigabitEthernet0/0"}};
    const auto l2 = TopologyBuilder::layer2Links(n.topo, cdp);
    ASSERT_EQ(l2.size(), 1u); // seen from both sides, reported once; unknown neighbours left out
    EXPECT_EQ(l2[0].interface1, "GigabitEthernet0/0");

    std::map<std::string, std::vector<MacEntry>> macs;
    macs["SW1"] = {{1, *MacAddress::parse("0000.0000.0050"), "DYNAMIC", "Gi1/0/5"},
                   {1, *MacAddress::parse("0000.0000.0050"), "DYNAMIC", "Gi1/0/48"}};
    const auto hosts = TopologyBuilder::endHostLinks(n.topo, {{}, macs, {}});
    ASSERT_EQ(hosts.size(), 1u); // the trunk's copy of the MAC links nothing
    EXPECT_EQ(hosts[0].device2, "PC1");

    for (const auto& l : l3) {
        n.topo.AddLink(l);
    }
    std::vector<LinkEntry> out;
    EXPECT_EQ(DeviceUtility::GetLinkEntriesInDevice(n.topo, "R1", out), 2u);
    EXPECT_EQ(DeviceUtility::GetLinkEntriesInInterface(n.topo, "R1", "Gi0/1", out), 1u);
    EXPECT_EQ(n.topo.GetNeighborDevices("R1"), (std::vector<std::string>{"R2", "SW1"}));
    EXPECT_EQ(n.topo.GetFacingLocation("R2", n.topo.GetInterface("R1", "Gi0/0")).textFormByMaskLen(),
              "10.0.0.2/30");
    EXPECT_TRUE(n.topo.DeleteDevice("SW1"));
    EXPECT_EQ(n.topo.GetLinks().size(), 1u);
}

// A segment of several routers, with secondary addresses and hosts known only by ARP.
TEST(TopologyBuilderLinks, SharedSegmentIsOneLanWithALinkPerMember) {
    Net n;
    for (const char* r : {"R3", "R4"})
        n.topo.AddDevice(TopoDevice{r, 1000, 1000});
    n.addIf("R2", "GigabitEthernet0/1", "10.1.1.3/24");
    n.addIf("R3", "GigabitEthernet0/1", "10.9.9.1/24");
    TopoInterface withSecondary = n.topo.GetInterface("R3", "Gi0/1");
    n.topo.DeleteDevice("R3");
    n.topo.AddDevice(TopoDevice{"R3", 1000, 1000});
    withSecondary.secondaryIps = {*IpLocation::parse("10.1.1.4/24")};
    n.topo.AddInterface(withSecondary);
    // Two addresses of R4 in one subnet put it on the segment once.
    n.addIf("R4", "GigabitEthernet0/1", "10.1.1.5/24");
    n.addIf("R4", "GigabitEthernet0/2", "10.1.1.6/24");

    const auto lan = n.topo.GetLanInfo(*NetAddress::parse("10.1.1.0/24"));
    EXPECT_EQ(lan.members.size(), 7u); // R1, SW1, PC1, R2, R3 by its secondary, R4 twice
    EXPECT_TRUE(std::any_of(lan.members.begin(), lan.members.end(), [](const LanMember& m) {
        return m.deviceName == "R3" && m.ip.textForm() == "10.1.1.4";
    }));

    const auto l3 = TopologyBuilder::layer3Links(n.topo);
    ASSERT_EQ(l3.lans.size(), 1u);
    EXPECT_EQ(l3.lans[0].name, "10.1.1.0/24");
    EXPECT_TRUE(TopologyBuilder::isDerivedLan(l3.lans[0]));
    // R1, SW1, R2, R3 and R4 each link to the LAN once: 5 links, not the 10 of a mesh; plus R1-R2's /30.
    EXPECT_EQ(l3.links.size(), 6u);
    EXPECT_EQ(std::count_if(l3.links.begin(), l3.links.end(),
                            [](const LinkEntry& l) { return l.device2 == "10.1.1.0/24"; }),
              5);

    // The host's MAC comes from R1's ARP table; a second interface with R1's MAC is kept too.
    n.addIf("R4", "GigabitEthernet0/3", "10.4.4.4/24", "0000.0000.00aa");
    n.addIf("R3", "GigabitEthernet0/3", "10.3.3.3/24", "0000.0000.00aa");
    EXPECT_EQ(n.topo.FindInterfacesByMac(*MacAddress::parse("0000.0000.00aa")).size(), 2u);
    n.topo.AddDevice(TopoDevice{"PC2", 1004, 1004});
    n.addIf("PC2", "Ethernet0", "10.1.1.60/24");
    SwitchPort p6{"SW1", "GigabitEthernet1/0/6", "access", 1};
    n.topo.AddSwitchPort(p6);
    TopologyBuilder::DeviceTables tables;
    tables.arp["R1"] = {{*IpAddress::parse("10.1.1.60"), "3", *MacAddress::parse("0000.0000.0060"), "Gi0/1"},
                        {*IpAddress::parse("10.1.1.3"), "3", *MacAddress::parse("0000.0000.0003"), "Gi0/1"}};
    tables.mac["SW1"] = {{1, *MacAddress::parse("0000.0000.0060"), "DYNAMIC", "Gi1/0/6"},
                         {1, *MacAddress::parse("0000.0000.0003"), "DYNAMIC", "Gi1/0/6"}};
    const auto hosts = TopologyBuilder::endHostLinks(n.topo, tables);
    ASSERT_EQ(hosts.size(), 1u); // R2's address in the ARP table is no end system
    EXPECT_EQ(hosts[0].device2, "PC2");

    // Building twice gives the same LAN once, not a LAN of the earlier build beside it.
    TopologyBuilder::addDerivedLinks(n.topo, tables);
    const size_t links = n.topo.GetLinks().size();
    TopologyBuilder::addDerivedLinks(n.topo, tables);
    EXPECT_EQ(n.topo.GetLinks().size(), links);
    EXPECT_EQ(n.topo.GetClouds().size(), 1u);
}
