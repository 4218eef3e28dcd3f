// The server session end to end against the loopback workspace server:
// log-in, keep-alive, a forgotten session, lost connection, log-out.
#include "SessionFixture.h"

#include "session/QVAccessToken.h"

#include "dataport/ws/qvwsap.h"
#include "dataport_ws_peer/SoapPeer.h"

#include <atomic>

using namespace session;
using namespace sessiontest;
using wstest::PeerReply;
using wstest::PeerRequest;

namespace {

// Runs a real access token against a loopback server and checks the requests it sends, the
// messages it posts and the state it leaves behind. Each test logs in through Login, then changes
// how m_peer answers or holds its replies, and waits for the effect. Server and local tokens post
// into one recorder, so the order of messages across both can be compared. The token keeps a raw
// pointer to m_action, so TearDown destroys the token while the action still exists.
class AccessTokenTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        m_token = std::make_unique<QVAccessToken>();
        // The handle is a dummy that merely has to be non-null, since an action without a window
        // posts nothing; the recorder takes the messages instead.
        m_action = std::make_unique<ServerAccessTokenAction>(reinterpret_cast<HWND>(1), m_recorder.Poster());
        m_token->GetServerToken()->SetAction(m_action.get());
        // A very short interval, so that tests waiting for many keep-alives finish quickly.
        m_token->GetServerToken()->SetKeepAliveInterval(5);
        m_token->GetLocalToken()->SetMainWindowPoster(m_recorder.MainPoster());
    }
    void TearDown() override {
        m_token.reset();
        SessionTest::TearDown();
    }
    bool Login(const std::string& password = "secret") {
        return m_token->LoginServer("127.0.0.1", m_peer.Port(), false, "admin", password, 0);
    }
    // The server stops answering keep-alives (service unavailable).
    void FailKeepAlives() {
        // Replaces the peer's own answer until a test sets the handler back to nullptr.
        m_peer.On("KeepAlive", [](const PeerRequest&) {
            PeerReply r;
            r.status = 503;
            return r;
        });
    }

    wstest::SoapPeer m_peer;
    std::unique_ptr<QVAccessToken> m_token;
    std::unique_ptr<ServerAccessTokenAction> m_action;
};

// Follows one session from login to logout: the compressed login request, the state after it, the
// keep-alives, the server forgetting the session, and the clean-up.
TEST_F(AccessTokenTest, LoginKeepAliveLostSessionAndLogout) {
    ASSERT_TRUE(Login()) << QVLastError::Instance()->GetLastErrorText();
    EXPECT_EQ(m_token->GetMode(), IQVAccessToken::ModeServerOnline);
    EXPECT_EQ(m_recorder.Messages(), std::vector<UINT>{WM_QV_RELOGIN_DONE});
    EXPECT_EQ(m_recorder.All().at(0).lParam, kAppliedServer);

    const PeerRequest login = m_peer.Requests("Login6").at(0);
    EXPECT_EQ(login.Header("QV-Accept-Encoding"), "qvz1");
    EXPECT_EQ(login.Header("QV-Request-Encoding"), "qvz1");
    EXPECT_NE(login.rawBody, login.body); // compressed on the wire
    EXPECT_EQ(login.Field("sClientType"), "Type_ZU");
    EXPECT_EQ(login.Field("sUserName"), "admin");
    EXPECT_FALSE(login.Field("sMachineName").empty());

    ServerAccessToken& server = *m_token->GetServerToken();
    EXPECT_EQ(server.GetUserId(), 7);
    EXPECT_EQ(server.GetServerVersion(), "9.1");
    EXPECT_EQ(dataport::ws::qvwsaps::Instance().getMainAp().GetServerIp(), m_peer.HostPort());
    EXPECT_FALSE(QVEnvironment::Instance()->IsOffline());
    EXPECT_TRUE(QVEnvironment::Instance()->CanProcessShareWorkSpace());

    ASSERT_TRUE(m_peer.WaitFor("KeepAlive", 2));
    // The keep-alive carries the session value that the login handed out.
    EXPECT_EQ(m_peer.Requests("KeepAlive").at(0).Header("QVC"), "CS1");

    // From here on the peer treats the session as unknown, which the next keep-alive discovers.
    m_peer.ForgetSessions();
    ASSERT_TRUE(m_recorder.WaitFor(WM_QV_SESSION_UNKNOWN));
    EXPECT_TRUE(QVEnvironment::Instance()->IsOffline());

    EXPECT_TRUE(m_token->Logout(false));
    // A logout request still goes out although the server has already forgotten the session.
    ASSERT_EQ(m_peer.Count("Logout"), 1u);
    // The field is "true" even though Logout was called with false, so that argument is not what
    // fills bRemove.
    EXPECT_EQ(m_peer.Requests("Logout").at(0).Field("bRemove"), "true");
    EXPECT_EQ(m_recorder.Messages().back(), WM_QV_SESSION_ENDED);
    EXPECT_FALSE(server.KeepAliveRunning());
    EXPECT_EQ(dataport::ws::qvwsaps::Instance().getMainAp().GetServerIp(), "");
}

