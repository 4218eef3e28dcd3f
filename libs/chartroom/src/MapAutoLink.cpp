// Drawing the topology's links between selected map devices.
#include "chartroom/MapAutoLink.h"

#include "chartroom/AutoLinkFilter.h"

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
    // An end drawn without a port name stands for whichever port it is.
    const auto same = [&ifs](const std::string& drawn, const std::string& port) {
        return drawn.empty() || ifs.sameInterface(drawn, port);
    };
    for (const canvas::CCompLink* link : map.GetLinksOf(dev0))
        for (int e = 0; e < 2; ++e)
            if (StlHelper::iequals(link->GetDevName(e), dev0) && same(link->GetPortName(e), port0) &&
                StlHelper::iequals(link->GetDevName(1 - e), dev1) && same(link->GetPortName(1 - e), port1))
                return true;
    return false;
}

namespace {
using Names = std::map<std::string, const canvas::CCompDevice*>;

// Whether a link of the map ends at the device's interface already: the map
// shows what that interface reaches in a way of its own.
bool EndsALink(const canvas::CNetMap& map, const std::string& device, const std::string& iface) {
    if (iface.empty())
        return false;
    const InterfaceTypeCfg& ifs = InterfaceTypeCfg::Instance();
    for (const canvas::CCompLink* link : map.GetLinksOf(device))
        for (int e = 0; e < 2; ++e)
            if (StlHelper::iequals(link->GetDevName(e), device) &&
                ifs.sameInterface(link->GetPortName(e), iface))
                return true;
    return false;
}

// The topology's LANs (segments of several devices) that at least two of the
// selected devices are linked to through interfaces the map leaves unlinked,
// by name; with anchors, only those that one of the anchors is linked to.
std::vector<std::string> SharedLans(const canvas::CNetMap& map, const GlobalDevstock& topo,
                                    const Names& selected, const Names* anchors) {
    std::map<std::string, int> members;
    std::map<std::string, bool> anchored;
    for (const LinkEntry& l : topo.GetLinks())
        if (l.kind == LinkEntry::Kind::L3 && selected.count(StlHelper::toUpper(l.device1)) &&
            !selected.count(StlHelper::toUpper(l.device2)) &&
            DeviceType::IsWanOrLan(topo.GetDeviceMainType(l.device2)) &&
            (map.GetMapCompFinder().FindDevice(l.device2) ||
             !EndsALink(map, selected.at(StlHelper::toUpper(l.device1))->GetName(), l.interface1))) {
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
    for (const std::string& lan : SharedLans(map, topo, selected, anchors)) {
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
int LinkAmong(canvas::CNetMap& map, Names selected, Names* anchors, const GlobalDevstock& topo,
              const AutoLinkOptions& options, canvas::CXCmdMultiple& bundle) {
    // Site filters link nothing through interfaces.
    if (options.filter && options.filter->GetKind() == 1)
        return 0;
    if (selected.size() < 2)
        return 0;
    if (map.GetNetMapType() != canvas::kMapL2 && options.drawSharedLans && !options.filter)
        AddSharedLans(map, topo, selected, anchors, bundle);

    const int layer = options.layer == 2 || options.layer == 3 ? options.layer
                      : map.GetNetMapType() == canvas::kMapL2  ? 2
                                                               : 3;
    const LinkEntry::Kind kind = layer == 2 ? LinkEntry::Kind::L2 : LinkEntry::Kind::L3;
    const auto find = [&selected](const std::string& name) -> const canvas::CCompDevice* {
        const auto it = selected.find(StlHelper::toUpper(name));
        return it == selected.end() ? nullptr : it->second;
    };
    int added = 0;
    for (const LinkEntry& entry : topo.GetLinks()) {
        // An end system reaches its network through its access port: on a
        // layer-3 map that layer-2 link is how the host is drawn.
        const bool hostAccess = kind == LinkEntry::Kind::L3 && entry.kind == LinkEntry::Kind::L2 &&
                                (DeviceType::IsEndSystemDevice(topo.GetDeviceMainType(entry.device1)) ||
                                 DeviceType::IsEndSystemDevice(topo.GetDeviceMainType(entry.device2)));
        if (entry.kind != kind && !options.bothLayers && !hostAccess)
            continue;
        const canvas::CCompDevice* a = find(entry.device1);
        const canvas::CCompDevice* b = find(entry.device2);
        if (!a || !b || a == b)
            continue;
        if (anchors && !anchors->count(StlHelper::toUpper(entry.device1)) &&
            !anchors->count(StlHelper::toUpper(entry.device2)))
            continue;
        if (!FilterAcceptsLink(options.filter, topo, entry))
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
        link->SetWidth(options.width);
        canvas::CCompBase* comp = map.AddComponent(std::move(link));
        auto cmd = std::make_unique<canvas::CXCmdAddComp>();
        cmd->Init(&map, comp);
        cmd->Do();
        bundle.AddCommand(std::move(cmd));
        ++added;
    }
    return added;
}

// The selection with the LANs and clouds the map shows, when asked for.
std::list<canvas::CCompBase*> WithLansOnMap(const canvas::CNetMap& map, std::list<canvas::CCompBase*> comps,
                                            bool lansOnMap) {
    if (lansOnMap)
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice &&
                DeviceType::IsWanOrLan(c->GetType()))
                comps.push_back(c.get());
    return comps;
}
} // namespace

bool FilterAcceptsLink(AutoLinkFilter* filter, const GlobalDevstock& topo, const LinkEntry& link) {
    if (!filter)
        return true;
    if (filter->GetKind() == 1)
        return false;
    // An end at a LAN or cloud names no interface of its own: with option 1
    // it goes with the device end, with option 0 such links are not drawn.
    const auto isCloud = [&topo](const std::string& device, const std::string& iface) {
        return iface.empty() || DeviceType::IsWanOrLan(topo.GetDeviceMainType(device));
    };
    const std::string* devs[2] = {&link.device1, &link.device2};
    const std::string* ifs[2] = {&link.interface1, &link.interface2};
    int devicesAccepted = 0;
    for (int e = 0; e < 2; ++e) {
        if (isCloud(*devs[e], *ifs[e])) {
            if (filter->GetOption() != 1)
                return false;
            continue;
        }
        if (filter->GetKind() == 0 && !filter->AcceptDevice(*devs[e]))
            return false;
        if (!filter->AcceptInterface(*devs[e], *ifs[e],
                                     LinkEndAddress(&topo, *devs[e], *ifs[e], link.subnet)))
            return false;
        ++devicesAccepted;
    }
    return devicesAccepted > 0;
}

int AutoLinkDevices(canvas::CNetMap& map, const std::list<canvas::CCompBase*>& selection,
                    const GlobalDevstock& topo, int width, canvas::CXCmdMultiple& bundle, bool bothLayers) {
    AutoLinkOptions options;
    options.width = width;
    options.bothLayers = bothLayers;
    return LinkAmong(map, NamesOf(selection), nullptr, topo, options, bundle);
}

int AutoLinkDevices(canvas::CNetMap& map, const std::list<canvas::CCompBase*>& selection,
                    const GlobalDevstock& topo, const AutoLinkOptions& options,
                    canvas::CXCmdMultiple& bundle) {
    return LinkAmong(map, NamesOf(WithLansOnMap(map, selection, options.lansOnMap)), nullptr, topo, options,
                     bundle);
}

int AutoLinkAnchored(canvas::CNetMap& map, const std::list<canvas::CCompBase*>& devices,
                     const std::list<canvas::CCompBase*>& anchors, const GlobalDevstock& topo,
                     const AutoLinkOptions& options, canvas::CXCmdMultiple& bundle) {
    Names anchorNames = NamesOf(anchors);
    if (anchorNames.empty())
        return 0;
    std::list<canvas::CCompBase*> all = WithLansOnMap(map, devices, options.lansOnMap);
    all.insert(all.end(), anchors.begin(), anchors.end());
    return LinkAmong(map, NamesOf(all), &anchorNames, topo, options, bundle);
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
    all = WithLansOnMap(map, std::move(all), true);
    AutoLinkOptions options;
    options.width = width;
    return LinkAmong(map, NamesOf(all), &anchors, topo, options, bundle);
}

} // namespace chartroom
