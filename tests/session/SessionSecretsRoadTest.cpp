// The session's secrets as the running program keeps them: the auto-login
// password follows a password change to the next start; it lives in the
// desktop keyring where one answers and sealed in the settings file where
// none does (said once in the log); the settings file and the log are the
// user's alone; a new server entry starts on HTTPS.
#include "SessionRoadFixture.h"

#include "session/AutoLoginVault.h"
#include "session/CDlgApSetup.h"
#include "session/LoginSettings.h"

#include "corelib/QVFileSystem.h"
#include "coretest/TestFolders.h"

#include <QComboBox>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace shell;
using sessionroad::SessionRoadTest;
namespace fs = std::filesystem;

namespace {

unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class SessionSecretsRoadTest : public SessionRoadTest {
protected:
    std::string StoredSecret() const {
        return CConf("canvas.ini").GetStringValue("MapDesk", session::LoginSettings::kAutoLoginKey, "");
    }
    // The next start: the log-in dialog logs in by itself with what it kept.
    void AnswerAutoLogin(bool* loggedInByItself) {
        answers->AnswerDialog("CDlgLogin", [this, loggedInByItself](win32::ModalContext& m) {
            auto* dlg = static_cast<session::CDlgLogin*>(m.Object());
            EXPECT_TRUE(dlg->WaitForServer());
            *loggedInByItself = m.Ended();
            if (!m.Ended())
                m.Press(IDCANCEL);
        });
    }
};

TEST_F(SessionSecretsRoadTest, APasswordChangedAtStartUpIsTheOneTheNextStartLogsInWith) {
    peer->SetMustChangePassword("admin", true);
    AnswerLogin("secret"); // "Auto-login next time" is ticked by default
    answers->AnswerMessageBox(session::SessionWindows::kPasswordExpired, IDOK);
    answers->AnswerDialog("CDlgChangePass", [](win32::ModalContext& m) {
        m.SetItemText(session::CDlgChangePass::IDC_OLD, "secret");
        m.SetItemText(session::CDlgChangePass::IDC_NEW, "abcdef");
        m.SetItemText(session::CDlgChangePass::IDC_AGAIN, "abcdef");
        m.Press(IDOK);
    });
    ASSERT_TRUE(StartOnServer());
    ASSERT_EQ(peer->PasswordOf("admin"), "abcdef");

    // No keyring here: the secret is sealed in the settings file, never plain.
    EXPECT_EQ(StoredSecret().rfind("sb1:", 0), 0u) << StoredSecret();
    const fs::path ini = QVFileSystem::GetCurrentUserFolder() / "canvas.ini";
    EXPECT_EQ(coretest::ReadFile(ini).find("abcdef"), std::string::npos);
    // The settings file and the log are the user's alone.
    EXPECT_EQ(ModeOf(ini), 0600u);
    const fs::path log = QVFileSystem::GetLogFolder() / "mapdesk.log";
    EXPECT_EQ(ModeOf(log), 0600u);
    Quit();

    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    bool byItself = false;
    AnswerAutoLogin(&byItself);
    ASSERT_TRUE(StartOnServer());
    EXPECT_TRUE(byItself) << "the kept password is the new one";
    EXPECT_EQ(boxes, std::vector<std::string>{}) << "no \"The user name or password is incorrect.\"";
    EXPECT_EQ(peer->Count("Login6"), 2u);
    EXPECT_EQ(app->GetAccessToken()->GetMode(), session::IQVAccessToken::ModeServerOnline);
    EXPECT_EQ(Occurrences(coretest::ReadFile(log), session::AutoLoginVault::kNoKeyring), 1u)
        << "the fallback is told once";
}

// A private session bus with a keyring daemon, for the keyring road; both are
// ended by their process ids when the test ends.
class PrivateKeyring {
public:
    explicit PrivateKeyring(const fs::path& home) {
        const fs::path run = home / "run";
        fs::create_directories(run);
        fs::permissions(run, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        int out[2];
        if (::pipe(out) != 0)
            return;
        // No service folders: nothing but the daemon started here may own
        // the Secret Service name.
        const fs::path config = home / "bus.conf";
        std::ofstream(config)
            << "<busconfig><type>session</type><listen>unix:dir=" << run.string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        m_bus = Spawn({"dbus-daemon", "--config-file=" + config.string(), "--nofork",
                       "--print-address=" + std::to_string(out[1])},
                      -1, out[1]);
        ::close(out[1]);
        std::string address;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            address += c;
        ::close(out[0]);
        if (address.empty())
            return;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        // The daemon reads the password to its end: no child may hold the
        // writing side open.
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0)
            return;
        m_keyring =
            Spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, in[0], -1);
        ::close(in[0]);
        const char pw[] = "keyring-test";
        m_ready = ::write(in[1], pw, sizeof pw - 1) == static_cast<ssize_t>(sizeof pw - 1);
        ::close(in[1]);
        m_ready =
            m_ready && testsupport::PumpUntil([] { return ServiceOwned(); }, 10000, "the keyring on the bus");
    }
    ~PrivateKeyring() {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        for (pid_t pid : {m_keyring, m_bus})
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
    }
    bool Ready() const { return m_ready && m_bus > 0 && m_keyring > 0; }
    static bool Installed() {
        return ::access("/usr/bin/dbus-daemon", X_OK) == 0 &&
               ::access("/usr/bin/gnome-keyring-daemon", X_OK) == 0;
    }

private:
    static bool ServiceOwned() {
        FILE* p =
            ::popen("dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                    "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null",
                    "r");
        if (!p)
            return false;
        std::string reply;
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            reply += buf;
        ::pclose(p);
        return reply.find("boolean true") != std::string::npos;
    }
    static pid_t Spawn(const std::vector<std::string>& args, int stdinFd, int keepFd) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdinFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
        (void)keepFd; // inherited: dbus-daemon prints its address there
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    pid_t m_bus = -1;
    pid_t m_keyring = -1;
    bool m_ready = false;
};

