// The device information sink: what it files in which table, and the
// neighbour walk over a small topology.
#include "netdoc/DeviceInfoDoc.h"

#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"

#include <gtest/gtest.h>

using namespace netdoc;

namespace {

// The parse result is dereferenced unchecked, so ip must be a valid address with its prefix
// length.
TopoInterface Iface(const std::string& device, const std::string& name, const char* ip) {
    TopoInterface i;
    i.deviceName = device;
    i.name = name;
    i.ip = *IpLocation::parse(ip);
    return i;
}

// R1 Gi0/0 faces R2, R3 and R4 on one segment; R3 runs EIGRP there, the others OSPF.
struct SmallNetwork {
    GlobalDevstock topo;
    std::map<std::string, std::vector<RoutingProtocol>> protocols{
        {"R1", {RoutingProtocol::Ospf}},
        {"R2", {RoutingProtocol::Ospf}},
        {"R3", {RoutingProtocol::Eigrp}},
        {"R4", {RoutingProtocol::Ospf, RoutingProtocol::Bgp}}};
    SmallNetwork() {
        for (const char* name : {"R1", "R2", "R3", "R4"}) {
            TopoDevice d;
            d.name = name;
            d.mainType = d.subType = DeviceType::router;
            topo.AddDevice(d);
        }
        topo.AddInterface(Iface("R1", "GigabitEthernet0/0", "10.1.1.4/29"));
        topo.AddInterface(Iface("R2", "GigabitEthernet0/1", "10.1.1.1/29"));
        topo.AddInterface(Iface("R3", "GigabitEthernet0/2", "10.1.1.2/29"));
        topo.AddInterface(Iface("R4", "GigabitEthernet0/3", "10.1.1.3/29"));
        // The shared segment is stored as one link per neighbour, each starting at R1. The first
        // element spells out std::pair so that the type of the braced ones can be deduced.
        for (const auto& [device, iface] : {std::pair{"R2", "GigabitEthernet0/1"},
                                            {"R3", "GigabitEthernet0/2"},
                                            {"R4", "GigabitEthernet0/3"}})
            topo.AddLink({LinkEntry::Kind::L3, "R1", "GigabitEthernet0/0", device, iface,
                          *NetAddress::parse("10.1.1.0/29")});
    }
    DeviceInfoDocImpl Sink() {
        // The sink gets the address of topo and a callback holding this, so the network must
        // outlive the sink. Looking up an unknown device in the map adds it with an empty list,
        // meaning no protocols.
        return DeviceInfoDocImpl(
            &topo, [this](const std::string& device, const std::string&) { return protocols[device]; },
            [](const std::string& router) { return "router bgp 65000 of " + router + "\n"; });
    }
};

} // namespace

TEST(DeviceInfoDocTest, OnlyAttachedTablesTakeRowsAndRepeatsAreKept) {
    SmallNetwork net;
    DeviceInfoDocImpl sink = net.Sink();
    // No table is attached yet, so the row is dropped and 0 is returned.
    EXPECT_EQ(sink.AddRow("Vendor", "Cisco"), 0);

    DeviceInfoDocImpl::KeyValues keyValues;
    // The sink writes through this pointer into a table the test owns, so results are read from
    // keyValues directly.
    sink.m_pKeyValues = &keyValues;
    EXPECT_EQ(sink.AddRow("Vendor", "Cisco"), 1);
    // The same row again is appended, not merged: "Vendor" ends up holding "Cisco" twice.
    EXPECT_EQ(sink.AddRow("Vendor", "Cisco"), 1);
    EXPECT_EQ(sink.AddRow("Model", "ISR4431"), 1);
    EXPECT_EQ(keyValues,
              (DeviceInfoDocImpl::KeyValues{{"Vendor", {"Cisco", "Cisco"}}, {"Model", {"ISR4431"}}}));
    // BGP and neighbour tables are not attached: nothing is filed.
    EXPECT_EQ(sink.AddBgpDocument("BGP", "R1"), 0);
    EXPECT_EQ(sink.AddNeighbourInterfaces("R1", "Gi0/0", "g", "s", RoutingProtocol::Ospf), 0);
    // Still the two keys Vendor and Model: rows meant for a missing table must not spill into this
    // one.
    EXPECT_EQ(keyValues.size(), 2u);
}

