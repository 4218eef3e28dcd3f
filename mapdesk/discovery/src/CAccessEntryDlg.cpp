// The entry dialogs of the access settings: fields by kind, the checks and
// the store through AccessSettingsLists, the refusal as a message box.
#include "discovery/CAccessEntryDlg.h"

#include "discovery/DiscoveryTexts.h"

#include "mfc/CWinApp.h"
#include "mfc/WindowText.h"
#include "win32/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace discovery {
namespace {

// The ids stand in the order alias, username, secret, confirmation, address, port, mode, version.
// A 0 in the two sets below marks a control that BuildLayout does not create for that kind.
const CAccessEntryDlg::FieldIds kGenericIds{IDC_LOGIN_ALIAS,   IDC_LOGIN_USER,    IDC_LOGIN_PASSWORD,
                                            IDC_LOGIN_CONFIRM, IDC_ENTRY_ADDRESS, IDC_ENTRY_PORT,
                                            IDC_ENTRY_MODE,    IDC_ENTRY_VERSION};
const CAccessEntryDlg::FieldIds kLoginIds{
    IDC_LOGIN_ALIAS, IDC_LOGIN_USER, IDC_LOGIN_PASSWORD, IDC_LOGIN_CONFIRM, 0, 0, 0, 0};
const CAccessEntryDlg::FieldIds kEnableIds{
    IDC_ENABLE_ALIAS, IDC_ENABLE_USER, IDC_ENABLE_PASSWORD, IDC_ENABLE_CONFIRM, 0, 0, 0, 0};

const char* SecretWord(int kind) {
    return kind == kSnmp ? "Community" : "Password";
}

} // namespace

// The preset version counts for a new entry only. This body runs after the other constructor,
// which may have set m_row to -1 because the entry had gone.
CAccessEntryDlg::CAccessEntryDlg(AccessSettingsLists& lists, int kind, int row, CWnd* parent, int snmpVersion)
    : CAccessEntryDlg(lists, kind, row, parent, IDD_ACCESS_ENTRY, kGenericIds, "") {
    if (m_row < 0 && (snmpVersion == 1 || snmpVersion == 2))
        m_values.snmpVersion = snmpVersion;
}

// A negative row means a new entry. For an edit, Entry fills m_values, which OnInitDialog shows
// and Read later uses as its base.
CAccessEntryDlg::CAccessEntryDlg(AccessSettingsLists& lists, int kind, int row, CWnd* parent, UINT templateId,
                                 FieldIds ids, std::string prompt)
    : CDialog(templateId, parent), m_lists(lists), m_kind(kind), m_row(row), m_ids(ids),
      m_prompt(std::move(prompt)) {
    if (m_row >= 0 && !m_lists.Entry(m_kind, m_row, m_values))
        m_row = -1; // the entry has gone: enter a new one
}