TEST_F(SessionSecretsRoadTest, WhereAKeyringAnswersTheAutoLoginSecretLivesThereAndNotInTheFile) {
    if (!PrivateKeyring::Installed())
        GTEST_SKIP() << "no dbus-daemon, dbus-send and gnome-keyring-daemon here (scripts/install-deps.sh "
                        "installs them)";
    PrivateKeyring keyring(HomeFolder());
    ASSERT_TRUE(keyring.Ready());
    AnswerLogin("secret");
    ASSERT_TRUE(StartOnServer());
    EXPECT_EQ(StoredSecret(), session::AutoLoginVault::kInKeyring) << "the file only says where it is";
    EXPECT_EQ(coretest::ReadFile(QVFileSystem::GetCurrentUserFolder() / "canvas.ini").find("secret"),
              std::string::npos);
    Quit();

    bool byItself = false;
    AnswerAutoLogin(&byItself);
    ASSERT_TRUE(StartOnServer());
    EXPECT_TRUE(byItself) << "the password came back from the keyring";
    EXPECT_EQ(peer->Count("Login6"), 2u);
    const std::string log = coretest::ReadFile(QVFileSystem::GetLogFolder() / "mapdesk.log");
    EXPECT_EQ(log.find(session::AutoLoginVault::kNoKeyring), std::string::npos);
}

// A new server entry, made through "Change Server..." of the log-in dialog
// on a first start, begins on HTTPS; plain HTTP is one click away and the
// log-in dialog then says the password is not encrypted.
TEST_F(SessionSecretsRoadTest, ANewServerEntryStartsOnHttpsAndPlainHttpStaysPossibleWithTheWarning) {
    bool httpsAtFirst = false;
    int portAtFirst = 0;
    answers->AnswerDialog("CDlgApSetup", [&](win32::ModalContext& m) {
        httpsAtFirst = m.Check(session::CDlgApSetup::IDC_HTTPS) == 1;
        portAtFirst = std::atoi(m.ItemText(session::CDlgApSetup::IDC_PORT).c_str());
        m.SetItemText(session::CDlgApSetup::IDC_ADDRESS, "127.0.0.1");
        m.Press(session::CDlgApSetup::IDC_HTTPS); // off: a lab server on plain HTTP
        m.SetItemText(session::CDlgApSetup::IDC_PORT, std::to_string(port));
        m.Press(IDOK);
        EXPECT_TRUE(m.Ended());
    });
    std::string firstEntry, warning;
    answers->AnswerDialog("CDlgLogin", [&](win32::ModalContext& m) {
        auto* dlg = static_cast<session::CDlgLogin*>(m.Object());
        firstEntry = m.ItemText(session::CDlgLogin::IDC_SERVER);
        // The engineer picks "Change Server..." in the list.
        auto* combo = qobject_cast<QComboBox*>(dlg->GetDlgItem(session::CDlgLogin::IDC_SERVER)->GetWidget());
        ASSERT_NE(combo, nullptr);
        const int change = combo->findText(session::LoginSettings::kChangeServer);
        combo->setCurrentIndex(change);
        Q_EMIT combo->activated(change);
        EXPECT_TRUE(dlg->WaitForServer());
        if (dlg->GetDlgItem(session::CDlgLogin::IDC_NOT_ENCRYPTED)->IsWindowVisible())
            warning = m.ItemText(session::CDlgLogin::IDC_NOT_ENCRYPTED);
        m.SetItemText(session::CDlgLogin::IDC_USER, "admin");
        m.SetItemText(session::CDlgLogin::IDC_PASSWORD, "secret");
        m.Press(IDOK);
        EXPECT_TRUE(m.Ended());
    });
    // A first start: nothing stored about any server.
    app = std::make_unique<CGuiApp>();
    char* argv[] = {const_cast<char*>("mapdesk")};
    app->SetCommandLine(1, argv);
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(firstEntry, "*127.0.0.1 : 443");
    EXPECT_TRUE(httpsAtFirst);
    EXPECT_EQ(portAtFirst, 443);
    EXPECT_EQ(warning, session::CDlgLogin::kNotEncrypted);
    EXPECT_EQ(peer->Count("Login6"), 1u) << "the lab server on plain HTTP still logs in";
    EXPECT_FALSE(CGlobalSet::GetIsHttps());
}

} // namespace
