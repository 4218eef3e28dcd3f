// The log-in and server set-up dialogs on real widgets, answered through the
// window layer's modal hook, against the loopback workspace server.
#include "SessionFixture.h"

#include "session/CDlgApSetup.h"
#include "session/CDlgLogin.h"
#include "session/QVAccessToken.h"

#include "corelib/QVFileSystem.h"
#include "dataport_ws_peer/SoapPeer.h"
#include "win32/ModalHook.h"

#include <QApplication>

#include <functional>

using namespace session;
using namespace sessiontest;
using win32::ModalContext;
using win32::ModalHook;
using win32::ModalKind;

namespace {

// Answers the dialog with script and every message box by recording its text
// and pressing OK (or the answer given).
class Answers {
public:
    // The hook takes this for the first dialog and leaves it empty, so a script answers one dialog
    // and must be set again for another.
    std::function<void(ModalContext&)> script;
    std::function<void(ModalContext&)> nested; // the dialog a script's dialog opens
    // Kept in the order the boxes appeared. Tests compare the whole list, so an extra, missing or
    // reordered box fails them.
    std::vector<std::string> boxes;
    // Read when a box appears, so a test can still set it after constructing the object. It then
    // holds for every box this object answers.
    int boxAnswer = IDOK;

    // The hook captures this, so the object must stay where it was built until its destructor
    // takes the hook off.
    Answers() {
        m_token = ModalHook::Push([this](ModalContext& m) {
            if (m.Kind() == ModalKind::MessageBox) {
                boxes.push_back(m.Text());
                m.End(boxAnswer);
                return true;
            }
            // With neither function set the hook returns false and leaves the dialog unanswered.
            // The reporter installed in SetUp turns an unanswered modal into a test failure.
            if (m.Kind() == ModalKind::Dialog && (script || nested)) {
                std::function<void(ModalContext&)> run;
                // The function is moved out before it runs. If script opens a second dialog while
                // running, the hook is entered again, finds script empty and takes nested; without
                // the swap it would run script a second time.
                std::swap(run, script ? script : nested);
                run(m);
                return true;
            }
            return false;
        });
    }
    ~Answers() { ModalHook::Remove(m_token); }

private:
    int m_token;
};

// Each test gets its own loopback server and its own access token. The dialogs work on that token,
// so a test can read the log-in mode from it after DoModal returns.
class DialogTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ModalHook::SetTestMode(true);
        ModalHook::SetUnansweredReporter(
            [](const std::string& d) { ADD_FAILURE() << "unanswered modal: " << d; });
        // Must be in place before a log-in, since the message that a log-in posts to the main
        // window is then caught by m_recorder and can be checked.
        m_token.GetLocalToken()->SetMainWindowPoster(m_recorder.MainPoster());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the token logs out first, then the base fixture is
        // torn down.
        m_token.Logout(false);
        SessionTest::TearDown();
    }
    std::string Ini(const std::string& section, const std::string& key) {
        return CGlobalSet::GetConf().GetStringValue(section, key, "<none>");
    }

    wstest::SoapPeer m_peer;
    // Declared after m_peer, so it is destroyed first, while the loopback server still exists.
    QVAccessToken m_token;
};

