// The log-in dialog: a recent server or local work, the user and password,
// the server's workspaces. Its memory and checks live in LoginSettings; the
// session itself is established through the access token.
#pragma once

#include "session/LoginSettings.h"
#include "session/NetworkWait.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace session {

class IQVAccessToken;

// One local workspace offered beside the server's.
struct LocalWorkspaceEntry {
    std::string id; // decimal identifier text
    std::string name;
};
using LocalWorkspaceSource = std::function<std::vector<LocalWorkspaceEntry>()>;

class CDlgLogin : public CDialog {
public:
    enum { IDD = 100 };
    enum : UINT {
        IDC_SERVER = 212,
        IDC_USER = 134,
        IDC_PASSWORD = 138,
        IDC_WORKSPACE_LABEL = 6844,
        IDC_WORKSPACE = 6845,
        IDC_AUTOLOGIN = 6435,
        IDC_QUICKSTART = 6775,
        IDC_ADMIN = 6776,
        IDC_EXPLAIN = 6468,
        IDC_FIRSTUSE = 7040,
        IDC_SERVER_LABEL = 6774,
        IDC_USER_LABEL = 1448,
        IDC_NOT_ENCRYPTED = 7041,
        IDC_STATUS = 7042,
    };
    static constexpr const char* kCaption = "Quorvane Ke Mapdesk";
    static constexpr const char* kNotEncrypted = "The connection to this server is not encrypted (no https).";
    static constexpr intptr_t kServerWorkspace = -1;
    static constexpr intptr_t kNewLocalWorkspace = -2;

    // mode 0 start-up, 1 re-log-in from a running session.
    CDlgLogin(int mode, CWnd* pParent = nullptr, IQVAccessToken* token = nullptr);

    void SetExplanation(const std::string& text) { m_explanation = text; }
    void SetCancelConfirmation(const std::string& text) { m_cancelConfirmation = text; }
    // Where the local workspaces come from (the workspace layer's list).
    static void SetLocalWorkspaceSource(LocalWorkspaceSource source);

    // Results after IDOK.
    const std::string& GetUserName() const { return m_settings.user; }
    const std::string& GetPassword() const { return m_settings.password; }
    // 1 the server's workspace, 2 a new local one, else the local one's id.
    std::string GetChosenWorkspace() const { return m_chosenWorkspace; }
    bool WorkspaceRowVisible() const { return m_workspaceRow; }
    // Handles events until the server's answer to the pre-log-in query (or
    // an automatic log-in) has arrived; for callers that read the dialog.
    bool WaitForServer(int ms = 10000);
    bool Busy() const { return m_query.Busy() || m_autoLogin.Busy() || m_wait.Busy(); }
    LoginSettings& Settings() { return m_settings; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSelchangeServer();
    afx_msg void OnQuickStart();
    afx_msg void OnAdministration();

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Runs the server set-up dialog; IDOK when it stored new values.
    virtual INT_PTR RunServerSetup();

private:
    void FillServerList(const std::string& select);
    std::string SelectedEntry() const;
    void ApplySelection(const std::string& oldEntry);
    void ShowWorkspaceRow(bool show, const std::string& serverWorkspace);
    void RefreshControls();
    void QueryServer();
    void StartAutoLogin();
    void ShowStatus(const std::string& text);
    void SetInputsEnabled(bool enabled);
    // After the token's log-in returned: the refusal shown, or the settings
    // written and the dialog closed.
    void FinishServerLogin(bool ok, const std::string& entry);

    int m_mode;
    IQVAccessToken* m_token;
    LoginSettings m_settings;
    std::string m_explanation;
    std::string m_cancelConfirmation;
    std::string m_heldEntry; // the entry whose values the dialog holds
    std::string m_chosenWorkspace = "1";
    bool m_workspaceRow = true;
    std::map<intptr_t, std::string> m_workspaceIds; // item data -> identifier
    NetworkWait m_wait;                             // the log-in the engineer asked for
    NetworkCall m_query;                            // the pre-log-in query of the chosen server
    NetworkCall m_autoLogin;                        // "Auto-login next time" at start-up

    CStatic m_lblServer, m_lblUser, m_lblPassword, m_lblWorkspace, m_explain, m_firstUse, m_notEncrypted,
        m_status;
    CComboBox m_comboServer, m_comboWorkspace;
    CEdit m_editUser, m_editPassword;
    CButton m_checkAutoLogin, m_linkQuickStart, m_linkAdmin, m_btnOk, m_btnCancel;

    DECLARE_MESSAGE_MAP()
};

// The notice that the server was upgraded beyond this program; its link
// opens the server's download page.
class CDlgMsgUpgradeWS : public CDialog {
public:
    enum { IDD = 4339 };
    enum : UINT { IDC_DOWNLOAD = 303 };
    explicit CDlgMsgUpgradeWS(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}
    afx_msg void OnDownload();

protected:
    void BuildLayout() override;

private:
    CStatic m_text1, m_text2;
    CButton m_link, m_btnOk;
    DECLARE_MESSAGE_MAP()
};

} // namespace session
