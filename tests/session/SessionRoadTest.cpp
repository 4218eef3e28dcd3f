// The session as an engineer meets it in the running program: Mapdesk starts
// and logs in to a loopback workspace server through the log-in dialog; the
// server then dies or forgets the session, and the main frame shows the
// lost-session window or asks for a new log-in; an account whose password
// has expired changes it on the way in and start-up goes on.
#include "centres/DrawingCentres.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"

#include "session/CBenchMarkZYDlg.h"
#include "session/CDlgChangePass.h"
#include "session/CDlgDisconnectedToAppliance.h"
#include "session/CDlgLogin.h"
#include "session/CDlgWorkspaceNullTip.h"
#include "session/NetworkServerWindows.h"
#include "session/ServerAccessToken.h"
#include "session/SessionWindows.h"
#include "testsupport/GuiTest.h"

#include "corelib/CGlobalSet.h"
#include "corelib/FrameMessages.h"
#include "corelib/QVEnvironment.h"
#include "corelib/TimerThread.h"
#include "dataport/ws/qvwsap.h"
#include "dataport_ws_peer/SoapPeer.h"
#include "outside/modhub/GuiCenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <memory>

using namespace shell;

namespace {

class SessionRoadTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        unsetenv("MAPDESK_AUTOLOGIN_LOCAL");
        unsetenv("MAPDESK_QUIT_AFTER_MS");
        CGuiApp::SetHardExit([this](int code) { hardExit = code; });
        peer = std::make_unique<wstest::SoapPeer>();
        port = peer->Port();
        answers->AnswerMessageBox("Crashcatch", IDOK);
        // The program links the centres whole, which registers them before
        // start-up; a test binary links only what it names.
        centres::RegisterMapdeskCentres();
    }
    void TearDown() override {
        if (app) {
            if (CMainFrame* frame = Frame()) {
                answers->AnswerMessageBox("", IDNO);
                frame->SendMessage(WM_CLOSE);
            }
            app->ExitInstance();
            app.reset();
        }
        answers.reset();
        peer.reset();
        GuiTest::TearDown();
    }
    CMainFrame* Frame() const { return app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr; }
    session::ServerAccessToken* ServerToken() const {
        return dynamic_cast<session::ServerAccessToken*>(app->GetAccessToken()->GetServerToken());
    }

    // The log-in dialog on the loopback server, as the engineer fills it.
    void AnswerLogin(const std::string& password, std::string* explanation = nullptr) {
        answers->AnswerDialog("CDlgLogin", [this, password, explanation](win32::ModalContext& m) {
            auto* dlg = static_cast<session::CDlgLogin*>(m.Object());
            EXPECT_TRUE(dlg->WaitForServer());
            if (explanation)
                *explanation = m.ItemText(session::CDlgLogin::IDC_EXPLAIN);
            EXPECT_EQ(m.ItemText(session::CDlgLogin::IDC_SERVER), "127.0.0.1 : " + std::to_string(port));
            m.SetItemText(session::CDlgLogin::IDC_USER, "admin");
            m.SetItemText(session::CDlgLogin::IDC_PASSWORD, password);
            m.Press(IDOK);
            EXPECT_TRUE(m.Ended()) << "the log-in went through";
        });
    }
    BOOL StartOnServer() {
        CGlobalSet::Load(); // this test's user folder
        CGlobalSet::SetSvrIP("127.0.0.1");
        CGlobalSet::SetServPort(port);
        CGlobalSet::Save();
        app = std::make_unique<CGuiApp>();
        char* argv[] = {const_cast<char*>("mapdesk")};
        app->SetCommandLine(1, argv);
        return app->InitInstance();
    }
    // A click on a button of a modeless window, as the engineer makes it.
    static void Click(CWnd* window, int id) {
        auto* button = qobject_cast<QAbstractButton*>(window->GetDlgItem(id)->GetWidget());
        ASSERT_NE(button, nullptr);
        button->click();
    }
    CDialog* LostSessionWindow() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Disconnected to Server")
                return dynamic_cast<CDialog*>(CWnd::FromWidget(w));
        return nullptr;
    }

    std::unique_ptr<CGuiApp> app;
    std::unique_ptr<testsupport::ModalAnswerers> answers;
    std::unique_ptr<wstest::SoapPeer> peer;
    int port = 0;
    int hardExit = 1;
};