TEST_F(AccessTokenTest, FailedSecondLoginLeavesTheFirstSessionIntact) {
    ASSERT_TRUE(Login());
    // Drops the first login's messages, so the empty list checked below speaks for the failed
    // login alone.
    m_recorder.Clear();
    EXPECT_FALSE(Login("wrong"));
    // The leading space is part of the expected text.
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), " The user name or password is incorrect.");
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorCode(), 1201);
    EXPECT_EQ(m_token->GetMode(), IQVAccessToken::ModeServerOnline);
    EXPECT_TRUE(m_token->GetServerToken()->IsKeepAliveEnabled());
    EXPECT_EQ(m_peer.Count("Logout"), 0u);
    EXPECT_EQ(dataport::ws::qvwsaps::Instance().getMainAp().GetCVal(), "CS1");
    EXPECT_TRUE(m_recorder.Messages().empty());

    // A successful one replaces it: the old session is logged out first.
    ASSERT_TRUE(Login());
    EXPECT_EQ(m_peer.Requests("Logout").at(0).Header("QVC"), "CS1");
    // The order matters: the end of the old session is reported before the new one is applied.
    EXPECT_EQ(m_recorder.Messages(), (std::vector<UINT>{WM_QV_SESSION_ENDED, WM_QV_RELOGIN_DONE}));
    // The rejected attempt used up no session value, so the second success gets CS2.
    EXPECT_EQ(dataport::ws::qvwsaps::Instance().getMainAp().GetCVal(), "CS2");
}

TEST_F(AccessTokenTest, UnreachableServerLoginIsAConnectionFailure) {
    int port = 0;
    {
        wstest::SoapPeer gone;
        // The port belonged to a peer that is destroyed at the end of this block, so nothing
        // should be listening on it when the login is tried.
        port = gone.Port();
    }
    EXPECT_FALSE(m_token->LoginServer("127.0.0.1", port, false, "admin", "secret", 1));
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorCode(), -1);
    // rfind with position 0 is a prefix test; the rest of the text depends on the failure and is
    // left unchecked.
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText().rfind("Failed to process the message: ", 0), 0u);
    EXPECT_EQ(m_token->GetMode(), IQVAccessToken::ModeNone);
}

TEST_F(AccessTokenTest, TwentyFourFailedKeepAlivesLoseTheConnection) {
    // Set before the login, so that no keep-alive succeeds and the count starts from the first
    // one.
    FailKeepAlives();
    ASSERT_TRUE(Login());
    ASSERT_TRUE(m_recorder.WaitFor(WM_QV_SESSION_LOST));
    // Exactly 24 requests: the loss is reported at the 24th failure and no further one has been
    // sent.
    EXPECT_EQ(m_peer.Count("KeepAlive"), 24u);
    EXPECT_TRUE(QVEnvironment::Instance()->IsOffline());
    // A zero timeout just looks at what has arrived: failed requests count as a lost connection,
    // not as an unknown session.
    EXPECT_FALSE(m_recorder.WaitFor(WM_QV_SESSION_UNKNOWN, std::chrono::milliseconds(0)));
}

