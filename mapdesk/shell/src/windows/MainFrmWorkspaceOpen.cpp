// The main frame's commands that open another workspace and close the open
// one. In a local session the engineer picks one of the local workspaces;
// the open one is closed and the chosen one opened, each step announced to
// the panes and modules through the workspace events.
#include "shell/MainFrm.h"

#include "MainFrmShared.h"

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

void CMainFrame::OnOpenWorkspace() {
    if (!IsLocalSession()) {
        // The server's workspaces are listed and opened by the workspace module.
        std::string opened;
        if (BenchpanelCenter::Instance()->OpenWorkspace(opened)) {
            CQVServiceOther::Cleanup();
            GuiCenter::Instance()->CloseDeviceWindows();
        }
        return;
    }
    const CBaseline* current = CBaseline::Instance();
    const QVGuid2 previous = current ? current->GetGuid() : QVGuid2();
    shell::OpenWorkspaceList list(QVRootImpl::Instance()->GetBaselineList(), previous);
    if (list.Empty()) {
        MessageBox(kNoLocalWorkspaces, kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CDlgOpenWorkspace dialog(this, std::move(list));
    if (dialog.DoModal() != IDOK || dialog.Chosen() < 0)
        return;
    // The open workspace chosen again stays open as it is.
    if (dialog.List().IsOpen(dialog.Chosen()))
        return;
    const BaselineInfo chosen = dialog.List().At(dialog.Chosen());
    if (!LetMapsGo(this))
        return;
    if (current && !CloseWorkspaceAnnounced()) {
        MessageBox((kCloseWorkspaceFailed + LastErrorOr("the workspace refused.")).c_str(), kProductTitle,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!OpenLocalWorkspaceAnnounced(chosen.guid)) {
        const std::string why = LastErrorOr("");
        MessageBox((kOpenWorkspaceFailed + chosen.name + (why.empty() ? "." : ". " + why)).c_str(),
                   kProductTitle, MB_OK | MB_ICONEXCLAMATION);
        // The engineer is not left without the workspace that was open.
        if (previous.IsValid())
            OpenLocalWorkspaceAnnounced(previous);
        return;
    }
    CQVServiceOther::Cleanup();
    GuiCenter::Instance()->CloseDeviceWindows();
}

void CMainFrame::OnCloseWorkspace() {
    // A running search of the workspace keeps it open.
    if (GuiSearchCenter::Instance()->IsSearchRunning() || !CBaseline::Instance())
        return;
    CQVServiceOther::Cleanup();
    if (!CloseWorkspaceAnnounced())
        MessageBox((kCloseWorkspaceFailed + LastErrorOr("the workspace refused.")).c_str(), kProductTitle,
                   MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnUpdateCloseWorkspace(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}
