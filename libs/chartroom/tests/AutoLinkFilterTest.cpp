// The auto-link filters: what each answers, how the linking draws under
// them, and what the ends of a link group reach through the topology.
#include "chartroom/AutoLinkFilter.h"
#include "chartroom/LinkGroupReach.h"
#include "chartroom/MapAutoLink.h"

#include "TopologyLinks.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"

#include <gtest/gtest.h>

#include <list>

using namespace chartroom;

namespace {

IpLocation Loc(const char* text) {
    return text ? *IpLocation::parse(text) : IpLocation();
}

// R1 Gi0/1 -- R2 Gi0/1 (10.0.0.0/30), R1 Gi0/2 -- R3 Gi0/1 (10.0.0.4/30),
// R1 Gi0/3, R3 Gi0/3 and R4 Gi0/3 on the LAN 10.1.1.0/24, R1 Loopback0.
class GroupTopologyTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"R1", "R2", "R3", "R4"})
            topo.AddDevice(TopoDevice{name, DeviceType::router, DeviceType::router});
        topo.AddDevice(TopoDevice{"10.1.1.0/24", DeviceType::lan_segment, DeviceType::lan_segment});
        Iface("R1", "GigabitEthernet0/1", "10.0.0.1/30");
        Iface("R2", "GigabitEthernet0/1", "10.0.0.2/30");
        Iface("R1", "GigabitEthernet0/2", "10.0.0.5/30");
        Iface("R3", "GigabitEthernet0/1", "10.0.0.6/30");
        Iface("R1", "GigabitEthernet0/3", "10.1.1.1/24");
        Iface("R3", "GigabitEthernet0/3", "10.1.1.3/24");
        Iface("R4", "GigabitEthernet0/3", "10.1.1.4/24");
        Iface("R1", "Loopback0", "1.1.1.1/32");
        Add(Link("R1", "GigabitEthernet0/1", "R2", "GigabitEthernet0/1"), "10.0.0.0/30");
        Add(Link("R1", "GigabitEthernet0/2", "R3", "GigabitEthernet0/1"), "10.0.0.4/30");
        for (const char* d : {"R1", "R3", "R4"})
            Add(Link(d, "GigabitEthernet0/3", "10.1.1.0/24", ""), "10.1.1.0/24");
    }
    void Iface(const char* device, const char* name, const char* ip) {
        TopoInterface i;
        i.deviceName = device;
        i.name = name;
        i.ip = Loc(ip);
        topo.AddInterface(i);
    }
    void Add(LinkEntry link, const char* subnet) {
        link.subnet = *NetAddress::parse(subnet);
        topo.AddLink(link);
    }
    canvas::CCompDevice* Device(const std::string& name, int type = canvas::kTypeRouter) {
        auto dev = std::make_unique<canvas::CCompDevice>(type);
        dev->SetName(name);
        dev->SetDevNmgrID(name);
        dev->SetRect(QRect(0, 0, 40, 40));
        return static_cast<canvas::CCompDevice*>(map.AddComponent(std::move(dev)));
    }
    // The map links as "dev:port-dev:port", in map order.
    std::vector<std::string> Links() const {
        std::vector<std::string> out;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeLink) {
                const auto* l = static_cast<const canvas::CCompLink*>(c.get());
                out.push_back(l->GetDevName(0) + ":" + l->GetPortName(0) + "-" + l->GetDevName(1) + ":" +
                              l->GetPortName(1));
            }
        return out;
    }
    GlobalDevstock topo;
    canvas::CNetMap map;
};

} // namespace

