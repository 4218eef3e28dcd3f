// The commands that the workspace, path and collaboration modules carry out for the frame.
#include "commands/WorkspaceModuleCmdTarget.h"

#include "shell/FrameCommandIds.h"

#include "frame/MainFrmShared.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"
#include "shell/WorkspaceImport.h"

#include "benchbase/Baseline.h"
#include "centres/MessageRecords.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "dataport/KOMPlus.h"
#include "devstock/NetworkImport.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/versionhub/VersionhubCenterImpl.h"
#include "win32/MessageBox.h"

#include <filesystem>

using namespace shell;

namespace {
// The collaboration commands: command id, the centre's operation, whether it
// gets the frame (else its window handle) and the flag some of them pass.
struct CollaborationRow {
    // Matched against the id the message map passes on, so each id here needs a range there that
    // covers it.
    UINT command;
    // Handed to RunFrameCommand unchanged. Two ids may share one number: 33421 and 33503 both run
    // operation 35.
    int operation;
    // Tells apart commands that share an operation: 33483 runs operation 31 with 1, and 33482 runs
    // the same operation with 0.
    std::intptr_t argument;
};
// Adding a command takes three steps: a row here, an ON_COMMAND_RANGE entry that covers its id,
// and an update entry. Without the row the handler finds no match and does nothing; without the
// range the id does not reach the handler through this map. Keep the ids unique, because the
// lookup does not stop at the first match.
constexpr CollaborationRow kCollaboration[] = {
    {33483, 31, 1}, {33482, 31, 0}, {33459, 9, 0},  {33473, 10, 0}, {33421, 35, 0}, {33503, 35, 0},
    {33504, 36, 0}, {33971, 37, 0}, {33602, 33, 0}, {33603, 11, 1}, {33554, 32, 0},
};
} // namespace

// Single commands are mapped as ranges with equal ends because a range handler receives the
// command id, while a plain ON_COMMAND handler does not. That lets one method serve the whole
// group and tell its commands apart. The two-id ranges, such as 33482 to 33483, hold only ids that
// have a row in kCollaboration; widening one would bring in ids that the table does not answer.
BEGIN_MESSAGE_MAP(CFrameWorkspaceModuleCmdTarget, CFrameCmdTarget)
ON_COMMAND_RANGE(shell::ID_WORKSPACE_MODULE_REQUEST, shell::ID_WORKSPACE_MODULE_REQUEST,
                 &CFrameWorkspaceModuleCmdTarget::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_WORKSPACE_CHANGE_LOG, shell::ID_WORKSPACE_CHANGE_LOG,
                 &CFrameWorkspaceModuleCmdTarget::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_EXPORT_WORKSPACE_PACKAGE, shell::ID_EXPORT_WORKSPACE_PACKAGE,
                 &CFrameWorkspaceModuleCmdTarget::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_IMPORT_WORKSPACE_PACKAGE, shell::ID_IMPORT_WORKSPACE_PACKAGE,
                 &CFrameWorkspaceModuleCmdTarget::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_PROJECT_SCHEDULE, shell::ID_PROJECT_SCHEDULE,
                 &CFrameWorkspaceModuleCmdTarget::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_PATH_BASELINES, shell::ID_PATH_BASELINES,
                 &CFrameWorkspaceModuleCmdTarget::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_COMPARE_PATH_BASELINES, shell::ID_COMPARE_PATH_BASELINES,
                 &CFrameWorkspaceModuleCmdTarget::OnWorkspaceModuleCommand)
ON_COMMAND(shell::ID_WORKSPACE_NOTHING_1, &CFrameWorkspaceModuleCmdTarget::OnNothing)
ON_COMMAND(shell::ID_WORKSPACE_NOTHING_2, &CFrameWorkspaceModuleCmdTarget::OnNothing)
ON_UPDATE_COMMAND_UI(shell::ID_PROJECT_SCHEDULE, &CFrameWorkspaceModuleCmdTarget::OnUpdateProjectCommand)
ON_UPDATE_COMMAND_UI(shell::ID_PATH_BASELINES, &CFrameWorkspaceModuleCmdTarget::OnUpdateProjectCommand)
ON_UPDATE_COMMAND_UI(shell::ID_COMPARE_PATH_BASELINES,
                     &CFrameWorkspaceModuleCmdTarget::OnUpdateProjectCommand)
ON_UPDATE_COMMAND_UI(shell::ID_RELOAD_ACCESS_SETTINGS,
                     &CFrameWorkspaceModuleCmdTarget::OnUpdateReloadAccessSettings)
