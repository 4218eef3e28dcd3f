// The facade's log-in, log-out and mode rules. A new server session is built
// on a temporary token and only replaces the current one once it succeeded.
#include "session/QVAccessToken.h"

#include "corelib/QVEnvironment.h"

namespace session {
namespace {
// Presents the server token and the local token as one, with m_mode deciding which of them
// answers. The first token constructed registers itself as the application's token, and a
// destructor clears that entry only if it still points to the dying object; SetApplicationToken
// replaces it without such a test. Both log-ins first prove the new credentials, then end the old
// session and only then change m_mode, because Logout looks at the old mode to choose the token.
std::atomic<IQVAccessToken*> g_appToken{nullptr};
}

QVAccessToken::QVAccessToken() {
    IQVAccessToken* none = nullptr;
    g_appToken.compare_exchange_strong(none, this);
}

QVAccessToken::~QVAccessToken() {
    IQVAccessToken* self = this;
    g_appToken.compare_exchange_strong(self, nullptr);
}

void QVAccessToken::SetApplicationToken(IQVAccessToken* token) {
    g_appToken = token;
}
IQVAccessToken* QVAccessToken::ApplicationToken() {
    return g_appToken;
}

bool QVAccessToken::LoginServer(const std::string& server, int port, bool https, const std::string& user,
                                const std::string& password, int clientType) {
    // Keep-alive verdicts are held off while the session changes hands; both returns below come
    // after they are turned on again.
    m_server.SetKeepAliveEnabled(false);
    ServerAccessToken fresh;
    if (!fresh.LoginToServer(server, port, https, user, password, clientType)) {
        m_server.SetKeepAliveEnabled(true);
        return false;
    }
    // Must come before ApplySession, which points the main access point at the new server; the old
    // session's log-out still needs the old one.
    Logout(false);
    m_server.ApplySession(fresh);
    m_server.SetKeepAliveEnabled(true);
    m_mode = m_server.IsOnline() ? ModeServerOnline : ModeServerApplied;
    return true;
}

bool QVAccessToken::LoginLocal(const std::string& /*user*/, const std::string& password) {
    if (!m_local.VerifyPassword(password))
        return false;
    // The server session ends before local mode is announced, so the main
    // window's last word is "applied", not "ended".
    Logout(false);
    m_local.Apply();
    m_mode = ModeLocal;
    return true;
}

bool QVAccessToken::Logout(bool keep) {
    m_server.GetDisconnectTimer()->Stop(2000);
    if (m_mode == ModeLocal)
        return m_local.Logout();
    return m_server.Logout(keep);
}

bool QVAccessToken::ChangePassword(int, const std::string& oldPassword, const std::string& newPassword) {
    if (m_mode == ModeLocal)
        return m_local.ChangePassword(oldPassword, newPassword);
    return m_server.ChangePassword(oldPassword, newPassword);
}

bool QVAccessToken::MustChangePassword() const {
    if (m_mode == ModeLocal)
        return false;
    // While offline no change is demanded, whatever the session says.
    if (QVEnvironment::Instance()->IsOffline())
        return false;
    return m_server.Session().mustChangePassword;
}

bool QVAccessToken::RemoveConfigFileSecurity() const {
    return m_mode == ModeLocal ? false : m_server.Session().removeConfigFileSecurity;
}

std::string QVAccessToken::GetConfigFileSecurityText() const {
    return m_mode == ModeLocal ? m_local.GetConfigFileSecurityText()
                               : m_server.Session().configFileSecurityText;
}

} // namespace session
