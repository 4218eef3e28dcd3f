// The session on a workspace server: log-in over the user web service, the
// session applied to the program's main access point, the keep-alive thread
// that notices a lost session, and the two-hour disconnect timer.
#pragma once

#include "session/IQVAccessToken.h"

#include "corelib/Threader.h"
#include "corelib/TimerThread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace session {

class ServerAccessToken;

class ServerKeepAlive : public Threader {
public:
    explicit ServerKeepAlive(ServerAccessToken* token) : m_token(token) {}
    ~ServerKeepAlive() override { Stop(); }

protected:
    void ThreadProc() override;

private:
    ServerAccessToken* m_token;
};

class TimerThreadAction : public ITimerThreadAction {
public:
    explicit TimerThreadAction(ServerAccessToken* token) : m_token(token) {}
    bool OnTimer() override;

private:
    ServerAccessToken* m_token;
};

// What a log-in establishes; copied from a temporary token when applied.
struct ServerSession {
    bool online = false;
    bool loggedIn = false;
    std::string sessionClientValue;
    std::string server;
    int port = 0;
    bool https = false;
    int userId = -1;
    std::string user;
    std::string password; // memory only, for re-log-in
    int sessionTimeout = 0;
    std::string sessionId;
    std::string serverVersion;
    int requestedClientType = 0;
    int userClientType = 0;
    bool mustChangePassword = false;
    bool removeConfigFileSecurity = false;
    std::string configFileSecurityText;
};

class ServerAccessToken : public IQVServerAccessToken {
public:
    static constexpr unsigned kKeepAliveIntervalMs = 5000;
    static constexpr unsigned kDisconnectIntervalMs = 7200000;
    static constexpr int kMaxKeepAliveFailures = 24;
    static constexpr unsigned kLoginTimeoutMs = 60000;
    // A keep-alive never waits longer than this for its answer, whatever
    // "KeepLive"/"TimeOut" says, so a dead server cannot stall the session.
    static constexpr unsigned kMaxKeepAliveTimeoutMs = 30000;
    // The log-out request waits no longer than this: the local side is
    // cleaned up whatever the server says, so a hung server cannot hold the
    // program's exit or the next log-in.
    static constexpr unsigned kLogoutTimeoutMs = 2000;

    ServerAccessToken();
    ~ServerAccessToken() override;
    ServerAccessToken(const ServerAccessToken&) = delete;
    ServerAccessToken& operator=(const ServerAccessToken&) = delete;

    // IQVServerAccessToken
    void SetAction(IServerAccessTokenAction* action) override { m_action = action; }
    IServerAccessTokenAction* GetAction() const override { return m_action; }
    bool TestServer(const std::string& server, int port, bool https) override;
    bool LoginEntry() override;
    int Reconnect() override;
    void DropServer() override;
    int SendKeepAlive() override;
    int GetUserId() const override { return m_session.userId; }
    std::string GetServerVersion() const override { return m_session.serverVersion; }
    bool IsOnline() const override { return m_session.online; }
    TimerThread* GetDisconnectTimer() override { return m_disconnectTimer.get(); }
    bool GetPreInfo(const std::string& server, int port, bool https, std::string& workspaceName) override;

    bool LoginToServer(const std::string& server, int port, bool https, const std::string& user,
                       const std::string& password, int clientType);
    bool ApplySession(const ServerAccessToken& source);
    bool Logout(bool keep);
    bool ChangePassword(const std::string& oldPassword, const std::string& newPassword);
    // Disabling waits only for a keep-alive verdict being acted on, never for
    // a request in flight; that request's answer is then dropped.
    void SetKeepAliveEnabled(bool enabled);
    bool IsKeepAliveEnabled() const;
    void CopyFrom(const ServerAccessToken& other);
    int KeepAliveProc(Threader& thread);

    const ServerSession& Session() const { return m_session; }
    bool IsLoggedIn() const { return m_session.loggedIn; }
    bool KeepAliveRunning() const { return m_keepAlive->IsRunning(); }

    // Test seams: shorter rhythms than five seconds and two hours.
    void SetKeepAliveInterval(unsigned ms) { m_keepAliveInterval = ms; }
    void SetDisconnectInterval(unsigned ms) { m_disconnectTimer->SetInterval(ms); }

private:
    void StartKeepAlive();
    // Ends the keep-alive thread; a request it has in flight gives up at once.
    bool StopKeepAlive(unsigned waitMs);

    ServerSession m_session;
    std::atomic<IServerAccessTokenAction*> m_action{nullptr};
    std::unique_ptr<ServerKeepAlive> m_keepAlive;
    std::unique_ptr<TimerThreadAction> m_timerAction;
    std::unique_ptr<TimerThread> m_disconnectTimer;
    mutable std::mutex m_lock; // keep-alive enabled and the generation
    bool m_keepAliveEnabled = true;
    std::uint64_t m_generation = 0;
    std::atomic<unsigned> m_keepAliveInterval{kKeepAliveIntervalMs};
    std::atomic<bool> m_keepAliveCancel{false}; // watched by the keep-alive's requests
};

} // namespace session