// Goes through the refusals one at a time, correcting one field after each, until OK succeeds.
// Test and OK share the address check, but only Test looks at the time-out.
TEST_F(DialogTest, ServerSetupRefusesColonAndTimeoutThenStoresATestedServer) {
    CGlobalSet::SetTimeout(10); // stored out of range
    Answers a;
    a.script = [&](ModalContext& m) {
        EXPECT_EQ(m.Caption(), "Server Setup");
        // No server stored: the new entry starts on HTTPS.
        EXPECT_EQ(m.Check(CDlgApSetup::IDC_HTTPS), 1);
        EXPECT_EQ(m.ItemText(CDlgApSetup::IDC_PORT), "443");
        // Each press flips the box and the port follows it: 443 to 80, back to 443, then 80 again.
        // The odd number of presses leaves HTTPS off.
        m.Press(CDlgApSetup::IDC_HTTPS);
        EXPECT_EQ(m.ItemText(CDlgApSetup::IDC_PORT), "80");
        m.Press(CDlgApSetup::IDC_HTTPS);
        EXPECT_EQ(m.ItemText(CDlgApSetup::IDC_PORT), "443");
        m.Press(CDlgApSetup::IDC_HTTPS); // the loopback server speaks plain HTTP

        m.SetItemText(CDlgApSetup::IDC_ADDRESS, "127.0.0.1:80");
        // Test and OK are both pressed on the same bad address, which is why the colon message is
        // expected twice.
        m.Press(CDlgApSetup::IDC_TEST);
        m.Press(IDOK);
        ASSERT_FALSE(m.Ended());

        m.SetItemText(CDlgApSetup::IDC_ADDRESS, "127.0.0.1");
        m.SetItemText(CDlgApSetup::IDC_PORT, "0");
        m.Press(IDOK);
        ASSERT_FALSE(m.Ended());

        m.SetItemText(CDlgApSetup::IDC_PORT, std::to_string(m_peer.Port()));
        m.Press(CDlgApSetup::IDC_TEST); // the hidden time-out of 10 is refused
        // Still zero, so the time-out was refused before any request went out.
        EXPECT_EQ(m_peer.Count("HW2"), 0u);
        m.Press(IDOK); // OK does not check it
    };
    CDlgApSetup dlg(nullptr, &m_token);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(a.boxes,
              (std::vector<std::string>{"Server address has illegal character \":\".",
                                        "Server address has illegal character \":\".",
                                        "Please enter an integer between 1 and 65535.",
                                        "Please enter an integer between 30 and 120 for the Timeout."}));
    // The one request comes from the final OK, which asks the server before it stores the address.
    EXPECT_EQ(m_peer.Count("HW2"), 1u);
    EXPECT_EQ(CGlobalSet::GetSvrIP(), "127.0.0.1");
    EXPECT_EQ(CGlobalSet::GetServPort(), m_peer.Port());
    EXPECT_EQ(CGlobalSet::GetTimeout(), 10);
}

// OK stores the address only once the server has answered. With a 404 reply the dialog stays open
// and the earlier address "old" survives, also after Cancel.
TEST_F(DialogTest, ServerSetupKeepsTheDialogOpenWhenTheServerDoesNotAnswer) {
    m_peer.On("HW2", [](const wstest::PeerRequest&) {
        wstest::PeerReply r;
        r.status = 404;
        return r;
    });
    CGlobalSet::SetSvrIP("old");
    Answers a;
    a.script = [&](ModalContext& m) {
        m.SetItemText(CDlgApSetup::IDC_ADDRESS, "127.0.0.1");
        m.SetItemText(CDlgApSetup::IDC_PORT, std::to_string(m_peer.Port()));
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended());
        m.Press(IDCANCEL);
    };
    CDlgApSetup dlg(nullptr, &m_token);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(a.boxes, std::vector<std::string>{
                           "Server did not provide the service, please check the server address."});
    EXPECT_EQ(CGlobalSet::GetSvrIP(), "old");
}

// Logs in with a wrong and then the right password, and checks what the successful log-in leaves
// in the settings.
TEST_F(DialogTest, LoginToAServerWritesTheSettings) {
    CGlobalSet::SetSvrIP("127.0.0.1");
    CGlobalSet::SetServPort(m_peer.Port());
    Answers a;
    a.script = [&](ModalContext& m) {
        auto* dlg = static_cast<CDlgLogin*>(m.Object());
        // The checks below depend on the answer to that query, so the script has to wait here
        // first.
        EXPECT_TRUE(dlg->WaitForServer());       // the pre-log-in query runs off the GUI thread
        EXPECT_TRUE(dlg->WorkspaceRowVisible()); // the server answered the pre-log-in query
        EXPECT_EQ(m.ItemText(CDlgLogin::IDC_WORKSPACE), "Server Workspace(Campus)");
        EXPECT_TRUE(dlg->GetDlgItem(CDlgLogin::IDC_NOT_ENCRYPTED)->IsWindowVisible());
        m.SetItemText(CDlgLogin::IDC_USER, "admin");
        m.SetItemText(CDlgLogin::IDC_PASSWORD, "wrong");
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended());
        // Only the password is typed again; the user name "admin" is still in its field after the
        // refusal.
        m.SetItemText(CDlgLogin::IDC_PASSWORD, "secret");
        m.SetCheck(CDlgLogin::IDC_AUTOLOGIN, 0);
        m.Press(IDOK);
    };
    CDlgLogin dlg(0, nullptr, &m_token);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(a.boxes, std::vector<std::string>{" The user name or password is incorrect."});
    EXPECT_EQ(m_token.GetMode(), IQVAccessToken::ModeServerOnline);
    EXPECT_EQ(dlg.GetUserName(), "admin");
    EXPECT_EQ(Ini("Appliance", "IPAddr"), "127.0.0.1");
    EXPECT_EQ(Ini("Appliance", "Port"), std::to_string(m_peer.Port()));
    EXPECT_EQ(Ini("global", "LastUserName"), "admin");
    EXPECT_EQ(Ini("MapDesk", "Autologin"), "0");
    // A plain HTTP entry is the host and port joined by " : ", with blanks on both sides. An HTTPS
    // entry would start with "*".
    EXPECT_EQ(Ini("BackupServerCandidate_1", "IpAndPort"), "127.0.0.1 : " + std::to_string(m_peer.Port()));
    EXPECT_EQ(Ini("BackupServerCandidate_1", "UserName"), "admin");
    // One known server gives one section, so no second candidate may appear.
    EXPECT_EQ(Ini("BackupServerCandidate_2", "IpAndPort"), "<none>");
    // The password is never written anywhere in the settings.
    const std::string ini = coretest::ReadFile(m_home / "canvas.ini");
    EXPECT_EQ(ini.find("secret"), std::string::npos);
}

