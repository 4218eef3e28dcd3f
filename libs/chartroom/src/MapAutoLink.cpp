// Drawing the topology's links between selected map devices.
#include "chartroom/MapAutoLink.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "corelib/DeviceType.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/InterfaceTypeCfg.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace chartroom {

bool IsLinkShown(const canvas::CNetMap& map, const std::string& dev0, const std::string& port0,
                 const std::string& dev1, const std::string& port1) {
    const InterfaceTypeCfg& ifs = InterfaceTypeCfg::Instance();
    for (const canvas::CCompLink* link : map.GetLinksOf(dev0))
        for (int e = 0; e < 2; ++e)
            if (StlHelper::iequals(link->GetDevName(e), dev0) &&
                ifs.sameInterface(link->GetPortName(e), port0) &&
                StlHelper::iequals(link->GetDevName(1 - e), dev1) &&
                ifs.sameInterface(link->GetPortName(1 - e), port1))
                return true;
    return false;
}

namespace {
using Names = std::map<std::string, const canvas::CCompDevice*>;

// The topology's LANs (segments of several devices) that at least two of the
// selected devices are linked to, by name; with anchors, only those that one
// of the anchors is linked to.
std::vector<std::string> SharedLans(const GlobalDevstock& topo, const Names& selected, const Names* anchors) {
    std::map<std::string, int> members;
    std::map<std::string, bool> anchored;
    for (const LinkEntry& l : topo.GetLinks())
        if (l.kind == LinkEntry::Kind::L3 && selected.count(StlHelper::toUpper(l.device1)) &&
            !selected.count(StlHelper::toUpper(l.device2)) &&
            DeviceType::IsWanOrLan(topo.GetDeviceMainType(l.device2))) {
            ++members[l.device2];
            if (!anchors || anchors->count(StlHelper::toUpper(l.device1)))
                anchored[l.device2] = true;
        }
    std::vector<std::string> out;
    for (const auto& [lan, count] : members)
        if (count >= 2 && anchored[lan])
            out.push_back(lan);
    return out;
}

// Puts a LAN the selection shares on the map (shown already, or drawn in the
// middle of its members) and into the selection, so that each member's link
// to it has both ends there.
void AddSharedLans(canvas::CNetMap& map, const GlobalDevstock& topo, Names& selected, Names* anchors,
                   canvas::CXCmdMultiple& bundle) {
    for (const std::string& lan : SharedLans(topo, selected, anchors)) {
        const canvas::CCompDevice* shown = map.GetMapCompFinder().FindDevice(lan);
        if (!shown) {
            QPoint sum;
            int n = 0;
            for (const LinkEntry& l : topo.GetLinks())
                if (StlHelper::iequals(l.device2, lan))
                    if (const auto it = selected.find(StlHelper::toUpper(l.device1)); it != selected.end()) {
                        sum += it->second->Center();
                        ++n;
                    }
            const int size = canvas::MapRenderer::kSymbolSize;
            auto symbol = std::make_unique<canvas::CCompDevice>(canvas::kTypeLan);
            symbol->SetName(lan);
            const QPoint centre = n ? sum / n : QPoint(size, size);
            symbol->SetRect(QRect(centre.x() - size / 2, centre.y() + size, size, size));
            shown = static_cast<const canvas::CCompDevice*>(
                canvas::AddComponentAsStep(map, std::move(symbol), bundle));
            map.InvalidateFinder();
            // A LAN drawn anew is new itself: its members' links to it are drawn.
            if (anchors)
                anchors->emplace(StlHelper::toUpper(lan), shown);
        }
        selected.emplace(StlHelper::toUpper(lan), shown);
    }
}

// Workspace names, without case, to the live device components that show them.
Names NamesOf(const std::list<canvas::CCompBase*>& comps) {
    Names names;
    for (const canvas::CCompBase* comp : comps) {
        if (!comp || comp->IsDeleted() || comp->GetBaseType() != canvas::kBaseDevice)
            continue;
        const auto* dev = static_cast<const canvas::CCompDevice*>(comp);
        names.emplace(StlHelper::toUpper(dev->GetDevNmgrID()), dev);
    }
    return names;
}

// The links among the selected devices; with anchors, only those with an
// end among the anchors.
int LinkAmong(canvas::CNetMap& map, Names selected, Names* anchors, const GlobalDevstock& topo, int width,
              canvas::CXCmdMultiple& bundle, bool bothLayers) {
    if (selected.size() < 2)
        return 0;
    if (map.GetNetMapType() != canvas::kMapL2)
        AddSharedLans(map, topo, selected, anchors, bundle);

    const LinkEntry::Kind kind =
        map.GetNetMapType() == canvas::kMapL2 ? LinkEntry::Kind::L2 : LinkEntry::Kind::L3;
    const auto find = [&selected](const std::string& name) -> const canvas::CCompDevice* {
        const auto it = selected.find(StlHelper::toUpper(name));
        return it == selected.end() ? nullptr : it->second;
    };
    int added = 0;
    for (const LinkEntry& entry : topo.GetLinks()) {
        if (entry.kind != kind && !bothLayers)
            continue;
        const canvas::CCompDevice* a = find(entry.device1);
        const canvas::CCompDevice* b = find(entry.device2);
        if (!a || !b || a == b)
            continue;
        if (anchors && !anchors->count(StlHelper::toUpper(entry.device1)) &&
            !anchors->count(StlHelper::toUpper(entry.device2)))
            continue;
        // Links name their ends by the components' map names. A link the topology
        // lists twice is found here once the first copy is on the map.
        if (IsLinkShown(map, a->GetName(), entry.interface1, b->GetName(), entry.interface2))
            continue;
        auto link = std::make_unique<canvas::CCompLink>();
        // Ports are shown as the show tables print them, like the rest of
        // the map's links.
        const InterfaceTypeCfg& names = InterfaceTypeCfg::Instance();
        link->SetEnd(0, a->GetName(), names.getShortIfName(entry.interface1));
        link->SetEnd(1, b->GetName(), names.getShortIfName(entry.interface2));
        link->SetWidth(width);
        canvas::CCompBase* comp = map.AddComponent(std::move(link));
        auto cmd = std::make_unique<canvas::CXCmdAddComp>();
        cmd->Init(&map, comp);
        cmd->Do();
        bundle.AddCommand(std::move(cmd));
        ++added;
    }
    return added;
}
} // namespace

int AutoLinkDevices(canvas::CNetMap& map, const std::list<canvas::CCompBase*>& selection,
                    const GlobalDevstock& topo, int width, canvas::CXCmdMultiple& bundle, bool bothLayers) {
    return LinkAmong(map, NamesOf(selection), nullptr, topo, width, bundle, bothLayers);
}

int AutoLinkNewDevices(canvas::CNetMap& map, const std::list<canvas::CCompBase*>& newDevices,
                       const GlobalDevstock& topo, int width, canvas::CXCmdMultiple& bundle) {
    Names anchors = NamesOf(newDevices);
    if (anchors.empty())
        return 0;
    std::list<canvas::CCompBase*> all(newDevices.begin(), newDevices.end());
    for (canvas::CCompDevice* device : map.GetRealDevices())
        all.push_back(device);
    // LANs and clouds the map shows link new devices as well.
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice &&
            DeviceType::IsWanOrLan(c->GetType()))
            all.push_back(c.get());
    return LinkAmong(map, NamesOf(all), &anchors, topo, width, bundle, false);
}

} // namespace chartroom
