// The SNMPv3 credential dialog: its fields, the level's enabling, the checks
// of SnmpV3CredentialRules and the store through the access settings' lists.
#include "CSnmpV3CredentialDlg.h"

#include "devicedata/GenericDeviceIds.h"

#include "discovery/DiscoveryTexts.h"
#include "mfc/CWinApp.h"
#include "mfc/WindowText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace devicedata::generic {

namespace {

// Builds a form for one SNMPv3 credential, checks what was entered and stores it as a new SNMP
// entry. BuildLayout creates the controls, OnInitDialog fills the combo boxes, and each box item
// carries its option's position as item data, which Selected reads back. EnableByLevel follows the
// chosen security level. OnOK passes the form from Read through the rules and then through
// m_lists, and closes the dialog only after a successful save, leaving the new entry in m_stored
// for the caller.
int Selected(const CComboBox& box, int fallback) {
    const int sel = box.GetCurSel();
    return sel == CB_ERR ? fallback : static_cast<int>(box.GetItemData(sel));
}

} // namespace

BEGIN_MESSAGE_MAP(CSnmpV3CredentialDlg, CDialog)
ON_CBN_SELCHANGE(IDC_V3_LEVEL, &CSnmpV3CredentialDlg::OnLevelChange)
END_MESSAGE_MAP()

CSnmpV3CredentialDlg::CSnmpV3CredentialDlg(discovery::AccessSettingsLists& lists, CWnd* parent)
    : CDialog(IDD_GD_SNMPV3, parent), m_lists(lists) {}

void CSnmpV3CredentialDlg::BuildLayout() {
    SetWindowText(kV3Caption);
    // An empty rectangle is enough, since the Qt layouts place and size the controls.
    const RECT none{0, 0, 0, 0};
    const DWORD child = WS_CHILD | WS_VISIBLE;
    auto* outer = new QVBoxLayout(GetWidget());
    auto* form = new QFormLayout;
    outer->addLayout(form);
    // The field must already be created here, because its widget goes into the form row next to
    // the label; the edit and combo helpers below therefore create it first.
    auto addRow = [&](CStatic& label, const char* text, CWnd& field) {
        label.Create(text, child, none, this);
        form->addRow(label.GetWidget(), field.GetWidget());
    };
    auto edit = [&](CEdit& e, UINT id, DWORD style, CStatic& label, const char* text) {
        e.Create(child | WS_TABSTOP | ES_AUTOHSCROLL | style, none, this, id);
        addRow(label, text, e);
    };
    auto combo = [&](CComboBox& c, UINT id, CStatic& label, const char* text) {
        c.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, none, this, id);
        addRow(label, text, c);
    };
    edit(m_alias, IDC_V3_ALIAS, 0, m_aliasLabel, kV3AliasLabel);
    m_alias.SetLimitText(discovery::kMaxAliasLength);
    edit(m_user, IDC_V3_USER, 0, m_userLabel, kV3UserLabel);
    combo(m_level, IDC_V3_LEVEL, m_levelLabel, kV3LevelLabel);
    combo(m_authProtocol, IDC_V3_AUTH_PROTOCOL, m_authProtocolLabel, kV3AuthProtocolLabel);
    edit(m_authPassword, IDC_V3_AUTH_PASSWORD, ES_PASSWORD, m_authPasswordLabel, kV3AuthPasswordLabel);
    edit(m_authConfirm, IDC_V3_AUTH_CONFIRM, ES_PASSWORD, m_authConfirmLabel, kV3AuthConfirmLabel);
    combo(m_privProtocol, IDC_V3_PRIV_PROTOCOL, m_privProtocolLabel, kV3PrivProtocolLabel);
    edit(m_privPassword, IDC_V3_PRIV_PASSWORD, ES_PASSWORD, m_privPasswordLabel, kV3PrivPasswordLabel);
    edit(m_privConfirm, IDC_V3_PRIV_CONFIRM, ES_PASSWORD, m_privConfirmLabel, kV3PrivConfirmLabel);
    edit(m_context, IDC_V3_CONTEXT, 0, m_contextLabel, kV3ContextLabel);
    // Typed passwords show one "*" per character.
    GetWidget()->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");
    outer->addStretch(1);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, none, this, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok.GetWidget());
    buttons->addWidget(m_cancel.GetWidget());
    outer->addLayout(buttons);
    // Measured after all rows and buttons are in the layout, or the hint would be too small. The
    // width never falls below 520.
    const QSize hint = GetWidget()->sizeHint();
    SetDialogSize(std::max(520, hint.width()), hint.height());
    SetDefID(IDOK);
}

