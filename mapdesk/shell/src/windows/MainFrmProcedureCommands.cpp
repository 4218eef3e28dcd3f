// The frame's procedure commands: the studio, the result manager, runs on
// the map on screen and the targets result pages ask to show.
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

void CMainFrame::OnOpenProcedureStudio() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    if (CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(this))
        studio->ShowWindow(SW_SHOW);
#endif
}

void CMainFrame::OnActiveStudioFrame() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    ScriptbenchCenter::Instance()->GetActiveStudioFrame();
#endif
}

void CMainFrame::OnShowResultManager() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    ScriptbenchCenter::Instance()->ShowResultManager(this);
#endif
}

// Without an open map the run dialog opens without a target; with one, the
// map view hands over its saved map.
void CMainFrame::OnRunProceduresOnMap() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (CTopologyView* view = GetActiveMapView(); view && view->GetDocument()) {
        view->RunProceduresOnMap();
        return;
    }
#endif
    ScriptbenchCenter::Instance()->RunOnTarget(nullptr);
#endif
}

void CMainFrame::OnOutputPaneTitle() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(this);
    CXTPDockingPane* pane = FindPane(kOutputPaneId);
    if (output == nullptr || pane == nullptr)
        return;
    CString title;
    output->GetWindowText(title);
    pane->SetTitle(title);
    ShowDockingPane(kOutputPaneId, true);
#endif
}

// A target picked in a result page: a map opens, a device shows in the
// Workspace pane. Paths are drawn by the path panel, which this platform
// does not have yet. The value stays the sender's.
void CMainFrame::ShowRunTarget(QVPESRunParamTypeDataBase* target) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (target == nullptr)
        return;
    if (auto* map = dynamic_cast<QVPESRunParamTypeDataMap*>(target)) {
        const std::string file = map->GetMapFile();
        if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()); app && !file.empty())
            app->OpenMapFile(file);
    } else if (auto* path = dynamic_cast<QVPESRunParamTypeDataPath*>(target)) {
        // A path of the result is drawn on the map that shows it, else on
        // the active map.
        if (const std::optional<PathEntity> shown =
                PathEntity::FromRoutingPath(path->GetRoutingPath(), path->GetPathId()))
            CContextHelper::ShowPathOnMap(&*shown, true);
    } else if (dynamic_cast<QVPESRunParamTypeDataDevice*>(target)) {
        ShowDockingPane(165, true);
        SelectPane(165);
    }
#else
    (void)target;
#endif
}
