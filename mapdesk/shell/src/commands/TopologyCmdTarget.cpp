// The frame's topology commands: the topology built again or afresh, and saving the workspace with its maps.
#include "commands/TopologyCmdTarget.h"

#include "shell/MainFrm.h"

#include "frame/MainFrmShared.h"

#include "shell/GuiApp.h"
#include "shell/ShellIds.h"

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

BEGIN_MESSAGE_MAP(CFrameTopologyCmdTarget, CFrameCmdTarget)
ON_COMMAND(shell::ID_REBUILD_TOPOLOGY, &CFrameTopologyCmdTarget::OnRebuildTopology)
ON_COMMAND(shell::ID_BUILD_TOPOLOGY, &CFrameTopologyCmdTarget::OnBuildTopology)
ON_UPDATE_COMMAND_UI(shell::ID_BUILD_TOPOLOGY, &CFrameTopologyCmdTarget::OnUpdateWorkspaceOpen)
ON_COMMAND(shell::ID_SAVE_WORKSPACE, &CFrameTopologyCmdTarget::OnSaveWorkspace)
ON_UPDATE_COMMAND_UI(shell::ID_SAVE_WORKSPACE, &CFrameTopologyCmdTarget::OnUpdateSaveWorkspace)
END_MESSAGE_MAP()

void CFrameTopologyCmdTarget::OnRebuildTopology() {
    if (m_frame.RefuseWhenOffline())
        return;
    if (!GuiCenter::Instance()->IsLevelAllowed(kRebuildLevel)) {
        m_frame.MessageBox(CMainFrame::kRebuildPrivilege, "Alert", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_frame.MessageBox(CMainFrame::kRebuildQuestion, kProductTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CNetworkBase* network = RebuildableNetwork();
    if (!network)
        return;
    const CString kept = m_frame.GetStatusText();
    m_frame.SetStatusText("Rebuild Topology");
    // The workspace writes device data as it changes, so nothing waits to be
    // saved before the build.
    if (m_frame.RunTopologyBuild(*network))
        DevicepanelCenter::Instance()->RefreshDevices(true);
    else
        m_frame.MessageBox(CMainFrame::kTopologyFailed, kProductTitle, MB_OK | MB_ICONEXCLAMATION);
    VerifyOpenMaps();
    m_frame.SetStatusText(kept.GetString());
}

// Every open map is compared with the topology as rebuilt, so that its
// devices and links that the workspace no longer has are marked for the
// validate-map pane and drawn so where the map shows its check state.
void CFrameTopologyCmdTarget::VerifyOpenMaps() {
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

void CFrameTopologyCmdTarget::OnBuildTopology() {
    CNetworkBase* network = RebuildableNetwork();
    if (!network)
        return;
    m_frame.SetStatusText("Building network topology");
    if (m_frame.RunTopologyBuild(*network)) {
        m_frame.SetStatusText("Build network topology successfully");
    } else {
        m_frame.SetStatusText(kReady);
        m_frame.MessageBox(CMainFrame::kTopologyFailed, kProductTitle, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CFrameTopologyCmdTarget::OnSaveWorkspace() {
    m_frame.SendMessage(WM_QV_AUTOSAVE, 1, 0);
}

void CFrameTopologyCmdTarget::OnUpdateSaveWorkspace(CCmdUI* pCmdUI) {
    const auto maps = mainframe::OpenMapDocuments();
    pCmdUI->Enable(std::any_of(maps.begin(), maps.end(), [](CDocument* d) { return d->IsModified(); }));
}
