// "New SNMPv3 Credential...": a small modal dialog that enters one SNMPv3
// credential and stores it among the workspace's SNMP entries, through the
// same lists the access settings store theirs with. Passwords are typed
// twice in password edits and never leave the dialog but to the store.
#pragma once

#include "devicedata/GenericDeviceV3Credential.h"

#include "dataport/KOMPlus.h"
#include "discovery/AccessSettingsLists.h"
#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace devicedata::generic {

class CSnmpV3CredentialDlg : public CDialog {
public:
    CSnmpV3CredentialDlg(discovery::AccessSettingsLists& lists, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The entry as stored, after OK.
    const KOMP_SnmpRoInfo& Stored() const { return m_stored; }

protected:
    void BuildLayout() override;
    afx_msg void OnLevelChange();

private:
    SnmpV3Form Read() const;
    void EnableByLevel();

    discovery::AccessSettingsLists& m_lists;
    KOMP_SnmpRoInfo m_stored;
    CStatic m_aliasLabel, m_userLabel, m_levelLabel, m_authProtocolLabel, m_authPasswordLabel,
        m_authConfirmLabel, m_privProtocolLabel, m_privPasswordLabel, m_privConfirmLabel, m_contextLabel;
    CEdit m_alias, m_user, m_authPassword, m_authConfirm, m_privPassword, m_privConfirm, m_context;
    CComboBox m_level, m_authProtocol, m_privProtocol;
    CButton m_ok, m_cancel;

    DECLARE_MESSAGE_MAP()
};

} // namespace devicedata::generic