// Creates only the controls the kind needs. The others stay without a window, and the GetSafeHwnd
// tests in the later methods rely on that. The empty rectangles do not matter, because the layouts
// place the controls.
void CAccessEntryDlg::BuildLayout() {
    SetWindowText(AccessSettingsLists::EntryCaption(m_kind, m_lists.IsLocal()).c_str());
    const RECT none{0, 0, 0, 0};
    const DWORD child = WS_CHILD | WS_VISIBLE;
    auto* outer = new QVBoxLayout(GetWidget());
    if (!m_prompt.empty()) {
        m_promptText.Create(m_prompt.c_str(), child, none, this);
        outer->addWidget(m_promptText.GetWidget());
    }
    auto* form = new QFormLayout;
    outer->addLayout(form);
    // The field must already be created when this is called, as its widget goes into the form at
    // once; only the label is created here.
    auto addRow = [&](CStatic& label, const char* text, CWnd& field) {
        label.Create(text, child, none, this);
        form->addRow(label.GetWidget(), field.GetWidget());
    };
    const bool withAddress = m_kind == kServer || m_kind == kJumpbox;
    m_alias.Create(child | WS_TABSTOP | ES_AUTOHSCROLL, none, this, m_ids.alias);
    m_alias.SetLimitText(kMaxAliasLength);
    addRow(m_aliasLabel, "Alias:", m_alias);
    if (m_kind == kSnmp) {
        m_version.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, none, this, m_ids.version);
        addRow(m_versionLabel, "SNMP Version:", m_version);
    }
    if (withAddress) {
        m_address.Create(child | WS_TABSTOP | ES_AUTOHSCROLL, none, this, m_ids.address);
        addRow(m_addressLabel, "IP Address:", m_address);
    }
    if (m_kind == kServer) {
        // Typing is limited to five digits, but 99999 still fits, so the range is left to the
        // check in Save.
        m_port.Create(child | WS_TABSTOP | ES_NUMBER, none, this, m_ids.port);
        m_port.SetLimitText(5);
        addRow(m_portLabel, "Port:", m_port);
    }
    if (m_kind == kJumpbox) {
        m_mode.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, none, this, m_ids.mode);
        addRow(m_modeLabel, "Mode:", m_mode);
    }
    if (m_kind != kSnmp) {
        m_user.Create(child | WS_TABSTOP | ES_AUTOHSCROLL, none, this, m_ids.user);
        addRow(m_userLabel, "Username:", m_user);
    }
    const std::string word = SecretWord(m_kind);
    m_secret.Create(child | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, none, this, m_ids.secret);
    addRow(m_secretLabel, (word + ":").c_str(), m_secret);
    m_confirm.Create(child | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, none, this, m_ids.confirm);
    addRow(m_confirmLabel, ("Confirm " + word + ":").c_str(), m_confirm);
    // Save uses the same HasSecret test to accept an empty box, so the note appears just when
    // there is something to keep.
    if (m_row >= 0 && m_lists.HasSecret(m_kind, m_row)) {
        const std::string note = "Leave the " + std::string(m_kind == kSnmp ? "community" : "password") +
                                 " empty to keep the stored one.";
        m_keepNote.Create(note.c_str(), child, none, this);
        outer->addWidget(m_keepNote.GetWidget());
    }
    outer->addStretch(1);
    m_btnOk.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_btnCancel.Create("Cancel", child | WS_TABSTOP, none, this, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk.GetWidget());
    buttons->addWidget(m_btnCancel.GetWidget());
    outer->addLayout(buttons);
    // Taken after all rows are in, so that the height covers them. The width is at least 420: a
    // hint of 380 gives 420, one of 500 stays 500.
    const QSize hint = GetWidget()->sizeHint();
    SetDialogSize(std::max(420, hint.width()), hint.height());
    SetDefID(IDOK);
}

BOOL CAccessEntryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_alias.SetWindowText(m_values.alias.c_str());
    // An entry keeps its alias: the store knows it by it.
    m_alias.EnableWindow(m_row < 0);
    if (m_user.GetSafeHwnd())
        m_user.SetWindowText(m_values.userName.c_str());
    if (m_address.GetSafeHwnd())
        m_address.SetWindowText(m_values.address.c_str());
    if (m_port.GetSafeHwnd())
        m_port.SetWindowText(m_values.port.c_str());
    if (m_mode.GetSafeHwnd()) {
        // SSH goes in first, so index 0 stands for it and is chosen for any mode but Telnet. The
        // item data carries the value that Read returns.
        m_mode.SetItemData(m_mode.AddString("SSH"), KOMP_TelnetProxy::SSH);
        m_mode.SetItemData(m_mode.AddString("Telnet"), KOMP_TelnetProxy::Telnet);
        m_mode.SetCurSel(m_values.mode == KOMP_TelnetProxy::Telnet ? 1 : 0);
    }
    if (m_version.GetSafeHwnd()) {
        m_version.SetItemData(m_version.AddString("SNMPv1"), 1);
        m_version.SetItemData(m_version.AddString("SNMPv2c"), 2);
        // SNMPv3 entries come with their settings from elsewhere; they can be
        // kept and renamed here but not made.
        if (m_values.snmpVersion != 1 && m_values.snmpVersion != 2)
            m_version.SetItemData(m_version.AddString("SNMPv3"),
                                  static_cast<DWORD_PTR>(m_values.snmpVersion));
        // Index 2 exists only when the third line was added above, which happens for just the
        // versions that select it. Version 2 gives index 1, version 3 gives index 2.
        m_version.SetCurSel(m_values.snmpVersion == 1 ? 0 : (m_values.snmpVersion == 2 ? 1 : 2));
    }
    // On an edit the alias is disabled and cannot take the focus, so it goes to the username, or
    // to the secret for SNMP, which has no username box.
    GotoDlgCtrl(m_row < 0 ? static_cast<CWnd*>(&m_alias) : (m_user.GetSafeHwnd() ? &m_user : &m_secret));
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it choose
    // the control itself.
    return FALSE;
}

