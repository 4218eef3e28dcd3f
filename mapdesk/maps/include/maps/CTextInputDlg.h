// Asks for the text of a text component on the map: one multi-line field
// that starts with the component's text.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

constexpr UINT IDD_TEXT_INPUT = 3991;
constexpr UINT IDC_TEXT_INPUT = 1436;

class CTextInputDlg : public CDialog {
    DECLARE_DYNAMIC(CTextInputDlg)
public:
    explicit CTextInputDlg(const CString& text, CWnd* pParent = nullptr);
    const CString& GetText() const { return m_strText; }

    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CTextInputDlg"; }

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_strText;
    CEdit m_edit;
    CButton m_ok;
    CButton m_cancel;
};
