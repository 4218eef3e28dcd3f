// The session facade that the application object owns for the whole run: a
// mode and the server and local tokens it switches between.
#pragma once

#include "session/IQVAccessToken.h"
#include "session/LocalAccessToken.h"
#include "session/ServerAccessToken.h"

#include <atomic>

namespace session {

class QVAccessToken : public IQVAccessToken {
public:
    // The first token made becomes the application's until it goes.
    QVAccessToken();
    ~QVAccessToken() override;
    QVAccessToken(const QVAccessToken&) = delete;
    QVAccessToken& operator=(const QVAccessToken&) = delete;

    ServerAccessToken* GetServerToken() override { return &m_server; }
    LocalAccessToken* GetLocalToken() override { return &m_local; }
    bool LoginServer(const std::string& server, int port, bool https, const std::string& user,
                     const std::string& password, int clientType) override;
    bool LoginLocal(const std::string& user, const std::string& password) override;
    bool Logout(bool keep) override;
    bool ChangePassword(int unused, const std::string& oldPassword, const std::string& newPassword) override;
    int GetMode() const override { return m_mode; }
    bool MustChangePassword() const override;
    bool RemoveConfigFileSecurity() const override;
    std::string GetConfigFileSecurityText() const override;

    // The application's token, for windows that reach it without the
    // application object (the log-in and set-up dialogs, the URL builders).
    static void SetApplicationToken(IQVAccessToken* token);
    static IQVAccessToken* ApplicationToken();

private:
    ServerAccessToken m_server;
    LocalAccessToken m_local;
    std::atomic<int> m_mode{ModeNone};
};

} // namespace session
