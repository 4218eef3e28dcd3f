// Automatic linking of selected devices from the workspace topology: which
// topology links become map links, how their ends are named, and that the
// whole addition is one undo step.
#include "chartroom/MapAutoLink.h"

#include "TopologyLinks.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "devstock/GlobalDevstock.h"

#include <gtest/gtest.h>

#include <list>

using namespace chartroom;
using canvas::CCompLink;
using canvas::CNetMap;

namespace {

class AutoLinkTest : public ::testing::Test {
protected:
    canvas::CCompDevice* Device(const std::string& name, const std::string& nmgrId = {}) {
        auto dev = std::make_unique<canvas::CCompDevice>();
        dev->SetName(name);
        dev->SetDevNmgrID(nmgrId);
        dev->SetRect(QRect(0, 0, 40, 40));
        return static_cast<canvas::CCompDevice*>(map.AddComponent(std::move(dev)));
    }
    std::vector<const CCompLink*> Links() const {
        std::vector<const CCompLink*> out;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeLink)
                out.push_back(static_cast<const CCompLink*>(c.get()));
        return out;
    }
    CNetMap map;
    GlobalDevstock topo;
};

} // namespace

TEST_F(AutoLinkTest, AddsTheMissingTopologyLinksBetweenSelectedDevicesAsOneUndoStep) {
    canvas::CCompDevice* a = Device("R1");
    canvas::CCompDevice* b = Device("Core switch", "SW1"); // shown under another name
    canvas::CCompDevice* c = Device("R3");
    Device("R4"); // on the map, not selected
    auto shown = std::make_unique<CCompLink>();
    shown->SetEnd(0, "R3", "Gi0/2");
    shown->SetEnd(1, "R1", "Gi0/3");
    map.AddComponent(std::move(shown));
    auto shortNames = std::make_unique<CCompLink>();
    shortNames->SetEnd(0, "R1", "Te1/0/7");
    shortNames->SetEnd(1, "R3", "Gi0/7");
    map.AddComponent(std::move(shortNames));

    // Two of these become map links.
    const LinkEntry entries[] = {
        Link("R1", "Gi0/1", "SW1", "Gi1/0/1"), // both ends selected, by workspace name
        Link("sw1", "gi1/0/1", "r1", "gi0/1"), // the same link listed the other way round
        Link("r1", "Gi0/2", "R3", "Gi0/1"),    // a second link of the pair, names in other case
        Link("R1", "Gi0/3", "R3", "Gi0/2"),    // on the map already, its ends swapped
        Link("R1", "Gi0/4", "R4", "Gi0/1"),    // one end not selected
        Link("R1", "Gi0/5", "NOT-ON-MAP", "Gi0/1"),
        Link("R3", "Gi0/5", "SW1", "Gi1/0/5", LinkEntry::Kind::L2), // layer 2 on a layer-3 map
    };
    for (const LinkEntry& e : entries)
        topo.AddLink(e);

    const std::size_t before = Links().size();
    canvas::CXCmdMultiple bundle;
    EXPECT_EQ(AutoLinkDevices(map, {a, b, c}, topo, 3, bundle), 2);
    EXPECT_EQ(bundle.GetCount(), 2u);
    EXPECT_TRUE(map.IsModified());
    // Map links name their ends by the components' map names.
    const auto& finder = map.GetMapCompFinder();
    const CCompLink* first = finder.FindLink("R1", "Gi0/1", "Core switch", "Gi1/0/1");
    const CCompLink* second = finder.FindLink("R3", "Gi0/1", "R1", "Gi0/2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetDevName(0), "R1");
    EXPECT_EQ(first->GetDevName(1), "Core switch");
    EXPECT_EQ(first->GetPortName(1), "Gi1/0/1");
    EXPECT_EQ(first->GetWidth(), 3);
    EXPECT_EQ(second->GetWidth(), 3);
    ASSERT_EQ(Links().size(), before + 2);

    // A second run finds nothing left to add.
    canvas::CXCmdMultiple again;
    EXPECT_EQ(AutoLinkDevices(map, {a, b, c}, topo, 3, again), 0);
    EXPECT_TRUE(again.IsEmpty());

    bundle.Undo();
    EXPECT_EQ(Links().size(), before);
    bundle.Do();
    EXPECT_EQ(Links().size(), before + 2);
}

TEST_F(AutoLinkTest, FollowsTheLayerOfTheMapAndIgnoresWhatIsNotADevice) {
    map.SetNetMapType(canvas::kMapL2);
    canvas::CCompDevice* a = Device("SW1");
    canvas::CCompDevice* b = Device("SW2");
    canvas::CCompDevice* gone = Device("SW3");
    gone->SetDeleted(true);
    map.InvalidateFinder();
    auto text = std::make_unique<canvas::CCompText>();
    text->SetName("SW3");
    canvas::CCompBase* note = map.AddComponent(std::move(text));
    topo.AddLink(Link("SW1", "Gi0/1", "SW2", "Gi0/1", LinkEntry::Kind::L3));
    topo.AddLink(Link("SW1", "Gi0/2", "SW2", "Gi0/2", LinkEntry::Kind::L2));
    topo.AddLink(Link("SW1", "Gi0/3", "SW3", "Gi0/3", LinkEntry::Kind::L2));

    canvas::CXCmdMultiple bundle;
    EXPECT_EQ(AutoLinkDevices(map, {a, b, gone, note}, topo, 1, bundle), 1);
    EXPECT_NE(map.GetMapCompFinder().FindLink("SW2", "Gi0/2", "SW1", "Gi0/2"), nullptr);
    // One selected device has nothing to link to.
    canvas::CXCmdMultiple single;
    EXPECT_EQ(AutoLinkDevices(map, {a}, topo, 1, single), 0);
}

// New devices are linked to each other and to every device the map shows;
// the links between two older devices stay as the map has them.
TEST_F(AutoLinkTest, NewDevicesAreLinkedToTheMapButOlderOnesAreLeftAsTheyAre) {
    canvas::CCompDevice* fresh = Device("NEW");
    canvas::CCompDevice* second = Device("NEW2");
    Device("OLD1");
    Device("old2");
    for (const LinkEntry& e : {Link("NEW", "Gi0/1", "OLD1", "Gi0/1"), Link("OLD2", "Gi0/2", "new", "Gi0/2"),
                               Link("NEW", "Gi0/3", "NEW2", "Gi0/3"), Link("OLD1", "Gi0/4", "OLD2", "Gi0/4"),
                               Link("NEW", "Gi0/5", "ABSENT", "Gi0/5")})
        topo.AddLink(e);
    canvas::CXCmdMultiple bundle;
    EXPECT_EQ(AutoLinkNewDevices(map, {fresh, second}, topo, 2, bundle), 3);
    const auto& finder = map.GetMapCompFinder();
    EXPECT_NE(finder.FindLink("NEW", "Gi0/1", "OLD1", "Gi0/1"), nullptr);
    EXPECT_NE(finder.FindLink("old2", "Gi0/2", "NEW", "Gi0/2"), nullptr);
    EXPECT_NE(finder.FindLink("NEW", "Gi0/3", "NEW2", "Gi0/3"), nullptr);
    EXPECT_EQ(finder.FindLink("OLD1", "Gi0/4", "old2", "Gi0/4"), nullptr) << "two older devices";
    EXPECT_EQ(Links().size(), 3u);
    bundle.Undo();
    EXPECT_TRUE(Links().empty());
}
