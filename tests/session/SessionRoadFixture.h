// The fixture of the session's road tests: the real start-up of Mapdesk
// against a loopback workspace server, with the log-in dialog answered as
// the engineer fills it, and a restart for what must hold at the next start.
#pragma once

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

namespace sessionroad {

using namespace shell;

class SessionRoadTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        unsetenv("MAPDESK_AUTOLOGIN_LOCAL");
        unsetenv("MAPDESK_QUIT_AFTER_MS");
        // Never the engineer's own keyring: a test that wants one starts its own.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        CGuiApp::SetHardExit([this](int code) { hardExit = code; });
        peer = std::make_unique<wstest::SoapPeer>();
        port = peer->Port();
        answers->AnswerMessageBox("Crashcatch", IDOK);
        // The program links the centres whole, which registers them before
        // start-up; a test binary links only what it names.
        centres::RegisterMapdeskCentres();
    }
    void TearDown() override {
        if (app)
            Quit();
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
    // The program closes as the engineer closes it; the next start may follow.
    void Quit() {
        if (CMainFrame* frame = Frame()) {
            answers->AnswerMessageBox("", IDNO);
            frame->SendMessage(WM_CLOSE);
        }
        app->ExitInstance();
        app.reset();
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

} // namespace sessionroad
