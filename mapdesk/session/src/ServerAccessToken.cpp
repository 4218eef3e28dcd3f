// The server session: log-in on a private access point, applying the session
// to the main access point, log-out, and the keep-alive loop. Session members
// are touched on the GUI thread only; the keep-alive thread works through the
// main access point, the environment flags and the callback.
#include "session/ServerAccessToken.h"

#include "dataport/ws/CQVSoapHttp.h"
#include "dataport/ws/qvwsap.h"
#include "dataport/ws/qvwsuser.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"

#include <log4cpp/Category.hh>
#include <unistd.h>

#include <algorithm>

using dataport::ws::kS_OK;
using dataport::ws::qvwsap;
using dataport::ws::qvwsaps;

namespace session {
namespace {

// Logs in to a server, keeps the session alive and tells the action callback when it is applied,
// ended or lost. LoginToServer fills m_session through a private access point and leaves the main
// one alone; ApplySession copies that session, sets up the main access point and the environment,
// and starts the keep-alive thread. The thread ends itself after reporting a loss, until Reconnect
// or another ApplySession starts it again. m_lock and m_generation keep it from acting on answers
// that date from before a switch.
log4cpp::Category& KeepAliveLog() {
    return log4cpp::Category::getInstance("jms_send");
}

std::string ComputerName() {
    // Zero-filled and with its last byte held back from gethostname, so the text is terminated
    // even when the name is cut off.
    char name[256] = {0};
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

std::string HostAndPort(const std::string& server, int port) {
    return server + ":" + std::to_string(port);
}

// A private access point and its user client, as log-in, test and the
// pre-log-in query use them.
struct PrivateUserClient {
    // Declared before client so that it outlives it: members are destroyed in reverse order.
    qvwsap ap;
    std::unique_ptr<qvwsuser::CqvwsuserT> client;

    PrivateUserClient(const std::string& server, int port, bool https, bool qvz1) {
        ap.SetServerIp(HostAndPort(server, port));
        ap.SetHttps(https);
        client = ap.CreateQVWsUser();
        client->SetTimeout(ServerAccessToken::kLoginTimeoutMs);
        client->SetOfflineCheck(false);
        if (qvz1) {
            client->SetAcceptEncoding("qvz1");
            client->SetRequestEncoding("qvz1");
        }
    }
};

bool FailWith(dataport::ws::CQVSoapSocketClientT& client, int number = -1) {
    return SetQVErrorFalse(client.GetErrorText(), number);
}

bool UnknownError() {
    return SetQVErrorFalse("Unknown error", -1);
}

} // namespace

void ServerKeepAlive::ThreadProc() {
    m_token->KeepAliveProc(*this);
}

bool TimerThreadAction::OnTimer() {
    if (!m_token)
        return true;
    if (IServerAccessTokenAction* action = m_token->GetAction())
        action->DisconnectedTooLong();
    return false;
}

// The timer gets a raw pointer to m_timerAction, so that member has to be declared, and thus
// built, before m_disconnectTimer.
ServerAccessToken::ServerAccessToken()
    : m_keepAlive(std::make_unique<ServerKeepAlive>(this)),
      m_timerAction(std::make_unique<TimerThreadAction>(this)),
      m_disconnectTimer(std::make_unique<TimerThread>(m_timerAction.get(), kDisconnectIntervalMs)) {}

// The users go before what they use: the cancel flag makes a request still out give up, then the
// keep-alive object goes, and the timer is stopped and released before the action it calls.
ServerAccessToken::~ServerAccessToken() {
    m_keepAliveCancel = true;
    m_keepAlive.reset();
    m_disconnectTimer->Stop(4000);
    m_disconnectTimer.reset();
    m_timerAction.reset();
}

// The count goes up on switching off and on alike, so KeepAliveProc can tell that a request was
// sent before either.
void ServerAccessToken::SetKeepAliveEnabled(bool enabled) {
    std::lock_guard lock(m_lock);
    m_keepAliveEnabled = enabled;
    ++m_generation;
}

bool ServerAccessToken::IsKeepAliveEnabled() const {
    std::lock_guard lock(m_lock);
    return m_keepAliveEnabled;
}

bool ServerAccessToken::LoginToServer(const std::string& server, int port, bool https,
                                      const std::string& user, const std::string& password, int clientType) {
    try {
        // These fields are written even if the log-in then fails, so logging in directly on a live
        // token would overwrite them; LoginEntry uses a fresh one.
        m_session.server = server;
        m_session.port = port;
        m_session.user = user;
        m_session.requestedClientType = clientType;

        PrivateUserClient pc(server, port, https, true);
        qvwsuser::LoginInfo info;
        info.sOldSessionId = m_session.sessionId;
        info.sMachineName = ComputerName();
        info.sUserName = user;
        info.sPwd = password;
        info.sClientType = clientType == 0 ? "Type_ZU" : clientType == 1 ? "Type_VY" : "Type_YZO";
        bool result = false;
        qvwsuser::LoginRetInfo ret;
        const auto hr = pc.client->Login6(info, &result, &ret);
        // Status 500 is let through: that failure ends at the last return, which passes on the
        // client's error number instead of -1.
        if (hr != kS_OK && pc.client->GetStatusCode() != 500)
            return FailWith(*pc.client);
        if (hr == kS_OK && result) {
            m_session.sessionTimeout = ret.nSessionTimeout;
            m_session.userId = ret.nUserID;
            m_session.userClientType = ret.nUserClientType;
            m_session.sessionId = ret.sNewSessionID;
            m_session.serverVersion = ret.sSVNVersion;
            m_session.mustChangePassword = ret.bChangePassword;
            m_session.removeConfigFileSecurity = ret.bRemoveConfigFileSecurity;
            m_session.configFileSecurityText = ret.sConfigFileSecurityRemoveStr;
            m_session.password = password;
            m_session.https = https;
            m_session.online = true;
            m_session.loggedIn = true;
            m_session.sessionClientValue = pc.ap.GetCVal();
            return true;
        }
        if (hr == kS_OK && !result)
            return SetQVErrorFalse("The server refused the log-in.", pc.client->GetErrorNumber());
        return FailWith(*pc.client, pc.client->GetErrorNumber());
    } catch (...) {
        return UnknownError();
    }
}

void ServerAccessToken::CopyFrom(const ServerAccessToken& other) {
    m_session = other.m_session;
}

void ServerAccessToken::StartKeepAlive() {
    if (m_keepAlive->Run())
        return;
    // A pass from the previous session is still out; its request gives up at
    // once and its answer is dropped, so the new session starts afresh.
    StopKeepAlive(Threader::kInfinite);
    m_keepAlive->Run();
}

bool ServerAccessToken::StopKeepAlive(unsigned waitMs) {
    m_keepAliveCancel = true;
    const bool stopped = m_keepAlive->Stop(waitMs);
    // After a timeout the flag stays set, so the pass still out keeps being told to give up; a
    // StartKeepAlive that finds it running waits without limit and clears the flag.
    if (stopped)
        m_keepAliveCancel = false;
    return stopped;
}

bool ServerAccessToken::ApplySession(const ServerAccessToken& source) {
    try {
        CopyFrom(source);
        qvwsap& main = qvwsaps::Instance().getMainAp();
        // The thread started below sends through the main access point, so address, HTTPS and
        // client value must be in place first.
        main.SetServerIp(HostAndPort(m_session.server, m_session.port));
        main.SetHttps(m_session.https);
        main.SetCVal(m_session.sessionClientValue);
        QVEnvironment* env = QVEnvironment::Instance();
        env->SetOffline(!m_session.online);
        env->SetLoginOffline(!m_session.online);
        env->SetCanProcessShareWorkSpace(m_session.userClientType == 0);
        env->SetLocalMode(false);
        StartKeepAlive();
        m_disconnectTimer->Stop(4000);
        if (IServerAccessTokenAction* action = m_action)
            action->SessionApplied();
        return true;
    } catch (...) {
        return UnknownError();
    }
}

bool ServerAccessToken::LoginEntry() {
    ServerAccessToken fresh;
    SetKeepAliveEnabled(false);
    // Logs in again with the stored data on a fresh token, so a refusal leaves the present session
    // as it was.
    const bool ok = fresh.LoginToServer(m_session.server, m_session.port, m_session.https, m_session.user,
                                        m_session.password, m_session.requestedClientType);
    SetKeepAliveEnabled(true);
    if (!ok)
        return false;
    Logout(false);
    return ApplySession(fresh);
}

int ServerAccessToken::Reconnect() {
    // The verdict is 0 for a failed request, 2 for an answer that says not alive and 1 for alive.
    // Only 1 goes on to restart the thread, which ended itself when it reported the loss.
    const int r = SendKeepAlive();
    if (r != 1)
        return r;
    QVEnvironment::Instance()->SetOffline(false);
    StartKeepAlive();
    m_disconnectTimer->Stop(4000);
    return 1;
}

void ServerAccessToken::DropServer() {
    qvwsap& main = qvwsaps::Instance().getMainAp();
    main.SetCVal("");
    main.SetServerIp("");
}

int ServerAccessToken::SendKeepAlive() {
    try {
        auto client = qvwsaps::Instance().getMainAp().CreateQVWsUser();
        const long long seconds = CGlobalSet::GetConf().GetIntValue("KeepLive", "TimeOut", 1000);
        // Computed in 64 bits, so a large setting cannot overflow. The default of 1000 gives
        // 1,000,000 ms before the cap at kMaxKeepAliveTimeoutMs; a setting of 0 or less becomes
        // 1000 ms.
        const long long ms = std::clamp<long long>(seconds * 1000, 1000, kMaxKeepAliveTimeoutMs);
        client->SetTimeout(static_cast<unsigned>(ms));
        client->SetOfflineCheck(false);
        bool alive = false;
        if (client->KeepAlive(&alive) != kS_OK) {
            SetQVErrorFalse(client->GetErrorText(), -1);
            return 0;
        }
        return alive ? 1 : 2;
    } catch (...) {
        UnknownError();
        return 0;
    }
}

bool ServerAccessToken::TestServer(const std::string& server, int port, bool https) {
    try {
        PrivateUserClient pc(server, port, https, false);
        int answer = 0;
        if (pc.client->HW2(&answer) != kS_OK)
            return FailWith(*pc.client);
        // Any other number gives false without setting an error here.
        return answer == 100;
    } catch (...) {
        return UnknownError();
    }
}

bool ServerAccessToken::GetPreInfo(const std::string& server, int port, bool https,
                                   std::string& workspaceName) {
    try {
        PrivateUserClient pc(server, port, https, true);
        bool result = false;
        std::string name;
        if (pc.client->GetPreInfo(&result, &name) != kS_OK)
            return FailWith(*pc.client);
        workspaceName = name;
        return true;
    } catch (...) {
        return UnknownError();
    }
}

bool ServerAccessToken::Logout(bool keep) {
    if (!m_session.loggedIn)
        return true;
    // The keep-alive goes first: a pass still out would otherwise hear that
    // the server forgot the session it is just ending, and report it lost.
    StopKeepAlive(2000);
    try {
        if (m_session.online) {
            auto client = qvwsaps::Instance().getMainAp().CreateQVWsUser();
            client->SetTimeout(kLogoutTimeoutMs);
            if (client->Logout(!keep) != kS_OK)
                SetQVErrorFalse(client->GetErrorText(), -1); // the local side is cleaned up all the same
            // The log-out goes through the main access point, so its address may be cleared only
            // after the request was sent.
            DropServer();
        }
    } catch (...) {
        UnknownError();
    }
    m_disconnectTimer->Stop(4000);
    if (IServerAccessTokenAction* action = m_action)
        action->LoggedOut();
    // Cleared even when the request failed; a second call then returns at the top without another
    // LoggedOut.
    m_session.loggedIn = false;
    return true;
}

bool ServerAccessToken::ChangePassword(const std::string& oldPassword, const std::string& newPassword) {
    try {
        auto client = qvwsaps::Instance().getMainAp().CreateQVWsUser();
        bool changed = false;
        if (client->ChangePwd(oldPassword, newPassword, &changed) != kS_OK)
            return FailWith(*client);
        if (!changed)
            return SetQVErrorFalse("The server did not change the password. Please check the old password.",
                                   -1);
        // LoginEntry logs in with the stored password, so it must follow the change.
        m_session.password = newPassword;
        m_session.mustChangePassword = false; // the server asked for exactly this
        return true;
    } catch (...) {
        return UnknownError();
    }
}

// Returns, and so ends the pass, on a stop request, on a lost session or after
// kMaxKeepAliveFailures failures in a row.
int ServerAccessToken::KeepAliveProc(Threader& thread) {
    dataport::ws::ScopedCancelFlag cancel(&m_keepAliveCancel);
    int failures = 0;
    for (;;) {
        if (thread.IsRequestStop(m_keepAliveInterval))
            return 0;
        std::uint64_t generation = 0;
        {
            // The lock covers only this look at the state; held during the request, it would block
            // SetKeepAliveEnabled for as long as the server takes to answer.
            std::lock_guard lock(m_lock);
            if (!m_keepAliveEnabled)
                continue;
            generation = m_generation;
        }
        // A success reported by the main access point also ends the row of failures.
        if (qvwsaps::Instance().getMainAp().TestRequestSuccess())
            failures = 0;
        const int r = SendKeepAlive();
        if (r != 1)
            KeepAliveLog().info("Keep-Alive Failed: %s", QVLastError::Instance()->GetLastErrorText().c_str());
        // Tested again because a stop may have come during the request, and its result must not
        // count against a session that is being ended.
        if (thread.IsRequestStop(0))
            return 0;

        // The verdict is acted on under the lock, and only when no log-in or
        // log-out began while the request was out.
        std::lock_guard lock(m_lock);
        // If a request leaves at generation 4 and a log-in then switches keep-alive off and on,
        // the count is 6: keep-alive is enabled again, yet the old answer is dropped.
        if (!m_keepAliveEnabled || generation != m_generation)
            continue;
        QVEnvironment* env = QVEnvironment::Instance();
        if (r == 1) {
            env->SetOffline(false);
            failures = 0;
            continue;
        }
        if (r == 2) {
            KeepAliveLog().info("Keep-Alive No User");
            env->SetOffline(true);
            // The callback runs on this thread with m_lock held, so it must be quick and must not
            // wait for this thread to end.
            if (IServerAccessTokenAction* action = m_action)
                action->SessionLost();
            return 0;
        }
        ++failures;
        KeepAliveLog().info("Keep-Alive Failed to connect server: %d", failures);
        // Below the limit the environment stays as it is; only the failure that reaches it sets
        // offline and reports the loss.
        if (failures < kMaxKeepAliveFailures)
            continue;
        env->SetOffline(true);
        if (IServerAccessTokenAction* action = m_action)
            action->ConnectionLost();
        return 0;
    }
}

} // namespace session
