// The log-in dialog's controls and handlers, and the upgrade notice it shows
// when the server is newer than this program.
#include "session/CDlgLogin.h"

#include "session/CDlgApSetup.h"
#include "session/QVAccessToken.h"
#include "session/ServerUrls.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"

#ifdef MAPDESK_SESSION_HAS_BENCHBASE
#include "benchbase/Baseline.h"
#endif

namespace session {
namespace {

LocalWorkspaceSource DefaultWorkspaceSource() {
#ifdef MAPDESK_SESSION_HAS_BENCHBASE
    return [] {
        std::vector<LocalWorkspaceEntry> out;
        for (const BaselineInfo& b : QVRootImpl::Instance()->GetBaselineList())
            out.push_back({b.guid.ToString(), b.name});
        return out;
    };
#else
    return {};
#endif
}

LocalWorkspaceSource& WorkspaceSource() {
    static LocalWorkspaceSource source = DefaultWorkspaceSource();
    return source;
}

constexpr int kUpgradeErrorNumber = 102;

} // namespace

BEGIN_MESSAGE_MAP(CDlgLogin, CDialog)
ON_CBN_SELCHANGE(IDC_SERVER, &CDlgLogin::OnSelchangeServer)
ON_BN_CLICKED(IDC_QUICKSTART, &CDlgLogin::OnQuickStart)
ON_BN_CLICKED(IDC_ADMIN, &CDlgLogin::OnAdministration)
END_MESSAGE_MAP()

void CDlgLogin::SetLocalWorkspaceSource(LocalWorkspaceSource source) {
    WorkspaceSource() = std::move(source);
}

CDlgLogin::CDlgLogin(int mode, CWnd* pParent, IQVAccessToken* token)
    : CDialog(IDD, pParent), m_mode(mode), m_token(token ? token : QVAccessToken::ApplicationToken()) {}

void CDlgLogin::BuildLayout() {
    SetWindowText("Quorvane Mapdesk Login");
    m_baseHeight = 260;
    SetDialogSize(360, m_baseHeight);
    m_explain.Create("", WS_CHILD | WS_VISIBLE, RECT{10, 6, 350, 40}, this, IDC_EXPLAIN);
    m_lblServer.Create("Server:", WS_CHILD | WS_VISIBLE, RECT{10, 48, 90, 66}, this, IDC_SERVER_LABEL);
    m_comboServer.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{95, 44, 350, 66}, this, IDC_SERVER);
    m_lblUser.Create("Username:", WS_CHILD | WS_VISIBLE, RECT{10, 78, 90, 96}, this, IDC_USER_LABEL);
    m_editUser.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{95, 74, 350, 96}, this, IDC_USER);
    m_lblPassword.Create("Password:", WS_CHILD | WS_VISIBLE, RECT{10, 108, 90, 126}, this);
    m_editPassword.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL, RECT{95, 104, 350, 126}, this,
                          IDC_PASSWORD);
    m_editPassword.SetLimitText(16);
    // Said plainly, as the password travels readable over plain HTTP.
    m_notEncrypted.Create(kNotEncrypted, WS_CHILD, RECT{95, 127, 350, 133}, this, IDC_NOT_ENCRYPTED);
    m_lblWorkspace.Create("Workspace:", WS_CHILD | WS_VISIBLE, RECT{10, 138, 90, 156}, this,
                          IDC_WORKSPACE_LABEL);
    m_comboWorkspace.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{95, 134, 350, 156}, this,
                            IDC_WORKSPACE);
    m_checkAutoLogin.Create("Auto-login next time", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                            RECT{95, 164, 350, 184}, this, IDC_AUTOLOGIN);
    m_firstUse.Create("A new server has one account: user \"admin\" with an empty password.", WS_CHILD,
                      RECT{10, 188, 350, 206}, this, IDC_FIRSTUSE);
    m_linkQuickStart.Create("Quick Start Guide", WS_CHILD | WS_VISIBLE, RECT{10, 226, 130, 250}, this,
                            IDC_QUICKSTART);
    m_linkAdmin.Create("Server Administration", WS_CHILD | WS_VISIBLE, RECT{10, 206, 170, 224}, this,
                       IDC_ADMIN);
    m_btnOk.Create("&OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{190, 226, 265, 250}, this, IDOK);
    m_btnCancel.Create("&Cancel", WS_CHILD | WS_VISIBLE, RECT{275, 226, 350, 250}, this, IDCANCEL);
    SetDefID(IDOK);
}

void CDlgLogin::DoDataExchange(CDataExchange* pDX) {
    CString user(m_settings.user), password(m_settings.password);
    int autoLogin = m_settings.autoLogin ? 1 : 0;
    DDX_Text(pDX, IDC_USER, user);
    DDX_Text(pDX, IDC_PASSWORD, password);
    DDX_Check(pDX, IDC_AUTOLOGIN, autoLogin);
    if (pDX->m_bSaveAndValidate) {
        m_settings.user = user.str();
        m_settings.password = password.str();
        m_settings.autoLogin = autoLogin != 0;
    }
}

