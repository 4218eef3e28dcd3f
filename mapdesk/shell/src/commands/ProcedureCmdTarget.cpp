// The frame's procedure commands: the studio, the result manager, runs on the map on screen and the output
// pane's title.
#include "commands/ProcedureCmdTarget.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "centres/ContextHelper.h"
#include "centres/RunParamTypes.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "maps/CTopologyView.h"
#include "mfc/CDocument.h"
#include "pathpanel/PathEntity.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "shell/ShellIds.h"
#include "win32/Kernel.h"

using namespace shell;

// Forwards the procedure commands to the one ScriptbenchCenter, which supplies the studio, the
// result manager, the runs and the output window. The frame is passed along where a window is
// asked for. Each body is compiled only with MAPDESK_SHELL_HAS_STUDIO; the map entries stay
// without it, and the commands then do nothing.
BEGIN_MESSAGE_MAP(CFrameProcedureCmdTarget, CFrameCmdTarget)
ON_COMMAND(34470, &CFrameProcedureCmdTarget::OnOpenProcedureStudio)
ON_COMMAND(34504, &CFrameProcedureCmdTarget::OnActiveStudioFrame)
ON_COMMAND(34532, &CFrameProcedureCmdTarget::OnShowResultManager)
ON_COMMAND(34530, &CFrameProcedureCmdTarget::OnRunProceduresOnMap)
ON_COMMAND(34543, &CFrameProcedureCmdTarget::OnOutputPaneTitle)
END_MESSAGE_MAP()

void CFrameProcedureCmdTarget::OnOpenProcedureStudio() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    // The centre may return no frame, in which case nothing is shown.
    if (CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(&m_frame))
        studio->ShowWindow(SW_SHOW);
#endif
}

void CFrameProcedureCmdTarget::OnActiveStudioFrame() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    // The returned value is dropped; the call is made for its effect alone.
    ScriptbenchCenter::Instance()->GetActiveStudioFrame();
#endif
}

void CFrameProcedureCmdTarget::OnShowResultManager() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    ScriptbenchCenter::Instance()->ShowResultManager(&m_frame);
#endif
}

// Without an open map the run dialog opens without a target; with one, the
// map view hands over its saved map.
void CFrameProcedureCmdTarget::OnRunProceduresOnMap() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
#ifdef MAPDESK_SHELL_HAS_MAPS
    // A view without a document does not count as an open map, so the run then falls through to
    // the dialog without a target. The same happens in a build without maps.
    if (CTopologyView* view = m_frame.GetActiveMapView(); view && view->GetDocument()) {
        view->RunProceduresOnMap();
        return;
    }
#endif
    ScriptbenchCenter::Instance()->RunOnTarget(nullptr);
#endif
}

void CFrameProcedureCmdTarget::OnOutputPaneTitle() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(&m_frame);
    CXTPDockingPane* pane = m_frame.FindPane(CMainFrame::kOutputPaneId);
    // Both are needed: the window supplies the title and the pane receives it. If either is
    // absent, nothing changes and the pane is not opened.
    if (output == nullptr || pane == nullptr)
        return;
    CString title;
    output->GetWindowText(title);
    // The title is set before the pane is shown, so the pane does not appear with an old one.
    pane->SetTitle(title);
    m_frame.ShowDockingPane(CMainFrame::kOutputPaneId, true);
#endif
}
