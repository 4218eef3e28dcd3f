// The main frame's road into the workspace wizard: a new workspace, or the
// open one revisited.
#include "shell/MainFrm.h"

#include "MainFrmShared.h"

#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "session/wizard/CCreateBaselineDialog.h"

using namespace shell;

void CMainFrame::OnNewWorkspace() {
    RunWorkspaceWizard(true);
    GuiCenter::Instance()->CloseDeviceWindows();
}

void CMainFrame::OnWorkspaceWizard() {
    if (CBaseline::Instance() == nullptr) {
        OnNewWorkspace();
        return;
    }
    RunWorkspaceWizard(false);
}

void CMainFrame::RunWorkspaceWizard(bool askSave) {
    QVRootImpl* root = QVRootImpl::Instance();
    // A local workspace writes each change as it is made, so there is no
    // unsaved workspace to ask about before another one replaces it; the
    // maps are files of their own and stay open.
    if (root->GetCurrentBaseline() && !mainframe::AdmitsWholeWorkspace())
        return;
    session::CCreateBaselineDialog wizard(this, askSave ? 1 : 0);
    wizard.DoModal();
}

// The workspace module starts a new workspace through this frame's command.
static_assert(BenchpanelCenter::kNewWorkspaceCommand == ID_NEW_WORKSPACE);
