// Posting the server token's state changes to the main window.
#include "session/ServerAccessTokenAction.h"

#include "session/SessionMessages.h"
#include "win32/Messages.h"

namespace session {

// Reports the server token's state changes to one owner window as queued messages, through a
// replaceable poster, so the notifying code does not wait for the window to handle them.
MessagePoster WindowPoster() {
    return [](HWND wnd, UINT msg, WPARAM w, LPARAM l) { return ::PostMessage(wnd, msg, w, l) != FALSE; };
}

ServerAccessTokenAction::ServerAccessTokenAction(HWND owner, MessagePoster poster)
    : m_owner(owner), m_poster(std::move(poster)) {}

void ServerAccessTokenAction::Post(UINT message, LPARAM lParam) {
    // With no owner or an empty poster the notice is dropped quietly.
    if (m_owner && m_poster)
        m_poster(m_owner, message, 0, lParam);
}

void ServerAccessTokenAction::SessionApplied() {
    // CDlgDisconnectedToAppliance posts the same message with a zero lParam; this value marks the
    // other source.
    Post(WM_QV_RELOGIN_DONE, kAppliedServer);
}
void ServerAccessTokenAction::LoggedOut() {
    Post(WM_QV_SESSION_ENDED);
}
void ServerAccessTokenAction::ConnectionLost() {
    Post(WM_QV_SESSION_LOST);
}
void ServerAccessTokenAction::SessionLost() {
    Post(WM_QV_SESSION_UNKNOWN);
}

void ServerAccessTokenAction::DisconnectedTooLong() {
    // The exchange comes last, so a call without an owner leaves the flag unset.
    if (!m_owner || !m_poster || m_sentTooLong.exchange(true))
        return;
    const LPARAM text = MakeSessionText(kDisconnectedTooLongText);
    if (!m_poster(m_owner, WM_QV_DISCONNECTED_TOO_LONG, 0, text))
        TakeSessionText(text); // nobody will receive it
}

} // namespace session
