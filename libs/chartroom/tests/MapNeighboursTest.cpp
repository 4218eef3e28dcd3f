// A device's neighbours from the workspace topology and drawing them: what
// the list shows, where new symbols go, which links come with them, and that
// the whole extension is one undo step.
#include "chartroom/MapNeighbours.h"

#include "TopologyLinks.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"

#include <gtest/gtest.h>

using namespace chartroom;
using canvas::CCompDevice;
using canvas::CCompLink;

namespace {

class NeighboursTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const LinkEntry& e : {
                 Link("R1", "Gi0/1", "R2", "Gi0/1"),
                 Link("r2", "Gi0/2", "r1", "Gi0/2"), // a second link to R2, listed the other way
                 Link("R1", "Gi0/3", "R3", "Gi0/1"),
                 Link("R3", "Gi0/2", "R4", "Gi0/1"), // R3's link to R4, not to R1
                 Link("R1", "Gi0/9", "SW9", "Gi1/0/1", LinkEntry::Kind::L2),
             })
            topo.AddLink(e);
    }
    CCompDevice* Device(const std::string& name, QPoint at) {
        auto dev = std::make_unique<CCompDevice>();
        dev->SetName(name);
        dev->SetRect(QRect(at, QSize(40, 40)));
        return static_cast<CCompDevice*>(map.AddComponent(std::move(dev)));
    }
    std::vector<std::string> Links() const {
        std::vector<std::string> out;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeLink) {
                const auto& l = static_cast<const CCompLink&>(*c);
                out.push_back(l.GetDevName(0) + "-" + l.GetDevName(1));
            }
        return out;
    }
    canvas::CNetMap map;
    GlobalDevstock topo;
};

} // namespace

TEST_F(NeighboursTest, ListsEachNeighbourOfTheMapsLayerOnceWithItsPorts) {
    Device("R1", {400, 400});
    Device("R3", {600, 400});
    const std::vector<NeighbourEntry> list = ListNeighbours(map, topo, "r1");
    ASSERT_EQ(list.size(), 2u) << "R2 and R3; the layer-2 switch is not a neighbour on a layer-3 map";
    EXPECT_EQ(list[0].name, "R2");
    EXPECT_EQ(list[0].localPort, "Gi0/1, Gi0/2");
    EXPECT_EQ(list[0].remotePort, "Gi0/1, Gi0/2");
    EXPECT_FALSE(list[0].onMap);
    EXPECT_EQ(list[1].name, "R3");
    EXPECT_TRUE(list[1].onMap);

    map.SetNetMapType(canvas::kMapL2);
    const std::vector<NeighbourEntry> l2 = ListNeighbours(map, topo, "R1");
    ASSERT_EQ(l2.size(), 1u);
    EXPECT_EQ(l2[0].name, "SW9");
    EXPECT_TRUE(ListNeighbours(map, topo, "NOBODY").empty());
}

TEST_F(NeighboursTest, DrawsTheNamedNeighboursClearOfThePageWithTheirLinksAsOneUndoStep) {
    CCompDevice* r1 = Device("R1", {400, 400});
    Device("R4", {800, 400}); // R3's neighbour, already on the page
    canvas::CXCommandsControler undo;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    const int added = AddNeighbours(map, *r1, topo, {"r3"}, 2, *bundle);
    // R3 and its links to R1 and to R4; R2 was not asked for.
    EXPECT_EQ(added, 3);
    const CCompDevice* r3 = map.GetMapCompFinder().FindDevice("R3");
    ASSERT_NE(r3, nullptr);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("R2"), nullptr);
    for (const auto& c : map.GetComponentList())
        if (c.get() != r3 && c->GetBaseType() == canvas::kBaseDevice)
            EXPECT_FALSE(c->GetRect().intersects(r3->GetRect())) << c->GetName();
    EXPECT_EQ(Links(), (std::vector<std::string>{"R1-R3", "R3-R4"}));
    EXPECT_TRUE(map.GetNetMapSize().width() >= r3->GetRect().right());

    undo.Add(std::move(bundle));
    undo.Undo();
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("R3"), nullptr) << "one undo takes the device back";
    EXPECT_TRUE(Links().empty()) << "and its links";

    // Every neighbour when none is named; both links to R2 come with it.
    auto all = std::make_unique<canvas::CXCmdMultiple>();
    EXPECT_EQ(AddNeighbours(map, *r1, topo, {}, 1, *all), 2 + 4);
    EXPECT_EQ(Links().size(), 4u);
}

