// The workspace events the frame follows: opening and closing a workspace,
// the live-data veto and the text references other modules publish.
#include "benchbase/Baseline.h"
#include "browser/ObjectBrowser.h"
#include "frame/MainFrmShared.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/SplashWnd.h"

#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#ifdef MAPDESK_SHELL_HAS_TASKCORE
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPyPGlobalSet.h"
#endif
#include "chartroom/ChartroomCenter.h"
#ifdef MAPDESK_SHELL_HAS_MAPFILES
#include "mapfiles/mapbrowser/CThumbnailWnd.h"
#endif
#include "devicedata/CPropertyBar.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "session/BenchmarkFailedDevices.h"
#include "session/SessionMessages.h"
#include "shell/CommandRouting.h"
#include "shell/FramePayloads.h"
#include "shell/ShellIds.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"

#include <set>
#include <string>

using namespace shell;
using mainframe::GuiLog;

namespace {
// Starts true and is cleared by the first WorkspaceOpened. While it is true, an opening hides the
// frame behind the splash window; later openings leave the frame on screen.
bool g_firstWorkspace = true;
} // namespace

bool CMainFrame::IsFirstWorkspace() {
    return g_firstWorkspace;
}
// Setting true makes the next opening run behind the splash again, with the frame hidden and then
// shown maximized.
void CMainFrame::SetFirstWorkspace(bool first) {
    g_firstWorkspace = first;
}

// Second half of an opening: OnPublishAfter calls it for kCodeOpening, after OnPublishBefore has
// had its turn with the same code.
void CMainFrame::WorkspaceOpened() {
    SetStatusText(kReady);
    SetTitle(kProductTitle);
    SetWindowText(kProductTitle);
    // Undoes what OnPublishBefore did for a first opening. The flag has to stay true until here:
    // cleared earlier, the splash would stay up and the frame hidden.
    if (g_firstWorkspace) {
        CSplashWnd::Enable(false);
        CSplashWnd::Close();
        ShowWindow(SW_SHOW);
        ShowWindow(SW_SHOWMAXIMIZED);
        RecalcLayout();
        g_firstWorkspace = false;
    }
    // The open workspace shows in the Workspace pane, what is selected in
    // the property pane.
    LayoutStatusBar();
    ShowDockingPane(165, true);
    ShowAllShortcutItems();
    ShowDockingPane(propertypane::kDockingPaneId, true);
    if (ObjectBrowser* browser = GetObjectBrowser()) {
        // The devices that failed in this workspace's last benchmark, as the
        // workspace keeps them, are marked from the first fill on.
        std::set<std::string> failed;
        // The set starts empty, so a workspace with no kept failures also replaces the marks of
        // the one before it.
        session::FailedDevicesList().LoadFromFile(failed);
        browser->SetFailedDevices(std::move(failed));
        browser->Refresh();
    }
    Invalidate();
    RegisterWorkspaceProcedureAnchor();
}

// Offers the workspace's own "Python" folder as a procedure anchor: for a workspace folder
// /data/lab the anchor points at /data/lab/Python. A failure is only logged, so the opening goes
// on without the anchor.
void CMainFrame::RegisterWorkspaceProcedureAnchor() {
#ifdef MAPDESK_SHELL_HAS_TASKCORE
    const std::filesystem::path folder = QVFileSystem::GetCurrentBaselineFolder();
    // With an empty folder the path below would become the bare relative "Python", which depends
    // on the process's current directory.
    if (folder.empty())
        return;
    if (QVPESAnchorManager* anchors = QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()) {
        const QVPESAnchor anchor(kWorkspaceProcedureAnchor, (folder / "Python").string(), "workspace",
                                 "Workspace", false);
        if (!anchors->SetAnchor(anchor))
            GuiLog().warn("The procedures of the workspace could not be offered: %s",
                          (folder / "Python").string().c_str());
    }
#endif
}

