// The GUI centre's host: drawing workspace devices, relations and groups
// onto a map page, on behalf of the centre's map operations.
#include "shell/FrameGuiCenterHost.h"

#include "maps/CTopologyView.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "devstock/GlobalDevstock.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"

#include <algorithm>

namespace {

// Null for a null view and for a view that is no map page; the callers take that as the sign to do
// nothing.
CTopologyBaseView* MapView(CView* view) {
    return dynamic_cast<CTopologyBaseView*>(view);
}

} // namespace

// Makes the device the only selected object and scrolls it to the middle of the window.
void FrameGuiCenterHost::BlinkAndCenter(CView* view, canvas::CCompDevice* device) {
    CTopologyBaseView* page = MapView(view);
    if (!page || !device)
        return;
    page->GetMapEditCtrl()->SelectClear();
    page->GetMapEditCtrl()->SetObjectSelect(device, true);
    CRect client;
    page->GetClientRect(&client);
    const double zoom = page->GetZoom();
    // The device's centre is scaled by the zoom, then half the window is taken off: a centre at
    // 1000 with zoom 1.5 in a window 800 wide gives 1100.
    const int x = static_cast<int>(device->Center().x() * zoom) - client.Width() / 2;
    const int y = static_cast<int>(device->Center().y() * zoom) - client.Height() / 2;
    // Near the left or top edge the result would be negative, so it stops at 0 and the device sits
    // off centre.
    page->ScrollToPosition(CPoint(std::max(0, x), std::max(0, y)));
    page->Invalidate(FALSE);
}

void FrameGuiCenterHost::SelectDevicesByName(CView* view, const std::set<std::string>& devices, bool) {
    CTopologyBaseView* page = MapView(view);
    if (!page || !page->GetNetMap())
        return;
    // Must come before the lookups, so that devices newly drawn by this call can be found and
    // selected too.
    page->DiagramDeviceNames(std::vector<std::string>(devices.begin(), devices.end()));
    canvas::CMapEditCtrl& edit = *page->GetMapEditCtrl();
    edit.SelectClear();
    // A name that is still not on the map is skipped without notice.
    for (const std::string& name : devices)
        if (canvas::CCompDevice* device = page->GetNetMap()->GetMapCompFinder().FindDevice(name, false))
            edit.SetObjectSelect(device, true);
    page->Invalidate(FALSE);
}

void FrameGuiCenterHost::AutoDiagramDeviceLists(CView* view,
                                                const std::vector<std::vector<std::string>>& lists) {
    // The set merges the lists, so a device named in two of them is handled once: A, B and B, C
    // give A, B, C.
    std::set<std::string> devices;
    for (const auto& list : lists)
        devices.insert(list.begin(), list.end());
    SelectDevicesByName(view, devices, false);
}

void FrameGuiCenterHost::HighlightDevices(CView* view, bool on, const std::vector<std::string>& devices,
                                          int) {
    if (CTopologyBaseView* page = MapView(view))
        page->HighlightDevices(devices, on);
}

// The engineer picks the devices to draw out of the workspace's devices.
bool FrameGuiCenterHost::ChooseDeviceLists(std::vector<std::vector<std::string>>& lists) {
    std::vector<std::string> chosen;
    if (!BenchpanelCenter::Instance()->ChooseDevices(chosen, 0, GetMainFrame(), true) || chosen.empty())
        return false;
    lists = {std::move(chosen)};
    return true;
}

bool FrameGuiCenterHost::GetAutoBuildAddedDevices(std::set<std::string>& devices) {
    return BenchpanelCenter::Instance()->GetAutoBuildAddedDevices(devices);
}