// Devices named by the workspace are drawn once each, linked as the topology
// links them, and laid out without overlaps; unknown names draw nothing.
TEST_F(NeighboursTest, DiagramDrawsTheNamedDevicesLinkedAndLaidOut) {
    for (const char* name : {"R1", "R2", "R3"})
        topo.AddDevice(TopoDevice{name, 1000, 1000});
    canvas::CXCmdMultiple bundle;
    const int added = DiagramDevices(map, topo, {"R1", "r2", "R3", "R1", "NOBODY"}, 1, bundle);
    EXPECT_EQ(added, 3 + 3) << "three devices, both R1-R2 links and R1-R3";
    ASSERT_NE(map.GetMapCompFinder().FindDevice("R2"), nullptr);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("NOBODY"), nullptr);
    std::vector<QRect> rects;
    for (const auto& c : map.GetComponentList())
        if (c->GetBaseType() == canvas::kBaseDevice)
            rects.push_back(c->GetRect());
    ASSERT_EQ(rects.size(), 3u);
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j]));
    EXPECT_EQ(Links().size(), 3u);
}

// A device drawn by name is linked to the devices the page showed before,
// not only to the other named ones.
TEST_F(NeighboursTest, DiagramLinksTheNewDevicesToThoseOnThePage) {
    for (const char* name : {"R3", "R4"})
        topo.AddDevice(TopoDevice{name, 1000, 1000});
    Device("R4", {800, 400});
    canvas::CXCmdMultiple bundle;
    EXPECT_EQ(DiagramDevices(map, topo, {"R3"}, 1, bundle), 1 + 1);
    EXPECT_EQ(Links(), (std::vector<std::string>{"R3-R4"}));
}

// The neighbours of a site: what its devices are linked to outside it, each
// name once, with the site devices and interfaces that face it.
TEST(SiteNeighboursTest, ListsWhatTheSitesDevicesAreLinkedToOutsideTheSite) {
    struct Entry {
        std::string name, via, localPort, remotePort;
        bool operator==(const Entry&) const = default;
    };
    struct Case {
        const char* what;
        std::vector<std::string> site;
        std::vector<LinkEntry> links;
        std::vector<Entry> neighbours;
    } cases[] = {
        {"links inside the site are no neighbours",
         {"A1", "A2"},
         {Link("A1", "Gi0/1", "A2", "Gi0/1"), Link("A2", "Gi0/2", "W1", "Gi0/0")},
         {{"W1", "A2", "Gi0/2", "Gi0/0"}}},
        {"a neighbour faced by two site devices is listed once, with both",
         {"A1", "A2"},
         {Link("A1", "Gi0/3", "W1", "Gi0/0"), Link("W1", "Gi0/1", "a2", "Gi0/3")},
         {{"W1", "A1, A2", "Gi0/3", "Gi0/0, Gi0/1"}}},
        {"in the order of the site's devices, then of their links",
         {"A2", "A1"},
         {Link("A1", "Gi0/1", "W1", "Gi0/0"), Link("A2", "Gi0/1", "W2", "Gi0/0"),
          Link("A2", "Gi0/2", "W3", "Gi0/0")},
         {{"W2", "A2", "Gi0/1", "Gi0/0"}, {"W3", "A2", "Gi0/2", "Gi0/0"}, {"W1", "A1", "Gi0/1", "Gi0/0"}}},
        {"links of the other layer and of devices outside the site do not count",
         {"A1"},
         {Link("A1", "Gi0/9", "SW9", "Gi1/0/1", LinkEntry::Kind::L2), Link("W1", "Gi0/1", "W2", "Gi0/1")},
         {}},
        {"a site without devices has no neighbours", {}, {Link("A1", "Gi0/1", "W1", "Gi0/0")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalDevstock topo;
        for (const LinkEntry& l : c.links)
            topo.AddLink(l);
        canvas::CNetMap map;
        std::vector<Entry> got;
        for (const NeighbourEntry& n : ListSiteNeighbours(map, topo, c.site))
            got.push_back({n.name, n.via, n.localPort, n.remotePort});
        EXPECT_EQ(got, c.neighbours);
    }
}

// Drawing a site's neighbour puts it outside the site box and links it to
// the site's devices and its other neighbours on the page, as one undo step.
TEST_F(NeighboursTest, DrawsASitesNeighbourOutsideTheSiteWithItsLinks) {
    Device("R1", {420, 420});
    Device("R2", {500, 420});
    Device("R4", {1200, 400});
    auto site = std::make_unique<canvas::CCompSite>();
    site->SetName("Branch");
    site->SetRect(QRect(400, 380, 400, 200));
    const canvas::CCompBase& box = *map.AddComponent(std::move(site));
    canvas::CXCommandsControler undo;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    const std::vector<std::string> members{"R1", "R2"};
    const std::vector<NeighbourEntry> listed = ListSiteNeighbours(map, topo, members);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "R3");
    EXPECT_FALSE(listed[0].onMap);
    EXPECT_EQ(AddSiteNeighbours(map, box, topo, members, {}, 1, *bundle), 3) << "R3, R1-R3 and R3-R4";
    const CCompDevice* r3 = map.GetMapCompFinder().FindDevice("R3");
    ASSERT_NE(r3, nullptr);
    EXPECT_FALSE(r3->GetRect().intersects(box.GetRect())) << "outside the site";
    EXPECT_EQ(Links(), (std::vector<std::string>{"R1-R3", "R3-R4"}))
        << "not the links between the site's own devices";
    EXPECT_TRUE(ListSiteNeighbours(map, topo, members)[0].onMap);

    undo.Add(std::move(bundle));
    undo.Undo();
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("R3"), nullptr);
    EXPECT_TRUE(Links().empty());
}

