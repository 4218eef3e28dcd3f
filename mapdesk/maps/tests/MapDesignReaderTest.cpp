// The design reader's map side on small maps built here: which devices a
// link or a cloud stands for, the variables of a device and of a label, the
// hover memo, and the zoom text; and the mini-maps' cascade rule.
#include "maps/MapDesignReaderHelper.h"
#include "maps/minimap/CMinMapWndManager.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "devstock/GlobalDevstock.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <gtest/gtest.h>

#include <algorithm>

using canvas::CCompDevice;
using canvas::CCompLabel;
using canvas::CCompLink;
using canvas::CNetMap;
using Helper = MapDesignReaderHelper;

namespace {

// Builds small maps in memory and checks the answers of MapDesignReaderHelper, mostly through its
// static functions. Device, Link and Label add components that refer to one another by name; the
// map owns them, and the pointers returned are valid as long as it keeps them. A Scope passes the
// map together with a topology that may be null, which limits what can be looked up. The hover
// test works on a helper object with state and on the shared call log, while the zoom and cascade
// tests need no map.
CCompDevice* Device(CNetMap& map, const std::string& name, std::uint16_t type) {
    auto d = std::make_unique<CCompDevice>(type);
    d->SetName(name);
    d->SetRect(QRect(0, 0, 40, 40));
    return static_cast<CCompDevice*>(map.AddComponent(std::move(d)));
}

// The ends are tied to devices by name, not by pointer. The port names may stay empty where a test
// is just about which devices are joined.
CCompLink* Link(CNetMap& map, const std::string& a, const std::string& b, const std::string& pa = "",
                const std::string& pb = "") {
    auto l = std::make_unique<CCompLink>();
    l->SetEnd(0, a, pa);
    l->SetEnd(1, b, pb);
    return static_cast<CCompLink*>(map.AddComponent(std::move(l)));
}

// The device name and the port name tie the label to an interface, and the type decides how its
// text is read.
CCompLabel* Label(CNetMap& map, const std::string& device, const std::string& port, int type,
                  const std::string& value) {
    auto l = std::make_unique<CCompLabel>();
    l->SetOwnerName(device);
    l->SetName(port);
    l->SetValueType(type);
    l->SetTexts({value});
    return static_cast<CCompLabel*>(map.AddComponent(std::move(l)));
}

// Gives a missing device a text of its own, so the tables can expect "(none)" like any other name.
std::string Resolved(CCompDevice* device) {
    return device ? device->GetName() : "(none)";
}

} // namespace

// Clouds are crossed until a network device is found. The doubled links matter: leaving out just
// the link one came by would still allow a way back over its twin, so the search also has to end
// on a ring.
TEST(MapDesignReader, LinkEndsResolveToTheNetworkDevicesTheyStandFor) {
    // R1 - WAN1 = WAN2 - R2, with WAN1 and WAN2 joined twice; R1 - LAN3 =
    // LAN4, joined twice with nothing beyond; PC1 is an end system.
    CNetMap map;
    Device(map, "R1", canvas::kTypeRouter);
    Device(map, "R2", canvas::kTypeFirewall);
    Device(map, "WAN1", canvas::kTypeWan);
    Device(map, "WAN2", canvas::kTypeWan);
    Device(map, "LAN3", canvas::kTypeLan);
    Device(map, "LAN4", canvas::kTypeLan);
    Device(map, "PC1", canvas::kTypeEndSystem);
    Device(map, "SW1", canvas::kTypeSwitch);
    // A switch port is made by hand because it needs the name of its switch, from which SW1 is
    // found.
    auto port = std::make_unique<canvas::CCompSwitchPort>();
    port->SetName("Gi0/1");
    port->SetSwitchName("SW1");
    auto* switchPort = static_cast<CCompDevice*>(map.AddComponent(std::move(port)));
    CCompLink* r1Wan1 = Link(map, "R1", "WAN1");
    Link(map, "WAN1", "WAN2");
    Link(map, "WAN2", "WAN1");
    Link(map, "WAN2", "R2");
    CCompLink* r1Lan3 = Link(map, "R1", "LAN3");
    Link(map, "LAN3", "LAN4");
    Link(map, "LAN4", "LAN3");
    CCompLink* r1Pc1 = Link(map, "R1", "PC1");
    // LAN5 and LAN6 are joined twice and to nothing else.
    Device(map, "LAN5", canvas::kTypeLan);
    Device(map, "LAN6", canvas::kTypeWan);
    CCompLink* lan5Lan6 = Link(map, "LAN5", "LAN6");
    Link(map, "LAN6", "LAN5");
    const Helper::Scope scope{&map, nullptr};
    const auto& finder = map.GetMapCompFinder();

    struct Case {
        const char* what;
        const char* device;
        // The link that must not be crossed from the start device. Without it, WAN1 would also
        // lead back to R1; with r1Wan1 left out, the way goes over WAN2 to R2. LAN4 starts with no
        // link left out and reaches R1 through LAN3.
        const CCompLink* excluded;
        const char* expected;
    } cases[] = {
        {"a router is itself", "R1", r1Wan1, "R1"},
        {"a switch port stands for its switch", "Gi0/1", nullptr, "SW1"},
        {"an end system stands for no device", "PC1", r1Pc1, "(none)"},
        {"beyond two clouds joined twice", "WAN1", r1Wan1, "R2"},
        {"a ring of clouds with nothing beyond", "LAN3", r1Lan3, "(none)"},
        {"a ring of clouds from its other side", "LAN4", nullptr, "R1"},
        {"a ring of clouds on its own", "LAN5", lan5Lan6, "(none)"},
    };
    for (const Case& c : cases) {
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        CCompDevice* start = c.device == std::string("Gi0/1") ? switchPort : finder.FindDevice(c.device);
        ASSERT_NE(start, nullptr) << c.what;
        EXPECT_EQ(Resolved(Helper::ResolveNetworkDevice(scope, start, c.excluded)), c.expected) << c.what;
    }

    // A link resolves each end without going back over itself.
    CCompDevice *first = nullptr, *second = nullptr;
    Helper::ResolveLink(scope, *r1Wan1, first, second);
    EXPECT_EQ(Resolved(first), "R1");
    EXPECT_EQ(Resolved(second), "R2");
    // Both variables still hold devices from the call before, so "(none)" for the second end shows
    // that an end without a device is set to null and not left as it was.
    Helper::ResolveLink(scope, *r1Lan3, first, second);
    EXPECT_EQ(Resolved(first), "R1");
    EXPECT_EQ(Resolved(second), "(none)");
    Helper::ResolveLink(scope, *lan5Lan6, first, second);
    EXPECT_EQ(Resolved(first), "(none)");
    EXPECT_EQ(Resolved(second), "(none)");
}

