// The session dialogs as the main frame and start-up open them.
#include "session/SessionWindows.h"

#include "session/CBenchMarkZYDlg.h"
#include "session/CDlgChangePass.h"
#include "session/CDlgDisconnectedToAppliance.h"
#include "session/CDlgLogin.h"
#include "session/CDlgWorkspaceNullTip.h"
#include "session/NetworkServerWindows.h"
#include "session/QVAccessToken.h"
#include "session/ServerAccessTokenAction.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "corelib/TimerThread.h"
#include "mfc/CWnd.h"
#include "win32/MessageBox.h"

#include <QScreen>
#include <QWidget>
#include <log4cpp/Category.hh>
#include <vector>

namespace session {
namespace {

// Opens the session dialogs on behalf of the main frame and start-up, and holds the state they
// share. The constructor connects the token to an action that reports to the frame, and the
// destructor takes that connection back. The connection-status, connection-lost and benchmark
// windows are modeless and kept between calls, while login and password change run modally. A
// restore request that arrives during a relogin is parked and collected afterwards. Both losing
// the connection and declining the relogin start the disconnect timer.
log4cpp::Category& SessionLog() {
    return log4cpp::Category::getInstance("gui");
}

} // namespace

SessionWindows::SessionWindows(HWND frame, IQVAccessToken* token)
    : m_frame(frame), m_token(token), m_action(std::make_unique<ServerAccessTokenAction>(frame)) {
    // The token gets a raw pointer to the action, which this object owns; the destructor has to
    // withdraw it.
    if (m_token)
        m_token->GetServerToken()->SetAction(m_action.get());
    // The connection-status log lives hidden beside the frame for its life.
    m_status = std::make_unique<CApConnStatusDlg>();
    m_status->Create(CApConnStatusDlg::IDD, CWnd::FromHandle(m_frame));
    m_status->ShowWindow(SW_HIDE);
}

SessionWindows::~SessionWindows() {
    // The action is withdrawn only if it is still ours, so one installed later by someone else
    // stays in place.
    if (m_token && m_token->GetServerToken()->GetAction() == m_action.get())
        m_token->GetServerToken()->SetAction(nullptr);
    // The keep-alive thread may be inside a call of the action just now; it
    // only posts to a window that is going, so it stays for the process.
    static std::vector<std::unique_ptr<ServerAccessTokenAction>> retired;
    retired.push_back(std::move(m_action));
    if (m_lost)
        m_lost->DestroyWindow();
    if (m_status)
        m_status->DestroyWindow();
    if (CBenchMarkZYDlg* benchmark = m_benchmark) {
        // The dialog holds the address of m_benchmark, a member of this dying object, so that
        // address is taken back before the window is destroyed.
        benchmark->SetOwnerSlot(nullptr);
        benchmark->DestroyWindow();
        delete benchmark;
    }
}

// Creates the benchmark window on first use and afterwards brings the same one to the front.
void SessionWindows::ShowLocalBenchmark() {
    if (!m_benchmark) {
        m_benchmark = new CBenchMarkZYDlg;
        m_benchmark->Create(CBenchMarkZYDlg::IDD, CWnd::FromHandle(m_frame));
        // The dialog keeps the address of this member, so a SessionWindows must stay at one place
        // in memory while the benchmark exists.
        m_benchmark->SetOwnerSlot(&m_benchmark);
    }
    // SW_RESTORE first, so a minimized window comes back to its normal size.
    m_benchmark->ShowWindow(SW_RESTORE);
    m_benchmark->ShowWindow(SW_SHOW);
    if (QWidget* w = m_benchmark->GetWidget()) {
        w->raise();
        w->activateWindow();
    }
}

void SessionWindows::ShowServerDropped(const std::string& line) {
    if (!m_status || !m_status->m_hWnd)
        return;
    m_status->AppendLog(line);
    if (QWidget* w = m_status->GetWidget()) {
        const QWidget* frame = CWnd::FromHandle(m_frame) ? CWnd::FromHandle(m_frame)->GetWidget() : nullptr;
        const QRect area = frame ? frame->geometry() : w->screen()->availableGeometry();
        // Centres the log on the frame, or on the screen when there is no frame. For a frame 1000
        // wide at x 0 the centre is 499, so a log 460 wide starts at 269.
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
        w->raise();
    }
}

void SessionWindows::StartDisconnectTimer() {
    if (m_token)
        if (TimerThread* timer = m_token->GetServerToken()->GetDisconnectTimer())
            timer->Run(); // already running: it keeps its time
}

void SessionWindows::ShowConnectionLost() {
    SessionLog().warn("The connection to the server is lost");
    if (!m_lost)
        m_lost = std::make_unique<CDlgDisconnectedToAppliance>(m_frame, m_token);
    // The dialog object is reused; its window is created again if it has none at the moment.
    if (m_lost->m_hWnd == nullptr)
        m_lost->Create(CDlgDisconnectedToAppliance::IDD, CWnd::FromHandle(m_frame));
    StartDisconnectTimer();
    m_lost->ShowWindow(SW_SHOW);
}

// Asks for a new login after the server has dropped the session. On success the new user name and
// password become the current ones. On cancel the user is told about the limits, the disconnect
// timer starts and the result is false.
bool SessionWindows::ReloginAfterSessionUnknown() {
    SessionLog().warn("The server no longer knows this session");
    CDlgLogin dlg(0, nullptr, m_token);
    dlg.SetExplanation(kSessionUnknownText);
    // DoModal runs its own message loop, so the frame can still receive messages meanwhile; the
    // flag lets HoldWhileRelogin recognise them.
    m_reloginOpen = true;
    const INT_PTR answer = dlg.DoModal();
    m_reloginOpen = false;
    if (answer == IDOK) {
        CGlobalSet::SetCurUser(dlg.GetUserName());
        CGlobalSet::SetPassword(dlg.GetPassword());
        return true;
    }
    if (CWnd* frame = CWnd::FromHandle(m_frame))
        frame->MessageBox(kLimitedText, "Quorvane Ke Mapdesk", MB_OK);
    StartDisconnectTimer();
    return false;
}

bool SessionWindows::HoldWhileRelogin(WPARAM wParam, LPARAM lParam) {
    if (!m_reloginOpen)
        return false;
    // One pair is kept: a later request replaces an earlier one.
    m_heldRestore = std::make_pair(wParam, lParam);
    return true;
}

// Hands over the parked request and clears it, so it is delivered once. Empty when nothing was
// held.
std::optional<std::pair<WPARAM, LPARAM>> SessionWindows::TakeHeldRestore() {
    return std::exchange(m_heldRestore, std::nullopt);
}

// Returns true when no change is due or the change succeeded, and false when the dialog ends
// otherwise. The mandatory flag adds a message for cancelling; it does not alter the result.
bool SessionWindows::ChangeExpiredPassword(bool mandatory) {
    if (!m_token || !m_token->MustChangePassword())
        return true;
    CWnd* frame = CWnd::FromHandle(m_frame);
    ::MessageBox(frame ? frame->m_hWnd : nullptr, kPasswordExpired, "Login", MB_OK | MB_ICONINFORMATION);
    CDlgChangePass dlg(frame, m_token);
    if (mandatory)
        dlg.SetCancelMessage(kPasswordExpired);
    return dlg.DoModal() == IDOK;
}

void SessionWindows::ChangePassword() {
    CWnd* frame = CWnd::FromHandle(m_frame);
    // A local session has no need of the server here, so offline mode blocks just the other modes.
    if (QVEnvironment::Instance()->IsOffline() && m_token &&
        m_token->GetMode() != IQVAccessToken::ModeLocal) {
        if (frame)
            frame->MessageBox(
                "Failed to continue this operation because the mapdesk is currently in offline mode.",
                "Quorvane Ke Mapdesk", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CDlgChangePass dlg(frame, m_token);
    dlg.DoModal();
}

// Used before a frame exists, hence the null parents. False tells the caller that start-up cannot
// go on.
bool CompleteStartupLogin(IQVAccessToken& token) {
    if (!token.MustChangePassword())
        return true;
    ::MessageBox(nullptr, SessionWindows::kPasswordExpired, "Login", MB_OK | MB_ICONINFORMATION);
    CDlgChangePass dlg(nullptr, &token);
    if (dlg.DoModal() == IDOK)
        return true;
    // Start-up ends; the session it opened ends with it.
    token.Logout(false);
    return false;
}

} // namespace session
