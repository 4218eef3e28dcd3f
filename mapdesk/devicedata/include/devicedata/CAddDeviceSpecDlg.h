// The dialog that adds one device spec or changes one: it edits
// its own copy of the record and stores it when OK is pressed, staying open
// when the store refuses.
#pragma once

#include "devicedata/DevSpecIds.h"

#include "dataport/KOMPlus.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace devicedata {

class CAddDeviceSpecDlg : public CDialog {
    DECLARE_DYNAMIC(CAddDeviceSpecDlg)
public:
    enum { IDD = devspec::IDD_ADD_DEVSPEC };

    explicit CAddDeviceSpecDlg(CWnd* pParent = nullptr);
    CString GetDialogClassName() const override { return "CAddDeviceSpecDlg"; }

    // Copies the record in and switches to update mode (null changes nothing).
    void SetDeviceSpec(const SDeviceSpec* spec);
    const SDeviceSpec& GetDeviceSpec() const { return m_spec; }
    bool IsUpdate() const { return m_update; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void BuildLayout() override;

private:
    void AddEdit(int id, const char* label, int x, int y, int labelWidth, int width, UINT limit,
                 DWORD style = 0);
    std::string Text(int id) const;

    SDeviceSpec m_spec;
    bool m_update = false;
    CComboBox m_type;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

} // namespace devicedata
