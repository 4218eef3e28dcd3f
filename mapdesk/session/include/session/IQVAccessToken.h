// The session's interfaces as the rest of the program sees them: the access
// token facade, its server and local tokens, and the callback through which
// the server token reports to the main window.
#pragma once

#include <string>

class TimerThread;

namespace session {

class IServerAccessTokenAction {
public:
    virtual ~IServerAccessTokenAction() = default;
    virtual void SessionApplied() = 0;
    virtual void LoggedOut() = 0;
    virtual void ConnectionLost() = 0;
    virtual void SessionLost() = 0;
    virtual void DisconnectedTooLong() = 0;
};

class IQVServerAccessToken {
public:
    virtual ~IQVServerAccessToken() = default;
    virtual void SetAction(IServerAccessTokenAction* action) = 0;
    virtual IServerAccessTokenAction* GetAction() const = 0;
    virtual bool TestServer(const std::string& server, int port, bool https) = 0;
    virtual bool LoginEntry() = 0;
    // 0 failure, 1 reconnected, 2 the server no longer knows the user.
    virtual int Reconnect() = 0;
    virtual void DropServer() = 0;
    // 0 failure, 1 alive, 2 no user.
    virtual int SendKeepAlive() = 0;
    virtual int GetUserId() const = 0;
    virtual std::string GetServerVersion() const = 0;
    virtual bool IsOnline() const = 0;
    virtual TimerThread* GetDisconnectTimer() = 0;
    virtual bool GetPreInfo(const std::string& server, int port, bool https, std::string& workspaceName) = 0;
};

class IQVLocalAccessToken {
public:
    virtual ~IQVLocalAccessToken() = default;
    virtual bool CheckPassword(const std::string& password) = 0;
    virtual bool ChangePassword(const std::string& oldPassword, const std::string& newPassword) = 0;
};

class IQVAccessToken {
public:
    enum Mode { ModeNone = 0, ModeLocal = 1, ModeServerOnline = 2, ModeServerApplied = 3 };

    virtual ~IQVAccessToken() = default;
    virtual IQVServerAccessToken* GetServerToken() = 0;
    virtual IQVLocalAccessToken* GetLocalToken() = 0;
    virtual bool LoginServer(const std::string& server, int port, bool https, const std::string& user,
                             const std::string& password, int clientType) = 0;
    virtual bool LoginLocal(const std::string& user, const std::string& password) = 0;
    virtual bool Logout(bool keep) = 0;
    virtual bool ChangePassword(int unused, const std::string& oldPassword,
                                const std::string& newPassword) = 0;
    virtual int GetMode() const = 0;
    virtual bool MustChangePassword() const = 0;
    virtual bool RemoveConfigFileSecurity() const = 0;
    virtual std::string GetConfigFileSecurityText() const = 0;
};

} // namespace session
