// The mediators of the monitor module (the instant monitor of a map view,
// the monitor pane) and of the drawing library (device labels).
#include "centres/ModuleMediators.h"

#include "centres/GuiCenterHost.h"

#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWnd.h"
#include "topostore/Topostore.h"

namespace centres {

// ---- monitor module --------------------------------------------------------

CMonitorAndGuiMediator::CMonitorAndGuiMediator(CWnd* mainWnd)
    : m_hMainWnd(mainWnd != nullptr ? mainWnd->m_hWnd : nullptr) {}

CWnd* CMonitorAndGuiMediator::GetMainWnd() const {
    return m_hMainWnd != nullptr ? CWnd::FromHandle(m_hMainWnd) : nullptr;
}

InstantMonitor* CMonitorAndGuiMediator::GetInstantMonitor(void* monitor) {
    CWnd* wnd = GetMainWnd();
    if (!MediatorHost().IsMainFrame(wnd))
        return nullptr;
    InstantMonitor* slot = nullptr;
    wnd->SendMessage(kMsgGetInstantMonitor, reinterpret_cast<WPARAM>(&slot),
                     reinterpret_cast<LPARAM>(monitor));
    return slot;
}

bool CMonitorAndGuiMediator::IsMonitorPaneOpen() {
    GuiCenterHost& host = MediatorHost();
    return host.IsMainFrame(GetMainWnd()) && host.IsPaneOpen(kMonitorPaneId);
}

// ---- drawing library -------------------------------------------------------

std::string CCanvasAndGuiMediator::JoinTexts(const std::string& first, const std::string& second) {
    return first + second;
}

// A device's record gives its vendor and its model; the label is the later
// of the two first.
std::string CCanvasAndGuiMediator::GetDeviceLabel(const std::string& hostName) {
    if (hostName.empty())
        return {};
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (topo == nullptr)
        return {};
    const TopoDevice device = topo->FindDevice(hostName);
    if (!device.isValid() || DeviceType::IsWanOrLan(device.getSubType()))
        return {};
    return JoinTexts(device.model, device.vendor);
}

} // namespace centres
