// The shared command-state rules of the frame's commands: shared-workspace nodes, the monitors, and the rule
// table that every command not decided before passes.
#include "commands/CommandStateCmdTarget.h"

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

// The active map view and whether its instant monitor runs; the view is
// null when the active view is not a design map.
struct ActiveMonitor {
    // Stays null in a build without MAPDESK_SHELL_HAS_MAPS, so there the start command is grey and
    // the stop command hidden.
    CTopologyView* view = nullptr;
    bool active = false;
};
ActiveMonitor ActiveMapMonitor() {
    ActiveMonitor m;
#ifdef MAPDESK_SHELL_HAS_MAPS
    m.view = dynamic_cast<CTopologyView*>(GuiCenter::Instance()->GetActiveTopologyView(true, false));
    // The cast gives null both for no view and for a map view that is not a CExTopView; either way
    // the monitor counts as not running.
    if (const auto* monitored = dynamic_cast<const CExTopView*>(m.view))
        m.active = monitored->IsInstantMonitorActive();
#endif
    return m;
}

} // namespace

namespace {

// Gathers what the rule table may ask about. It is read anew for each command update, so nothing
// here can go stale between two updates.
CommandStateInputs CurrentCommandStateInputs() {
    CommandStateInputs in;
    // The workspace is the one kind of workspace node this program opens.
    in.workspaceObject = CBaseline::Instance() != nullptr;
    in.workspaceNode = in.workspaceObject;
    in.workspaceProper = in.workspaceObject;
    in.shared = QVEnvironment::Instance()->IsShareWorkspace();
    in.offline = QVEnvironment::Instance()->IsOffline();
    // Levels are passed as a function, so that a rule asks only for the level it needs.
    in.level = [](int n) { return GuiCenter::Instance()->IsLevelAllowed(n); };
#ifdef MAPDESK_SHELL_HAS_STUDIO
    in.studioFeature = true;
#endif
    in.topology = GetCurrentGlobalDevstock() != nullptr;
    in.imStarted = ChatpanelCenter::Instance()->IsStarted();
    // The data set is asked about only while a workspace is open; the rule that uses the answer
    // sets its check mark under the same condition.
    if (in.workspaceNode) {
        ShowcmdpanelCenter* showCommands = ShowcmdpanelCenter::Instance();
        in.dataSetShown = showCommands->IsDataSetShown(showCommands->GetCurrentDataSet());
    }
    return in;
}

} // namespace

// The range entry matches the ids of the single entries too. The map is searched from the top, so
// it has to stay last or the handlers above it would never be reached.
BEGIN_MESSAGE_MAP(CFrameCommandStateCmdTarget, CFrameCmdTarget)
ON_UPDATE_COMMAND_UI(ID_SHARED_NODE_1, &CFrameCommandStateCmdTarget::OnUpdateSharedNodeCommand)
ON_UPDATE_COMMAND_UI(ID_SHARED_NODE_2, &CFrameCommandStateCmdTarget::OnUpdateSharedNodeCommand)
ON_UPDATE_COMMAND_UI(ID_SHARED_NODE_3, &CFrameCommandStateCmdTarget::OnUpdateSharedNodeCommand)
ON_UPDATE_COMMAND_UI(ID_STOP_ALL_MONITORS, &CFrameCommandStateCmdTarget::OnUpdateStopAllMonitors)
ON_UPDATE_COMMAND_UI(ID_START_MONITOR, &CFrameCommandStateCmdTarget::OnUpdateStartMonitor)
ON_UPDATE_COMMAND_UI(ID_STOP_MONITOR, &CFrameCommandStateCmdTarget::OnUpdateStopMonitor)
ON_UPDATE_COMMAND_UI_RANGE(1, 0xFFFF, &CFrameCommandStateCmdTarget::OnUpdateSharedCommandState)
END_MESSAGE_MAP()

void CFrameCommandStateCmdTarget::OnUpdateSharedNodeCommand(CCmdUI* pCmdUI) {
    m_frame.SetControlVisible(pCmdUI->m_nID,
                              CBaseline::Instance() != nullptr && GuiCenter::Instance()->HasAccessToken());
}

void CFrameCommandStateCmdTarget::OnUpdateStopAllMonitors(CCmdUI* pCmdUI) {
    // An application object of another class gives null here, and then only the watch pane's
    // monitors count.
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    pCmdUI->Enable((app && app->IsAnyMapMonitoring()) || WatchpaneCenter::Instance()->IsAnyMonitorRunning());
}

// Without a design map the button stays in view but grey, as far as the level allows it. With a
// running monitor it is hidden, and OnUpdateStopMonitor shows the stop button under the same level
// rule. Otherwise the level alone decides both visibility and state.
void CFrameCommandStateCmdTarget::OnUpdateStartMonitor(CCmdUI* pCmdUI) {
    const bool allowed = MonitorLevelAllowed();
    const ActiveMonitor monitor = ActiveMapMonitor();
    if (monitor.view == nullptr) {
        m_frame.SetControlVisible(pCmdUI->m_nID, allowed);
        pCmdUI->Enable(FALSE);
    } else if (monitor.active) {
        m_frame.SetControlVisible(pCmdUI->m_nID, false);
        pCmdUI->Enable(FALSE);
    } else {
        m_frame.SetControlVisible(pCmdUI->m_nID, allowed);
        pCmdUI->Enable(allowed);
    }
}

void CFrameCommandStateCmdTarget::OnUpdateStopMonitor(CCmdUI* pCmdUI) {
    const ActiveMonitor monitor = ActiveMapMonitor();
    // Needs a running monitor, the very case in which the start button is hidden, so the two are
    // not shown together for the same view.
    const bool on = MonitorLevelAllowed() && monitor.view != nullptr && monitor.active;
    m_frame.SetControlVisible(pCmdUI->m_nID, on);
    pCmdUI->Enable(on);
}

void CFrameCommandStateCmdTarget::OnUpdateSharedCommandState(CCmdUI* pCmdUI) {
    // An empty result means no row covers the id, and the command is passed on untouched. In a
    // covered result each field may still be unset: id 34378 gets only a visibility, so its
    // enabled state counts as true and the handler test below decides.
    const std::optional<CommandState> state = SharedCommandState(pCmdUI->m_nID, CurrentCommandStateInputs());
    if (!state) {
        pCmdUI->ContinueRouting();
        return;
    }
    // An unset visibility leaves the control as it was, which is not the same as showing it.
    if (state->visible)
        m_frame.SetControlVisible(pCmdUI->m_nID, *state->visible);
    // A command that nothing on the routing runs stays grey whatever the
    // rule says: a button that does nothing when pressed is worse than one
    // that says it cannot be pressed.
    pCmdUI->Enable(state->enabled.value_or(true) && m_frame.HasCommandHandler(pCmdUI->m_nID));
    if (state->checked)
        pCmdUI->SetCheck(*state->checked ? 1 : 0);
    // GetAction's result is used without a null test, so HasAction has to be asked first. The
    // texts are compared before they are set because update handlers run again and again, mostly
    // with the same answer.
    if ((state->tooltip || state->description) && m_frame.GetCommandBars() &&
        m_frame.GetCommandBars()->HasAction(pCmdUI->m_nID)) {
        QAction* action = m_frame.GetCommandBars()->GetAction(pCmdUI->m_nID);
        if (state->tooltip && action->toolTip() != QString::fromUtf8(state->tooltip))
            action->setToolTip(QString::fromUtf8(state->tooltip));
        if (state->description && action->statusTip() != QString::fromUtf8(state->description))
            action->setStatusTip(QString::fromUtf8(state->description));
    }
}
