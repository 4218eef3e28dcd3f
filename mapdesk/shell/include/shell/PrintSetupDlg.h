// The print set-up (command 57606): the paper every print job uses. The
// choice is kept in the registry profile and given back at start-up.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

class CPrintSetupDlg : public CDialog {
public:
    static constexpr UINT IDC_PAPER = 1137;
    static constexpr const char* kSection = "Settings";
    static constexpr const char* kPaperEntry = "PrintPaper";

    explicit CPrintSetupDlg(CWnd* parent = nullptr);
    CString GetDialogClassName() const override { return "CPrintSetupDlg"; }
    // Gives the stored paper to the print jobs (start-up calls it).
    static void LoadStoredPaper();

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CStatic m_paperLabel;
    CComboBox m_paper;
    CButton m_ok, m_cancel;
};
