// "Running Options of Procedure Shell": the data folder that shell
// statements read, live or cached data, and the minutes within which live
// data is not retrieved again. Writes "ShellRunSet.ini" only on OK.
#pragma once

#include "devicepanel/CComboBoxDataFolder.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace scriptbench {

class CDlgShellRunningOptions : public CDialog {
public:
    enum : UINT {
        IDC_FOLDER = 2626,
        IDC_CLEAN = 242,
        IDC_LIVE = 571,
        IDC_CACHE = 572,
        IDC_MINUTES = 148,
        IDC_SPIN = 6851,
        IDC_OK = 362,
        IDC_CANCEL = 6608
    };

    explicit CDlgShellRunningOptions(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CDlgShellRunningOptions"; }

    afx_msg void OnFolderChanged();
    afx_msg void OnClean();
    afx_msg void OnOkButton();
    afx_msg void OnCancelButton();
    afx_msg void OnLive();
    afx_msg void OnCache();

protected:
    void BuildLayout() override;
    void OnOK() override { OnOkButton(); }

private:
    void SelectSource(bool live);
    CButton m_group, m_clean, m_live, m_cache, m_ok, m_cancel;
    CStatic m_folderLabel, m_reuseLabel, m_minutesLabel;
    CComboBoxDataFolder m_folder;
    CEdit m_minutes;
    CSpinButtonCtrl m_spin;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
