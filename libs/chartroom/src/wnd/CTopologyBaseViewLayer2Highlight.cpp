// The layer-2 highlights of a page: the ports that spanning tree blocks.
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"

namespace {

// Whether the device's spanning trees block the port in any VLAN.
bool IsBlocked(const DeviceLayer2Tables& tables, const std::string& port) {
    // One blocked VLAN is enough, even if the port forwards in the others. The state must be
    // exactly "BLK", while the interface names are compared without regard to case.
    for (const StpVlan& vlan : tables.stp)
        for (const StpPort& p : vlan.ports)
            if (p.state == "BLK" && StlHelper::iequals(p.interfaceName, port))
                return true;
    return false;
}

} // namespace

// Returns the number of blocked link ends, not of links or devices. Highlights already on the page
// are kept, as nothing is cleared first.
int CTopologyBaseView::OnHighlightSTPBlockedports() {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!m_pNetMap || !topo)
        return 0;
    const canvas::CMapCompFinder& finder = m_pNetMap->GetMapCompFinder();
    int ports = 0;
    for (const auto& c : m_pNetMap->GetComponentList()) {
        auto* link = dynamic_cast<canvas::CCompLink*>(c.get());
        if (!link || link->IsDeleted())
            continue;
        // Each end is looked up by its own device and port, so a link blocked at both ends counts
        // as 2. An end with no layer-2 tables or no port name is passed over.
        for (int end = 0; end < 2; ++end) {
            const DeviceLayer2Tables* tables = topo->GetLayer2Tables().Find(link->GetDevName(end));
            if (!tables || link->GetPortName(end).empty() || !IsBlocked(*tables, link->GetPortName(end)))
                continue;
            ++ports;
            link->SetHighlighted(true);
            if (canvas::CCompDevice* device = finder.FindDevice(link->GetDevName(end)))
                device->SetHighlighted(true);
        }
    }
    Invalidate(FALSE);
    return ports;
}