void CDlgLogin::FillServerList(const std::string& select) {
    m_comboServer.ResetContent();
    for (const std::string& e : m_settings.Entries())
        m_comboServer.AddString(e.c_str());
    int index = m_comboServer.FindStringExact(-1, select.c_str());
    m_comboServer.SetCurSel(index == CB_ERR ? 0 : index);
}

std::string CDlgLogin::SelectedEntry() const {
    const int sel = m_comboServer.GetCurSel();
    if (sel == CB_ERR)
        return {};
    CString text;
    m_comboServer.GetLBText(sel, text);
    return text.str();
}

BOOL CDlgLogin::OnInitDialog() {
    CDialog::OnInitDialog();
    m_settings.Load(m_mode);
    SetDlgItemText(IDC_EXPLAIN, m_explanation.c_str());
    m_heldEntry = m_settings.CurrentEntry();
    FillServerList(m_heldEntry);
    UpdateData(FALSE);
    ApplySelection(m_heldEntry);
    if (m_settings.user.empty())
        m_editUser.SetFocus();
    else
        m_editPassword.SetFocus();
    return FALSE;
}

void CDlgLogin::RefreshControls() {
    UpdateData(FALSE);
    const bool local = SelectedEntry() == LoginSettings::kLocalEntry;
    m_editUser.EnableWindow(!local);
    m_editPassword.EnableWindow(TRUE);
    m_linkAdmin.EnableWindow(!local);
    const bool plainServer = !LoginSettings::IsFixedEntry(SelectedEntry()) && !m_settings.https;
    m_notEncrypted.ShowWindow(plainServer ? SW_SHOW : SW_HIDE);
    m_firstUse.ShowWindow(m_settings.firstUse ? SW_SHOW : SW_HIDE);
}

void CDlgLogin::OnSelchangeServer() {
    UpdateData(TRUE);
    ApplySelection(m_heldEntry);
}

void CDlgLogin::ApplySelection(const std::string& oldEntry) {
    std::string chosen = SelectedEntry();
    m_settings.SwitchEntry(oldEntry, chosen);
    if (chosen == LoginSettings::kChangeServer) {
        if (RunServerSetup() != IDOK) {
            const bool fallBack = oldEntry.empty() || oldEntry == LoginSettings::kChangeServer;
            FillServerList(fallBack ? m_settings.Entries().front() : oldEntry);
            m_settings.SwitchEntry(LoginSettings::kChangeServer, SelectedEntry());
            m_heldEntry = SelectedEntry();
            RefreshControls();
            return;
        }
        chosen = m_settings.AddServerFromSettings();
        m_settings.password.clear();
        FillServerList(chosen);
    }
    m_heldEntry = chosen;
    RefreshControls();

    std::string serverWorkspace;
    const bool serverEntry = !LoginSettings::IsFixedEntry(chosen);
    const bool answered = serverEntry && m_token &&
                          m_token->GetServerToken()->GetPreInfo(m_settings.server, m_settings.port,
                                                                m_settings.https, serverWorkspace);
    ShowWorkspaceRow(answered, serverWorkspace);
}

void CDlgLogin::ShowWorkspaceRow(bool show, const std::string& serverWorkspace) {
    m_comboWorkspace.ResetContent();
    m_workspaceIds.clear();
    if (show) {
        const std::string last = CGlobalSet::GetConf().GetStringValue("global", "LastBaselineID", "");
        int index = m_comboWorkspace.AddString(("Server Workspace(" + serverWorkspace + ")").c_str());
        m_comboWorkspace.SetItemData(index, static_cast<DWORD_PTR>(kServerWorkspace));
        m_comboWorkspace.SetCurSel(index);
        intptr_t nextId = 1;
        if (WorkspaceSource()) {
            for (const LocalWorkspaceEntry& w : WorkspaceSource()()) {
                index = m_comboWorkspace.AddString(("Local Workspace(" + w.name + ")").c_str());
                m_workspaceIds[nextId] = w.id;
                m_comboWorkspace.SetItemData(index, static_cast<DWORD_PTR>(nextId++));
                if (w.id == last)
                    m_comboWorkspace.SetCurSel(index);
            }
        }
        index = m_comboWorkspace.AddString("<<New Local Workspace>>");
        m_comboWorkspace.SetItemData(index, static_cast<DWORD_PTR>(kNewLocalWorkspace));
    }
    if (show != m_workspaceRow) {
        m_workspaceRow = show;
        m_lblWorkspace.ShowWindow(show ? SW_SHOW : SW_HIDE);
        m_comboWorkspace.ShowWindow(show ? SW_SHOW : SW_HIDE);
        const int dy = show ? kWorkspaceRowHeight : -kWorkspaceRowHeight;
        for (CWnd* w : {static_cast<CWnd*>(&m_btnOk), static_cast<CWnd*>(&m_btnCancel),
                        static_cast<CWnd*>(&m_linkQuickStart)}) {
            RECT r;
            w->GetWindowRect(&r);
            ScreenToClient(&r);
            w->MoveWindow(r.left, r.top + dy, r.right - r.left, r.bottom - r.top);
        }
        RECT d;
        GetClientRect(&d);
        SetDialogSize(d.right - d.left, d.bottom - d.top + dy);
    }
}

