// The main frame's commands that open another workspace and close the open
// one. In a local session the engineer picks one of the local workspaces;
// the open one is closed and the chosen one opened, each step announced to
// the panes and modules through the workspace events.
#include "shell/MainFrm.h"

#include "frame/MainFrmShared.h"

#include "shell/CDlgOpenWorkspace.h"
#include "shell/GuiApp.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVLastError.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"
#include "mfc/CWinApp.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/livekit/CQVServiceOther.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "session/IQVAccessToken.h"

using namespace shell;

namespace {

bool IsLocalSession() {
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    const session::IQVAccessToken* token = app ? app->GetAccessToken() : nullptr;
    return token && token->GetMode() == session::IQVAccessToken::ModeLocal;
}

// The open maps before their workspace goes: saved (Yes), left as they are
// (No), or the whole change given up (Cancel, or a map that was not saved).
bool LetMapsGo(CMainFrame* frame) {
    const std::vector<CDocument*> maps = mainframe::OpenMapDocuments();
    if (maps.empty())
        return true;
    const int answer = frame->MessageBox(kSaveMaps, kProductTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        for (CDocument* doc : maps)
            if (doc->IsModified() && !doc->DoFileSave())
                return false;
    return true;
}

std::string LastErrorOr(const std::string& fallback) {
    const std::string text = QVLastError::Instance()->GetLastErrorText();
    return text.empty() ? fallback : text;
}

} // namespace

bool CMainFrame::CloseWorkspaceAnnounced() {
    QVLastError::Instance()->Clear();
    EventPublisher events(this);
    events.DoBefore(kEventWorkspace, kCodeClosing);
    if (!QVRootImpl::Instance()->CloseCurrentBaseline(true, true, nullptr))
        return false;
    events.DoAfter(kEventWorkspace, kCodeClosing);
    return true;
}

bool CMainFrame::OpenLocalWorkspaceAnnounced(const QVGuid2& id) {
    QVLastError::Instance()->Clear();
    EventPublisher events(this);
    events.DoBefore(kEventWorkspace, kCodeOpening);
    if (!QVRootImpl::Instance()->OpenBaseline(id))
        return false;
    // The next start of the program opens it again.
    CGlobalSet::GetConf().SetValue("global", "LastBaselineID", id.ToString());
    events.DoAfter(kEventWorkspace, kCodeOpening);
    return true;
}

