/*
 * Asks for a search text and whether to keep to one column. The dialog edits its own copy of the
 * search it was given: OnInitDialog puts it into the controls and OnOK takes it back out. No grid
 * is touched here.
 */
#include "widgetry/CFindDlg.h"

#include "widgetry/GridDialogIds.h"

namespace widgetry {

IMPLEMENT_DYNAMIC(CFindDlg, CDialog)

BEGIN_MESSAGE_MAP(CFindDlg, CDialog)
END_MESSAGE_MAP()

CFindDlg::CFindDlg(CWnd* parent, const GridSearch& search)
    : CDialog(IDD_GRID_FIND, parent), m_search(search) {}

void CFindDlg::BuildLayout() {
    SetWindowText(kGridFindCaption);
    SetDialogSize(380, 96);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_label.Create(kGridFindWhat, child, RECT{10, 14, 90, 34}, this);
    m_text.Create(child | WS_BORDER | WS_TABSTOP, RECT{94, 10, 274, 34}, this, IDC_GRID_FIND_TEXT);
    m_text.SetLimitText(255);
    m_columnOnly.Create(kGridColumnOnly, child | WS_TABSTOP | BS_AUTOCHECKBOX, RECT{94, 44, 274, 64}, this,
                        IDC_GRID_COLUMN_ONLY);
    m_ok.Create("Find Next", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{284, 10, 370, 36}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{284, 44, 370, 70}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CFindDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_text.SetWindowText(m_search.text.c_str());
    m_columnOnly.SetCheck(m_search.columnOnly ? 1 : 0);
    return TRUE;
}

void CFindDlg::OnOK() {
    CString text;
    m_text.GetWindowText(text);
    // An empty text matches no cell, so the dialog stays open and m_search keeps its old values.
    if (text.IsEmpty())
        return;
    // Only text and columnOnly are taken over; the column number stays as the caller set it.
    m_search.text = text.GetString();
    m_search.columnOnly = m_columnOnly.GetCheck() != 0;
    CDialog::OnOK();
}

} // namespace widgetry
