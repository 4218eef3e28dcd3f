// The frame's topology build and the workspace save asked for by message.
#include "shell/MainFrm.h"

#include "frame/MainFrmShared.h"

#include "browser/ObjectBrowser.h"

#include "benchbase/Baseline.h"

#include "mfc/CDocument.h"

using namespace shell;

bool CMainFrame::RunTopologyBuild(CNetworkBase& network) {
    ShowProgress(-1, 0);
    const bool built = network.Rebuild(false, nullptr, nullptr);
    ShowProgress(1, 1);
    if (ObjectBrowser* browser = GetObjectBrowser())
        browser->Refresh();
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
