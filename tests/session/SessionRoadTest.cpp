// The session as an engineer meets it in the running program: Mapdesk starts
// and logs in to a loopback workspace server through the log-in dialog; the
// server then dies or forgets the session, and the main frame shows the
// lost-session window or asks for a new log-in; an account whose password
// has expired changes it on the way in and start-up goes on.
#include "SessionRoadFixture.h"

#include "corelib/FrameMessages.h"

using namespace shell;
using sessionroad::SessionRoadTest;

namespace {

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

// The re-log-in of a forgotten session on an account whose password has
// expired: while the dialog is up the status bar does not say "Online"; the
// expiry notice and the change-password dialog come after the log-in dialog
// has closed, never over one still "Connecting to".
TEST_F(SessionRoadTest, AReloginWithAnExpiredPasswordAsksForTheChangeOnlyAfterTheLogInDialog) {
    AnswerLogin("secret");
    ASSERT_TRUE(StartOnServer());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    auto pane = [frame] { return std::string(frame->GetPaneText(kPaneConnection).GetString()); };
    ASSERT_EQ(pane(), "Online");

    bool loginWaiting = false;
    std::string paneDuringLogin;
    answers->AnswerDialog("CDlgLogin", [&](win32::ModalContext& m) {
        auto* dlg = static_cast<session::CDlgLogin*>(m.Object());
        EXPECT_TRUE(dlg->WaitForServer());
        paneDuringLogin = pane();
        m.SetItemText(session::CDlgLogin::IDC_USER, "admin");
        m.SetItemText(session::CDlgLogin::IDC_PASSWORD, "secret");
        loginWaiting = true; // the press returns when the log-in is over
        m.Press(IDOK);
        loginWaiting = false;
        EXPECT_TRUE(m.Ended());
    });
    std::vector<bool> overTheLogin;
    answers->Add([&](win32::ModalContext& m) {
        if (m.Kind() != win32::ModalKind::MessageBox || m.Text() != session::SessionWindows::kPasswordExpired)
            return false;
        overTheLogin.push_back(loginWaiting);
        m.End(IDOK);
        return true;
    });
    bool changeOverTheLogin = true;
    answers->AnswerDialog("CDlgChangePass", [&](win32::ModalContext& m) {
        changeOverTheLogin = loginWaiting;
        m.SetItemText(session::CDlgChangePass::IDC_OLD, "secret");
        m.SetItemText(session::CDlgChangePass::IDC_NEW, "n3w-pass");
        m.SetItemText(session::CDlgChangePass::IDC_AGAIN, "n3w-pass");
        m.Press(IDOK);
        EXPECT_TRUE(m.Ended());
    });
    peer->SetMustChangePassword("admin", true);
    ServerToken()->SetKeepAliveInterval(10);
    peer->ForgetSessions();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return peer->Count("ChangePwd") == 1; }, 15000,
                                       "the password changed after the re-log-in"));
    EXPECT_EQ(paneDuringLogin, "Appliance IP:127.0.0.1") << "no session, so not Online";
    EXPECT_EQ(overTheLogin, std::vector<bool>{false}) << "one expiry notice, after the log-in dialog";
    EXPECT_FALSE(changeOverTheLogin);
    EXPECT_EQ(peer->PasswordOf("admin"), "n3w-pass");
    EXPECT_EQ(peer->Count("Login6"), 2u);
    EXPECT_EQ(pane(), "Online") << "the new session is complete";
    EXPECT_FALSE(app->GetAccessToken()->MustChangePassword());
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