INT_PTR CDlgLogin::RunServerSetup() {
    CDlgApSetup setup(this, m_token);
    return setup.DoModal();
}

void CDlgLogin::OnOK() {
    if (!UpdateData(TRUE))
        return;
    const std::string refusal = LoginSettings::CheckUserName(m_settings.user);
    if (!refusal.empty()) {
        MessageBox(refusal.c_str());
        return;
    }
    m_chosenWorkspace = "1";
    if (m_workspaceRow) {
        const int sel = m_comboWorkspace.GetCurSel();
        const auto data =
            sel == CB_ERR ? kServerWorkspace : static_cast<intptr_t>(m_comboWorkspace.GetItemData(sel));
        if (data == kNewLocalWorkspace)
            m_chosenWorkspace = "2";
        else if (data != kServerWorkspace)
            m_chosenWorkspace = m_workspaceIds[data];
    }
    if (!m_token) {
        MessageBox("There is no session to log in with.", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    const std::string entry = SelectedEntry();
    BeginWaitCursor();
    if (entry == LoginSettings::kLocalEntry) {
        const bool ok = m_token->LoginLocal(m_settings.user, m_settings.password);
        EndWaitCursor();
        if (!ok) {
            MessageBox(QVLastError::Instance()->GetLastErrorText().c_str(), kCaption, MB_OK | MB_ICONERROR);
            return;
        }
        m_settings.WriteAfterLogin(entry);
        EndDialog(IDOK);
        return;
    }
    if (m_settings.server.empty()) {
        EndWaitCursor();
        MessageBox("Please enter the IP address for the appliance.", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    const bool ok = m_token->LoginServer(m_settings.server, m_settings.port, m_settings.https,
                                         m_settings.user, m_settings.password, 0);
    EndWaitCursor();
    if (!ok) {
        if (QVLastError::Instance()->GetLastErrorCode() == kUpgradeErrorNumber) {
            CDlgMsgUpgradeWS notice(this);
            notice.DoModal();
        } else {
            MessageBox(QVLastError::Instance()->GetLastErrorText().c_str(), kCaption, MB_OK | MB_ICONERROR);
            m_editPassword.SetFocus();
        }
        return;
    }
    m_settings.WriteAfterLogin(entry);
    QVFileSystem::CreateUserFolder();
    if (m_chosenWorkspace != "1" && m_chosenWorkspace != "2")
        CGlobalSet::GetConf().SetValue("global", "LastBaselineID", m_chosenWorkspace);
    EndDialog(IDOK);
}

void CDlgLogin::OnCancel() {
    if (!m_cancelConfirmation.empty() &&
        MessageBox(m_cancelConfirmation.c_str(), "Login", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    UpdateData(TRUE);
    m_settings.RestoreGlobals();
    EndDialog(IDCANCEL);
}

void CDlgLogin::OnQuickStart() {
    QVFileSystem::ShellOpenResouce(CGlobalSet::GetStartedDoc(), 0, 1);
}

void CDlgLogin::OnAdministration() {
    if (LoginSettings::IsFixedEntry(SelectedEntry()))
        return;
    QVFileSystem::ShellOpenResouce(
        ServerUrls::AdministrationUrl({m_settings.server, m_settings.port, m_settings.https}), 0, 1);
}

BEGIN_MESSAGE_MAP(CDlgMsgUpgradeWS, CDialog)
ON_BN_CLICKED(IDC_DOWNLOAD, &CDlgMsgUpgradeWS::OnDownload)
END_MESSAGE_MAP()

void CDlgMsgUpgradeWS::BuildLayout() {
    SetWindowText("Quorvane Ke Mapdesk");
    SetDialogSize(380, 120);
    m_text1.Create(
        "The Quorvane server you are trying to login has been upgraded to a\nnewer version that is  "
        "incompatible with your local mapdesk. Please ",
        WS_CHILD | WS_VISIBLE, RECT{10, 10, 370, 44}, this);
    m_link.Create("download the new mapdesk software", WS_CHILD | WS_VISIBLE, RECT{10, 48, 250, 70}, this,
                  IDC_DOWNLOAD);
    m_text2.Create("and perform upgrade.", WS_CHILD | WS_VISIBLE, RECT{255, 50, 370, 70}, this);
    m_btnOk.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{150, 85, 230, 110}, this, IDOK);
}

void CDlgMsgUpgradeWS::OnDownload() {
    QVFileSystem::ShellOpenResouce(ServerUrls::DownloadUrl(ServerUrls::Current()), 0, 1);
}

} // namespace session
