// The small modal dialogs that enter or change one access-settings entry:
// a login (CAddUsernameDlg), an enable password (CAddEnableDlg), and an SNMP
// entry, a network server or a jumpbox (CAccessEntryDlg). Each stores the
// entry itself through the lists and ends with OK only when it was stored.
// Secret fields are password edits; editing starts them empty, and leaving
// them empty keeps the stored secret.
#pragma once

#include "discovery/AccessSettingsLists.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace discovery {

class CAccessEntryDlg : public CDialog {
public:
    // row -1 enters a new entry; otherwise the entry at that row is changed.
    // A new SNMP entry starts at snmpVersion (1 or 2; others leave SNMPv2c).
    CAccessEntryDlg(AccessSettingsLists& lists, int kind, int row, CWnd* parent, int snmpVersion = 0);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The control ids of this dialog's fields (0 when it has none).
    struct FieldIds {
        UINT alias, user, secret, confirm, address, port, mode, version;
    };
    const FieldIds& Ids() const { return m_ids; }

protected:
    CAccessEntryDlg(AccessSettingsLists& lists, int kind, int row, CWnd* parent, UINT templateId,
                    FieldIds ids, std::string prompt);
    void BuildLayout() override;

private:
    AccessEntryValues Read() const;
    CWnd* FieldControl(EntryField field);

    AccessSettingsLists& m_lists;
    int m_kind;
    int m_row;
    FieldIds m_ids;
    std::string m_prompt;
    AccessEntryValues m_values;
    CStatic m_promptText, m_aliasLabel, m_userLabel, m_secretLabel, m_confirmLabel, m_addressLabel,
        m_portLabel, m_modeLabel, m_versionLabel, m_keepNote;
    CEdit m_alias, m_user, m_secret, m_confirm, m_address, m_port;
    CComboBox m_mode, m_version;
    CButton m_btnOk, m_btnCancel;
};

// A Telnet/SSH login, shared or local.
class CAddUsernameDlg : public CAccessEntryDlg {
public:
    CAddUsernameDlg(AccessSettingsLists& lists, int row, CWnd* parent);
};

// An enable (privileged-mode) password.
class CAddEnableDlg : public CAccessEntryDlg {
public:
    CAddEnableDlg(AccessSettingsLists& lists, int row, CWnd* parent);
};

// Runs the entry dialog of a kind; true when it stored the entry.
bool EditAccessEntry(AccessSettingsLists& lists, int kind, int row, CWnd* parent, int snmpVersion = 0);

} // namespace discovery
