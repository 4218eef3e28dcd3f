#include "commands/FrameCmdTarget.h"

#include "benchbase/Baseline.h"

void CFrameCmdTarget::OnUpdateWorkspaceOpen(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}
