// The main frame's map and device messages: a device renamed on the active
// map, a device shown in the property pane, and messages passed on to the
// active map view.
#include "frame/MainFrmShared.h"
#include "shell/FrameMapMessages.h"
#include "shell/MainFrm.h"

#include "devicedata/CPropertyBar.h"
#include "maps/CTopologyView.h"

#include "chartroom/ChartroomCenter.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"

#include <memory>

using namespace shell;

LRESULT CMainFrame::OnChangeDeviceName(WPARAM wParam, LPARAM) {
    const auto* change =
        PeekFramePayload<DeviceFieldChange>(static_cast<uintptr_t>(wParam), WM_QV_CHANGE_DEVICE_NAME);
    CTopologyView* view = GetActiveMapView();
    canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    if (!map || !change || change->host.empty() || change->value.empty())
        return 0;
    const std::string& host = change->host;
    const std::string& name = change->value;
    canvas::CCompDevice* device = map->GetMapCompFinder().FindDevice(host);
    if (!device || device->GetName() == name)
        return 0;
    device->SetName(name);
    map->InvalidateFinder();
    map->SetModified(true);
    view->Invalidate(FALSE);
    return 0;
}

void CMainFrame::ShowDevicePropertyOnBar(const std::string& host) {
    if (m_pPropertyBar && m_pPropertyBar->GetSafeHwnd())
        m_pPropertyBar->ShowDeviceProperty(host, false);
}

LRESULT CMainFrame::OnShowDeviceProperty(WPARAM wParam, LPARAM) {
    // The record is the frame's from here on, whatever happens to it.
    // Anything but a live record of this message is dropped untouched.
    const auto request =
        TakeFramePayload<DevicePropertyRequest>(static_cast<uintptr_t>(wParam), WM_QV_SHOW_DEVICE_PROPERTY);
    if (!request)
        return 1;
    if (!request->host.empty())
        ShowDevicePropertyOnBar(request->host);
    return 1;
}

LRESULT CMainFrame::OnForwardToMapView(WPARAM, LPARAM) {
    if (CTopologyView* view = GetActiveMapView(); view && ::IsWindow(view->GetSafeHwnd()))
        view->SendMessage(WM_QV_FORWARD_TO_MAP_VIEW, 0, 0);
    return 0;
}

namespace {

CTopologyBaseView* WorkingMap(int kind) {
    CTopologyBaseView* view = ChartroomCenter::Instance()->NewMap(kind, 0, 0);
    if (view == nullptr)
        return nullptr;
    if (CFrameWnd* parent = view->GetParentFrame(); parent && ::IsWindow(parent->GetSafeHwnd()))
        parent->PostMessage(WM_COMMAND, CMainFrame::kCmdRefreshWorkingMap, 0);
    return view;
}

} // namespace

CView* CMainFrame::PrepareWorkingMap(int kind) {
    return WorkingMap(kind);
}