ON_COMMAND_RANGE(33421, 33421, &CFrameWorkspaceModuleCmdTarget::OnCollaborationCommand)
ON_COMMAND_RANGE(33459, 33459, &CFrameWorkspaceModuleCmdTarget::OnCollaborationCommand)
ON_COMMAND_RANGE(33473, 33473, &CFrameWorkspaceModuleCmdTarget::OnCollaborationCommand)
ON_COMMAND_RANGE(33482, 33483, &CFrameWorkspaceModuleCmdTarget::OnCollaborationCommand)
ON_COMMAND_RANGE(33503, 33504, &CFrameWorkspaceModuleCmdTarget::OnCollaborationCommand)
ON_COMMAND_RANGE(33554, 33554, &CFrameWorkspaceModuleCmdTarget::OnCollaborationCommand)
ON_COMMAND_RANGE(33602, 33603, &CFrameWorkspaceModuleCmdTarget::OnCollaborationCommand)
ON_COMMAND_RANGE(33971, 33971, &CFrameWorkspaceModuleCmdTarget::OnCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33421, 33421, &CFrameWorkspaceModuleCmdTarget::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33459, 33459, &CFrameWorkspaceModuleCmdTarget::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33473, 33473, &CFrameWorkspaceModuleCmdTarget::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33482, 33483, &CFrameWorkspaceModuleCmdTarget::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33503, 33504, &CFrameWorkspaceModuleCmdTarget::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33554, 33554, &CFrameWorkspaceModuleCmdTarget::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33602, 33603, &CFrameWorkspaceModuleCmdTarget::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33971, 33971, &CFrameWorkspaceModuleCmdTarget::OnUpdateCollaborationCommand)
END_MESSAGE_MAP()

void CFrameWorkspaceModuleCmdTarget::OnWorkspaceModuleCommand(UINT nID) {
    // Four of the cases below use this centre. The two baseline commands go to PathpanelCenter
    // instead, and the module request goes out as a window message.
    BenchpanelCenter* bench = BenchpanelCenter::Instance();
    switch (nID) {
    // SendMessage is synchronous, so the command returns only after the message has been handled.
    // Both parameters are zero and the result is ignored.
    case ID_WORKSPACE_MODULE_REQUEST:
        // A dispatcher receiver takes it; the frame's own handler answers when none does.
        m_frame.SendMessage(WM_QV_WORKSPACE_MODULE_2691, 0, 0);
        break;
    case ID_WORKSPACE_CHANGE_LOG:
        bench->ShowWorkspaceChangeLog();
        break;
    case ID_EXPORT_WORKSPACE_PACKAGE:
        bench->ExportWorkspacePackage();
        break;
    case ID_IMPORT_WORKSPACE_PACKAGE:
        bench->ImportWorkspacePackage();
        break;
    case ID_PROJECT_SCHEDULE:
        bench->ShowProjectSchedule();
        break;
    case ID_PATH_BASELINES:
        PathpanelCenter::Instance()->ShowPathBaselines();
        break;
    case ID_COMPARE_PATH_BASELINES:
        PathpanelCenter::Instance()->ComparePathBaselines();
        break;
    default:
        break;
    }
}

// Shared by the project schedule and the two baseline commands, which are greyed until a project
// instance exists. The condition is tested here and not in OnWorkspaceModuleCommand, so a new
// project command needs its own update entry in the map.
void CFrameWorkspaceModuleCmdTarget::OnUpdateProjectCommand(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CProject::Instance() != nullptr);
}

// Follows the current user's name: with no name set, the command is greyed. This map holds only
// the update entry for that command, not its handler.
void CFrameWorkspaceModuleCmdTarget::OnUpdateReloadAccessSettings(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!CGlobalSet::GetCurUser().empty());
}

// Walks the whole table and runs the matching row. For 33603 that is operation 11 with argument 1;
// an id without a row falls through silently.
void CFrameWorkspaceModuleCmdTarget::OnCollaborationCommand(UINT nID) {
    for (const CollaborationRow& row : kCollaboration)
        if (row.command == nID)
            GuiCollaborationCenter::Instance()->RunFrameCommand(row.operation, &m_frame, row.argument);
}

// Splits the same ids as the table into those that need an open workspace and those that do not. A
// new id lands in the default branch, and so is enabled at all times, unless it is listed among
// the cases.
void CFrameWorkspaceModuleCmdTarget::OnUpdateCollaborationCommand(CCmdUI* pCmdUI) {
    // 33483, 33482, 33473 and 33603 carry no rule; 33459 is always enabled.
    switch (pCmdUI->m_nID) {
    // These six ids depend on an open workspace. The state is asked for again on each update, so
    // the items follow the opening and closing of a workspace without any stored flag.
    case 33421:
    case 33503:
    case 33504:
    case 33971:
    case 33602:
    case 33554:
        pCmdUI->Enable(WorkspaceOpen());
        break;
    // Reached by 33459, 33473, 33482, 33483 and 33603, which have update entries in the map but no
    // condition.
    default:
        pCmdUI->Enable(TRUE);
        break;
    }
}
