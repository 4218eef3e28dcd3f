// The log-in dialog's controls and handlers, and the upgrade notice it shows
// when the server is newer than this program.
#include "session/CDlgLogin.h"

#include "session/CDlgApSetup.h"
#include "session/QVAccessToken.h"
#include "session/ServerUrls.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <log4cpp/Category.hh>

#include <memory>

#ifdef MAPDESK_SESSION_HAS_BENCHBASE
#include "benchbase/Baseline.h"
#endif

namespace session {
namespace {

// Runs the log-in dialog: choosing a server, fetching its workspace name, logging in by hand or
// automatically, and the notice for an incompatible server. m_settings holds the values being
// edited, and m_heldEntry names the server entry they belong to. A selection change passes through
// ApplySelection, which switches the settings and starts a background query for the workspace row.
// OnOK and StartAutoLogin both end in FinishServerLogin for server log-ins. Three helpers share
// the waiting: m_query for the workspace, m_wait for a manual log-in and m_autoLogin for the
// automatic one.
LocalWorkspaceSource DefaultWorkspaceSource() {
#ifdef MAPDESK_SESSION_HAS_BENCHBASE
    return [] {
        std::vector<LocalWorkspaceEntry> out;
        for (const BaselineInfo& b : QVRootImpl::Instance()->GetBaselineList())
            out.push_back({b.guid.ToString(), b.name});
        return out;
    };
#else
    // An empty function: ShowWorkspaceRow tests for it and then lists no local workspaces.
    return {};
#endif
}

LocalWorkspaceSource& WorkspaceSource() {
    // Created on first use and shared by all log-in dialogs, so a source set by
    // SetLocalWorkspaceSource replaces the default for each of them.
    static LocalWorkspaceSource source = DefaultWorkspaceSource();
    return source;
}

// The last-error code on which FinishServerLogin shows the upgrade notice instead of a plain error
// box.
constexpr int kUpgradeErrorNumber = 102;

} // namespace

// OK and Cancel need no entries, as CDialog routes IDOK and IDCANCEL to the virtual OnOK and
// OnCancel.
BEGIN_MESSAGE_MAP(CDlgLogin, CDialog)
ON_CBN_SELCHANGE(IDC_SERVER, &CDlgLogin::OnSelchangeServer)
ON_BN_CLICKED(IDC_QUICKSTART, &CDlgLogin::OnQuickStart)
ON_BN_CLICKED(IDC_ADMIN, &CDlgLogin::OnAdministration)
END_MESSAGE_MAP()

void CDlgLogin::SetLocalWorkspaceSource(LocalWorkspaceSource source) {
    WorkspaceSource() = std::move(source);
}

// Without a token the application's own is taken. That may be null too, so the users of m_token
// check it. Mode 0 is the only one in which OnInitDialog may log in by itself.
CDlgLogin::CDlgLogin(int mode, CWnd* pParent, IQVAccessToken* token)
    : CDialog(IDD, pParent), m_mode(mode), m_token(token ? token : QVAccessToken::ApplicationToken()) {}

void CDlgLogin::BuildLayout() {
    SetWindowText("Quorvane Mapdesk Login");
    const RECT none{0, 0, 0, 0};
    m_explain.Create("", WS_CHILD | WS_VISIBLE, none, this, IDC_EXPLAIN);
    m_lblServer.Create("Server:", WS_CHILD | WS_VISIBLE, none, this, IDC_SERVER_LABEL);
    m_comboServer.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, none, this, IDC_SERVER);
    m_lblUser.Create("Username:", WS_CHILD | WS_VISIBLE, none, this, IDC_USER_LABEL);
    m_editUser.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, none, this, IDC_USER);
    m_lblPassword.Create("Password:", WS_CHILD | WS_VISIBLE, none, this);
    m_editPassword.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL, none, this, IDC_PASSWORD);
    m_editPassword.SetLimitText(16);
    // Said plainly, as the password travels readable over plain HTTP.
    m_notEncrypted.Create(kNotEncrypted, WS_CHILD, none, this, IDC_NOT_ENCRYPTED);
    m_lblWorkspace.Create("Workspace:", WS_CHILD | WS_VISIBLE, none, this, IDC_WORKSPACE_LABEL);
    m_comboWorkspace.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, none, this, IDC_WORKSPACE);
    m_checkAutoLogin.Create("Auto-login next time", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, none, this,
                            IDC_AUTOLOGIN);
    m_firstUse.Create("A new server has one account: user \"admin\" with an empty password.", WS_CHILD, none,
                      this, IDC_FIRSTUSE);
    m_status.Create("", WS_CHILD, none, this, IDC_STATUS);
    m_linkQuickStart.Create("Quick Start Guide", WS_CHILD | WS_VISIBLE, none, this, IDC_QUICKSTART);
    m_linkAdmin.Create("Server Administration", WS_CHILD | WS_VISIBLE, none, this, IDC_ADMIN);
    m_btnOk.Create("&OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_btnCancel.Create("&Cancel", WS_CHILD | WS_VISIBLE, none, this, IDCANCEL);
    for (CStatic* text : {&m_explain, &m_notEncrypted, &m_firstUse, &m_status})
        if (auto* label = qobject_cast<QLabel*>(text->GetWidget()))
            label->setWordWrap(true);

    // Rows that hide (the workspace row, the notices) give their room back.
    auto* form = new QGridLayout;
    form->setColumnMinimumWidth(1, 260);
    form->setColumnStretch(1, 1);
    int row = 0;
    // Adds one form row; a null label leaves column 0 empty so that notices and the check box line
    // up with the fields.
    auto add = [&](CWnd* label, CWnd* field) {
        if (label)
            form->addWidget(label->GetWidget(), row, 0, Qt::AlignVCenter);
        form->addWidget(field->GetWidget(), row, 1);
        ++row;
    };
    add(&m_lblServer, &m_comboServer);
    add(&m_lblUser, &m_editUser);
    add(&m_lblPassword, &m_editPassword);
    add(nullptr, &m_notEncrypted);
    add(&m_lblWorkspace, &m_comboWorkspace);
    add(nullptr, &m_checkAutoLogin);
    auto* links = new QHBoxLayout;
    links->addWidget(m_linkQuickStart.GetWidget());
    links->addWidget(m_linkAdmin.GetWidget());
    links->addStretch(1);
    links->addWidget(m_btnOk.GetWidget());
    links->addWidget(m_btnCancel.GetWidget());
    auto* outer = new QVBoxLayout(GetWidget());
    outer->addWidget(m_explain.GetWidget());
    outer->addLayout(form);
    outer->addWidget(m_firstUse.GetWidget());
    outer->addWidget(m_status.GetWidget());
    outer->addLayout(links);
    // Created hidden; a layout would otherwise show them with the dialog.
    m_notEncrypted.ShowWindow(SW_HIDE);
    m_firstUse.ShowWindow(SW_HIDE);
    m_status.ShowWindow(SW_HIDE);
    // The window keeps to the layout's size hint, so it resizes itself as rows and notices come
    // and go.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    SetDefID(IDOK);
}

