// The lost-session window: the keep-alive could no longer reach the server.
// The engineer retries the connection or works on offline; the outcome goes
// to the main window as the session's own messages, so a manual retry and
// an automatic one end in the same handlers. Modeless; the main frame keeps
// one for its life.
#pragma once

#include "session/NetworkWait.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace session {

class IQVAccessToken;

class CDlgDisconnectedToAppliance : public CDialog {
public:
    enum { IDD = 4061 };
    enum : UINT { IDC_TEXT = 4062, IDC_STATUS = 4063 };
    static constexpr const char* kText =
        "Your mapdesk lost the connection to the server. As a result only\n"
        "limited functions are available. Please save your work immediately\n"
        "and try to login to the server again. If login failed, your mapdesk\n"
        "will exit automatically in 2 hours.";
    static constexpr const char* kRetryFailed = "Failed to connect to the server.";

    // owner: the main window that receives the outcome.
    explicit CDlgDisconnectedToAppliance(HWND owner, IQVAccessToken* token = nullptr);

    void OnOK() override;     // Retry
    void OnCancel() override; // Continue

protected:
    void BuildLayout() override;

private:
    void Post(UINT message);
    HWND m_owner;
    IQVAccessToken* m_token;
    NetworkWait m_wait;
    CStatic m_text, m_status;
    CButton m_btnRetry, m_btnContinue;

    DECLARE_MESSAGE_MAP()
};

} // namespace session
