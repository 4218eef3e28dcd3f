// The text dialog of a map's text component.
#include "maps/CTextInputDlg.h"

// Lets the user edit a multi-line text, which DoDataExchange moves between m_strText and the edit
// control.
IMPLEMENT_DYNAMIC(CTextInputDlg, CDialog)

CTextInputDlg::CTextInputDlg(const CString& text, CWnd* pParent)
    : CDialog(IDD_TEXT_INPUT, pParent), m_strText(text) {}

void CTextInputDlg::BuildLayout() {
    SetWindowText("Text");
    SetDialogSize(320, 170);
    // ES_WANTRETURN makes Enter start a new line instead of pressing the default button.
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                  RECT{10, 10, 310, 125}, this, IDC_TEXT_INPUT);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{150, 135, 225, 160}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{235, 135, 310, 160}, this, IDCANCEL);
}

void CTextInputDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TEXT_INPUT, m_strText);
}

BOOL CTextInputDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_edit.SetSel(0, -1);
    m_edit.SetFocus();
    // FALSE keeps the focus set above; TRUE would let the dialog choose the control.
    return FALSE;
}
