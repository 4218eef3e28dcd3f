// What a document says of layer 2 and of paths, worked out from a small
// topology: a switch port's neighbours (a port-channel through its members),
// the systems switches learned on their access ports, a trunk's settings
// from the configuration, the protocol of a route, and the edges of a hop
// table.
#include "netdoc/DocLayer2Records.h"
#include "netdoc/DocPathRoutes.h"

#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"

#include <gtest/gtest.h>

using namespace netdoc;

namespace {

// A null ip or mac leaves that field at its default, which lets a test describe an interface whose
// MAC is unknown. Text that is given must parse, since the result is dereferenced unchecked.
TopoInterface Iface(const std::string& device, const std::string& name, const char* ip = nullptr,
                    const char* mac = nullptr) {
    TopoInterface i;
    i.deviceName = device;
    i.name = name;
    if (ip)
        i.ip = *IpLocation::parse(ip);
    if (mac)
        i.mac = *MacAddress::parse(mac);
    return i;
}

// A channel of 0 means the port belongs to no port-channel; a member carries the number of its
// channel, so 3 ties it to Port-channel3.
SwitchPort Port(const std::string& device, const std::string& name, const char* mode, int channel = 0) {
    SwitchPort p;
    p.deviceName = device;
    p.name = name;
    p.mode = mode;
    p.channelGroup = channel;
    return p;
}

void L2(GlobalDevstock& topo, const std::string& d1, const std::string& i1, const std::string& d2,
        const std::string& i2) {
    // The network stays empty because a layer 2 link has none. The first pair is the link's start
    // and the second its end, and the fixture below uses both directions on purpose.
    topo.AddLink({LinkEntry::Kind::L2, d1, i1, d2, i2, {}});
}

// SW1 with a plain port to two neighbours, a port towards a device that
// names no port, Port-channel1 whose member Gi1/0/3 reaches SW2's member of
// Port-channel2, and Port-channel3 whose member has no link.
struct Switches {
    GlobalDevstock topo;
    Switches() {
        for (const char* name : {"SW1", "SW2", "SW3", "HUB"})
            topo.AddDevice({name, DeviceType::lan_switch, DeviceType::lan_switch});
        // SW2 gets no entry for Port-channel2. That name can be reached only through the channel
        // group 2 of its member GigabitEthernet1/0/9.
        for (const SwitchPort& p :
             {Port("SW1", "GigabitEthernet1/0/1", "trunk"), Port("SW1", "GigabitEthernet1/0/2", "access"),
              Port("SW1", "Port-channel1", "trunk"), Port("SW1", "GigabitEthernet1/0/3", "trunk", 1),
              Port("SW1", "Port-channel3", "trunk"), Port("SW1", "GigabitEthernet1/0/4", "trunk", 3),
              Port("SW2", "GigabitEthernet1/0/9", "trunk", 2)})
            topo.AddSwitchPort(p);
        // One link starts at SW1's port and the next ends there. Both must be found, so a lookup
        // that reads just the starting end would miss the second neighbour.
        L2(topo, "SW1", "GigabitEthernet1/0/1", "SW3", "GigabitEthernet0/1");
        L2(topo, "SW3", "GigabitEthernet0/2", "SW1", "GigabitEthernet1/0/1");
        L2(topo, "SW1", "GigabitEthernet1/0/2", "HUB", "");
        L2(topo, "SW2", "GigabitEthernet1/0/9", "SW1", "GigabitEthernet1/0/3");
    }
};

} // namespace