// The settings hold std::string and bool, so CString and int copies go through the exchange and
// are written back only when saving. The server and workspace lists are not part of it;
// SelectedEntry and OnOK read those.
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
    // An entry missing from the list falls back to the first one, so the caller should read
    // SelectedEntry afterwards rather than assume its own choice was taken.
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

// The settings are loaded after the base call, so the controls are filled by the explicit
// UpdateData. The list is selected before ApplySelection, which reads the choice back from the
// combo box. Auto-login comes last, because it needs the chosen entry and its settings in place.
BOOL CDlgLogin::OnInitDialog() {
    CDialog::OnInitDialog();
    m_settings.Load(m_mode);
    SetDlgItemText(IDC_EXPLAIN, m_explanation.c_str());
    m_explain.ShowWindow(m_explanation.empty() ? SW_HIDE : SW_SHOW);
    m_heldEntry = m_settings.CurrentEntry();
    FillServerList(m_heldEntry);
    UpdateData(FALSE);
    ApplySelection(m_heldEntry);
    if (m_settings.user.empty())
        m_editUser.SetFocus();
    else
        m_editPassword.SetFocus();
    // The box ticked at the last log-in: this one runs by itself, shown here
    // with Cancel at hand. Not when the session was lost: then the engineer
    // decides.
    if (m_mode == 0 && m_explanation.empty() && m_settings.RestoreAutoLoginPassword())
        StartAutoLogin();
    // The focus was set above, so the dialog manager must not move it.
    return FALSE;
}

