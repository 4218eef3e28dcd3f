// The main frame's side of the session: it installs the server token's
// callback (so every state change reaches the frame as a private message),
// keeps the one lost-session window, and runs the session dialogs that the
// frame's handlers open (re-log-in after a forgotten session, the password
// change). The frame owns one for its life.
#pragma once

#include "win32/Win32Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace session {

class IQVAccessToken;
class ServerAccessTokenAction;
class CDlgDisconnectedToAppliance;
class CApConnStatusDlg;
class CBenchMarkZYDlg;

class SessionWindows {
public:
    static constexpr const char* kSessionUnknownText = "The current session is disconnected unexpectively...";
    static constexpr const char* kLimitedText =
        "Your mapdesk lost the connection to the server,As a result only limited functions are "
        "available.\nPlease save your work immediately and try to login to the server again.\nIf "
        "login failed, your mapdesk will exit automatically in 2 hours.";
    static constexpr const char* kPasswordExpired = "Your password has expired and must be changed.";

    SessionWindows(HWND frame, IQVAccessToken* token);
    ~SessionWindows();
    SessionWindows(const SessionWindows&) = delete;
    SessionWindows& operator=(const SessionWindows&) = delete;

    // The server could not be reached: the lost-session window (created on
    // first use) shows and the two-hour timer runs.
    void ShowConnectionLost();
    // The server forgot the session: the log-in dialog asks for a new one.
    // True after a log-in; otherwise the limited-functions notice was shown
    // and the two-hour timer runs.
    bool ReloginAfterSessionUnknown();
    // The session's "applied" message (0x499) arrives while the log-in that
    // applied it still waits in its dialog: completing it then would open the
    // expiry notice over a dialog that still says "Connecting to". While the
    // re-log-in dialog is up the message is held (true) and handed back by
    // TakeHeldRestore once the dialog has closed.
    bool HoldWhileRelogin(WPARAM wParam, LPARAM lParam);
    std::optional<std::pair<WPARAM, LPARAM>> TakeHeldRestore();
    bool ReloginOpen() const { return m_reloginOpen; }
    // When the session says the password has expired: the notice, then the
    // change-password dialog. With mandatory set the dialog cannot be
    // cancelled. True when no change was due or the password was changed.
    bool ChangeExpiredPassword(bool mandatory);
    // The change-password command of the frame.
    void ChangePassword();
    void StartDisconnectTimer();

    // The local benchmark window: made on first use, shown and brought to the
    // front; it stays until the engineer closes it while idle.
    void ShowLocalBenchmark();
    CBenchMarkZYDlg* LocalBenchmarkWindow() const { return m_benchmark; }

    // A network server dropped: the line goes into the connection-status log,
    // which comes up centred over the frame.
    void ShowServerDropped(const std::string& line);

    CDlgDisconnectedToAppliance* LostSessionWindow() const { return m_lost.get(); }
    CApConnStatusDlg* ConnectionStatusWindow() const { return m_status.get(); }

private:
    HWND m_frame;
    IQVAccessToken* m_token;
    std::unique_ptr<ServerAccessTokenAction> m_action;
    std::unique_ptr<CDlgDisconnectedToAppliance> m_lost;
    std::unique_ptr<CApConnStatusDlg> m_status;
    CBenchMarkZYDlg* m_benchmark = nullptr; // owns itself; cleared when it goes
    bool m_reloginOpen = false;
    std::optional<std::pair<WPARAM, LPARAM>> m_heldRestore;
};

// What start-up does after the log-in dialog closed with a session: the
// expired-password change, whose failure ends the session again.
bool CompleteStartupLogin(IQVAccessToken& token);

} // namespace session
