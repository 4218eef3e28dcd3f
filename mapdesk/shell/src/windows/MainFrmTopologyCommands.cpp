// The main frame's commands that build the open workspace's topology again
// and save what is open.
#include "shell/MainFrm.h"

#include "MainFrmShared.h"

#include "shell/GuiApp.h"
#include "shell/ShellIds.h"
#include "shell/WorkspacePane.h"

#include "benchbase/Baseline.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"

#if defined(MAPDESK_SHELL_HAS_MAPS) && defined(MAPDESK_SHELL_HAS_MAPFILES)
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "mapfiles/MapValidation.h"
#endif

#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"
#include "mfc/CWinApp.h"

#include <algorithm>
#include <filesystem>

using namespace shell;

namespace {
constexpr int kRebuildLevel = 6;

// The network of the open workspace, when the root lets it be rebuilt now.
CNetworkBase* RebuildableNetwork() {
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !mainframe::AdmitsWholeWorkspace())
        return nullptr;
    return ws->GetNetwork();
}
} // namespace

bool CMainFrame::RunTopologyBuild(CNetworkBase& network) {
    ShowProgress(-1, 0);
    const bool built = network.Rebuild(false, nullptr, nullptr);
    ShowProgress(1, 1);
    if (CWorkspacePane* pane = GetWorkspacePane())
        pane->Refresh();
    return built;
}

void CMainFrame::OnRebuildTopology() {
    if (RefuseWhenOffline())
        return;
    if (!GuiCenter::Instance()->IsLevelAllowed(kRebuildLevel)) {
        MessageBox(kRebuildPrivilege, "Alert", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (MessageBox(kRebuildQuestion, kProductTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CNetworkBase* network = RebuildableNetwork();
    if (!network)
        return;
    const CString kept = GetStatusText();
    SetStatusText("Rebuild Topology");
    // The workspace writes device data as it changes, so nothing waits to be
    // saved before the build.
    if (RunTopologyBuild(*network))
        DevicepanelCenter::Instance()->RefreshDevices(true);
    else
        MessageBox(kTopologyFailed, kProductTitle, MB_OK | MB_ICONEXCLAMATION);
    VerifyOpenMaps();
    SetStatusText(kept.GetString());
}

// Every open map is compared with the topology as rebuilt, so that its
// devices and links that the workspace no longer has are marked for the
// validate-map pane and drawn so where the map shows its check state.
void CMainFrame::VerifyOpenMaps() {
#if defined(MAPDESK_SHELL_HAS_MAPS) && defined(MAPDESK_SHELL_HAS_MAPFILES)
    const GlobalDevstock* topo = CBaseline::Instance() ? CBaseline::Instance()->GetGNI() : nullptr;
    for (CDocument* doc : mainframe::OpenMapDocuments())
        for (CView* v : doc->Views())
            if (auto* view = dynamic_cast<CTopologyBaseView*>(v))
                if (canvas::CNetMap* map = view->GetNetMap()) {
                    map->CompareAllDevicesBetweenMapAndWorkspace(
                        mapfiles::MapElementComparer(*map, topo).AsComparer());
                    view->Invalidate(FALSE);
                }
#endif
}

void CMainFrame::OnBuildTopology() {
    CNetworkBase* network = RebuildableNetwork();
    if (!network)
        return;
    SetStatusText("Building network topology");
    if (RunTopologyBuild(*network)) {
        SetStatusText("Build network topology successfully");
    } else {
        SetStatusText(kReady);
        MessageBox(kTopologyFailed, kProductTitle, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CMainFrame::OnUpdateWorkspaceOpen(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}

// wParam: the maps are saved too (the command); the automatic save leaves
// them to the engineer.
LRESULT CMainFrame::OnSaveWorkspaceMessage(WPARAM wParam, LPARAM) {
    // The local workspace writes each change as it is made: what is open is
    // on disk already.
    if (wParam != 0)
        for (CDocument* doc : mainframe::OpenMapDocuments())
            if (doc->IsModified() && !doc->GetPathName().IsEmpty())
                doc->DoFileSave();
    SetStatusText("Workspace saved.");
    return 1;
}

void CMainFrame::OnSaveWorkspace() {
    SendMessage(WM_QV_AUTOSAVE, 1, 0);
}

void CMainFrame::OnUpdateSaveWorkspace(CCmdUI* pCmdUI) {
    const auto maps = mainframe::OpenMapDocuments();
    pCmdUI->Enable(std::any_of(maps.begin(), maps.end(), [](CDocument* d) { return d->IsModified(); }));
}