// Error number 102 from the server opens a dialog of its own instead of a message box, so the
// boxes stay empty and the answer comes from nested.
TEST_F(DialogTest, ServerTooNewShowsTheUpgradeNoticeWithItsDownloadLink) {
    m_peer.On("Login6", [](const wstest::PeerRequest&) {
        return wstest::Fault("Upgrade needed", "<ErrorNumber>102</ErrorNumber>");
    });
    CGlobalSet::SetSvrIP("127.0.0.1");
    CGlobalSet::SetServPort(m_peer.Port());
    std::vector<std::string> opened;
    // Catches the link that would otherwise go to the desktop. The hook holds a reference to the
    // local list opened, so it is cleared again before the test ends.
    QVFileSystem::SetShellOpenHook([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    Answers a;
    a.script = [&](ModalContext& m) {
        m.SetItemText(CDlgLogin::IDC_PASSWORD, "secret");
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended());
        m.Press(IDCANCEL);
    };
    // Runs inside the outer script's press of OK, and must close its own dialog before that press
    // can return.
    a.nested = [&](ModalContext& m) {
        EXPECT_EQ(m.ClassName(), "CDlgMsgUpgradeWS");
        m.Press(CDlgMsgUpgradeWS::IDC_DOWNLOAD);
        m.Press(IDOK);
    };
    CDlgLogin dlg(0, nullptr, &m_token);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    QVFileSystem::SetShellOpenHook(nullptr);
    EXPECT_TRUE(a.boxes.empty());
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:" + std::to_string(m_peer.Port()) +
                                               "/quorvane/Download.aspx"});
}

TEST_F(DialogTest, LocalEntryLogsInWithoutAServerAndCancelCanBeRefused) {
    // No server was ever set: the list holds the loopback default, local, change.
    Answers a;
    a.script = [&](ModalContext& m) {
        auto* dlg = static_cast<CDlgLogin*>(m.Object());
        EXPECT_FALSE(dlg->WorkspaceRowVisible()); // nothing answers on 127.0.0.1:80 here
        auto* combo = static_cast<CComboBox*>(dlg->GetDlgItem(CDlgLogin::IDC_SERVER));
        combo->SetCurSel(combo->FindStringExact(-1, LoginSettings::kLocalEntry));
        // Selecting an entry from code sends no change notification, so the handler is called
        // directly. Without this the dialog would still show the state of the server entry.
        dlg->OnSelchangeServer();
        EXPECT_FALSE(dlg->GetDlgItem(CDlgLogin::IDC_USER)->IsWindowEnabled());
        EXPECT_FALSE(dlg->GetDlgItem(CDlgLogin::IDC_NOT_ENCRYPTED)->IsWindowVisible());
        m.Press(IDCANCEL); // answered No below
        EXPECT_FALSE(m.Ended());
        // No local password has been stored in this test, so the empty one is what local mode
        // accepts.
        m.SetItemText(CDlgLogin::IDC_PASSWORD, "");
        m.Press(IDOK);
    };
    // No to the confirmation means the Cancel is taken back and the dialog stays open.
    a.boxAnswer = IDNO;
    CDlgLogin dlg(0, nullptr, &m_token);
    dlg.SetCancelConfirmation("Quit without logging in?");
    CGlobalSet::SetServPort(1); // a port nobody listens on, so the pre-log-in query fails fast
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(a.boxes, std::vector<std::string>{"Quit without logging in?"});
    EXPECT_EQ(m_token.GetMode(), IQVAccessToken::ModeLocal);
    EXPECT_EQ(m_recorder.All().back().lParam, kAppliedLocal);
}

