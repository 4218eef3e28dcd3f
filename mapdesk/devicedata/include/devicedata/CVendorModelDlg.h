// The definition dialog of one vendor-and-model entry: OID, device type,
// vendor, model, driver, the monitoring OIDs, auto update and, optionally, a
// new icon. OK checks the input and stores the definition itself, once;
// the caller then reads the stored record back.
#pragma once

#include "dataport/KOMPlus.h"
#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace devicedata::vendormodel {

class CVendorModelDlg : public CDialog {
    DECLARE_DYNAMIC(CVendorModelDlg)
public:
    // Add mode; an empty OID is offered as "1.3.6.1.4.1.".
    CVendorModelDlg(int deviceType, const std::string& oid, CWnd* pParent = nullptr);
    // Edit mode on a stored definition: OK stores the changes of that record.
    void SetForEdit(const SVendorModel& stored, const std::string& driverName);

    bool IsEditMode() const { return m_editMode; }
    // The definition as OK stored it.
    const SVendorModel& GetRecord() const { return m_record; }
    const std::string& GetOid() const { return m_record.oid; }
    int GetDeviceType() const { return m_record.deviceType; }
    const std::string& GetVendor() const { return m_record.vendor; }
    const std::string& GetModel() const { return m_record.model; }
    const std::string& GetDriverId() const { return m_record.driverId; }
    const std::string& GetCpuOid() const { return m_record.cpuOid; }
    const std::string& GetMemoryOid() const { return m_record.memoryOid; }
    bool GetAutoUpdate() const { return m_record.autoUpdate; }
    const std::set<std::string>& GetVendorList() const { return m_vendorList; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void BuildLayout() override;
    afx_msg void OnDeviceTypeChanged();
    afx_msg void ClearAutoUpdate();
    afx_msg void OnChangeIcon();
    DECLARE_MESSAGE_MAP()

private:
    bool ValidateInput();
    void LoadVendorList();
    int TypeOfSelectedEntry() const;
    void ShowPreview(const std::string& typeName, const std::string& key);
    void ShowPreviewFile(const std::string& file);
    std::string Text(int id) const;
    void Label(const char* text, const RECT& rect);

    CEdit m_oidEdit, m_modelEdit, m_cpuEdit, m_memoryEdit;
    CComboBox m_typeCombo, m_vendorCombo, m_driverCombo;
    CButton m_iconButton, m_autoUpdate, m_ok, m_cancel;
    CStatic m_preview;
    std::vector<std::unique_ptr<CStatic>> m_labels;

    SVendorModel m_record; // the definition edited, then as stored
    bool m_editMode = false;
    bool m_filling = false; // controls being filled: their changes are not the engineer's
    std::string m_driverName;
    std::set<std::string> m_vendorList;
    std::string m_newIconFile;
};

} // namespace devicedata::vendormodel
