// New monitors for the map's devices or for a drawn path: this side says
// what to monitor, the monitor module makes the monitor.
#include "mapcommands/MonitorCmdTarget.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapOpContext.h"
#include "devstock/GlobalDevstock.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include <algorithm>

namespace mapcommands {

std::vector<std::pair<std::string, int>> CMonitorCmdTarget::CollectMonitoredDevices() const {
    std::vector<std::pair<std::string, int>> devices;
    MapOpContext context;
    const GlobalDevstock* topo = m_pView ? m_pView->GetCurrentGlobalDevstock() : nullptr;
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const canvas::CNetMap* map = GetNetMap();
    if (!topo || !edit || !map || !m_pView->GetMapOpContext(&context))
        return devices;
    // Nothing selected: every device of the map; else the selected devices.
    std::vector<const canvas::CCompBase*> candidates;
    if (edit->GetSelectObjectList().empty())
        for (const auto& c : map->GetComponentList())
            candidates.push_back(c.get());
    else
        candidates.assign(edit->GetSelectObjectList().begin(), edit->GetSelectObjectList().end());
    for (const canvas::CCompBase* c : candidates) {
        const auto* device = dynamic_cast<const canvas::CCompDevice*>(c);
        if (!device || device->IsDeleted() || device->GetBaseType() != canvas::kBaseDevice)
            continue;
        const std::string& id = device->GetDevNmgrID();
        const int mainType = topo->GetDeviceMainType(id), subType = topo->GetDeviceType(id);
        if (mainType == 0 || !WatchpaneCenter::Instance()->IsValidDeviceType(mainType, subType))
            continue;
        if (std::none_of(devices.begin(), devices.end(), [&](const auto& d) { return d.first == id; }))
            devices.emplace_back(id, subType);
    }
    return devices;
}

void CMonitorCmdTarget::OnMonitorSelectedDevices() {
    MapOpContext context;
    if (!m_pView || !m_pView->GetCurrentGlobalDevstock() || !m_pView->GetMapOpContext(&context))
        return;
    CreateMonitorForDevices(CollectMonitoredDevices());
}

void CMonitorCmdTarget::CreateMonitorForDevices(const std::vector<std::pair<std::string, int>>& devices) {
    if (!m_pView || !GetNetMap())
        return;
    MonitorRequest request;
    request.AssignDevices(devices);
    request.mapId = MapId();
    // Putting the new monitor's component on the map follows from the
    // module's own message.
    std::uint64_t id = 0;
    WatchpaneCenter::Instance()->CreateMonitor(id, request, 0);
}

void CMonitorCmdTarget::OnMonitorPath() {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!m_pView || !edit || edit->GetSelectCount() != 1)
        return;
    const auto* path = dynamic_cast<const canvas::CPathLinkBezier*>(edit->GetCurrentSelect());
    if (!path || path->IsDeleted())
        return;
    // The path's data is the hops the drawn branch crosses, as the path
    // calculation left them; a branch without hops has nothing to watch.
    const std::vector<canvas::PathHopData>& hops = path->GetHops();
    if (hops.empty())
        return;
    MonitorRequest request;
    request.pathData = &hops;
    request.mapId = MapId();
    std::uint64_t id = 0;
    WatchpaneCenter::Instance()->CreateMonitor(id, request, 0);
}

} // namespace mapcommands
