// What the layer-2 map target hands the layer-2 map module: the workspace
// devices among the objects, then the segments shown as links that the
// links' ends lie on, each once and in ascending order; deleted objects and
// devices the workspace lacks are left out.
#include "mapcommands/L2MapCmdTarget.h"

#include "canvas/CDrawObject.h"
#include "devstock/GlobalDevstock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void AddInterface(GlobalDevstock& topo, const std::string& device, const std::string& name,
                  const std::string& ip) {
    TopoInterface i;
    i.deviceName = device;
    i.name = name;
    i.ip = *IpLocation::parse(ip);
    topo.AddInterface(i);
}

std::unique_ptr<canvas::CCompLink> Link(const std::string& a, const std::string& pa, const std::string& b,
                                        const std::string& pb) {
    auto link = std::make_unique<canvas::CCompLink>();
    link->SetEnd(0, a, pa);
    link->SetEnd(1, b, pb);
    return link;
}

} // namespace

TEST(Layer2Handover, DevicesThenTheSegmentsShownAsLinksOnce) {
    GlobalDevstock topo;
    topo.AddDevice(TopoDevice{"R1", 1000, 1000});
    topo.AddDevice(TopoDevice{"R2", 1000, 1000});
    topo.AddDevice(TopoDevice{"SW1", 1009, 1009});
    // Two segments the workspace keeps: a /30 drawn as a link, a /24 drawn as a LAN.
    topo.AddDevice(TopoDevice{"10.0.0.4/30", 1007, 1007});
    topo.AddDevice(TopoDevice{"10.0.0.0/30", 1007, 1007});
    topo.AddDevice(TopoDevice{"10.1.1.0/24", 1007, 1007});
    AddInterface(topo, "R1", "Gi0/0", "10.0.0.1/30");
    AddInterface(topo, "R2", "Gi0/0", "10.0.0.2/30");
    AddInterface(topo, "R1", "Gi0/1", "10.0.0.5/30");
    AddInterface(topo, "R2", "Gi0/1", "10.0.0.6/30");
    AddInterface(topo, "SW1", "Vlan1", "10.1.1.2/24");
    AddInterface(topo, "R1", "Gi0/2", "10.1.1.1/24");

    std::vector<std::unique_ptr<canvas::CCompBase>> objects;
    auto device = [&](const std::string& name, bool deleted = false) {
        auto d = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
        d->SetName(name);
        d->SetDeleted(deleted);
        objects.push_back(std::move(d));
    };
    objects.push_back(Link("R1", "Gi0/1", "R2", "Gi0/1")); // 10.0.0.4/30
    device("R2");
    device("UNKNOWN");
    device("SW1", true);
    objects.push_back(Link("R1", "Gi0/0", "R2", "Gi0/0")); // 10.0.0.0/30 from both ends
    objects.push_back(Link("R1", "Gi0/0", "R2", "Gi0/0"));
    objects.push_back(Link("R1", "Gi0/2", "SW1", "Vlan1")); // a LAN: not handed over
    objects.push_back(Link("R1", "Gi9/9", "NOWHERE", ""));  // no address
    auto gone = Link("R1", "Gi0/0", "R2", "Gi0/0");
    gone->SetDeleted(true);
    objects.push_back(std::move(gone));
    device("R1");

    std::list<canvas::CCompBase*> source;
    for (const auto& o : objects)
        source.push_back(o.get());
    const mapcommands::Layer2Handover all = mapcommands::CollectLayer2Handover(source, topo);
    EXPECT_EQ(all.names, (std::vector<std::string>{"R2", "R1", "10.0.0.0/30", "10.0.0.4/30"}));
    EXPECT_EQ(all.types, (std::vector<int>{1000, 1000, 1007, 1007}));

    // One link alone: no device, its segment.
    const mapcommands::Layer2Handover one = mapcommands::CollectLayer2Handover({objects.front().get()}, topo);
    EXPECT_EQ(one.names, std::vector<std::string>{"10.0.0.4/30"});
    // A deleted link gives nothing.
    EXPECT_TRUE(mapcommands::CollectLayer2Handover({objects.at(8).get()}, topo).names.empty());
}
