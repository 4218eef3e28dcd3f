// Retry and Continue of the lost-session window. The retry talks to the
// server off the GUI thread; while it runs the window says so and Continue
// stops the attempt.
#include "session/CDlgDisconnectedToAppliance.h"

#include "session/QVAccessToken.h"
#include "session/SessionMessages.h"

#include "corelib/QVLastError.h"
#include "win32/Messages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace session {

BEGIN_MESSAGE_MAP(CDlgDisconnectedToAppliance, CDialog)
END_MESSAGE_MAP()

CDlgDisconnectedToAppliance::CDlgDisconnectedToAppliance(HWND owner, IQVAccessToken* token)
    : CDialog(IDD, nullptr), m_owner(owner), m_token(token ? token : QVAccessToken::ApplicationToken()) {}

void CDlgDisconnectedToAppliance::BuildLayout() {
    SetWindowText("Disconnected to Server");
    const RECT none{0, 0, 0, 0};
    m_text.Create(kText, WS_CHILD | WS_VISIBLE, none, this, IDC_TEXT);
    m_status.Create("", WS_CHILD, none, this, IDC_STATUS);
    m_btnRetry.Create("Retry", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_btnContinue.Create("Continue", WS_CHILD | WS_VISIBLE, none, this, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnRetry.GetWidget());
    buttons->addWidget(m_btnContinue.GetWidget());
    auto* outer = new QVBoxLayout(GetWidget());
    outer->addWidget(m_text.GetWidget());
    outer->addWidget(m_status.GetWidget());
    outer->addLayout(buttons);
    // Created hidden; a layout would otherwise show them with the dialog.
    m_status.ShowWindow(SW_HIDE);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    SetDefID(IDOK);
}

void CDlgDisconnectedToAppliance::Post(UINT message) {
    if (m_owner)
        ::PostMessage(m_owner, message, 0, 0);
}

void CDlgDisconnectedToAppliance::OnOK() {
    if (m_wait.Busy() || !m_token)
        return;
    IQVServerAccessToken* server = m_token->GetServerToken();
    m_btnRetry.EnableWindow(FALSE);
    m_status.SetWindowText("Connecting to the server\u2026");
    m_status.ShowWindow(SW_SHOW);
    int result = 0;
    bool loggedIn = true;
    m_wait.Run([&] {
        result = server->Reconnect();
        if (result == 2)
            loggedIn = server->LoginEntry();
        return result != 0 && loggedIn;
    });
    m_status.ShowWindow(SW_HIDE);
    m_btnRetry.EnableWindow(TRUE);
    if (m_wait.Cancelled())
        return;
    if (result == 0) {
        MessageBox(kRetryFailed);
        Post(WM_QV_SESSION_LOST);
        return;
    }
    if (result == 2 && !loggedIn) {
        MessageBox(QVLastError::Instance()->GetLastErrorText().c_str());
        Post(WM_QV_SESSION_ENDED);
        return;
    }
    // A fresh log-in has told the main window already, when it applied the session.
    if (result != 2)
        Post(WM_QV_RELOGIN_DONE);
    EndDialog(IDOK);
}

void CDlgDisconnectedToAppliance::OnCancel() {
    if (m_wait.Busy()) {
        m_wait.Cancel();
        return;
    }
    if (m_token)
        m_token->GetServerToken()->DropServer();
    EndDialog(IDCANCEL);
}

} // namespace session
