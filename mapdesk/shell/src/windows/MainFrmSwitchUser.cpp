// The main frame's Switch User: the open maps are saved or left and closed,
// then the log-in dialog logs another account in on the running session.
#include "shell/MainFrm.h"

#include "MainFrmShared.h"

#include "shell/GuiApp.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "session/CDlgLogin.h"

#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"

using namespace shell;

bool CMainFrame::CloseMapsForSwitch() {
    const std::vector<CDocument*> maps = mainframe::OpenMapDocuments();
    const bool unsaved = std::any_of(maps.begin(), maps.end(), [](CDocument* d) { return d->IsModified(); });
    if (unsaved) {
        const int answer = MessageBox(kSaveMaps, kProductTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES)
            for (CDocument* doc : maps)
                if (doc->IsModified() && !doc->DoFileSave())
                    return false; // a map that was not saved stays open, and so does the session
    }
    for (CDocument* doc : mainframe::OpenMapDocuments())
        doc->OnCloseDocument();
    return true;
}

void CMainFrame::OnSwitchUser() {
    if (CBaseline::Instance() && !mainframe::AdmitsWholeWorkspace())
        return;
    // The workspace itself is written as it changes; the maps are asked about.
    if (!CloseMapsForSwitch())
        return;
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    session::CDlgLogin dlg(1, this, app ? app->GetAccessToken() : nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    CGlobalSet::SetCurUser(dlg.GetUserName());
    OnConnectionPane(0, QVEnvironment::Instance()->IsOffline() ? 0 : 2);
    OnConnectionPane(0, 0);
    SetPaneTextById(kPaneUser, CGlobalSet::GetCurUser());
    OnExpandRibbon();
}
