// What a map view's instant monitor watches: the map's monitorable devices,
// the ports of its switch-port symbols and the interfaces at the ends of its
// links, each once, in map order.
#include "mapcommands/MonitorCmdTarget.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapOpContext.h"
#include "devstock/GlobalDevstock.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include <algorithm>

namespace mapcommands {

namespace {

// Walks the map's components once and sorts what can be watched into two lists, devices and
// device/port pairs. Each candidate has to pass the same topology test, which refuses a device of
// main type 0 before the watch pane is asked about its type. AddOnce then drops repeats, so the
// lists keep the order of first appearance.
bool IsMonitorable(const GlobalDevstock& topo, const std::string& device) {
    const int mainType = topo.GetDeviceMainType(device);
    return mainType != 0 &&
           WatchpaneCenter::Instance()->IsValidDeviceType(mainType, topo.GetDeviceType(device));
}

// A pair such as SW1 and Gi0/1, met first as a port symbol and later as a link end, stays once at
// its first place.
template <class T> void AddOnce(std::vector<T>& list, T item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(std::move(item));
}

} // namespace

InstantMonitorTargets CMonitorCmdTarget::CollectInstantMonitorTargets() const {
    InstantMonitorTargets targets;
    MapOpContext context;
    const GlobalDevstock* topo = m_pView ? m_pView->GetCurrentGlobalDevstock() : nullptr;
    const canvas::CNetMap* map = GetNetMap();
    // The topology is non-null only when m_pView is, so this order of tests guards the call on the
    // view. A failed test returns empty lists.
    if (!topo || !map || !m_pView->GetMapOpContext(&context))
        return targets;
    const auto addInterface = [&](const std::string& device, const std::string& port) {
        if (!device.empty() && !port.empty() && IsMonitorable(*topo, device))
            AddOnce(targets.interfaces, std::make_pair(device, port));
    };
    for (const auto& c : map->GetComponentList()) {
        if (c->IsDeleted())
            continue;
        if (const auto* port = dynamic_cast<const canvas::CCompSwitchPort*>(c.get())) {
            addInterface(port->GetSwitchName(), port->GetName());
        } else if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(c.get());
                   device && device->GetBaseType() == canvas::kBaseDevice) {
            if (IsMonitorable(*topo, device->GetDevNmgrID()))
                AddOnce(targets.devices, device->GetDevNmgrID());
        } else if (const auto* link = dynamic_cast<const canvas::CCompLink*>(c.get())) {
            // Each end is tested by itself, so a link can add one interface, both or none.
            for (int end : {0, 1})
                addInterface(link->GetDevName(end), link->GetPortName(end));
        }
    }
    return targets;
}

} // namespace mapcommands
