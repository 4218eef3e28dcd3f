// The GUI centre's host: drawing workspace devices, relations and groups
// onto a map page, on behalf of the centre's map operations.
#include "shell/FrameGuiCenterHost.h"

#include "maps/CTopologyDoc.h"
#include "maps/CTopologyView.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ConnectRelation.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"

#include <algorithm>

namespace {

CTopologyBaseView* MapView(CView* view) {
    return dynamic_cast<CTopologyBaseView*>(view);
}

CTopologyView* Page(CView* view) {
    return dynamic_cast<CTopologyView*>(view);
}

} // namespace

void FrameGuiCenterHost::BlinkAndCenter(CView* view, canvas::CCompDevice* device) {
    CTopologyBaseView* page = MapView(view);
    if (!page || !device)
        return;
    page->GetMapEditCtrl()->SelectClear();
    page->GetMapEditCtrl()->SetObjectSelect(device, true);
    CRect client;
    page->GetClientRect(&client);
    const double zoom = page->GetZoom();
    const int x = static_cast<int>(device->Center().x() * zoom) - client.Width() / 2;
    const int y = static_cast<int>(device->Center().y() * zoom) - client.Height() / 2;
    page->ScrollToPosition(CPoint(std::max(0, x), std::max(0, y)));
    page->Invalidate(FALSE);
}

// Missing devices are drawn with their links as one undo step; a new page
// is laid out as a whole.
void FrameGuiCenterHost::SelectDevicesByName(CView* view, const std::set<std::string>& devices, bool isNew) {
    if (CTopologyView* page = Page(view))
        page->SelectDevicesByName(devices, isNew);
}

// The groups' devices on the grid, linked and laid out, as one undo step.
void FrameGuiCenterHost::AutoDiagramDeviceLists(CView* view,
                                                const std::vector<std::vector<std::string>>& lists) {
    if (CTopologyView* page = Page(view))
        page->AutoDiagramDeviceLists(lists, false, false);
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

void FrameGuiCenterHost::VerifyMap(CView* view) {
    if (CTopologyView* page = Page(view))
        page->VerifyMap();
}

bool FrameGuiCenterHost::GetViewKeys(CView* view, std::string& first, std::string& second) {
    CTopologyView* page = Page(view);
    return page && page->GetViewKeys(first, second);
}

void FrameGuiCenterHost::DropRelations(CView* view, const std::vector<ConnectRelation>& relations, int a,
                                       int b) {
    if (CTopologyView* page = Page(view))
        page->DropItemsAsDevices(relations, a, b);
}

// A link group's map: with a title the group's name heads the page and the
// page is laid out as a whole; without one the map is named after the group
// and kept as the group's own map file when the group has one.
void FrameGuiCenterHost::DrawLinkGroup(CView* view, LinkGroup* group, bool withTitle, bool flag) {
    CTopologyView* page = Page(view);
    if (!page || !group)
        return;
    if (withTitle)
        page->AddLinkGroupTitle(*group);
    page->DrawLinkGroup(group, true, flag);
    if (withTitle) {
        page->GetMapEditCtrl()->SelectClear();
        page->AutoLayoutMap();
        return;
    }
    auto* doc = dynamic_cast<CTopologyDoc*>(page->GetDocument());
    if (!doc)
        return;
    doc->SetTitle(group->GetName().c_str());
    if (!group->GetDGraphFullPath().empty())
        doc->SaveAs(group->GetDGraphFullPath().c_str(), TRUE);
}

bool FrameGuiCenterHost::DrawIpSlaLink(CView* view, const std::string& source, const std::string& target,
                                       const std::string& label1, const std::string& label2) {
    CTopologyView* page = Page(view);
    return page && page->DrawIpSlaLink(source, target, label1, label2);
}

void FrameGuiCenterHost::AddUnknownDevice(CView* view, const std::string& name, int x, int y) {
    if (CTopologyView* page = Page(view)) {
        CPoint point(x, y);
        page->AddUnknownDeviceOnLan(name, point);
    }
}