TEST_F(SessionRoadTest, ADeadServerBringsUpTheLostSessionWindowAndRetryKeepsItUp) {
    AnswerLogin("secret");
    ASSERT_TRUE(StartOnServer());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(app->GetAccessToken()->GetMode(), session::IQVAccessToken::ModeServerOnline);
    EXPECT_EQ(std::string(frame->GetPaneText(kPaneConnection).GetString()), "Online");

    // The server goes away; the keep-alive gives up after its failures.
    ServerToken()->SetKeepAliveInterval(10);
    peer.reset();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return LostSessionWindow() != nullptr; }, 15000,
                                       "the lost-session window"));
    CDialog* lost = LostSessionWindow();
    EXPECT_NE(
        std::string(
            lost->GetDlgItem(session::CDlgDisconnectedToAppliance::IDC_TEXT)->GetWindowText().GetString())
            .find("will exit automatically in 2 hours."),
        std::string::npos);
    // The connection pane names the server that was lost.
    EXPECT_EQ(std::string(frame->GetPaneText(kPaneConnection).GetString()).rfind("Appliance IP:", 0), 0u);
    EXPECT_TRUE(ServerToken()->GetDisconnectTimer()->IsRunning()) << "the two-hour timer runs";

    // Retry while the server is still down: the failure is told and the window stays.
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    Click(lost, IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{"Failed to connect to the server."});
    testsupport::PumpEvents(50);
    EXPECT_NE(LostSessionWindow(), nullptr);

    // Continue: the program works on offline, without the server.
    Click(lost, IDCANCEL);
    EXPECT_EQ(LostSessionWindow(), nullptr);
    EXPECT_EQ(dataport::ws::qvwsaps::Instance().getMainAp().GetServerIp(), "");
    EXPECT_TRUE(QVEnvironment::Instance()->IsOffline());
}

TEST_F(SessionRoadTest, AForgottenSessionAsksForANewLogInAndTheProgramCarriesOn) {
    AnswerLogin("secret");
    ASSERT_TRUE(StartOnServer());
    ASSERT_NE(Frame(), nullptr);
    std::string explanation;
    AnswerLogin("secret", &explanation);
    ServerToken()->SetKeepAliveInterval(10);
    peer->ForgetSessions();
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return peer->Count("Login6") == 2; }, 15000, "the second log-in"));
    EXPECT_EQ(explanation, session::SessionWindows::kSessionUnknownText);
    EXPECT_TRUE(testsupport::PumpUntil(
        [&] { return std::string(Frame()->GetPaneText(kPaneConnection).GetString()) == "Online"; }, 5000,
        "the status bar online again"));
    EXPECT_EQ(app->GetAccessToken()->GetMode(), session::IQVAccessToken::ModeServerOnline);
    EXPECT_FALSE(QVEnvironment::Instance()->IsOffline());
}

TEST_F(SessionRoadTest, AnExpiredPasswordIsChangedAndStartUpGoesOn) {
    peer->SetMustChangePassword("admin", true);
    AnswerLogin("secret");
    answers->AnswerMessageBox("Your password has expired and must be changed.", IDOK);
    std::vector<std::string> refusals;
    answers->AnswerDialog("CDlgChangePass", [&](win32::ModalContext& m) {
        EXPECT_EQ(m.ItemText(session::CDlgChangePass::IDC_USER), "admin");
        m.SetItemText(session::CDlgChangePass::IDC_OLD, "secret");
        m.SetItemText(session::CDlgChangePass::IDC_NEW, "abcdef");
        m.SetItemText(session::CDlgChangePass::IDC_AGAIN, "ABCDEF");
        m.Press(IDOK); // refused: the two new passwords differ
        EXPECT_FALSE(m.Ended());
        m.SetItemText(session::CDlgChangePass::IDC_AGAIN, "abcdef");
        m.Press(IDOK);
        EXPECT_TRUE(m.Ended());
    });
    answers->AnswerMessageBox(session::CDlgChangePass::kMismatch, IDOK);
    ASSERT_TRUE(StartOnServer());
    ASSERT_NE(Frame(), nullptr) << "start-up went on after the change";
    EXPECT_EQ(peer->PasswordOf("admin"), "abcdef");
    EXPECT_EQ(peer->Count("ChangePwd"), 1u) << "the mismatch never reached the server";
    EXPECT_FALSE(app->GetAccessToken()->MustChangePassword());
    EXPECT_EQ(CGlobalSet::GetPassword(), "abcdef");
}

TEST_F(SessionRoadTest, TheChangePasswordCommandChangesItOnlineAndRefusesOffline) {
    AnswerLogin("secret");
    ASSERT_TRUE(StartOnServer());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    answers->AnswerDialog("CDlgChangePass", [](win32::ModalContext& m) {
        m.SetItemText(session::CDlgChangePass::IDC_OLD, "secret");
        m.SetItemText(session::CDlgChangePass::IDC_NEW, "n3w-pass");
        m.SetItemText(session::CDlgChangePass::IDC_AGAIN, "n3w-pass");
        m.Press(IDOK);
        EXPECT_TRUE(m.Ended());
    });
    frame->SendMessage(WM_COMMAND, ID_CHANGE_PASSWORD, 0);
    EXPECT_EQ(peer->PasswordOf("admin"), "n3w-pass");

    QVEnvironment::Instance()->SetOffline(true);
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    frame->SendMessage(WM_COMMAND, ID_CHANGE_PASSWORD, 0);
    EXPECT_EQ(boxes,
              std::vector<std::string>{
                  "Failed to continue this operation because the mapdesk is currently in offline mode."});
    QVEnvironment::Instance()->SetOffline(false);
}