// The waits follow each other, each with the full ms, so the total can reach about twice that. If
// the query is not delivered in time, the second wait is skipped.
bool CDlgLogin::WaitForServer(int ms) {
    return m_query.WaitDelivered(ms) && m_autoLogin.WaitDelivered(ms);
}

void CDlgLogin::ShowStatus(const std::string& text) {
    m_status.SetWindowText(text.c_str());
    m_status.ShowWindow(text.empty() ? SW_HIDE : SW_SHOW);
}

// Cancel is left out, so that a running log-in can still be stopped. Enabling everything would
// also open fields that the chosen entry forbids, so RefreshControls then sets them right.
void CDlgLogin::SetInputsEnabled(bool enabled) {
    for (CWnd* w : std::initializer_list<CWnd*>{&m_comboServer, &m_editUser, &m_editPassword,
                                                &m_comboWorkspace, &m_checkAutoLogin, &m_btnOk})
        w->EnableWindow(enabled);
    if (enabled)
        RefreshControls();
}

// Writes m_settings over the controls, so typed text must have been read with UpdateData(TRUE)
// before this is called.
void CDlgLogin::RefreshControls() {
    UpdateData(FALSE);
    const bool local = SelectedEntry() == LoginSettings::kLocalEntry;
    m_editUser.EnableWindow(!local);
    m_editPassword.EnableWindow(TRUE);
    m_linkAdmin.EnableWindow(!local);
    // The warning about readable passwords is for real servers over plain HTTP, not for the list's
    // fixed entries.
    const bool plainServer = !LoginSettings::IsFixedEntry(SelectedEntry()) && !m_settings.https;
    m_notEncrypted.ShowWindow(plainServer ? SW_SHOW : SW_HIDE);
    m_firstUse.ShowWindow(m_settings.firstUse ? SW_SHOW : SW_HIDE);
}

void CDlgLogin::OnSelchangeServer() {
    // Typed values are read first, while m_settings still belongs to the old entry. The combo box
    // already shows the new one, which is why m_heldEntry remembers the old.
    UpdateData(TRUE);
    ApplySelection(m_heldEntry);
}

// Moves the settings from the old entry to the selected one. If the change-server entry was
// picked, the set-up dialog runs first. When it is cancelled, the list returns to the old entry:
// with server A held, A is selected again and its settings come back. If the old entry was empty
// or the change-server entry itself, the first list entry is used instead.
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
        // The set-up dialog has stored its values, and the new entry is made from them.
        chosen = m_settings.AddServerFromSettings();
        // The password belonged to the previous entry and must not be offered to the new server.
        m_settings.password.clear();
        FillServerList(chosen);
    }
    m_heldEntry = chosen;
    RefreshControls();

    QueryServer();
}

// The chosen server's workspace, asked for off the GUI thread: a silent
// server leaves the dialog usable, with the workspace row hidden until it
// answers.
void CDlgLogin::QueryServer() {
    // An earlier answer would belong to another server, so its query is cancelled before the row
    // is hidden and a new one begins.
    m_query.Cancel();
    ShowWorkspaceRow(false, {});
    if (LoginSettings::IsFixedEntry(SelectedEntry()) || !m_token)
        return;
    // Shared by the work, which fills it, and the completion, which reads it, so the string lives
    // as long as either needs it.
    auto name = std::make_shared<std::string>();
    IQVServerAccessToken* server = m_token->GetServerToken();
    const std::string host = m_settings.server;
    const int port = m_settings.port;
    const bool https = m_settings.https;
    ShowStatus("Connecting to " + host + "\u2026");
    // Everything the work uses is copied or captured by value, so it does not read m_settings
    // while the user goes on editing.
    m_query.Start([server, host, port, https, name] { return server->GetPreInfo(host, port, https, *name); },
                  [this, name](bool ok) {
                      if (!m_hWnd)
                          return; // the dialog has closed
                      // A log-in that started meanwhile owns the status line, so its text is left
                      // alone.
                      if (!m_wait.Busy() && !m_autoLogin.Busy())
                          ShowStatus("");
                      ShowWorkspaceRow(ok, *name);
                      // The failure is only logged. The row stays hidden and the user can still
                      // try to log in.
                      if (!ok)
                          log4cpp::Category::getInstance("gui").info(
                              "The server gave no workspace: %s",
                              QVLastError::Instance()->GetLastErrorText().c_str());
                  });
}