// The page and its labels use the short port name, the topology the full one. The variables must
// carry the full name and the topology's data.
TEST(MapDesignReader, DevicesAndLabelsGiveTheirDesignReaderVariables) {
    CNetMap map;
    CCompDevice* r1 = Device(map, "R1", canvas::kTypeRouter);
    Device(map, "R2", canvas::kTypeRouter);
    Link(map, "R1", "R2", "Gi0/1", "Gi0/2");
    GlobalDevstock topology;
    TopoDevice dev;
    dev.name = "R1";
    dev.mainType = dev.subType = 1000;
    ASSERT_TRUE(topology.AddDevice(dev));
    TopoInterface iface;
    iface.deviceName = "R1";
    iface.name = "GigabitEthernet0/1";
    iface.ip = *IpLocation::parse("10.1.1.1/24");
    iface.description = "to R2";
    ASSERT_TRUE(topology.AddInterface(iface));
    const Helper::Scope scope{&map, &topology};

    Label(map, "R1", "Gi0/1", 6, "Gi0/1");
    Label(map, "R1", "Gi0/1", 5, "10.1.1.1");
    // A type-22 text with a tab names the interface and the label value;
    // one that starts with a tab is looked up whole.
    Label(map, "R1", "", 22, "Gi0/1\tip");
    Label(map, "R1", "", 22, "\tip");
    const UIVariableForDR vars = Helper::CollectDeviceVariables(scope, *r1);
    EXPECT_EQ(vars.Describe(), "[1=GigabitEthernet0/1,2=10.1.1.1/24]");
    EXPECT_EQ(Helper::CollectDeviceVariables({&map, nullptr}, *r1).Describe(), "[]") << "no topology";

    struct Case {
        const char* what;
        int type;
        const char* value;
        // Null means that the label shows no tip, in which case the kind is not compared.
        const char* variables;
        int kind;
    } cases[] = {
        {"an interface label", 6, "Gi0/1", "[3=10.1.1.1,1=GigabitEthernet0/1]", 1},
        {"a VRF label drops its first four characters", 25, "VRF:blue",
         "[3=10.1.1.1,1=GigabitEthernet0/1,5=blue]", 0},
        {"a VRF label of four characters adds nothing", 25, "VRF:", "[3=10.1.1.1,1=GigabitEthernet0/1]", 0},
        {"a neighbour label gives its address", 27, "OSPF Nbr 10.1.1.2 Full",
         "[3=10.1.1.1,1=GigabitEthernet0/1,3=10.1.1.2]", 0},
        {"a label of no reader kind", 30, "x", nullptr, 0},
    };
    for (const Case& c : cases) {
        // The probe is not added to the map; its owner name and port name are enough to find the
        // interface. In the neighbour row the key 3 appears twice, once for the interface's own
        // address and once for the neighbour's.
        CCompLabel probe;
        probe.SetOwnerName("R1");
        probe.SetName("Gi0/1");
        probe.SetValueType(c.type);
        probe.SetTexts({c.value});
        const Helper::LabelTip tip = Helper::LabelTipOf(scope, probe);
        EXPECT_EQ(tip.shown, c.variables != nullptr) << c.what;
        if (!c.variables)
            continue;
        EXPECT_EQ(tip.variables.Describe(), c.variables) << c.what;
        EXPECT_EQ(tip.kind, c.kind) << c.what;
        // The subtype is that of the owning device in the topology, set to 1000 above.
        EXPECT_EQ(tip.subType, 1000) << c.what;
    }

    // Clouds and unknown types are not readable.
    EXPECT_TRUE(Helper::IsTypeReadable(1000));
    EXPECT_FALSE(Helper::IsTypeReadable(-1));
    EXPECT_FALSE(Helper::IsTypeReadable(canvas::kTypeWan));
}