TEST_F(SessionRoadTest, AnExpiredPasswordLeftUnchangedEndsStartUpAndTheSession) {
    peer->SetMustChangePassword("admin", true);
    AnswerLogin("secret");
    answers->AnswerMessageBox("Your password has expired and must be changed.", IDOK);
    answers->AnswerDialog("CDlgChangePass", [](win32::ModalContext& m) { m.Press(IDCANCEL); });
    EXPECT_FALSE(StartOnServer());
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(peer->Count("Logout"), 1u) << "the session opened for the log-in is ended";
    app->ExitInstance();
    app.reset();
}

TEST_F(SessionRoadTest, NetworkServerWindowsAndTheWorkspaceNoticeAreReachedFromTheProgram) {
    AnswerLogin("secret");
    ASSERT_TRUE(StartOnServer());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);

    // A network server drops: the connection-status log comes up with a line.
    frame->SendMessage(WM_QV_SERVER_NOTICE,
                       static_cast<WPARAM>(MakeFramePayload<TextPayload>(std::string("10.1.1.9"))), 2);
    QWidget* status = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Network Server Connection Status")
            status = w;
    ASSERT_NE(status, nullptr);
    auto* log = dynamic_cast<session::CApConnStatusDlg*>(CWnd::FromWidget(status));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->LogText().rfind("disconnected to 10.1.1.9(", 0), 0u) << log->LogText();

    // A module asks for the explorer of a server that is not configured.
    answers->AnswerMessageBox("Live access to network servers is not available on this platform.", IDOK);
    std::string entry, text;
    answers->AnswerDialog("CAPInformationDlg", [&](win32::ModalContext& m) {
        entry = m.ItemText(session::CAPInformationDlg::IDC_SERVERS);
        text = m.ItemText(session::CAPInformationDlg::IDC_TEXT);
        m.Press(IDCANCEL);
    });
    GuiCenter::Instance()->ShowApInformation(nullptr, "10.1.1.9", "8080");
    EXPECT_EQ(entry, "10.1.1.9:8080");
    EXPECT_EQ(text, session::CAPInformationDlg::kNotConnected);

    // A module that needs a workspace: the notice offers one; Open Workspace
    // closes it first and asks the frame.
    bool tipShown = false;
    answers->AnswerDialog("CDlgWorkspaceNullTip", [&](win32::ModalContext& m) {
        tipShown = true;
        EXPECT_NE(m.Text().find("Please open or create a workspace first."), std::string::npos);
        m.Press(session::CDlgWorkspaceNullTip::IDC_OPEN);
        EXPECT_TRUE(m.Ended());
    });
    EXPECT_TRUE(GuiCenter::Instance()->CheckWorkspaceOpen());
    EXPECT_TRUE(tipShown);
}

TEST_F(SessionRoadTest, LocalBenchmarkWindowFromTheRibbonCommandOnTheSampleWorkspace) {
    const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
    setenv("MAPDESK_AUTOLOGIN_LOCAL", sample.c_str(), 1);
    app = std::make_unique<CGuiApp>();
    char* argv[] = {const_cast<char*>("mapdesk")};
    app->SetCommandLine(1, argv);
    const BOOL started = app->InitInstance();
    unsetenv("MAPDESK_AUTOLOGIN_LOCAL");
    ASSERT_TRUE(started);
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);

    auto window = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Local Benchmark")
                return dynamic_cast<session::CBenchMarkZYDlg*>(CWnd::FromWidget(w));
        return static_cast<session::CBenchMarkZYDlg*>(nullptr);
    };
    frame->SendMessage(WM_COMMAND, ID_LOCAL_BENCHMARK, 0);
    session::CBenchMarkZYDlg* bench = window();
    ASSERT_NE(bench, nullptr);

    // The retrieval service is missing here: the engineer is told by the
    // service at each start (each is the engineer's act), once, and the log
    // ends with the failure; the window is idle again.
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    for (int start = 0; start < 2; ++start) {
        Click(bench, session::CBenchMarkZYDlg::IDC_START);
        EXPECT_EQ(bench->Log().rfind("1.Benchmark device data from live network at ", 0), 0u) << bench->Log();
        EXPECT_NE(bench->Log().find("\r\nFailed to benchmark live network now.\r\n"), std::string::npos)
            << bench->Log();
        EXPECT_FALSE(bench->IsRunning());
        EXPECT_TRUE(bench->GetDlgItem(session::CBenchMarkZYDlg::IDC_START)->IsWindowEnabled());
    }
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Retrieving live device data is not available on this platform.",
                                        "Retrieving live device data is not available on this platform."}));

    // The command shows the same window; closing it while idle ends it, and
    // the next command makes a fresh one.
    frame->SendMessage(WM_COMMAND, ID_LOCAL_BENCHMARK, 0);
    EXPECT_EQ(window(), bench);
    bench->OnCancel();
    testsupport::PumpEvents(20);
    EXPECT_EQ(window(), nullptr);
    frame->SendMessage(WM_COMMAND, ID_LOCAL_BENCHMARK, 0);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->Log().empty());
}

} // namespace