TEST(AutoLinkFilterTest, EachFilterAnswersAsItsKindSays) {
    AutoLinkGroupFilter group;
    group.Add({"R1", "GigabitEthernet0/1", Loc("10.0.0.1/30")});
    group.Add({"R2", "Loopback0", IpLocation()});
    struct Case {
        const char* device;
        const char* iface;
        const char* location;
        bool accepted;
    };
    const Case cases[] = {
        {"R1", "GigabitEthernet0/1", nullptr, true},        // no location: names alone
        {"R1", "GigabitEthernet0/1", "10.0.0.1/30", true},  // the entry's own location
        {"R1", "GigabitEthernet0/1", "10.0.0.2/30", false}, // another location
        {"r1", "GigabitEthernet0/1", nullptr, false},       // names are exact
        {"R1", "Gi0/1", nullptr, false},
        {"R1", "GigabitEthernet0/2", nullptr, false},
        {"R2", "Loopback0", "2.2.2.2/32", false}, // an entry without a location matches none
        {"R2", "Loopback0", nullptr, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(group.AcceptInterface(c.device, c.iface, Loc(c.location)), c.accepted)
            << c.device << " " << c.iface << " " << (c.location ? c.location : "null");
    // Any interface of a listed device.
    EXPECT_TRUE(group.AcceptDevice("R1"));
    EXPECT_TRUE(group.AcceptDevice("R2"));
    EXPECT_FALSE(group.AcceptDevice("R3"));
    EXPECT_EQ(group.GetKind(), 2);
    EXPECT_EQ(group.GetOption(), 1);

    AutoLinkSiteFilter site;
    AutoLinkSiteFilter2 overview;
    for (AutoLinkFilter* f : std::initializer_list<AutoLinkFilter*>{&site, &overview}) {
        EXPECT_FALSE(f->AcceptInterface("R1", "GigabitEthernet0/1", IpLocation()));
        EXPECT_FALSE(f->AcceptDevice("R1"));
        EXPECT_EQ(f->GetKind(), 1);
    }
    EXPECT_EQ(site.GetOption(), 1);
    EXPECT_EQ(overview.GetOption(), 0);
}

TEST_F(GroupTopologyTest, LinkingDrawsOnlyWhatTheFilterLets) {
    std::list<canvas::CCompBase*> all;
    for (const char* name : {"R1", "R2", "R3"})
        all.push_back(Device(name));
    all.push_back(Device("10.1.1.0/24", canvas::kTypeLan));

    struct Case {
        const char* what;
        std::vector<LinkEndEntry> ends; // empty: no filter
        int kind;                       // 0 none, 1 site, 2 group
        std::vector<std::string> links;
    };
    const std::vector<Case> cases = {
        {"no filter",
         {},
         0,
         {"R1:Gi0/1-R2:Gi0/1", "R1:Gi0/2-R3:Gi0/1", "R1:Gi0/3-10.1.1.0/24:", "R3:Gi0/3-10.1.1.0/24:"}},
        {"site filter", {}, 1, {}},
        // Both ends listed: the link is drawn; a LAN goes with its device end.
        {"group of R1-R2 and R1 to the LAN",
         {{"R1", "GigabitEthernet0/1", IpLocation()},
          {"R2", "GigabitEthernet0/1", IpLocation()},
          {"R1", "GigabitEthernet0/3", IpLocation()}},
         2,
         {"R1:Gi0/1-R2:Gi0/1", "R1:Gi0/3-10.1.1.0/24:"}},
        // One end alone draws nothing; a listed address must be the end's.
        {"one end only", {{"R1", "GigabitEthernet0/2", IpLocation()}}, 2, {}},
        {"wrong address",
         {{"R1", "GigabitEthernet0/1", Loc("10.0.0.1/30")}, {"R2", "GigabitEthernet0/1", Loc("10.0.0.9/30")}},
         2,
         {}},
        {"right addresses",
         {{"R1", "GigabitEthernet0/1", Loc("10.0.0.1/30")}, {"R2", "GigabitEthernet0/1", Loc("10.0.0.2/30")}},
         2,
         {"R1:Gi0/1-R2:Gi0/1"}},
    };
    for (const Case& c : cases) {
        AutoLinkGroupFilter group;
        for (const LinkEndEntry& e : c.ends)
            AddFilterEnd(group, topo, e);
        AutoLinkSiteFilter site;
        AutoLinkOptions options;
        options.filter = c.kind == 2   ? static_cast<AutoLinkFilter*>(&group)
                         : c.kind == 1 ? static_cast<AutoLinkFilter*>(&site)
                                       : nullptr;
        canvas::CXCmdMultiple bundle;
        const int added = AutoLinkDevices(map, all, topo, options, bundle);
        EXPECT_EQ(Links(), c.links) << c.what;
        EXPECT_EQ(added, static_cast<int>(c.links.size())) << c.what;
        bundle.Undo();
        EXPECT_TRUE(Links().empty()) << c.what << ": one undo takes them all";
    }
}

TEST_F(GroupTopologyTest, GroupEndsReachTheirNeighboursLansAndLoopbackPorts) {
    const std::set<LinkEndEntry> ends = {
        {"R1", "Gi0/1", IpLocation()},                       // short name: R2 reached
        {"R1", "GigabitEthernet0/3", Loc("10.1.1.1/24")},    // the LAN reached
        {"R1", "Loopback0", IpLocation()},                   // a port to extend, never in the filter
        {"R3", "GigabitEthernet0/1", Loc("192.168.5.1/24")}, // R1 is in another network
        {"R5", "GigabitEthernet0/9", IpLocation()},          // unknown: only its name
    };
    const LinkGroupReach reach = ReachLinkGroup(topo, ends, 200);
    EXPECT_EQ(reach.draw, (std::vector<std::string>{"R1", "R2", "R3", "R5", "10.1.1.0/24"}));
    EXPECT_EQ(reach.filter.Entries(),
              (std::set<LinkEndEntry>{{"R1", "GigabitEthernet0/1", IpLocation()},
                                      {"R1", "GigabitEthernet0/1", Loc("10.0.0.1/30")},
                                      {"R1", "GigabitEthernet0/3", Loc("10.1.1.1/24")}}));
    EXPECT_EQ(reach.loopbackPorts, (std::map<std::string, std::string>{{"R1", "Loopback0"}}));

    // An address whose neighbour faces it from another address still
    // reaches it when the neighbour has an address in the same network.
    const LinkGroupReach facing =
        ReachLinkGroup(topo, {{"R2", "GigabitEthernet0/1", Loc("10.0.0.2/30")}}, 200);
    EXPECT_EQ(facing.draw, (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(facing.filter.Entries().size(), 1u);

    // A segment of two ends is drawn as a plain link: it reaches, but no
    // symbol of its own is drawn for it.
    topo.AddDevice(TopoDevice{"10.9.9.0/30", DeviceType::lan_segment, DeviceType::lan_segment});
    Iface("R4", "GigabitEthernet0/4", "10.9.9.1/30");
    Add(Link("R4", "GigabitEthernet0/4", "10.9.9.0/30", ""), "10.9.9.0/30");
    const LinkGroupReach point = ReachLinkGroup(topo, {{"R4", "GigabitEthernet0/4", IpLocation()}}, 200);
    EXPECT_EQ(point.draw, (std::vector<std::string>{"R4"}));
    EXPECT_EQ(point.filter.Entries().size(), 2u) << "the end reached the segment";
}

TEST_F(GroupTopologyTest, LansAreDrawnOnlyBelowTheLayoutLimit) {
    std::set<LinkEndEntry> ends = {{"R1", "GigabitEthernet0/3", IpLocation()}};
    // R1 and 198 further names: 199 devices.
    for (int i = 0; i < 198; ++i)
        ends.insert({"X" + std::to_string(1000 + i), "GigabitEthernet0/0", IpLocation()});
    // R1's LAN reaches R3 and R4 only through the LAN object.
    LinkGroupReach reach = ReachLinkGroup(topo, ends, 200);
    ASSERT_EQ(reach.draw.size(), 200u);
    EXPECT_EQ(reach.draw.back(), "10.1.1.0/24") << "199 devices: the LAN is drawn";
    ends.insert({"X9999", "GigabitEthernet0/0", IpLocation()});
    reach = ReachLinkGroup(topo, ends, 200);
    EXPECT_EQ(reach.draw.size(), 200u);
    EXPECT_EQ(std::count(reach.draw.begin(), reach.draw.end(), "10.1.1.0/24"), 0) << "200 devices: no LAN";
}