BOOL CSnmpV3CredentialDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A default-built form supplies the initial choices, so the boxes and the form's own defaults
    // cannot drift apart.
    const SnmpV3Form defaults;
    // Numbers the items from 0 in array order, so the order of the text arrays defines the values
    // that Read returns. The initial selection uses the same number as an index, which works
    // because the boxes are created without sorting.
    auto fill = [](CComboBox& box, const auto& texts, int selected) {
        int value = 0;
        for (const char* text : texts)
            box.SetItemData(box.AddString(text), static_cast<DWORD_PTR>(value++));
        box.SetCurSel(selected);
    };
    fill(m_level, kV3Levels, defaults.securityLevel);
    fill(m_authProtocol, kV3AuthProtocols, defaults.authProtocol);
    fill(m_privProtocol, kV3PrivProtocols, defaults.privProtocol);
    // Must follow the filling, as it reads the selected level.
    EnableByLevel();
    GotoDlgCtrl(&m_alias);
    // FALSE tells the framework that the focus was already set; TRUE would move it to the first
    // control.
    return FALSE;
}

void CSnmpV3CredentialDlg::OnLevelChange() {
    EnableByLevel();
}

// Disabled fields keep their text, and Read still collects it, so moving to a lower level and back
// loses nothing. No selection is treated as kNoAuthNoPriv.
void CSnmpV3CredentialDlg::EnableByLevel() {
    const int level = Selected(m_level, kNoAuthNoPriv);
    const BOOL auth = SnmpV3CredentialRules::NeedsAuth(level);
    const BOOL priv = SnmpV3CredentialRules::NeedsPriv(level);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_authProtocol, &m_authPassword, &m_authConfirm})
        w->EnableWindow(auth);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_privProtocol, &m_privPassword, &m_privConfirm})
        w->EnableWindow(priv);
}

SnmpV3Form CSnmpV3CredentialDlg::Read() const {
    SnmpV3Form f;
    f.alias = WindowText(m_alias);
    f.user = WindowText(m_user);
    // A missing level is passed on as -1 so that it stays distinct from the first level, whereas
    // the two protocols fall back to the form's defaults.
    f.securityLevel = Selected(m_level, -1);
    f.authProtocol = Selected(m_authProtocol, f.authProtocol);
    f.authPassword = WindowText(m_authPassword);
    f.authConfirm = WindowText(m_authConfirm);
    f.privProtocol = Selected(m_privProtocol, f.privProtocol);
    f.privPassword = WindowText(m_privPassword);
    f.privConfirm = WindowText(m_privConfirm);
    f.context = WindowText(m_context);
    return f;
}

// Both failure paths return without EndDialog, so the dialog stays open with the other entries
// intact and the user can correct one field.
void CSnmpV3CredentialDlg::OnOK() {
    const SnmpV3Form form = Read();
    SnmpV3Problem problem;
    if (!SnmpV3CredentialRules::Check(form, problem)) {
        MessageBox(problem.text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        // A password and its confirmation are emptied together, so both are typed again.
        if (problem.clearAuth) {
            m_authPassword.SetWindowText("");
            m_authConfirm.SetWindowText("");
        }
        if (problem.clearPriv) {
            m_privPassword.SetWindowText("");
            m_privConfirm.SetWindowText("");
        }
        if (problem.field == SnmpV3Field::User)
            GotoDlgCtrl(&m_user);
        else if (problem.field == SnmpV3Field::AuthPassword)
            GotoDlgCtrl(&m_authPassword);
        else if (problem.field == SnmpV3Field::PrivPassword)
            GotoDlgCtrl(&m_privPassword);
        return;
    }
    // The alias, the workspace and the offline mode are checked, and the
    // entry stored, as the access settings store an SNMP entry.
    discovery::AccessEntryValues values;
    values.alias = form.alias;
    values.snmpVersion = 3;
    values.v3 = SnmpV3CredentialRules::ToSnmpv3(form);
    std::vector<KOMP_SnmpRoInfo> before, after;
    // The list has to be read before the save; the new entry is found afterwards by comparing ids.
    KOMPlus::Instance()->GetSnmpRoInfos(before);
    discovery::EntryProblem stored;
    // The index -1 asks for a new entry, not a change to an existing one.
    if (!m_lists.Save(discovery::kSnmp, -1, values, stored)) {
        // Without a caption of its own, the message goes through AfxMessageBox, which titles it
        // with the application's name.
        if (stored.caption.empty())
            AfxMessageBox(stored.text.c_str(), stored.icon);
        else
            MessageBox(stored.text.c_str(), stored.caption.c_str(), stored.icon);
        if (stored.field == discovery::EntryField::Alias)
            GotoDlgCtrl(&m_alias);
        return;
    }
    KOMPlus::Instance()->GetSnmpRoInfos(after);
    // An entry whose id was absent before the save is the new one. If none turns up, m_stored
    // remains as constructed, and the page checks its id before using it.
    for (const KOMP_SnmpRoInfo& e : after)
        if (std::none_of(before.begin(), before.end(),
                         [&](const KOMP_SnmpRoInfo& b) { return b.id == e.id; }))
            m_stored = e;
    EndDialog(IDOK);
}

} // namespace devicedata::generic
