// The frame's path and device operations: the traffic path from a device or an address, device commands named
// by other modules, and a path drawing taken off the map.
#include "frame/MainFrmShared.h"
#include "shell/MainFrm.h"

#include "browser/ObjectBrowser.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "centres/ContextHelper.h"
#include "devstock/GlobalDevstock.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "topostore/Topostore.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CNetMap.h"
#include "mapcommands/CRoutePropDlg.h"
#include "maps/CTopologyView.h"
#endif

// Passes requests about paths and devices on to the dialogs, command helpers and map view that
// carry them out. The two path methods fill in a dialog before running it and differ only in how
// they set its source. A device command arriving as a message is unpacked by its handler and goes
// through RunDeviceCommand, which picks the receiver by device kind and command id. In a build
// without maps, the path methods do nothing and the drawing removal returns 0.
std::string CMainFrame::SelectedTreeDevice() const {
    const ObjectBrowser* browser = GetObjectBrowser();
    return browser ? browser->GetSelectedDeviceName() : std::string();
}

void CMainFrame::DiscoverPathFromDevice(const std::string& destination, const std::string& mask,
                                        const std::string& sourceDevice) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    mapcommands::CRoutePropDlg dlg(this);
    dlg.SetSourceDevice(sourceDevice);
    dlg.SetDestination(destination, mask);
    mapcommands::RunTrafficPathDialog(dlg, nullptr);
#endif
}

void CMainFrame::DiscoverPathFromIp(const std::string& destination, const std::string& mask,
                                    const std::string& source) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    mapcommands::CRoutePropDlg dlg(this);
    dlg.SetSourceByIp(source);
    dlg.SetDestination(destination, mask);
    mapcommands::RunTrafficPathDialog(dlg, nullptr);
#endif
}

LRESULT CMainFrame::RunDeviceCommand(UINT id, const std::string& name) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo)
        return 0;
    // An empty name skips the lookup and leaves an invalid device, so it takes the same route
    // below as an unknown name.
    const TopoDevice dev = name.empty() ? TopoDevice() : topo->FindDevice(name);
    if (dev.isValid() && (dev.isRouter() || dev.isSwitch())) {
        centres::CContextHelper::ExecuteDeviceCommand(id, dev.getName(), dev.getSubType(), 0);
        return 0;
    }
    // Reached without a router or switch: the name goes on as given, even empty, with 1000 as the
    // subtype. So 34704 goes to the slapanel here, but to the context helper for a router.
    switch (id) {
    case 33050:
    case 33057:
    case 33604:
    case 33913:
        centres::CContextHelper::ExecuteDeviceCommand(id, name, 1000, 0);
        break;
    case 34704:
    case 34706:
        SlapanelCenter::Instance()->RunDeviceCommand(id, name, 1000);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CMainFrame::OnRunDeviceCommand(WPARAM wParam, LPARAM lParam) {
    DeviceCommandTarget* target = nullptr;
    if (!mainframe::LentOrNone(static_cast<uintptr_t>(lParam), kMsgRunDeviceCommand, target))
        return 0;
    // A null target is accepted and runs the command with an empty name.
    return RunDeviceCommand(static_cast<UINT>(wParam), target ? target->value : std::string());
}

LRESULT CMainFrame::OnRemovePathDrawing(WPARAM wParam, LPARAM) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CTopologyView* view = GetActiveMapView();
    const auto* drawn =
        PeekFramePayload<PathDrawingId>(static_cast<uintptr_t>(wParam), kMsgRemovePathDrawing);
    if (!view || !view->GetNetMap() || !drawn)
        return 0;
    if (view->GetNetMap()->DeletePathBezierByGuid(drawn->value.GetValue(), nullptr) > 0)
        view->GetMapEditCtrl()->SelectClear();
    // Redraws and returns 1 even when no drawing was deleted; only the selection depends on the
    // count.
    view->Invalidate(TRUE);
    return 1;
#else
    return 0;
#endif
}
