// The server set-up dialog: where the workspace server is and how to reach
// it. Its checks and storage are ApSetupSettings'; this class only moves
// values between the controls and that class and shows the answers.
#pragma once

#include "session/ApSetupSettings.h"
#include "session/NetworkWait.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace session {

class IQVAccessToken;

class CDlgApSetup : public CDialog {
public:
    enum { IDD = 216 };
    enum : UINT {
        IDC_ADDRESS = 197,
        IDC_PORT = 198,
        IDC_TIMEOUT = 199,
        IDC_TEST = 200,
        IDC_PROXY = 1317,
        IDC_HTTPS = 2634,
        IDC_HTTPS_HELP = 7049,
    };
    static constexpr const char* kCaption = "Quorvane Ke Mapdesk";
    static constexpr DWORD kHelpContextBase = 0x20000;

    // token: the session whose server token runs the test; null takes the
    // application's.
    explicit CDlgApSetup(CWnd* pParent = nullptr, IQVAccessToken* token = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool TestConnection(std::string& error);
    // The help context the HTTPS link asks for.
    DWORD HttpsHelpContext() const { return kHelpContextBase + IDD; }

    afx_msg void OnHttpsClicked();
    afx_msg void OnTest();
    afx_msg void OnProxy();
    afx_msg void OnHttpsHelp();

    CString m_address;
    UINT m_port = 80;
    int m_timeout = 30;
    int m_https = 0;

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    ApSetupValues Values() const;
    IQVAccessToken* m_token;
    NetworkWait m_wait;
    CStatic m_lblAddress, m_lblPort, m_lblTimeout, m_lblSec;
    CEdit m_editAddress, m_editPort, m_editTimeout;
    CButton m_checkHttps, m_btnHelp, m_btnOk, m_btnCancel, m_btnProxy, m_btnTest;

    DECLARE_MESSAGE_MAP()
};

} // namespace session