// Second half of a closing, called from OnPublishAfter. The panes' contents are cleared earlier,
// by CloseWorkspaceWindows in OnPublishBefore; this part resets the frame itself.
void CMainFrame::WorkspaceClosed() {
    SetStatusText(kReady);
    // The closed workspace's marks go with it.
    if (ObjectBrowser* browser = GetObjectBrowser())
        browser->SetFailedDevices({});
    if (QVEnvironment::Instance()->GetCurrentVersion().GetRunModel() != 6) {
        // Called directly rather than posted, so the tree change is handled before pane 169 is
        // selected.
        OnWorkspaceTreeChanged(0, 0);
        SelectPane(169);
    }
    ShowDockingPane(1523, false);
    PathpanelCenter::Instance()->WorkspaceClosed();
    HideShortcutItems();
    SetTitle(kProductTitle);
    // The map browser lists the closed workspace's maps: it goes, and the
    // next one opens at the next workspace's maps folder.
#ifdef MAPDESK_SHELL_HAS_MAPFILES
    if (m_pThumbnailWnd && ::IsWindow(m_pThumbnailWnd->GetSafeHwnd()))
        m_pThumbnailWnd->SendMessage(WM_CLOSE);
#endif
    ChartroomCenter::Instance()->NotifyBrowserFolder({}, false);
}

// Runs before the workspace closes, from OnPublishBefore, and only when no live retrieval or map
// monitoring is under way. The result is that of the output pane's reset, or true in a build
// without the studio; OnPublishBefore does not look at it.
bool CMainFrame::CloseWorkspaceWindows() {
    ChartroomCenter::Instance()->NotifyMapClosing();
    if (m_pPropertyBar->GetSafeHwnd() != nullptr)
        m_pPropertyBar->ClearForView(nullptr);
    GuiSearchCenter::Instance()->Reset();
    PathpanelCenter::Instance()->ClearPaths();
    PathpanelCenter::Instance()->ClearLog();
    RoutepanelCenter::Instance()->Cleanup();
    SlapanelCenter::Instance()->Cleanup();
    BridgeviewCenter::Instance()->Cleanup();
    // Fixed titles by pane id, put back so that no title set during the closing workspace stays on
    // a pane. An id whose pane is not found is skipped.
    static const std::pair<UINT, const char*> titles[] = {
        {283, "ARP Table"},
        {282, "MAC Table"},
        {551, "CDP Table"},
        {552, "STP Table"},
        {553, "NetFlow"},
        {241, "Procedure Output pane"},
        {915, "L2 Connectivity"},
        {914, "LAN and Switch Table"},
        {284, "One-IP Table"},
        {285, "Compare MAC Table"},
        {289, "Compare CDP Table"},
        {286, "Compare ARP Table"},
        {287, "Compare One-IP Table"},
        {290, "Traffic path log"},
    };
    for (const auto& [id, title] : titles)
        if (CXTPDockingPane* pane = FindPane(id))
            pane->SetTitle(title);
#ifdef MAPDESK_SHELL_HAS_STUDIO
    return ScriptbenchCenter::Instance()->ResetOutputPane();
#else
    return true;
#endif
}

// The veto: 0 refuses, 1 lets the event through. Only a request to use live data can be refused;
// every other publisher or code gets 1 at once.
int MainfrmSubscriber::IsDoable(PublishData data) {
    if (data.nPublisherID != kEventLiveData || data.nCode != kCodeLiveDataUse)
        return 1;
    const char* refusal = nullptr;
    // A running retrieval is tested first and hides the second reason: with m_nLiveData at 1 the
    // user reads kRetrievingTryLater, even if a map is being monitored too.
    if (m_frame->m_nLiveData >= 1)
        refusal = kRetrievingTryLater;
    else if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()); app && app->IsAnyMapMonitoring())
        refusal = kMonitoring;
    if (!refusal)
        return 1;
    // The first byte of the data says whether to tell the user; no data counts as yes. A zero byte
    // only silences the message, the request is still refused.
    const bool show = data.pData == nullptr || *static_cast<const unsigned char*>(data.pData) != 0;
    if (show)
        m_frame->MessageBox(refusal, kProductTitle, MB_OK | MB_ICONINFORMATION);
    return 0;
}

