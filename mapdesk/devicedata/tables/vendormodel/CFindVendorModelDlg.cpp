// The find dialog of the vendor-and-model table.
#include "devicedata/CFindVendorModelDlg.h"

#include "devicedata/CVendorModelView.h"
#include "devicedata/VendorModelIds.h"
#include "devicedata/VendorModelRules.h"

#include "corelib/StrFormat.h"
#include "mfc/CWinApp.h"

namespace devicedata::vendormodel {

IMPLEMENT_DYNAMIC(CFindVendorModelDlg, CDialog)

BEGIN_MESSAGE_MAP(CFindVendorModelDlg, CDialog)
END_MESSAGE_MAP()

CFindVendorModelDlg::CFindVendorModelDlg() : CDialog(IDD_FIND_VENDOR_MODEL, nullptr) {}

// Find Next is the default button and carries IDOK, so pressing Enter and clicking it arrive as
// the same command.
void CFindVendorModelDlg::BuildLayout() {
    SetWindowText(kFindCaption);
    SetDialogSize(360, 80);
    m_label.Create("Find what:", WS_CHILD | WS_VISIBLE, RECT{10, 14, 80, 32}, this);
    m_keywordCombo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, RECT{84, 10, 350, 32}, this,
                          IDC_FVM_KEYWORD);
    m_findNext.Create("Find Next", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                      RECT{250, 44, 350, 70}, this, IDOK);
    SetDefID(IDOK);
}

// Adds the history from its last entry to its first, so {a, b, c} is listed as c, b, a. That
// matches OnFindNext, which puts the latest keyword in row 0.
BOOL CFindVendorModelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (auto it = m_history.rbegin(); it != m_history.rend(); ++it)
        m_keywordCombo.AddString(it->c_str());
    return TRUE;
}

// Searches for the trimmed keyword and leaves the dialog open for the next search. A blank keyword
// is refused before the view or the history is touched.
void CFindVendorModelDlg::OnFindNext() {
    CString text;
    m_keywordCombo.GetWindowText(text);
    m_keyword = StlHelper::trim(text.GetString());
    if (m_keyword.empty()) {
        AfxMessageBox(kInputKeyword, MB_OK);
        m_keywordCombo.SetFocus();
        return;
    }
    if (m_view)
        m_view->FindText(m_keyword);
    RememberKeyword(m_history, m_keyword);
    // The old row goes before the new one is inserted, so a repeated keyword moves to the top
    // instead of appearing twice. SetCurSel then puts it back in the edit field.
    const int shown = m_keywordCombo.FindStringExact(-1, m_keyword.c_str());
    if (shown >= 0)
        m_keywordCombo.DeleteString(static_cast<UINT>(shown));
    m_keywordCombo.InsertString(0, m_keyword.c_str());
    m_keywordCombo.SetCurSel(0);
    if (m_view)
        m_view->SetFindHistory(m_history);
    m_keywordCombo.SetFocus();
}

} // namespace devicedata::vendormodel