// Blanks alone count as an empty name, and 65 characters is one more than the limit of 64. Each OK
// adds one box and leaves the dialog open, so the script ends it with Cancel.
TEST_F(DialogTest, UserNameChecksKeepTheDialogOpen) {
    CGlobalSet::SetServPort(1);
    Answers a;
    a.script = [&](ModalContext& m) {
        m.SetItemText(CDlgLogin::IDC_USER, "   ");
        m.Press(IDOK);
        m.SetItemText(CDlgLogin::IDC_USER, std::string(65, 'x'));
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended());
        m.Press(IDCANCEL);
    };
    CDlgLogin dlg(0, nullptr, &m_token);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(a.boxes, (std::vector<std::string>{"The user name can not be empty.",
                                                 "The user name is no more than 64 charaters."}));
    // Neither name led to a log-in.
    EXPECT_EQ(m_token.GetMode(), IQVAccessToken::ModeNone);
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so this has to come before it.
    // It lets the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The sealed-file road: never the engineer's own desktop keyring.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Widgets need an application object, and this one lives until all tests have run.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Tests register themselves before main starts, so those defined further down are run as well.
    return RUN_ALL_TESTS();
}

namespace {

// Three dialogs on the same settings: the first stores the sealed password, the second uses it
// unaided, the third removes it.
TEST_F(DialogTest, AutoLoginNextTimeLogsInByItselfWithThePasswordKeptSealed) {
    CGlobalSet::SetSvrIP("127.0.0.1");
    CGlobalSet::SetServPort(m_peer.Port());
    {
        // The block ends the life of this object, and with it its hook, before the next dialog is
        // answered.
        Answers a;
        a.script = [&](ModalContext& m) {
            m.SetItemText(CDlgLogin::IDC_USER, "admin");
            m.SetItemText(CDlgLogin::IDC_PASSWORD, "secret");
            m.SetCheck(CDlgLogin::IDC_AUTOLOGIN, 1);
            m.Press(IDOK);
        };
        CDlgLogin dlg(0, nullptr, &m_token);
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(Ini("MapDesk", "Autologin"), "1");
    const std::string ini = coretest::ReadFile(m_home / "canvas.ini");
    EXPECT_EQ(ini.find("secret"), std::string::npos) << "only the sealed text is written";
    // A search from the end that may start only at position 0 finds nothing but a prefix, so this
    // checks that the stored text begins with "sb1:".
    EXPECT_NE(Ini("MapDesk", LoginSettings::kAutoLoginKey).rfind("sb1:", 0), std::string::npos);

    // The next start: the dialog logs in by itself; the engineer types nothing.
    m_token.Logout(false);
    Answers a;
    a.script = [&](ModalContext& m) {
        auto* dlg = static_cast<CDlgLogin*>(m.Object());
        // The script presses nothing. Once the wait is over the dialog must have ended by its own
        // log-in.
        EXPECT_TRUE(dlg->WaitForServer());
        EXPECT_TRUE(m.Ended());
    };
    CDlgLogin again(0, nullptr, &m_token);
    EXPECT_EQ(again.DoModal(), IDOK);
    // One log-in typed by the script and one made by the dialog itself.
    EXPECT_EQ(m_peer.Count("Login6"), 2u);
    EXPECT_EQ(m_token.GetMode(), IQVAccessToken::ModeServerOnline);

    // Unticked, the sealed password goes.
    m_token.Logout(false);
    // The hook of a is still installed, but its script is used up and it passes dialogs on, so b
    // answers this one.
    Answers b;
    b.script = [&](ModalContext& m) {
        static_cast<CDlgLogin*>(m.Object())->WaitForServer();
        m.SetItemText(CDlgLogin::IDC_PASSWORD, "secret");
        m.SetCheck(CDlgLogin::IDC_AUTOLOGIN, 0);
        m.Press(IDOK);
    };
    CDlgLogin third(0, nullptr, &m_token);
    EXPECT_EQ(third.DoModal(), IDOK);
    EXPECT_EQ(Ini("MapDesk", LoginSettings::kAutoLoginKey), "");
}

} // namespace
