// The states of the frame's commands: the shared rules (workspace, account
// levels, kind of workspace) and the monitor and shared-node controls, which
// also follow the active map view's monitor.
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "shell/CommandStates.h"
#include "shell/FrameWorkspaceCommandIds.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "outside/chatpanel/ChatpanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "topostore/Topostore.h"
#include "xtp/CommandBars.h"

#include <QAction>

#include <optional>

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

// ---- the shared command-state rules ----------------------------------------

namespace {

CommandStateInputs CurrentCommandStateInputs() {
    CommandStateInputs in;
    // The workspace is the one kind of workspace node this program opens.
    in.workspaceObject = CBaseline::Instance() != nullptr;
    in.workspaceNode = in.workspaceObject;
    in.workspaceProper = in.workspaceObject;
    in.shared = QVEnvironment::Instance()->IsShareWorkspace();
    in.offline = QVEnvironment::Instance()->IsOffline();
    in.level = [](int n) { return GuiCenter::Instance()->IsLevelAllowed(n); };
#ifdef MAPDESK_SHELL_HAS_STUDIO
    in.studioFeature = true;
#endif
    in.topology = GetCurrentGlobalDevstock() != nullptr;
    in.imStarted = ChatpanelCenter::Instance()->IsStarted();
    if (in.workspaceNode) {
        ShowcmdpanelCenter* showCommands = ShowcmdpanelCenter::Instance();
        in.dataSetShown = showCommands->IsDataSetShown(showCommands->GetCurrentDataSet());
    }
    return in;
}

} // namespace

bool CMainFrame::HasCommandHandler(UINT nID) {
    AFX_CMDHANDLERINFO info{};
    if (OnCmdMsg(nID, CN_COMMAND, nullptr, &info) && info.pTarget != nullptr)
        return true;
    // A control whose execute notification is taken runs through that.
    AFX_CMDHANDLERINFO notify{};
    return OnCmdMsg(nID, static_cast<int>(MAKELONG(kControlExecuted, WM_NOTIFY)), nullptr, &notify) &&
           notify.pTarget != nullptr;
}

void CMainFrame::OnUpdateSharedCommandState(CCmdUI* pCmdUI) {
    const std::optional<CommandState> state = SharedCommandState(pCmdUI->m_nID, CurrentCommandStateInputs());
    if (!state) {
        pCmdUI->ContinueRouting();
        return;
    }
    if (state->visible)
        SetControlVisible(pCmdUI->m_nID, *state->visible);
    // A command that nothing on the routing runs stays grey whatever the
    // rule says: a button that does nothing when pressed is worse than one
    // that says it cannot be pressed.
    pCmdUI->Enable(state->enabled.value_or(true) && HasCommandHandler(pCmdUI->m_nID));
    if (state->checked)
        pCmdUI->SetCheck(*state->checked ? 1 : 0);
    if ((state->tooltip || state->description) && commandBars_ && commandBars_->HasAction(pCmdUI->m_nID)) {
        QAction* action = commandBars_->GetAction(pCmdUI->m_nID);
        if (state->tooltip && action->toolTip() != QString::fromUtf8(state->tooltip))
            action->setToolTip(QString::fromUtf8(state->tooltip));
        if (state->description && action->statusTip() != QString::fromUtf8(state->description))
            action->setStatusTip(QString::fromUtf8(state->description));
    }
}
