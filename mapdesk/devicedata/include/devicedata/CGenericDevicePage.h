// The generic device page: the engineer describes a device by hand, either a
// new one the workspace has no data for (add mode) or a generic device it
// holds (modify mode). The page is shown alone in a modal sheet, so it
// carries the sheet's OK and Cancel (and, for the main frame's sheet, Apply)
// buttons itself; OK commits and closes only when the commit succeeds.
#pragma once

#include "devicedata/GenericDeviceCommit.h"
#include "devicedata/GenericDeviceIds.h"
#include "devicedata/GenericDeviceRules.h"
#include "devicedata/GenericDeviceSheet.h"
#include "devicedata/GenericDeviceSnmp.h"

#include "dataport/KOMPlus.h"
#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devicedata::generic {

class CGenericDevicePage : public CDialog {
    DECLARE_DYNAMIC(CGenericDevicePage)
public:
    explicit CGenericDevicePage(CWnd* parent = nullptr);

    // Set-up before the sheet runs.
    void SetDeviceType(int type) { m_deviceType = type; }
    void SetDeviceToModify(const std::string& host);
    void SetDeviceTypes(std::vector<int> types) { m_offeredTypes = std::move(types); }
    void SetSheetCaption(std::string caption) { m_caption = std::move(caption); }
    void SetApplyButton(bool on) { m_withApply = on; }
    void SetAddressToAdd(std::string address) { m_presetAddress = std::move(address); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The commit; FALSE keeps the sheet open.
    BOOL OnApply();
    bool Committed() const { return m_committed; }

    void MarkModified();
    bool IsMarkedModified() const { return m_modified; }
    bool IsModifyMode() const { return m_modifyMode; }
    int GetSnmpVersion() const;
    void ShowSnmpVersion(int version);
    bool GetManagementAddress(std::string& address) const;
    std::string GetSelectedDriverId() const;
    int GetSelectedDriverType() const;
    void InsertInterfaceRow(const std::string& name, const std::string& address, const std::string& mask,
                            int bandwidth, bool fromSnmp = false);
    bool FindInterfaceRow(const std::string& name, const std::string& address, int& index) const;
    bool FindPortRow(const std::string& name, int& index) const;
    void InsertPortRow(const PortRow& port);
    std::string BuildConfigText();
    bool IsQueryRunning() const { return m_query.IsRunning(); }

    CListCtrl& InterfaceList() { return m_interfaceList; }
    CListCtrl& PortList() { return m_portList; }
    const std::vector<PortRow>& Ports() const { return m_ports; }
    CComboBox& CredentialList() { return m_credentialList; }
    CComboBox& NetworkServerList() { return m_serverList; }

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnFieldChanged();
    afx_msg void OnAddInterface();
    afx_msg void OnDeleteInterfaces();
    afx_msg void OnModifyInterface();
    afx_msg void OnAddPorts();
    afx_msg void OnDeletePorts();
    afx_msg void OnModifyPort();
    afx_msg void OnInterfaceListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPortListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPreviewConfig();
    afx_msg void OnSnmpGet();
    afx_msg LRESULT OnSnmpDone(WPARAM wParam, LPARAM lParam);
    afx_msg void OnVersion1();
    afx_msg void OnVersion2c();
    afx_msg void OnVersion3();
    afx_msg void OnCredentialChange();
    afx_msg void OnNetworkServerChange();
    afx_msg void OnDriverChange();
    afx_msg void OnApplyButton();

private:
    void InitDriverSelector();
    void LoadExistingDevice();
    void FillCredentialList();
    void FillNetworkServerList(int id);
    void SelectDeviceNetworkServer();
    void UpdatePortControls();
    void EnablePortControls(bool list, bool buttons);
    void OnVersionClicked(UINT id, int version);
    // "New SNMP String..." and "New SNMPv3 Credential...": enter a new entry
    // (a v1/v2c one starting at the page's version), insert it at sel and
    // select it; false when none was entered.
    bool NewCommunity(int sel, int version);
    bool NewV3Credential(int sel);
    void FillInterfacesFromSnmp(const SnmpMaps& maps);
    void RemoveSnmpRows();
    std::set<std::string> CollectInterfaceNames() const;
    std::set<std::string> CollectInterfaceAddresses() const;
    GenericDeviceDraft ReadDraft();
    AccessValues ReadAccess() const;
    // The credential of the selected item: the community (1 and 2c) or the
    // shown text (3); empty without a selection.
    std::string SelectedCredential() const;
    std::optional<KOMP_Snmpv3> SelectedV3() const;
    void Tell(const std::string& text, const std::string& caption = {},
              UINT type = MB_OK | MB_ICONEXCLAMATION);

    int m_lastCredentialSel = -1;
    CString m_deviceName;
    std::vector<int> m_offeredTypes;
    std::string m_lastQueriedAddress;
    bool m_modifyMode = false;
    bool m_modified = false;
    bool m_initialising = false;
    bool m_committed = false;
    int m_deviceType = kUnclassifiedType;
    std::optional<DeviceSetting> m_setting;
    std::string m_currentCommunity;
    int m_selectedV3 = -1;
    std::string m_driverId;
    std::string m_caption;
    bool m_withApply = false;
    std::string m_presetAddress;
    // The communities behind the credential list's items (shown masked).
    std::vector<std::string> m_communities;
    std::vector<PortRow> m_ports; // one per port list row
    SnmpQuery m_query;
    bool m_queryWithName = false;
    std::string m_queryAddress;

    CEdit m_name, m_address, m_port;
    CComboBox m_driverList, m_serverList, m_credentialList;
    CButton m_v1, m_v2c, m_v3, m_snmpGet, m_addInterface, m_deleteInterfaces, m_modifyInterface, m_addPorts,
        m_deletePorts, m_modifyPort, m_preview, m_groupSnmp, m_groupL3, m_groupL2, m_ok, m_cancel, m_apply;
    CStatic m_labelName, m_labelIp, m_labelDriver, m_labelServer, m_labelVersion, m_labelPort,
        m_labelCredential;
    CListCtrl m_interfaceList, m_portList;

    DECLARE_MESSAGE_MAP()
};

} // namespace devicedata::generic
