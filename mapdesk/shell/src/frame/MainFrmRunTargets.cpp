// The targets that result pages ask the frame to show.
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