TEST_F(AccessTokenTest, ReconnectAndRenewAfterTheSessionWasLost) {
    ServerAccessToken& server = *m_token->GetServerToken();
    FailKeepAlives();
    ASSERT_TRUE(Login());
    ASSERT_TRUE(m_recorder.WaitFor(WM_QV_SESSION_LOST));

    // The server is back and still knows the session.
    m_peer.On("KeepAlive", nullptr);
    // 1 means that the server answered and still knows the session; further down, 2 means that it
    // answered but the session is gone.
    EXPECT_EQ(server.Reconnect(), 1);
    EXPECT_FALSE(QVEnvironment::Instance()->IsOffline());
    EXPECT_TRUE(server.KeepAliveRunning());

    // It forgets the session: a renewal logs in again with the kept credentials.
    m_peer.ForgetSessions();
    ASSERT_TRUE(m_recorder.WaitFor(WM_QV_SESSION_UNKNOWN));
    EXPECT_EQ(server.Reconnect(), 2);
    m_recorder.Clear();
    // No credentials are passed; the password check on the next line shows that the earlier ones
    // were reused.
    ASSERT_TRUE(server.LoginEntry()) << QVLastError::Instance()->GetLastErrorText();
    EXPECT_EQ(m_peer.Requests("Login6").back().Field("sPwd"), "secret");
    EXPECT_EQ(dataport::ws::qvwsaps::Instance().getMainAp().GetCVal(), "CS2");
    EXPECT_EQ(m_recorder.Messages(), (std::vector<UINT>{WM_QV_SESSION_ENDED, WM_QV_RELOGIN_DONE}));
    EXPECT_TRUE(server.KeepAliveRunning());
}

// Holds a keep-alive inside the peer's handler and disables keep-alives meanwhile. The handler and
// the test share the mutex and condition variable: entered tells the test that a request is in
// flight, and release lets the handler answer.
TEST_F(AccessTokenTest, DisablingKeepAliveDoesNotWaitForARequestInFlight) {
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    std::atomic<bool> entered{false};
    std::atomic<bool> timedOut{false};
    m_peer.On("KeepAlive", [&](const PeerRequest&) {
        std::unique_lock lock(mutex);
        entered = true;
        cv.notify_all();
        // Waiting gives up the mutex, so the test can take it. The five-second limit turns a
        // blocked SetKeepAliveEnabled into a failed check on timedOut instead of a test that hangs
        // forever.
        if (!cv.wait_for(lock, std::chrono::seconds(5), [&] { return release; }))
            timedOut = true;
        PeerReply r;
        r.body = wstest::Response("KeepAlive", "<KeepAliveResult>true</KeepAliveResult>");
        return r;
    });
    ASSERT_TRUE(Login());
    std::unique_lock lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return entered.load(); }));
    // Unlocked before the call under test, since the handler needs the mutex to wake up.
    lock.unlock();
    m_token->GetServerToken()->SetKeepAliveEnabled(false); // would hang here if the pass held the lock
    {
        std::lock_guard g(mutex);
        release = true;
    }
    cv.notify_all();
    m_token->GetServerToken()->SetKeepAliveEnabled(true);
    m_token->Logout(false);
    EXPECT_FALSE(timedOut);
}

TEST_F(AccessTokenTest, ServerTestAndPreLoginQuery) {
    ServerAccessToken& server = *m_token->GetServerToken();
    EXPECT_TRUE(server.TestServer("127.0.0.1", m_peer.Port(), false));
    // The server test goes out without the request-encoding header that the login request carries.
    EXPECT_FALSE(m_peer.Requests("HW2").at(0).HasHeader("QV-Request-Encoding"));

    m_peer.On("HW2", [](const PeerRequest&) {
        PeerReply r;
        // A reply other than the expected one fails the test without recording an error, as the
        // check on the empty error shows.
        r.body = wstest::Response("HW2", "<HW2Result>99</HW2Result>");
        return r;
    });
    QVLastError::Instance()->Clear();
    EXPECT_FALSE(server.TestServer("127.0.0.1", m_peer.Port(), false));
    EXPECT_TRUE(QVLastError::Instance()->GetQVError().IsEmpty());

    // Offline does not stop the session's own requests.
    QVEnvironment::Instance()->SetLoginOffline(true);
    std::string workspace;
    EXPECT_TRUE(server.GetPreInfo("127.0.0.1", m_peer.Port(), false, workspace));
    EXPECT_EQ(workspace, "Campus");
}

// With no session open, logging out succeeds, sends no request and posts no message.
TEST_F(AccessTokenTest, LogoutBeforeAnyLoginSendsNothing) {
    EXPECT_TRUE(m_token->Logout(false));
    EXPECT_TRUE(m_peer.Requests().empty());
    EXPECT_TRUE(m_recorder.Messages().empty());
}

