// What a drawing on the page asks of the base view: the page's devices and
// link interfaces before and after it, and centring on a component.
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CNetMap.h"

#include <algorithm>

// Both lists are emptied first, so without a map the caller gets empty lists and not old entries.
// They come back sorted, which lets the lists from before and after a drawing be compared
// directly.
void CTopologyBaseView::GetDevicesAndIfs(std::vector<std::string>& devices,
                                         std::vector<std::string>& interfaces) const {
    devices.clear();
    interfaces.clear();
    if (!m_pNetMap)
        return;
    for (const canvas::CCompDevice* device : m_pNetMap->GetRealDevices())
        devices.push_back(device->GetDevNmgrID());
    for (const auto& c : m_pNetMap->GetComponentList()) {
        const auto* link = dynamic_cast<const canvas::CCompLink*>(c.get());
        if (!link || c->IsDeleted())
            continue;
        // Each end with a port name gives one "device:port" entry; an end without one adds
        // nothing.
        for (int end = 0; end < 2; ++end)
            if (!link->GetPortName(end).empty())
                interfaces.push_back(link->GetDevName(end) + ":" + link->GetPortName(end));
    }
    std::sort(devices.begin(), devices.end());
    std::sort(interfaces.begin(), interfaces.end());
    // Two links on the same port give the same entry twice. Sorting has put the duplicates side by
    // side, as std::unique requires.
    interfaces.erase(std::unique(interfaces.begin(), interfaces.end()), interfaces.end());
}

// Scales the centre to the zoom and takes off half the window. With a centre x of 500, zoom 2 and
// a client width of 800, it scrolls to 1000 - 400 = 600. Near the left or top edge the result
// would be negative and is held at 0.
void CTopologyBaseView::CenterComp(const canvas::CCompBase* comp) {
    if (!m_pNetMap || !comp)
        return;
    SyncScrollBar();
    CRect client;
    GetClientRect(&client);
    const QPoint centre = comp->Center();
    const double zoom = GetZoom();
    const int x = static_cast<int>(centre.x() * zoom) - client.Width() / 2;
    const int y = static_cast<int>(centre.y() * zoom) - client.Height() / 2;
    ScrollToPosition(CPoint(std::max(0, x), std::max(0, y)));
    Invalidate(FALSE);
}

void CTopologyBaseView::OnDevicesDrawn(const std::vector<std::string>&, const std::vector<std::string>&,
                                       const std::vector<std::string>&, const std::vector<std::string>&) {}
