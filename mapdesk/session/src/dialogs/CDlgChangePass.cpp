// The change-password dialog's controls and handlers. The change itself may
// talk to the server, so it runs off the GUI thread with Cancel at hand.
#include "session/CDlgChangePass.h"

#include "session/LoginSettings.h"
#include "session/QVAccessToken.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVLastError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace session {

// Asks for the old password and the new one twice, and has the session token make the change. OnOK
// compares the two new entries, runs the change off the GUI thread through m_wait, and only after
// success updates the password held globally and the one kept for auto-login. The user name is
// shown read-only from the global settings. A failure leaves the dialog open and the stored
// passwords as they were.
BEGIN_MESSAGE_MAP(CDlgChangePass, CDialog)
END_MESSAGE_MAP()

CDlgChangePass::CDlgChangePass(CWnd* pParent, IQVAccessToken* token)
    : CDialog(IDD, pParent), m_token(token ? token : QVAccessToken::ApplicationToken()) {}

void CDlgChangePass::BuildLayout() {
    SetWindowText("Change Password");
    const RECT none{0, 0, 0, 0};
    m_lblUser.Create("Username:", WS_CHILD | WS_VISIBLE, none, this);
    m_editUser.Create(WS_CHILD | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, none, this, IDC_USER);
    m_lblNew.Create("New Password:", WS_CHILD | WS_VISIBLE, none, this);
    m_editNew.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL, none, this, IDC_NEW);
    // Both range labels are created without WS_VISIBLE and hidden again after the layout is built.
    m_lblRange1.Create("(6~16)", WS_CHILD, none, this);
    m_lblAgain.Create("Input Again:", WS_CHILD | WS_VISIBLE, none, this);
    m_editAgain.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL, none, this, IDC_AGAIN);
    m_lblRange2.Create("(6~16)", WS_CHILD, none, this);
    m_lblOld.Create("Old Password:", WS_CHILD | WS_VISIBLE, none, this);
    m_editOld.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL, none, this, IDC_OLD);
    m_status.Create("", WS_CHILD, none, this, IDC_STATUS);
    m_btnOk.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_btnCancel.Create("Cancel", WS_CHILD | WS_VISIBLE, none, this, IDCANCEL);

    auto* grid = new QGridLayout;
    int row = 0;
    // Each entry is one row: label, field and an optional range label. Only the first entry spells
    // out the tuple type, which the others are converted to; a null third member leaves column 2
    // empty.
    for (auto [label, edit, range] : {std::tuple<CWnd*, CWnd*, CWnd*>{&m_lblUser, &m_editUser, nullptr},
                                      {&m_lblNew, &m_editNew, &m_lblRange1},
                                      {&m_lblAgain, &m_editAgain, &m_lblRange2},
                                      {&m_lblOld, &m_editOld, nullptr}}) {
        grid->addWidget(label->GetWidget(), row, 0);
        grid->addWidget(edit->GetWidget(), row, 1);
        if (range)
            grid->addWidget(range->GetWidget(), row, 2);
        ++row;
    }
    grid->setColumnMinimumWidth(1, 200);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk.GetWidget());
    buttons->addWidget(m_btnCancel.GetWidget());
    auto* outer = new QVBoxLayout(GetWidget());
    outer->addLayout(grid);
    outer->addWidget(m_status.GetWidget());
    outer->addLayout(buttons);
    // Created hidden; a layout would otherwise show them with the dialog.
    m_lblRange1.ShowWindow(SW_HIDE);
    m_lblRange2.ShowWindow(SW_HIDE);
    m_status.ShowWindow(SW_HIDE);
    // The window follows its layout's size, so it grows when the status line appears and shrinks
    // when it hides.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    SetDefID(IDOK);
}

void CDlgChangePass::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_USER, m_user);
    DDX_Text(pDX, IDC_NEW, m_new);
    DDX_Text(pDX, IDC_AGAIN, m_again);
    DDX_Text(pDX, IDC_OLD, m_old);
}

BOOL CDlgChangePass::OnInitDialog() {
    CDialog::OnInitDialog();
    for (CEdit* e : {&m_editNew, &m_editAgain, &m_editOld})
        e->SetLimitText(kMaxPassword);
    // Set after the base call's exchange, so a second UpdateData is needed to show the name.
    m_user = CGlobalSet::GetCurUser().c_str();
    UpdateData(FALSE);
    m_editNew.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here and should stay there.
    return FALSE;
}

void CDlgChangePass::OnOK() {
    if (m_wait.Busy() || !UpdateData(TRUE))
        return;
    // Compared before the token is used, so a typing slip never reaches the server.
    if (m_new.str() != m_again.str()) {
        MessageBox(kMismatch, kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!m_token) {
        MessageBox("There is no session whose password could be changed.", "Change Password",
                   MB_OK | MB_ICONERROR);
        return;
    }
    // Copies for the work on the other thread, and the same new password is then stored after
    // success, whatever the members hold by then.
    const std::string oldPassword = m_old.str(), newPassword = m_new.str();
    m_btnOk.EnableWindow(FALSE);
    m_status.SetWindowText("Changing the password\u2026");
    m_status.ShowWindow(SW_SHOW);
    IQVAccessToken* token = m_token;
    const bool ok = m_wait.Run(
        [token, oldPassword, newPassword] { return token->ChangePassword(0, oldPassword, newPassword); });
    m_status.ShowWindow(SW_HIDE);
    m_btnOk.EnableWindow(TRUE);
    if (!ok) {
        // The reason comes from the shared last-error object, so it is read before anything else
        // can replace it.
        MessageBox(QVLastError::Instance()->GetLastErrorText().c_str(), "Change Password",
                   MB_OK | MB_ICONERROR);
        m_editOld.SetFocus();
        return;
    }
    // Both stored copies follow the change; otherwise a later log-in from them would use the old
    // password.
    CGlobalSet::SetPassword(newPassword);
    LoginSettings::ChangeAutoLoginPassword(CGlobalSet::GetCurUser(), newPassword);
    EndDialog(IDOK);
}

void CDlgChangePass::OnCancel() {
    if (m_wait.Busy()) {
        m_wait.Cancel(); // the change gives up; the dialog stays
        return;
    }
    // A non-empty message means the dialog may not be cancelled: the text is shown and the dialog
    // stays open.
    if (!m_cancelMessage.empty()) {
        MessageBox(m_cancelMessage.c_str(), kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    EndDialog(IDCANCEL);
}

} // namespace session