TEST(DeviceInfoDocTest, TheNeighbourWalkPassesOverANeighbourOfAnotherProtocolAndGoesOn) {
    SmallNetwork net;
    DeviceInfoDocImpl sink = net.Sink();
    DeviceInfoDocImpl::NeighbourTable neighbours;
    sink.m_pNeighbours = &neighbours;

    // R3 is linked between R2 and R4, so a walk that stopped at the first mismatch would return 1.
    // R4 counts because OSPF is among its protocols, even though it also runs BGP.
    EXPECT_EQ(sink.AddNeighbourInterfaces("R1", "Gi0/0", "Gi0/0", "OSPF", RoutingProtocol::Ospf), 2);
    ASSERT_TRUE(neighbours.count("Gi0/0"));
    // The third argument of the call is the key of the group, the fourth the key inside it. Each
    // value reads device.interface(address/prefix).
    EXPECT_EQ(*neighbours.at("Gi0/0"),
              (DeviceInfoDocImpl::KeyValues{
                  {"OSPF", {"R2.GigabitEthernet0/1(10.1.1.1/29)", "R4.GigabitEthernet0/3(10.1.1.3/29)"}}}));
    // The same group key is used again, so the EIGRP row joins the existing group beside "OSPF".
    EXPECT_EQ(sink.AddNeighbourInterfaces("R1", "Gi0/0", "Gi0/0", "EIGRP", RoutingProtocol::Eigrp), 1);
    EXPECT_EQ(neighbours.at("Gi0/0")->at("EIGRP"),
              std::vector<std::string>{"R3.GigabitEthernet0/2(10.1.1.2/29)"});
    // An unknown interface files nothing.
    EXPECT_EQ(sink.AddNeighbourInterfaces("R1", "Gi9/9", "x", "y", RoutingProtocol::Ospf), 0);
    // The group itself must be absent too; an empty one would show up as a heading without rows.
    EXPECT_FALSE(neighbours.count("x"));
}

TEST(DeviceInfoDocTest, TheBgpSectionOfARouterIsFiledUnderItsKey) {
    SmallNetwork net;
    DeviceInfoDocImpl sink = net.Sink();
    DeviceInfoDocImpl::KeyValues bgp;
    sink.m_pBgp = &bgp;
    EXPECT_EQ(sink.AddBgpDocument("BGP", "R4"), 1);
    // The text callback writes a section for whatever name it is given, so the 0 for R9 has to
    // come from a check in the sink.
    EXPECT_EQ(sink.AddBgpDocument("BGP", "R9"), 0);
    EXPECT_EQ(bgp, (DeviceInfoDocImpl::KeyValues{{"BGP", {"router bgp 65000 of R4\n"}}}));
}

TEST(DevicePartDocumentTest, EachPartSendsItsRowsThroughTheSink) {
    SmallNetwork net;
    DeviceInfoDocImpl sink = net.Sink();
    DeviceInfoDocImpl::KeyValues table;
    sink.m_pKeyValues = &table;
    const auto protocols = [&](const std::string& d, const std::string&) { return net.protocols[d]; };

    // One interface gives two rows under its name, the address and an empty second value, so rows
    // are counted here and not interfaces.
    EXPECT_EQ(DevicePartDocument::Fill(net.topo, "R1", sink, DevicePartDocument::kInterfaces, protocols), 2);
    EXPECT_EQ(table.at("GigabitEthernet0/0"), (std::vector<std::string>{"10.1.1.4/29", ""}));
    // Both parts file under the interface's name. Without clearing, the three neighbour rows would
    // join the two already there and the size would be 5.
    table.clear();
    // Part 2: the interface's neighbours as rows; the neighbour table is not attached.
    EXPECT_EQ(DevicePartDocument::Fill(net.topo, "R1", sink, DevicePartDocument::kNeighbours, protocols), 3);
    EXPECT_EQ(table.at("GigabitEthernet0/0").size(), 3u);
    EXPECT_EQ(DevicePartDocument::Fill(net.topo, "R9", sink, DevicePartDocument::kGeneral, protocols), 0);
    // A part number that matches no known part files nothing and returns 0, as an unknown device
    // does.
    EXPECT_EQ(DevicePartDocument::Fill(net.topo, "R1", sink, 7, protocols), 0);
}
