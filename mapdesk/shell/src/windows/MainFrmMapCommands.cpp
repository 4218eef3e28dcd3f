// The main frame's commands on the map on screen: live access for its
// devices, show-command output, discovery. They work on the active map view
// and hand over to the modules behind them; modules this platform does not
// have say so.
#include "mfc/CFileDialog.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "outside/slapanel/SlapanelCenter.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "maps/CTopologyView.h"
#endif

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

void CMainFrame::OnMapShowCommand() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (CTopologyView* view = GetActiveMapView())
        view->SendMessage(WM_COMMAND, shell::ID_VIEW_LIVE_ACCESS, 0);
#endif
}

void CMainFrame::OnShowCommandResults() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (CTopologyView* view = GetActiveMapView())
        view->SendMessage(WM_COMMAND, shell::ID_VIEW_SHOW_MAP_DATA_RESULTS, 0);
#endif
}

void CMainFrame::OnDiscoverLiveNetwork() {
    // Discovery brings live data into the map's devices when it succeeds;
    // on this platform it never does.
    SlapanelCenter::Instance()->DiscoverLiveNetwork(this);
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
