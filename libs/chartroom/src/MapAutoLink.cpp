// Drawing the topology's links between selected map devices.
#include "chartroom/MapAutoLink.h"

#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/InterfaceTypeCfg.h"

#include <map>
#include <memory>
#include <string>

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

int AutoLinkDevices(canvas::CNetMap& map, const std::list<canvas::CCompBase*>& selection,
                    const GlobalDevstock& topo, int width, canvas::CXCmdMultiple& bundle) {
    // Workspace names, without case, to the selected components that show them.
    std::map<std::string, const canvas::CCompDevice*> selected;
    for (const canvas::CCompBase* comp : selection) {
        if (!comp || comp->IsDeleted() || comp->GetBaseType() != canvas::kBaseDevice)
            continue;
        const auto* dev = static_cast<const canvas::CCompDevice*>(comp);
        selected.emplace(StlHelper::toUpper(dev->GetDevNmgrID()), dev);
    }
    if (selected.size() < 2)
        return 0;

    const LinkEntry::Kind kind =
        map.GetNetMapType() == canvas::kMapL2 ? LinkEntry::Kind::L2 : LinkEntry::Kind::L3;
    const auto find = [&selected](const std::string& name) -> const canvas::CCompDevice* {
        const auto it = selected.find(StlHelper::toUpper(name));
        return it == selected.end() ? nullptr : it->second;
    };
    int added = 0;
    for (const LinkEntry& entry : topo.GetLinks()) {
        if (entry.kind != kind)
            continue;
        const canvas::CCompDevice* a = find(entry.device1);
        const canvas::CCompDevice* b = find(entry.device2);
        if (!a || !b || a == b)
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

} // namespace chartroom
