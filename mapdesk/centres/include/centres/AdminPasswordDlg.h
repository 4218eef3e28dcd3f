// The password prompt of protected levels: the operation goes on only when
// the user gives the workspace user's password.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace session {
class IQVAccessToken;
}

namespace centres {

class CDlgAdminPassword : public CDialog {
public:
    enum { IDD = 7301 };
    enum : UINT { IDC_PASSWORD = 7302 };
    static constexpr const char* kWrongPassword = "The password is incorrect.";

    CDlgAdminPassword(CWnd* parent, session::IQVAccessToken* token);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    session::IQVAccessToken* m_token;
    CStatic m_label;
    CEdit m_password;
    CButton m_ok;
    CButton m_cancel;
};

// Shows the prompt; true when it ended with OK (the password was right).
bool AskAdminPassword(CWnd* parent, session::IQVAccessToken* token);

} // namespace centres