// Switching to local mode first ends the server session, then reports the local one, told apart by
// kAppliedLocal in lParam.
TEST_F(AccessTokenTest, LocalLoginAfterServerSessionEndsWithApplied) {
    ASSERT_TRUE(Login());
    m_recorder.Clear();
    ASSERT_TRUE(m_token->LoginLocal("ignored", ""));
    EXPECT_EQ(m_token->GetMode(), IQVAccessToken::ModeLocal);
    const auto posted = m_recorder.All();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, WM_QV_SESSION_ENDED);
    EXPECT_EQ(posted[1].message, WM_QV_RELOGIN_DONE);
    EXPECT_EQ(posted[1].lParam, kAppliedLocal);
    EXPECT_TRUE(QVEnvironment::Instance()->IsLocalMode());
    EXPECT_FALSE(m_token->MustChangePassword());
}

// Checks the action alone, without a token or server.
TEST(ServerAccessTokenActionTest, PostsEachChangeAndTheTwoHourTextOnce) {
    MessageRecorder recorder;
    ServerAccessTokenAction action(reinterpret_cast<HWND>(1), recorder.Poster());
    action.SessionApplied();
    action.LoggedOut();
    action.ConnectionLost();
    action.SessionLost();
    action.DisconnectedTooLong();
    action.DisconnectedTooLong();
    // Six calls give five messages, because the second DisconnectedTooLong is swallowed. The
    // literal numbers pin the message values themselves, so renumbering a constant makes this
    // fail.
    EXPECT_EQ(recorder.Messages(), (std::vector<UINT>{0x499, 0x49A, 0x496, 0x497, 0x49C}));
    EXPECT_EQ(recorder.All().back().text, kDisconnectedTooLongText);

    MessageRecorder none;
    // With a null window nothing is posted, even though a working poster was supplied.
    ServerAccessTokenAction orphan(nullptr, none.Poster());
    orphan.SessionApplied();
    orphan.DisconnectedTooLong();
    EXPECT_TRUE(none.Messages().empty());
}

TEST_F(AccessTokenTest, DisconnectTimerFiresTheTooLongMessage) {
    ServerAccessToken& server = *m_token->GetServerToken();
    // The interval is shortened before Run, so the timer starts with the short one.
    server.SetDisconnectInterval(5);
    ASSERT_TRUE(server.GetDisconnectTimer()->Run());
    ASSERT_TRUE(m_recorder.WaitFor(WM_QV_DISCONNECTED_TOO_LONG));
    EXPECT_EQ(m_recorder.All().back().text, kDisconnectedTooLongText);
}

} // namespace

namespace {

using Clock = std::chrono::steady_clock;

TEST_F(AccessTokenTest, LogoutWithAKeepAliveInFlightReturnsWithinASecond) {
    ASSERT_TRUE(Login());
    m_peer.Hold("KeepAlive"); // the server sits on the keep-alive's answer
    // Waits until the request has reached the peer, so the logout really overlaps a keep-alive
    // that is still unanswered.
    ASSERT_TRUE(m_peer.WaitForArrival("KeepAlive"));
    const auto start = Clock::now();
    EXPECT_TRUE(m_token->Logout(false));
    // Only keep-alives are held, so the logout itself gets its answer; the limit shows that it
    // does not wait for the held one.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(m_peer.Count("Logout"), 1u);
    EXPECT_FALSE(dynamic_cast<ServerAccessToken*>(m_token->GetServerToken())->KeepAliveRunning());

    // The next log-in starts a fresh keep-alive at once.
    m_peer.Release();
    const auto again = Clock::now();
    ASSERT_TRUE(Login());
    EXPECT_LT(Clock::now() - again, std::chrono::seconds(1));
}

TEST_F(AccessTokenTest, AHungServerHoldsNeitherTheLogoutNorTheTokensEnd) {
    ASSERT_TRUE(Login());
    m_peer.Hold(""); // accepts connections, answers nothing
    ASSERT_TRUE(m_peer.WaitForArrival("KeepAlive"));
    auto start = Clock::now();
    EXPECT_TRUE(m_token->Logout(false));
    // Here the logout request goes unanswered too, so it may use its whole timeout; the extra
    // second is slack for slow machines.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(ServerAccessToken::kLogoutTimeoutMs + 1000));
    m_peer.Release();
    ASSERT_TRUE(Login());
    m_peer.Hold("");
    ASSERT_TRUE(m_peer.WaitForArrival("KeepAlive"));
    start = Clock::now();
    // Destroys the token while it is still logged in. The bound is tighter than for the logout
    // above: ending the token must not wait for the held answer.
    m_token.reset(); // its keep-alive has a request out
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    m_peer.Release();
}

} // namespace