// The helper remembers the object last hovered over and acts when it changes, so repeated mouse
// moves over the same object do not repeat the work.
TEST(MapDesignReader, HoverShowsOneTipPerLabelAndHidesItOverEmptySpace) {
    outside::ResetNotAvailableNotices();
    // The log is shared by the whole program, so calls left by an earlier test would spoil the
    // counts below.
    outside::ClearCalls();
    CNetMap map;
    Device(map, "R1", canvas::kTypeRouter);
    CCompLabel* label = Label(map, "R1", "Gi0/1", 6, "Gi0/1");
    Helper helper;
    const auto count = [](const std::string& prefix) {
        // The list is kept in a variable so that begin and end belong to the same one.
        const auto calls = outside::Calls();
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    // Without a view there is no topology: the label shows nothing, but the
    // hover memo follows the mouse all the same.
    helper.OnHoverObject(label, nullptr);
    helper.OnHoverObject(label, nullptr);
    EXPECT_EQ(helper.GetLastObject(), label);
    EXPECT_EQ(count("NotepanelCenter::HideTip"), 0);
    // Leaving the label for empty space hides the tip once; the second null equals the remembered
    // object and adds no further call.
    helper.OnHoverObject(nullptr, nullptr);
    EXPECT_EQ(count("NotepanelCenter::HideTip"), 1);
    helper.OnHoverObject(nullptr, nullptr);
    EXPECT_EQ(count("NotepanelCenter::HideTip"), 1) << "the same object again does nothing";
    // Hovers over the label again so that ClearLastObject has something to forget.
    helper.OnHoverObject(label, nullptr);
    helper.ClearLastObject();
    EXPECT_EQ(helper.GetLastObject(), nullptr);
}

TEST(MapDesignReader, TheZoomTextIsTheWholePercentage) {
    // The percentage is rounded and not cut off: 0.6666 is 66.66 and gives 67%, while 0.004 is 0.4
    // and gives 0%.
    for (auto [zoom, text] : {std::pair{1.0, "100%"}, std::pair{0.6666, "67%"}, std::pair{0.004, "0%"},
                              std::pair{0.64, "64%"}, std::pair{0.51, "51%"}, std::pair{5.0, "500%"}})
        EXPECT_EQ(Helper::ZoomText(zoom), text) << zoom;
    // Without a zoom box nothing is written and nothing breaks.
    Helper helper;
    EXPECT_EQ(helper.GetZoomBox(), nullptr);
    // There is nothing to compare here; the test passes if the call returns without a zoom box.
    helper.SetZoomText(0.5);
}

// Each step goes 100 to the right and 50 down from the position passed in. On this screen the
// limits are 1024 - 300 = 724 across and 768 - 400 = 368 down.
TEST(MiniMapCascade, NewMiniMapsStepDownTheScreenAndStartAgainAtItsEdges) {
    const QSize screen(1024, 768);
    QPoint at(0, 0);
    at = CMinMapWndManager::NextCascade(at, screen);
    EXPECT_EQ(at, QPoint(100, 50));
    at = CMinMapWndManager::NextCascade(at, screen);
    EXPECT_EQ(at, QPoint(200, 100));
    // Past the width less 300 (or the height less 400) it starts at 10.
    EXPECT_EQ(CMinMapWndManager::NextCascade(QPoint(700, 300), screen), QPoint(10, 350));
    // The two directions start again independently. In the check above, 700 + 100 = 800 passes
    // 724, so x becomes 10 while y goes on to 350; here 320 + 50 = 370 passes 368, so y becomes 10
    // while x goes on to 700.
    EXPECT_EQ(CMinMapWndManager::NextCascade(QPoint(600, 320), screen), QPoint(700, 10));
    // 624 + 100 and 318 + 50 land exactly on 724 and 368, and a position on the limit is still
    // used.
    EXPECT_EQ(CMinMapWndManager::NextCascade(QPoint(624, 318), screen), QPoint(724, 368)) << "on the edge";
}
