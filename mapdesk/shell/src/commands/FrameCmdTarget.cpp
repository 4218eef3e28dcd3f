/*
 * Answers what several command groups ask: a workspace is open when a CBaseline instance exists,
 * and monitors may run when the level for a shared or a local workspace is allowed.
 */
#include "commands/FrameCmdTarget.h"

#include "shell/FrameCommandIds.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "outside/modhub/GuiCenter.h"

void CFrameCmdTarget::OnUpdateWorkspaceOpen(CCmdUI* pCmdUI) {
    pCmdUI->Enable(WorkspaceOpen());
}

bool CFrameCmdTarget::WorkspaceOpen() {
    return CBaseline::Instance() != nullptr;
}

bool CFrameCmdTarget::MonitorLevelAllowed() {
    const int level = QVEnvironment::Instance()->IsShareWorkspace() ? shell::kLevelMonitorShared
                                                                    : shell::kLevelMonitorLocal;
    return GuiCenter::Instance()->IsLevelAllowed(level);
}