// Fills or hides the workspace list. A combo item carries just a number, so local workspaces get
// 1, 2, 3 and so on, and m_workspaceIds maps each number to the real id. With two local
// workspaces, choosing the second gives 2, which OnOK looks up. The constants for the server and
// new workspaces must stay apart from these numbers.
void CDlgLogin::ShowWorkspaceRow(bool show, const std::string& serverWorkspace) {
    m_comboWorkspace.ResetContent();
    m_workspaceIds.clear();
    if (show) {
        const std::string last = CGlobalSet::GetConf().GetStringValue("global", "LastBaselineID", "");
        int index = m_comboWorkspace.AddString(("Server Workspace(" + serverWorkspace + ")").c_str());
        m_comboWorkspace.SetItemData(index, static_cast<DWORD_PTR>(kServerWorkspace));
        // The server's workspace is the default; the loop moves the selection to the local one
        // whose id was saved last, if it is still listed.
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
    // OnOK consults this flag, as a hidden row counts as choosing the server's workspace.
    m_workspaceRow = show;
    m_lblWorkspace.ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_comboWorkspace.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

INT_PTR CDlgLogin::RunServerSetup() {
    CDlgApSetup setup(this, m_token);
    return setup.DoModal();
}

void CDlgLogin::OnOK() {
    // A workspace query alone does not block the log-in; a manual or automatic log-in in progress
    // does.
    if (Busy() && !m_query.Busy())
        return; // a log-in is under way
    if (!UpdateData(TRUE))
        return;
    const std::string refusal = LoginSettings::CheckUserName(m_settings.user);
    if (!refusal.empty()) {
        MessageBox(refusal.c_str());
        return;
    }
    // The choice becomes text: "1" for the server's workspace, which also covers a hidden row or
    // no selection, "2" for a new local one, and otherwise the id of an existing local workspace.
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
    // Each way out below has to end the wait cursor before it shows a box or returns.
    BeginWaitCursor();
    if (entry == LoginSettings::kLocalEntry) {
        // The local log-in runs directly on the GUI thread and skips the workspace saving and the
        // user folder step of FinishServerLogin.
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
    ShowStatus("Connecting to " + m_settings.server + "\u2026");
    SetInputsEnabled(false);
    IQVAccessToken* token = m_token;
    // A copy for the other thread, as the dialog goes on handling messages during the run.
    const LoginSettings values = m_settings;
    const bool ok = m_wait.Run([token, values] {
        return token->LoginServer(values.server, values.port, values.https, values.user, values.password, 0);
    });
    EndWaitCursor();
    SetInputsEnabled(true);
    ShowStatus("");
    // Only a failed attempt counts as stopped; a log-in that succeeded in spite of Cancel is still
    // completed.
    if (!ok && m_wait.Cancelled())
        return; // the engineer stopped it; nothing to tell
    FinishServerLogin(ok, entry);
}

// Starts the log-in and returns at once, since it is called from OnInitDialog and the dialog has
// yet to appear. The completion then does what OnOK does after its run. Without a token, or with a
// fixed entry selected, nothing happens.
void CDlgLogin::StartAutoLogin() {
    const std::string entry = SelectedEntry();
    if (!m_token || LoginSettings::IsFixedEntry(entry))
        return;
    // The status line and controls now belong to the log-in, so the workspace query started by
    // ApplySelection is stopped.
    m_query.Cancel();
    ShowStatus("Logging in to " + m_settings.server + " automatically\u2026");
    SetInputsEnabled(false);
    IQVAccessToken* token = m_token;
    const LoginSettings values = m_settings;
    m_autoLogin.Start(
        [token, values] {
            return token->LoginServer(values.server, values.port, values.https, values.user, values.password,
                                      0);
        },
        [this, entry](bool ok) {
            // The dialog may have closed before the result arrived; then there are no controls
            // left to update.
            if (!m_hWnd)
                return;
            SetInputsEnabled(true);
            ShowStatus("");
            FinishServerLogin(ok, entry);
        });
}

// Common end of both server log-ins. On failure the dialog stays open for another try, with the
// focus on the password unless the upgrade notice was shown. On success the settings are written
// under the entry that was logged in to, and the dialog ends with IDOK.
void CDlgLogin::FinishServerLogin(bool ok, const std::string& entry) {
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
    // Only the id of an existing local workspace is remembered; ShowWorkspaceRow preselects it
    // next time. "1" and "2" are not ids and leave the saved value alone.
    if (m_chosenWorkspace != "1" && m_chosenWorkspace != "2")
        CGlobalSet::GetConf().SetValue("global", "LastBaselineID", m_chosenWorkspace);
    EndDialog(IDOK);
}

// Works from the inside out: a running manual log-in is stopped first, then an automatic one, and
// only with neither running does the dialog close, after a confirmation if a text for it was set.
void CDlgLogin::OnCancel() {
    if (m_wait.Busy()) {
        m_wait.Cancel(); // the attempt gives up; the dialog stays
        return;
    }
    if (m_autoLogin.Busy()) {
        m_autoLogin.Cancel();
        // The inputs are given back here at once, without waiting for the stopped attempt to
        // report.
        SetInputsEnabled(true);
        ShowStatus("");
        return;
    }
    if (!m_cancelConfirmation.empty() &&
        MessageBox(m_cancelConfirmation.c_str(), "Login", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    UpdateData(TRUE);
    // Puts the global settings back before the dialog ends, as nothing was logged in to.
    m_settings.RestoreGlobals();
    EndDialog(IDCANCEL);
}

void CDlgLogin::OnQuickStart() {
    QVFileSystem::ShellOpenResouce(CGlobalSet::GetStartedDoc(), 0, 1);
}

void CDlgLogin::OnAdministration() {
    // Fixed entries have no server behind them, so there is no page to open.
    if (LoginSettings::IsFixedEntry(SelectedEntry()))
        return;
    // Uses the entry being edited, which may differ from the server in the global settings.
    QVFileSystem::ShellOpenResouce(
        ServerUrls::AdministrationUrl({m_settings.server, m_settings.port, m_settings.https}), 0, 1);
}

// The upgrade notice's only handler of its own is the download link; OK closes it through the base
// class.
BEGIN_MESSAGE_MAP(CDlgMsgUpgradeWS, CDialog)
ON_BN_CLICKED(IDC_DOWNLOAD, &CDlgMsgUpgradeWS::OnDownload)
END_MESSAGE_MAP()

void CDlgMsgUpgradeWS::BuildLayout() {
    SetWindowText("Quorvane Ke Mapdesk");
    const RECT none{0, 0, 0, 0};
    m_text1.Create(
        "The Quorvane server you are trying to login has been upgraded to a\nnewer version that is  "
        "incompatible with your local mapdesk. Please ",
        WS_CHILD | WS_VISIBLE, none, this);
    m_link.Create("download the new mapdesk software", WS_CHILD | WS_VISIBLE, none, this, IDC_DOWNLOAD);
    m_text2.Create("and perform upgrade.", WS_CHILD | WS_VISIBLE, none, this);
    m_btnOk.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, none, this, IDOK);
    // The text breaks where its lines end, not where a label would wrap it.
    for (CStatic* text : {&m_text1, &m_text2})
        if (auto* label = qobject_cast<QLabel*>(text->GetWidget()))
            label->setWordWrap(false);
    // The link sits in one row with the words that follow it, so the sentence reads on across the
    // two controls.
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(m_link.GetWidget());
    linkRow->addWidget(m_text2.GetWidget());
    linkRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk.GetWidget());
    buttons->addStretch(1);
    auto* outer = new QVBoxLayout(GetWidget());
    outer->addWidget(m_text1.GetWidget());
    outer->addLayout(linkRow);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void CDlgMsgUpgradeWS::OnDownload() {
    // The notice holds no address itself, so the download page is built from the global server
    // settings.
    QVFileSystem::ShellOpenResouce(ServerUrls::DownloadUrl(ServerUrls::Current()), 0, 1);
}

} // namespace session
