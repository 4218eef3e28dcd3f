// The main window's side of the server token's callback: each state change
// becomes a private message posted to the owner window, so the window handles
// it on the GUI thread whichever thread noticed it.
#pragma once

#include "session/IQVAccessToken.h"
#include "win32/Win32Types.h"

#include <atomic>
#include <functional>

namespace session {

using MessagePoster = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;
// ::PostMessage of the window layer.
MessagePoster WindowPoster();

class ServerAccessTokenAction : public IServerAccessTokenAction {
public:
    explicit ServerAccessTokenAction(HWND owner, MessagePoster poster = WindowPoster());

    void SessionApplied() override;
    void LoggedOut() override;
    void ConnectionLost() override;
    void SessionLost() override;
    // Only the first call posts; the program ends on that message.
    void DisconnectedTooLong() override;

private:
    void Post(UINT message, LPARAM lParam = 0);
    HWND m_owner;
    MessagePoster m_poster;
    std::atomic<bool> m_sentTooLong{false};
};

} // namespace session
