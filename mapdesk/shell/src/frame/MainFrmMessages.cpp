// The frame's private messages: texts of other programs, and the
// session's connection notices.
#include "frame/MainFrmShared.h"
#include "shell/CloseSequence.h"
#include "shell/CommandRouting.h"
#include "shell/LongWorkWait.h"
#include "shell/MainFrm.h"
#include "shell/StartupRules.h"

#include "outside/livekit/CQVServiceOther.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/versionhub/VersionhubCenterImpl.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#ifdef MAPDESK_SHELL_HAS_MAPS
#include "chartroom/ChartroomCenter.h"
#endif
#include "session/SessionMessages.h"
#include "session/SessionWindows.h"
#include "shell/FramePayloads.h"
#include "shell/ShellIds.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"
#include <cstdlib>
#include <ctime>

using namespace shell;
using mainframe::GuiLog;

namespace {
// Handles what reaches the frame as private messages: text from another program goes to the log
// and, where maps are built in, to the chartroom, while session notices update the connection
// panes, start page, session windows and update service. A lost connection may lead to a new
// log-in, and a restore arriving during it is held and then replayed through the restore handler.
// A fatal error ends the process through this replaceable function, whose default, _Exit, runs no
// destructors or atexit handlers.
std::function<void(int)> g_fatalExit = [](int code) { std::_Exit(code); };
} // namespace

// Replaces the exit for the whole process, not for one frame. Pass a callable function: calling an
// empty std::function throws.
void CMainFrame::SetFatalExit(std::function<void(int)> exitFn) {
    g_fatalExit = std::move(exitFn);
}

BOOL CMainFrame::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct) {
    if (pCopyDataStruct == nullptr || pCopyDataStruct->lpData == nullptr)
        return TRUE;
    const std::string text = CopyDataText(pCopyDataStruct->lpData, pCopyDataStruct->cbData);
    GuiLog().info("Text from another program: %s", text.c_str());
#ifdef MAPDESK_SHELL_HAS_MAPS
    ChartroomCenter::Instance()->ReceiveText(text);
#endif
    return TRUE;
}

LRESULT CMainFrame::OnServerNotice(WPARAM wParam, LPARAM lParam) {
    // The payload is taken before lParam is checked, so a notice that is then ignored has still
    // used up its record.
    const auto payload = TakeFramePayload<TextPayload>(static_cast<uintptr_t>(wParam), WM_QV_SERVER_NOTICE);
    const std::string* server = payload ? &payload->value : nullptr;
    if (!server || lParam != 2)
        return 0;
    // A server that is connected again by now gets no log entry and no warning.
    if (CQVServiceOther::ConnectedAP(*server))
        return 0;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char when[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2, 5 at 9:07:02 gives 2024-03-05
    // 09:07:02.
    std::snprintf(when, sizeof when, "%4d-%.2d-%.2d %.2d:%.2d:%.2d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    m_connectionLog.push_back("disconnected to " + *server + "(" + when + ")\n");
    GuiLog().info(m_connectionLog.back());
    if (m_pSessionWindows)
        m_pSessionWindows->ShowServerDropped(m_connectionLog.back());
    WatchpaneCenter::Instance()->ServerLost(*server);
    return 0;
}

LRESULT CMainFrame::OnApplianceDisconnected(WPARAM, LPARAM) {
    OnConnectionPane(0, 1);
    OnConnectionPane(0, 3);
    PostMessage(WM_QV_REFRESH_START_PAGE, 0, 0);
    if (m_pSessionWindows)
        m_pSessionWindows->ShowConnectionLost();
    return 0;
}

LRESULT CMainFrame::OnConnectionLost(WPARAM, LPARAM) {
    // The running update is cancelled before the log-in starts; automatic updating resumes at the
    // end, whether or not the log-in succeeded.
    VersionhubCenterImpl::Instance()->CancelUpdate(true, true);
    OnConnectionPane(0, 3);
    if (m_pSessionWindows && !m_pSessionWindows->ReloginAfterSessionUnknown()) {
        OnConnectionPane(0, 1);
        OnConnectionPane(0, 3);
        PostMessage(WM_QV_REFRESH_START_PAGE, 0, 0);
    }
    // The new session is completed only now that its log-in dialog is gone.
    if (m_pSessionWindows)
        if (const auto held = m_pSessionWindows->TakeHeldRestore())
            OnConnectionRestored(held->first, held->second);
    VersionhubCenterImpl::Instance()->StartAutoUpdate();
    return 0;
}

LRESULT CMainFrame::OnConnectionRestored(WPARAM wParam, LPARAM lParam) {
    // This test comes before any change to the frame, so a held notice leaves nothing half done.
    // OnConnectionLost later calls this handler again with the same two values.
    if (m_pSessionWindows && m_pSessionWindows->HoldWhileRelogin(wParam, lParam))
        return 0; // the log-in that sent it still waits in its dialog
    OnConnectionPane(wParam, lParam);
    PostMessage(WM_QV_REFRESH_START_PAGE, 0, 0);
    // The device tables show the data of the session before; they are opened afresh.
    GuiCenter::Instance()->CloseDeviceWindows();
    if (m_pSessionWindows)
        m_pSessionWindows->ChangeExpiredPassword(true); // cannot be cancelled here
    VersionhubCenterImpl::Instance()->StartAutoUpdate();
    return 0;
}

LRESULT CMainFrame::OnConnectionReset(WPARAM, LPARAM) {
    // The message posted below needs a window to go to.
    if (m_hWnd == nullptr)
        return 0;
    OnConnectionPane(0, 1);
    OnConnectionPane(0, 3);
    PostMessage(WM_QV_REFRESH_START_PAGE, 0, 0);
    return 0;
}

LRESULT CMainFrame::OnFatalError(WPARAM, LPARAM lParam) {
    // The text is the session's heap string (the disconnect timer's notice).
    const std::string text = session::TakeSessionText(lParam);
    // The text is captured by value because a deferred quit runs after this handler has returned
    // and its local string is gone.
    const auto quit = [text] {
        if (!text.empty())
            ::MessageBox(nullptr, text.c_str(), kProductTitle, MB_OK | MB_ICONERROR);
        g_fatalExit(0);
    };
    // An import still writing the workspace's data folder ends first.
    if (LongWorkWait::Defer(GetWidget(), "fatal exit", quit)) {
        GuiLog().info("The session's quit waits for the long work to end.");
        return 0;
    }
    // Reached only when nothing was deferred; otherwise the wait holds the same closure, and
    // running it here too would cut the work short.
    quit();
    return 0;
}

LRESULT CMainFrame::OnRestartRequest(WPARAM, LPARAM) {
    // The request is set before the close is posted, so it is already in place when WM_CLOSE is
    // handled.
    RestartRequest::Set();
    PostMessage(WM_CLOSE, 0, 0);
    return 0;
}

// ---- close -----------------------------------------------------------------
