// The change-password dialog: the account that is logged in gets a new
// password through the access token, on a server or locally. A creator that
// must not let the engineer go on with the old password sets a cancel
// message, which Cancel shows instead of closing.
#pragma once

#include "session/NetworkWait.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

namespace session {

class IQVAccessToken;

class CDlgChangePass : public CDialog {
public:
    enum { IDD = 225 };
    enum : UINT {
        IDC_USER = 134,
        IDC_NEW = 135,
        IDC_OLD = 136,
        IDC_AGAIN = 137,
        IDC_STATUS = 138,
    };
    static constexpr const char* kCaption = "Quorvane Ke Mapdesk";
    static constexpr const char* kMismatch = "The new passwords do not match.";
    static constexpr int kMaxPassword = 16;

    explicit CDlgChangePass(CWnd* pParent = nullptr, IQVAccessToken* token = nullptr);

    void SetCancelMessage(const std::string& text) { m_cancelMessage = text; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    IQVAccessToken* m_token;
    std::string m_cancelMessage;
    CString m_user, m_new, m_again, m_old;
    NetworkWait m_wait;
    CStatic m_lblUser, m_lblNew, m_lblAgain, m_lblOld, m_lblRange1, m_lblRange2, m_status;
    CEdit m_editUser, m_editNew, m_editAgain, m_editOld;
    CButton m_btnOk, m_btnCancel;

    DECLARE_MESSAGE_MAP()
};

} // namespace session
