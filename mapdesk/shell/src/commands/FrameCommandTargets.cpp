/*
 * Builds the frame's command targets into one list and passes a command along it until one of them
 * takes it. The order of construction is therefore the order of priority: where two groups have an
 * entry for the same id, the earlier one answers. Each target keeps a reference to the frame, so
 * the frame must outlive this object.
 */
#include "commands/FrameCommandTargets.h"

#include "commands/CommandStateCmdTarget.h"
#include "commands/HelpCmdTarget.h"
#include "commands/MapCmdTarget.h"
#include "commands/ModuleCmdTarget.h"
#include "commands/PaneCmdTarget.h"
#include "commands/PathCmdTarget.h"
#include "commands/ProcedureCmdTarget.h"
#include "commands/RecentFileCmdTarget.h"
#include "commands/SearchCmdTarget.h"
#include "commands/SessionCmdTarget.h"
#include "commands/TopologyCmdTarget.h"
#include "commands/WindowCmdTarget.h"
#include "commands/WorkspaceCmdTarget.h"
#include "commands/WorkspaceModuleCmdTarget.h"

FrameCommandTargets::FrameCommandTargets(CMainFrame& frame) {
    // A new group belongs above the last entry, whose update range covers ids 1 to 0xFFFF and
    // would otherwise answer first wherever a shared rule exists.
    m_targets.push_back(std::make_unique<CFrameWorkspaceCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFrameWorkspaceModuleCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFrameTopologyCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFrameMapCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFramePathCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFrameProcedureCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFrameSearchCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFrameHelpCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFrameModuleCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFramePaneCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFrameRecentFileCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFrameSessionCmdTarget>(frame));
    m_targets.push_back(std::make_unique<CFrameWindowCmdTarget>(frame));
    // Last: the shared rules decide only what no group decided.
    m_targets.push_back(std::make_unique<CFrameCommandStateCmdTarget>(frame));
}

FrameCommandTargets::~FrameCommandTargets() = default;

BOOL FrameCommandTargets::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // An update handler that calls ContinueRouting counts as not having taken the command, so the
    // next target is still asked.
    for (const auto& target : m_targets)
        if (target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return FALSE;
}
