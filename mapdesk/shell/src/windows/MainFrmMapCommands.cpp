// The main frame's commands on the map on screen: live access for its
// devices, show-command output, discovery, the workspace's configurations
// onto the map, the overview map, route-table comparison, documentation and
// map updates. They work on the active map view and hand over to the modules
// behind them; modules this platform does not have say so.
#include "mfc/CFileDialog.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "shell/FrameWorkspaceCommandIds.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "centres/ContextHelper.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/docpanel/DocpanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"

#include <set>

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"
#include "maps/CTopologyView.h"
#endif

using namespace shell;

void CMainFrame::OnUpdateMapCommand(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CBaseline::Instance() != nullptr && GetActiveMapView() != nullptr);
}

// The selected devices of the active map go to live access, named one a line.
void CMainFrame::OnMapLiveBenchmark() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CTopologyView* view = GetActiveMapView();
    if (!view || !view->GetNetMap())
        return;
    std::string devices;
    for (const canvas::CCompBase* c : view->GetMapEditCtrl()->GetSelectObjectList())
        if (const auto* d = dynamic_cast<const canvas::CCompDevice*>(c); d && d->IsRealDevice())
            devices += (devices.empty() ? "" : "\n") + d->GetName();
    if (devices.empty()) {
        MessageBox(shell::kNoDeviceSelected, shell::kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CTopologyBaseDoc* doc = view->GetDocument();
    SlapanelCenter::Instance()->OpenLiveAccessForMapObjects(
        devices, view->GetNetMap()->GetName(), doc ? doc->GetMapPath().GetZipPath().string() : std::string());
#endif
}

void CMainFrame::OnDiscoverLiveNetwork() {
    // Discovery brings live data into the map's devices when it succeeds;
    // on this platform it never does.
    if (SlapanelCenter::Instance()->DiscoverLiveNetwork(this))
        GuiCenter::Instance()->SaveWorkspaceDataToMap(0, 0, true, false);
}

void CMainFrame::OnFileNewMap() {
    if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()))
        app->NewMap();
}

void CMainFrame::OnFileOpenMap() {
    CFileDialog dlg(TRUE, "map", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, shell::kOpenMapFilter, this);
    dlg.SetTitle("Open Map");
#ifdef MAPDESK_SHELL_HAS_MAPS
    // Start where the map on screen lives.
    if (CTopologyView* view = GetActiveMapView(); view && view->GetDocument())
        dlg.SetInitialFolder(view->GetDocument()->GetMapPath().GetZipPath().parent_path().string().c_str());
#endif
    if (dlg.DoModal() != IDOK)
        return;
    if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()))
        app->OpenMapFile(dlg.GetPathName().GetString());
}

// ---- the workspace onto maps -----------------------------------------------------

void CMainFrame::OnMapDeviceGroupCommand() {
    // The device-group mapping asks for the groups itself (wParam 0).
    LentFramePayload<TargetMapView> target(GetActiveMapView());
    SendMessage(WM_QV_MAP_DEVICE_GROUPS, 0, static_cast<LPARAM>(target.Handle()));
}

void CMainFrame::OnLiveAccessForBrowserDevice() {
    SendMessage(WM_COMMAND, ID_LIVE_ACCESS_TREE_DEVICE, 0);
}

// The chosen workspace devices onto the active map with their configurations.
void CMainFrame::OnMapConfigurationFiles() {
    GuiCenter* gui = GuiCenter::Instance();
    CBaseline* ws = CBaseline::Instance();
    if (ws == nullptr) {
        gui->AddMasterPage();
        return;
    }
    gui->SetActivePageAsMaster(true, false);
    std::vector<std::string> chosen;
    if (!BenchpanelCenter::Instance()->ChooseDevices(chosen, 3, this, true))
        return;
    std::set<std::string> devices;
    if (GlobalDevstock* topo = ws->GetGNI())
        for (const std::string& name : chosen)
            if (const TopoDevice device = topo->GetDevice(name); device.isValid())
                devices.insert(device.name);
    if (devices.empty())
        return;
    gui->MapDevices(devices, false);
    gui->SaveWorkspaceDataToMap(0, 0, true, true);
}

void CMainFrame::OnOverviewMap() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CTopologyBaseView* view = ChartroomCenter::Instance()->NewMap(canvas::kMapL3, 0, 0);
    if (!view) {
        AfxMessageBox(kMapSiteFailed, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (view->GetNetMap())
        view->GetNetMap()->SetName(kOverviewMapName);
    if (CTopologyBaseDoc* doc = view->GetDocument())
        doc->SetTitle(kOverviewMapName);
        // A new map holds no sites yet, so it has no site tree to lay out.
#endif
}

// ---- route tables, show-command data, documentation -----------------------------

void CMainFrame::OnCompareRouteTables() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (dynamic_cast<CTopologyView*>(GuiCenter::Instance()->GetActiveTopologyView(true, false))) {
        PostMessage(WM_COMMAND, ID_COMPARE_MAP_ROUTE_TABLES, 0);
        return;
    }
#endif
    CContextHelper::CompareRouteTables(nullptr, {});
}

void CMainFrame::OnShowCommandData(UINT nID) {
    ShowcmdpanelCenter::Instance()->ShowCommandData(this, nID == ID_SHOW_COMMAND_DATA ? 1 : 0, "");
}

void CMainFrame::OnDocumentationCommand() {
    DocpanelCenter::Instance()->DocumentWorkspace(this);
}

void CMainFrame::OnDesignReaderManager() {
    GuiCenter::Instance()->ShowDesignReaderManager("");
}

void CMainFrame::OnMapCenterOperation() {
    outside::TellNotYet("Resetting the map centre");
}

// ---- map updates and the route-table simulation --------------------------------

// Updating a map compares it with the live network, which this platform can
// not reach.
void CMainFrame::OnMapUpdateNow() {
    outside::TellNotAvailable("Updating maps from the live network");
}

void CMainFrame::OnScheduleMapUpdate() {
    outside::TellNotAvailable("Scheduled map updates from the live network");
}

void CMainFrame::OnUpdateMapUpdate(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}

void CMainFrame::OnRouteTableSimulation() {
    outside::TellNotYet("The route table simulation");
}

void CMainFrame::OnUpdateRouteTableSimulation(CCmdUI* pCmdUI) {
    SetControlVisible(pCmdUI->m_nID, GuiCenter::Instance()->IsUnavailable());
}
