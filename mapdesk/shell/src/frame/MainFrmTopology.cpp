// The frame's topology build and the workspace save asked for by message.
#include "shell/MainFrm.h"

#include "frame/MainFrmShared.h"

#include "shell/GuiApp.h"
#include "shell/ShellIds.h"
#include "shell/WorkspacePane.h"

#include "benchbase/Baseline.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"

#if defined(MAPDESK_SHELL_HAS_MAPS) && defined(MAPDESK_SHELL_HAS_MAPFILES)
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "mapfiles/MapValidation.h"
#endif

#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"
#include "mfc/CWinApp.h"

#include <algorithm>
#include <filesystem>

using namespace shell;

namespace {
constexpr int kRebuildLevel = 6;

// The network of the open workspace, when the root lets it be rebuilt now.
CNetworkBase* RebuildableNetwork() {
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !mainframe::AdmitsWholeWorkspace())
        return nullptr;
    return ws->GetNetwork();
}
} // namespace

bool CMainFrame::RunTopologyBuild(CNetworkBase& network) {
    ShowProgress(-1, 0);
    const bool built = network.Rebuild(false, nullptr, nullptr);
    ShowProgress(1, 1);
    if (CWorkspacePane* pane = GetWorkspacePane())
        pane->Refresh();
    return built;
}

// wParam: the maps are saved too (the command); the automatic save leaves
// them to the engineer.
LRESULT CMainFrame::OnSaveWorkspaceMessage(WPARAM wParam, LPARAM) {
    // The local workspace writes each change as it is made: what is open is
    // on disk already.
    if (wParam != 0)
        for (CDocument* doc : mainframe::OpenMapDocuments())
            if (doc->IsModified() && !doc->GetPathName().IsEmpty())
                doc->DoFileSave();
    SetStatusText("Workspace saved.");
    return 1;
}
