// The states of the frame's monitor and shared-node controls: which of them
// show and which are enabled for the workspace, the account's levels and the
// active map view's monitor.
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "shell/FrameWorkspaceCommandIds.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "maps/CExTopView.h"
#include "maps/CTopologyView.h"
#endif

using namespace shell;

namespace {

bool MonitorLevelAllowed() {
    return GuiCenter::Instance()->IsLevelAllowed(
        QVEnvironment::Instance()->IsShareWorkspace() ? kMonitorLevelShared : kMonitorLevelLocal);
}

// The active map view and whether its instant monitor runs; the view is
// null when the active view is not a design map.
struct ActiveMonitor {
    CTopologyView* view = nullptr;
    bool active = false;
};
ActiveMonitor ActiveMapMonitor() {
    ActiveMonitor m;
#ifdef MAPDESK_SHELL_HAS_MAPS
    m.view = dynamic_cast<CTopologyView*>(GuiCenter::Instance()->GetActiveTopologyView(true, false));
    if (const auto* monitored = dynamic_cast<const CExTopView*>(m.view))
        m.active = monitored->IsInstantMonitorActive();
#endif
    return m;
}

} // namespace

void CMainFrame::OnUpdateSharedNodeCommand(CCmdUI* pCmdUI) {
    SetControlVisible(pCmdUI->m_nID,
                      CBaseline::Instance() != nullptr && GuiCenter::Instance()->HasAccessToken());
}

void CMainFrame::OnUpdateStopAllMonitors(CCmdUI* pCmdUI) {
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    pCmdUI->Enable((app && app->IsAnyMapMonitoring()) || WatchpaneCenter::Instance()->IsAnyMonitorRunning());
}

void CMainFrame::OnUpdateStartMonitor(CCmdUI* pCmdUI) {
    const bool allowed = MonitorLevelAllowed();
    const ActiveMonitor monitor = ActiveMapMonitor();
    if (monitor.view == nullptr) {
        SetControlVisible(pCmdUI->m_nID, allowed);
        pCmdUI->Enable(FALSE);
    } else if (monitor.active) {
        SetControlVisible(pCmdUI->m_nID, false);
        pCmdUI->Enable(FALSE);
    } else {
        SetControlVisible(pCmdUI->m_nID, allowed);
        pCmdUI->Enable(allowed);
    }
}

void CMainFrame::OnUpdateStopMonitor(CCmdUI* pCmdUI) {
    const ActiveMonitor monitor = ActiveMapMonitor();
    const bool on = MonitorLevelAllowed() && monitor.view != nullptr && monitor.active;
    SetControlVisible(pCmdUI->m_nID, on);
    pCmdUI->Enable(on);
}