// Each Extend Neighbors entry reaches its own neighbours, on either kind of
// map: IP over layer-3 links, layer 2 over layer-2 links, the switches over
// either, all of them over either.
TEST_F(NeighboursTest, EachKindListsTheNeighboursOfItsLinks) {
    for (const auto& [name, type] : {std::pair{"SW9", DeviceType::lan_switch},
                                     {"SW8", DeviceType::l3_switch},
                                     {"PC7", DeviceType::end_system},
                                     {"R2", DeviceType::router}}) {
        TopoDevice device;
        device.name = name;
        device.mainType = device.subType = type;
        ASSERT_TRUE(topo.AddDevice(device)) << name;
    }
    topo.AddLink(Link("R1", "Gi0/8", "SW8", "Gi1/0/8"));
    topo.AddLink(Link("R1", "Gi0/7", "PC7", "eth0", LinkEntry::Kind::L2));
    Device("R1", {400, 400});
    const struct {
        NeighbourKind kind;
        std::vector<std::string> names;
    } rows[] = {
        {NeighbourKind::Ip, {"R2", "R3", "SW8"}},
        {NeighbourKind::Layer2, {"SW9", "PC7"}},
        {NeighbourKind::Switch, {"SW9", "SW8"}},
        {NeighbourKind::All, {"R2", "R3", "SW9", "SW8", "PC7"}},
    };
    for (const int layer : {canvas::kMapL3, canvas::kMapL2}) {
        map.SetNetMapType(layer);
        for (const auto& row : rows) {
            SCOPED_TRACE(static_cast<int>(row.kind));
            std::vector<std::string> names;
            for (const NeighbourEntry& n : ListNeighbours(map, topo, "R1", row.kind))
                names.push_back(n.name);
            EXPECT_EQ(names, row.names);
        }
    }
}

// A layer-2 neighbour drawn on a design map comes with its layer-2 link.
TEST_F(NeighboursTest, AllNeighboursAreDrawnWithTheLinksOfEitherLayer) {
    CCompDevice* r1 = Device("R1", {400, 400});
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    AddNeighbours(map, *r1, topo, {"SW9"}, 1, *bundle, NeighbourKind::All);
    EXPECT_NE(map.GetMapCompFinder().FindDevice("SW9"), nullptr);
    EXPECT_EQ(Links(), std::vector<std::string>{"R1-SW9"});
}