// Starts from m_values so that what has no control here, such as the SNMPv3 settings, still
// reaches Save. Mode and version also keep their starting value when nothing is selected.
AccessEntryValues CAccessEntryDlg::Read() const {
    AccessEntryValues v = m_values;
    v.alias = WindowText(m_alias);
    v.userName = WindowText(m_user);
    v.secret = WindowText(m_secret);
    v.confirm = WindowText(m_confirm);
    v.address = WindowText(m_address);
    v.port = WindowText(m_port);
    if (m_mode.GetSafeHwnd() && m_mode.GetCurSel() != CB_ERR)
        v.mode = static_cast<int>(m_mode.GetItemData(m_mode.GetCurSel()));
    if (m_version.GetSafeHwnd() && m_version.GetCurSel() != CB_ERR)
        v.snmpVersion = static_cast<int>(m_version.GetItemData(m_version.GetCurSel()));
    return v;
}

// Null means that the field has no control for this kind or that the problem concerns no field;
// OnOK then leaves the focus alone.
CWnd* CAccessEntryDlg::FieldControl(EntryField field) {
    switch (field) {
    case EntryField::Alias:
        return &m_alias;
    case EntryField::UserName:
        return m_user.GetSafeHwnd() ? &m_user : nullptr;
    case EntryField::Secret:
        return &m_secret;
    case EntryField::Address:
        return m_address.GetSafeHwnd() ? &m_address : nullptr;
    case EntryField::Port:
        return m_port.GetSafeHwnd() ? &m_port : nullptr;
    default:
        return nullptr;
    }
}

// The dialog closes only after Save has succeeded. On a refusal it stays open with the typed
// values, so they can be corrected.
void CAccessEntryDlg::OnOK() {
    EntryProblem problem;
    if (m_lists.Save(m_kind, m_row, Read(), problem)) {
        EndDialog(IDOK);
        return;
    }
    // With no caption of its own, the message gets the application's title from AfxMessageBox.
    if (problem.caption.empty())
        AfxMessageBox(problem.text.c_str(), problem.icon);
    else
        MessageBox(problem.text.c_str(), problem.caption.c_str(), problem.icon);
    if (problem.clearSecrets) {
        m_secret.SetWindowText("");
        m_confirm.SetWindowText("");
    }
    if (CWnd* c = FieldControl(problem.field))
        GotoDlgCtrl(c);
}

CAddUsernameDlg::CAddUsernameDlg(AccessSettingsLists& lists, int row, CWnd* parent)
    : CAccessEntryDlg(
          lists, kLogin, row, parent, IDD_ADD_USERNAME, kLoginIds,
          "Please input the possible username and password for Telnet or SSH non-privilege login ") {}

CAddEnableDlg::CAddEnableDlg(AccessSettingsLists& lists, int row, CWnd* parent)
    : CAccessEntryDlg(lists, kEnable, row, parent, IDD_ADD_ENABLE, kEnableIds,
                      "Please input the possible privilege password for Telnet or SSH privilege login ") {}

// True means that the entry was saved, since OK closes the dialog only after a successful Save.
// The preset version matters only for the last dialog; logins and enable entries have none.
bool EditAccessEntry(AccessSettingsLists& lists, int kind, int row, CWnd* parent, int snmpVersion) {
    if (kind == kLogin) {
        CAddUsernameDlg dlg(lists, row, parent);
        return dlg.DoModal() == IDOK;
    }
    if (kind == kEnable) {
        CAddEnableDlg dlg(lists, row, parent);
        return dlg.DoModal() == IDOK;
    }
    CAccessEntryDlg dlg(lists, kind, row, parent, snmpVersion);
    return dlg.DoModal() == IDOK;
}

} // namespace discovery
