// The password prompt of protected levels. The password is checked against
// the workspace's local user; it is neither kept nor logged.
#include "centres/AdminPasswordDlg.h"

#ifdef MAPDESK_CENTRES_HAS_SESSION
#include "session/IQVAccessToken.h"
#endif

namespace centres {

// A modal password prompt that builds its controls in code and ends with IDOK only once the
// token's local user accepts the typed text. AskAdminPassword runs it and turns that result into a
// yes or no for its caller. The token is borrowed for the check in OnOK; without one, or in a
// build without the session module, no password is accepted and the prompt can only be cancelled.
CDlgAdminPassword::CDlgAdminPassword(CWnd* parent, session::IQVAccessToken* token)
    : CDialog(IDD, parent), m_token(token) {}

BOOL CDlgAdminPassword::OnInitDialog() {
    SetWindowText("Password");
    SetDialogSize(300, 100);
    m_label.Create("This operation needs the administrator password:", WS_CHILD | WS_VISIBLE,
                   RECT{10, 10, 290, 28}, this);
    m_password.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL, RECT{10, 34, 290, 56}, this,
                      IDC_PASSWORD);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{130, 66, 205, 90}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{215, 66, 290, 90}, this, IDCANCEL);
    CDialog::OnInitDialog();
    m_password.SetFocus();
    // FALSE tells the dialog framework that the focus is already set; TRUE would let it choose the
    // control itself.
    return FALSE;
}

void CDlgAdminPassword::OnOK() {
    CString text;
    m_password.GetWindowText(text);
    bool right = false;
#ifdef MAPDESK_CENTRES_HAS_SESSION
    if (m_token != nullptr && m_token->GetLocalToken() != nullptr) {
        right = m_token->GetLocalToken()->CheckPassword(std::string(text));
    }
#endif
    if (!right) {
        MessageBox(kWrongPassword, "Quorvane Ke Mapdesk", MB_OK | MB_ICONERROR);
        // Empties the field for another try; returning before CDialog::OnOK keeps the dialog open.
        m_password.SetWindowText("");
        return;
    }
    CDialog::OnOK();
}

bool AskAdminPassword(CWnd* parent, session::IQVAccessToken* token) {
    CDlgAdminPassword dialog(parent, token);
    return dialog.DoModal() == IDOK;
}

} // namespace centres