TEST(DocLayer2, PortNeighboursOneLineEachAndChannelsThroughTheirMembers) {
    Switches s;
    // Neighbours are parted by a newline with none after the last. One without a port name is
    // written as the bare device, "HUB", with no colon.
    const struct {
        const char* port;
        std::string text;
    } cases[] = {
        {"GigabitEthernet1/0/1", "SW3:GigabitEthernet0/1\nSW3:GigabitEthernet0/2"},
        {"Gi1/0/2", "HUB"},
        {"Port-channel1", "SW2:Port-channel2"},
        {"Port-channel3", ""},
        // A member keeps its own link, not the channel's.
        {"GigabitEthernet1/0/3", "SW2:GigabitEthernet1/0/9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        // The short "Gi1/0/2" must find the port stored under its long name. The check that
        // follows keeps a failed lookup from passing as a port without neighbours.
        const SwitchPort port = s.topo.FindSwitchPort("SW1", c.port);
        ASSERT_TRUE(port.isValid());
        // For Port-channel1 the way leads to its member Gi1/0/3, over the link to SW2's Gi1/0/9,
        // and from that port's group 2 to "SW2:Port-channel2". Port-channel3 has a member as well,
        // but no link to follow, so its text is empty.
        EXPECT_EQ(PortNeighbours(s.topo, port), c.text);
    }
}

TEST(DocLayer2, LearnedSystemsAreThoseOfAccessPortsFoundByMacOrArp) {
    GlobalDevstock topo;
    topo.AddDevice({"SW1", DeviceType::lan_switch, DeviceType::lan_switch});
    topo.AddDevice({"PC1", DeviceType::end_system, DeviceType::end_system});
    topo.AddDevice({"PC2", DeviceType::end_system, DeviceType::end_system});
    topo.AddDevice({"R1", DeviceType::router, DeviceType::router});
    topo.AddInterface(Iface("PC1", "Ethernet0", "10.1.1.21/24", "00a0.c900.0001"));
    topo.AddInterface(Iface("PC2", "Ethernet0", "10.1.1.22/24")); // its MAC only in an ARP table
    topo.AddInterface(Iface("R1", "GigabitEthernet0/0", "10.1.1.1/24", "00a0.c900.00ff"));
    for (const SwitchPort& p :
         {Port("SW1", "GigabitEthernet1/0/1", "access"), Port("SW1", "GigabitEthernet1/0/2", "access"),
          Port("SW1", "GigabitEthernet1/0/3", "access"), Port("SW1", "GigabitEthernet1/1/1", "trunk")})
        topo.AddSwitchPort(p);
    DeviceLayer2Tables& sw = topo.GetLayer2Tables().Of("SW1");
    sw.hasMac = true;
    // The table uses short port names while the ports are stored under long ones, so the two must
    // be matched. PC1's MAC appears twice, on its access port and on the trunk, and must give a
    // single record.
    sw.mac = {{10, *MacAddress::parse("00a0.c900.0001"), "DYNAMIC", "Gi1/0/1"},
              {10, *MacAddress::parse("00a0.c900.0002"), "DYNAMIC", "Gi1/0/2"},
              {10, *MacAddress::parse("00a0.c900.00ff"), "DYNAMIC", "Gi1/0/3"},
              {10, *MacAddress::parse("00a0.c900.0001"), "DYNAMIC", "Gi1/1/1"},  // a trunk: every MAC
              {10, *MacAddress::parse("00a0.c900.0bad"), "DYNAMIC", "Gi1/0/2"}}; // nobody's
    DeviceLayer2Tables& r1 = topo.GetLayer2Tables().Of("R1");
    r1.hasArp = true;
    r1.arp = {{*IpAddress::parse("10.1.1.22"), "5", *MacAddress::parse("00a0.c900.0002"), "Gi0/0"}};

    // The records are flattened into strings so that one comparison covers all fields and their
    // order, and a failure prints readable values.
    std::vector<std::vector<std::string>> seen;
    for (const OneIpRecord& r : LearnedSystems(topo))
        seen.push_back({r.switchName, r.port, r.device, r.iface, r.ip, r.mac, std::to_string(r.deviceType)});
    EXPECT_EQ(seen,
              (std::vector<std::vector<std::string>>{
                  {"SW1", "GigabitEthernet1/0/1", "PC1", "Ethernet0", "10.1.1.21", "00a0.c900.0001", "1004"},
                  {"SW1", "GigabitEthernet1/0/2", "PC2", "Ethernet0", "10.1.1.22", "00a0.c900.0002", "1004"},
                  {"SW1", "GigabitEthernet1/0/3", "R1", "GigabitEthernet0/0", "10.1.1.1", "00a0.c900.00ff",
                   "1000"}}));
}

TEST(DocLayer2, TrunkSettingsComeFromThePortsOwnConfiguration) {
    // The second section ends at the next interface line, with no "!" between them, so a reader
    // must stop at either. The third has no "switchport mode trunk": whether a port is a trunk is
    // taken from the port record.
    const std::string config = "interface GigabitEthernet1/0/1\n"
                               " switchport trunk encapsulation isl\n"
                               " switchport trunk native vlan 99\n"
                               " switchport mode trunk\n"
                               "!\n"
                               "interface GigabitEthernet1/0/2\n"
                               " switchport mode trunk\n"
                               "interface GigabitEthernet1/0/3\n"
                               " switchport trunk encapsulation dot1q\n";
    // The keywords come out in display form, isl as "ISL" and dot1q as "802.1Q". The last case
    // uses the port configured with ISL and VLAN 99, yet both texts must be empty because its mode
    // is access.
    const struct {
        const char* port;
        const char* mode;
        const char* encapsulation;
        const char* native;
    } cases[] = {
        {"Gi1/0/1", "trunk", "ISL", "99"},
        {"GigabitEthernet1/0/2", "trunk", "802.1Q", "1"}, // the defaults
        {"GigabitEthernet1/0/3", "trunk", "802.1Q", "1"},
        {"GigabitEthernet1/0/1", "access", "", ""}, // not a trunk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " " + c.mode);
        const TrunkSettings t = TrunkSettingsOf(config, Port("SW1", c.port, c.mode));
        EXPECT_EQ(t.encapsulation, c.encapsulation);
        EXPECT_EQ(t.nativeVlan, c.native);
    }
}

TEST(DocPaths, RouteProtocolIsNamedByTheRoutesCode) {
    // The code can have a second part that changes the name ("O IA", "D EX"), while the star of
    // "S*" has to be ignored. An empty route gives an empty name.
    const struct {
        const char* route;
        const char* protocol;
    } cases[] = {
        {"O 10.2.10.0/24 via 10.1.254.5, TenGigabitEthernet1/0/1", "OSPF"},
        {"O IA 10.3.0.0/16 via 10.1.254.5", "OSPF IA"},
        {"D EX 10.4.0.0/16 via 10.1.254.9", "EIGRP EX"},
        {"S* 0.0.0.0/0 via 10.255.0.1", "Static"},
        {"C 10.1.1.0/24 is directly connected, Vlan10", "Connected"},
        {"B 172.16.0.0/12 via 10.255.0.2", "BGP"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RouteProtocol(c.route), c.protocol) << c.route;
}

TEST(DocPaths, HopTableEdges) {
    GlobalDevstock topo;
    topo.AddDevice({"R1", DeviceType::router, DeviceType::router});
    topo.AddDevice({"R2", DeviceType::router, DeviceType::router});
    topo.AddInterface(Iface("R1", "GigabitEthernet0/0", "10.0.0.1/30"));
    topo.AddInterface(Iface("R2", "GigabitEthernet0/0", "10.0.0.2/30"));
    topo.AddInterface(Iface("R2", "Loopback0", "10.9.9.9/32"));

    // A path of one hop at the device owning the destination: one entry
    // without rows, counted once.
    RoutingPath here;
    here.setSrcIp(*IpAddress::parse("10.9.9.9"));
    here.setDestIp(*IpAddress::parse("10.9.9.9"));
    // The second field is the interface the path comes in by and the fourth the one it leaves by.
    // Both are empty here, so neither an [In] nor an [Out] row can arise.
    here.addHop({"R2", "", {}, "", {}, {}, ""});
    docpanel::HopTable table;
    EXPECT_EQ(BuildHopTable(topo, here, table), 1);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_TRUE(table[0].rows.empty());

    // A gateway no interface owns is shown as its address; the route's
    // protocol is named only where the interface is known.
    RoutingPath away;
    away.setSrcIp(*IpAddress::parse("10.0.0.1"));
    away.setDestIp(*IpAddress::parse("10.9.9.9"));
    away.addHop({"R1",
                 "",
                 {},
                 "GigabitEthernet0/0",
                 {},
                 *IpAddress::parse("10.0.0.6"),
                 "S 10.9.9.9/32 via 10.0.0.6"});
    away.addHop({"R2", "GigabitEthernet0/0", {}, "", {}, {}, ""});
    // Cleared so that the entry of the first path cannot count towards the sizes checked next.
    table.clear();
    // 4 fits two hop entries with one row each, just as the 1 above fits an entry without rows.
    EXPECT_EQ(BuildHopTable(topo, away, table), 4);
    ASSERT_EQ(table.size(), 2u);
    ASSERT_EQ(table[0].rows.size(), 1u);
    EXPECT_EQ(table[0].rows[0].direction, "[Out]");
    // The hop holds just the interface name; the address and prefix are looked up in the topology.
    EXPECT_EQ(table[0].rows[0].interfaceText, "GigabitEthernet0/0(10.0.0.1/30)");
    EXPECT_EQ(table[0].rows[0].protocol, "Static");
    ASSERT_EQ(table[1].rows.size(), 1u);
    EXPECT_EQ(table[1].rows[0].direction, "[In]");
    EXPECT_EQ(table[1].rows[0].interfaceText, "10.0.0.6");
    EXPECT_EQ(table[1].rows[0].protocol, "");
}