// Returns 1 on every path, so it informs and prepares but refuses nothing; refusing is left to
// IsDoable.
int MainfrmSubscriber::OnPublishBefore(PublishData data) {
    if (data.nPublisherID == kEventLiveData && data.nCode == kCodeLiveDataUse) {
        const bool show = data.pData == nullptr || *static_cast<const unsigned char*>(data.pData) != 0;
        if (show && m_frame->m_nLiveData >= 1)
            m_frame->MessageBox(kRetrievingWait, kProductTitle, MB_OK | MB_ICONINFORMATION);
        else if (show)
            if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()); app && app->IsAnyMapMonitoring())
                m_frame->MessageBox(kMonitoring, kProductTitle, MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    if (data.nPublisherID != kEventWorkspace)
        return 1;
    if (data.nCode == kCodeOpening) {
        if (g_firstWorkspace) {
            CSplashWnd::Enable(true);
            CSplashWnd::Open(nullptr);
            m_frame->ShowWindow(SW_HIDE);
        }
    } else if (data.nCode == kCodeClosing) {
        // Panes and centres are emptied only in the last branch. During a retrieval or monitoring
        // they keep their contents and the user gets a message instead.
        if (m_frame->m_nLiveData >= 1) {
            m_frame->MessageBox(kRetrievingWait, kProductTitle, MB_OK | MB_ICONINFORMATION);
        } else if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()); app && app->IsAnyMapMonitoring()) {
            m_frame->MessageBox(kMonitoring, kProductTitle, MB_OK | MB_ICONINFORMATION);
        } else {
            m_frame->CloseWorkspaceWindows();
            NotepanelCenter::Instance()->WorkspaceClosing();
        }
    }
    return 1;
}

void MainfrmSubscriber::OnPublishAfter(PublishData data) {
    if (data.nPublisherID == kEventTextReference) {
        if (data.pData != nullptr) {
            // The text is copied because PostMessage returns before the message is handled, when
            // the publisher's buffer may be gone. The payload travels as the WPARAM and
            // OnCommandReference takes it back.
            const uintptr_t text =
                MakeFramePayload<TextPayload>(std::string(static_cast<const char*>(data.pData)));
            // A failed post leaves the payload with this function, so it is taken here at once;
            // otherwise it would never be released.
            if (!m_frame->PostMessage(WM_QV_COMMAND_REFERENCE, static_cast<WPARAM>(text), 0))
                TakeFramePayload<TextPayload>(text); // nobody will receive it
        }
        return;
    }
    if (data.nPublisherID != kEventWorkspace)
        return;
    switch (data.nCode) {
    case kCodeOpening:
        m_frame->WorkspaceOpened();
        break;
    case kCodeClosing:
        m_frame->WorkspaceClosed();
        break;
    case kCodeRenamed165:
    case kCodeRenamed167:
        m_frame->SetStatusText(kReady);
        // A workspace named Lab gives the title "Workspace - Lab". With no current workspace the
        // title stays as it was.
        if (CBaseline* ws = CBaseline::Instance())
            m_frame->SetTitle(("Workspace - " + ws->GetName()).c_str());
        m_frame->SetWindowText(kProductTitle);
        break;
    default:
        break;
    }
}

LRESULT CMainFrame::OnCommandReference(WPARAM wParam, LPARAM) {
    // Taking the payload ends the hand-over begun in OnPublishAfter, so it can be done once per
    // message. A value that yields no payload is dropped without a log line.
    const auto text = TakeFramePayload<TextPayload>(static_cast<uintptr_t>(wParam), WM_QV_COMMAND_REFERENCE);
    if (text)
        GuiLog().info("Command reference: %s", text->value.c_str());
    return 0;
}

// ---- routing ---------------------------------------------------------------
