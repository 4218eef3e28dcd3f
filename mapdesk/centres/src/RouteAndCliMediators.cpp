// The callbacks of the route-table module and of the command-line window
// module: panes, busy texts, files, ping, the workspace tree, the path
// dialog, mini-maps and live access.
#include "MediatorShared.h"
#include "centres/ModuleMediators.h"

#include "centres/ContextHelper.h"
#include "centres/GuiCenterHost.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"

#include "outside/NotAvailable.h"
#include "topostore/Topostore.h"

#include <algorithm>
#include <array>

namespace centres {

// ---- route-table module ----------------------------------------------------

unsigned CRTCallBackEx::PaneIdOfType(int paneType) {
    static constexpr std::array<unsigned, 9> kPanes = {163, 232, 3474, 3480, 233, 1434, 292, 293, 234};
    return paneType >= 0 && paneType < static_cast<int>(kPanes.size()) ? kPanes[paneType] : 0;
}

void CRTCallBackEx::DiscoverPath(const std::string& source, const std::string& destination,
                                 const std::string& mask, bool flag) {
    GuiCenterHost& host = MediatorHost();
    if (host.GetMainFrame() != nullptr)
        host.DiscoverPath(source, destination, mask, flag, false);
}

CXTPDockingPane* CRTCallBackEx::GetPane(int paneType) {
    const unsigned id = PaneIdOfType(paneType);
    return id != 0 ? MediatorHost().FindPane(id) : nullptr;
}

void CRTCallBackEx::ShowPane(int paneType, const std::string& title) {
    if (GetPane(paneType) == nullptr)
        return;
    GuiCenterHost& host = MediatorHost();
    const unsigned id = PaneIdOfType(paneType);
    if (!title.empty())
        host.SetPaneTitle(id, title);
    host.SelectPane(id);
}

// The frame's handler of the message counts the operation in and out (and
// runs the progress animation), so the count moves once per begin or end.
long CRTCallBackEx::BeginBusy(const std::string& text) {
    GuiCenterHost& host = MediatorHost();
    host.StoreStatusText(text);
    return host.SendToMainFrame(kMsgStatusProgress, static_cast<std::uintptr_t>(-1), 100);
}

long CRTCallBackEx::EndBusy() {
    GuiCenterHost& host = MediatorHost();
    host.StoreStatusText(kReady);
    return host.SendToMainFrame(kMsgStatusProgress, 100, 100);
}

void CRTCallBackEx::ShowFileContent(const std::string& path) {
    mediators::ShowFileContent(path);
}

int CRTCallBackEx::PingAddress(const std::string& address, int deviceType) {
    return CContextHelper::PingAddress(address, deviceType);
}

void CRTCallBackEx::CheckUnknownDevices(const std::string& text) {
    CContextHelper::CheckUnknownDevicesByText(text);
}

void CRTCallBackEx::BusyCounter(int kind, int& count) {
    GuiCenterHost& host = MediatorHost();
    switch (kind) {
    case 0:
        count = host.GetBusyCount();
        break;
    case 1:
        host.ChangeBusyCount(1);
        break;
    case 2:
        host.ChangeBusyCount(-1);
        break;
    default:
        break;
    }
}

int CRTCallBackEx::LocateDevice(const std::string& hostName, int) {
    return MediatorHost().LocateDevice(hostName) ? 1 : 0;
}

// ---- command-line window module ---------------------------------------------

int CCliCallFunctionEx::LocateDeviceChild(int deviceType, const std::string& hostName,
                                          const std::string& childText) {
    return MediatorHost().LocateDeviceChild(deviceType, hostName, childText) ? 1 : 0;
}

void CCliCallFunctionEx::DiscoverPathFromIp(const std::string& source, const std::string& destination,
                                            const std::string& mask) {
    GuiCenterHost& host = MediatorHost();
    if (host.GetMainFrame() != nullptr)
        host.DiscoverPath(source, destination, mask, true, true);
}

// A device of the workspace (by address or by name; an unknown device
// otherwise) on a new floating mini-map.
bool CCliCallFunctionEx::DropDeviceOnMiniMap(const std::string& deviceText, std::string& messageText) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (topo == nullptr)
        return false;
    std::string name = deviceText;
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; }),
               name.end());
    if (name.empty())
        return false;
    int subType = DeviceType::unknown_device;
    const TopoDevice known =
        IpAddress::isValidIpAddress(name) ? topo->FindDeviceByIp(name) : topo->FindDevice(name);
    if (known.isValid()) {
        name = known.getName();
        subType = known.getSubType();
    }
    return MediatorHost().DropDeviceOnMiniMap(name, subType, messageText);
}

// The command-line module's path objects come with that module, which this
// platform does not have; showing them on a mini-map is not built.
bool CCliCallFunctionEx::ShowPathOnMiniMap(int, void*, CWnd*) {
    return outside::TellNotYet(kMiniMapPaths);
}

int CCliCallFunctionEx::LocateDevice(int, const std::string& hostName) {
    GuiCenterHost& host = MediatorHost();
    host.SendToMainFrame(WM_COMMAND, kCmdShowWorkspacePane, 0);
    return host.LocateDevice(hostName) ? 1 : 0;
}

void CCliCallFunctionEx::RunLiveAccess(const std::string& deviceName, const std::string& firstText,
                                       int deviceType, bool flag, const std::string& secondText) {
    if (flag)
        return;
    CContextHelper::RunLiveAccessWithTexts(deviceName, deviceType, firstText, secondText);
}

} // namespace centres
