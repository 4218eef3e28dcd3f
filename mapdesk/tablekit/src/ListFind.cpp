/*
 * Searches the rows of a report list for a text and drives that search from a small dialog. The
 * dialog passes its edit's text to the find object it was given, and that object looks through the
 * cells row by row and selects the hit. The current row lives in the find object, so pressing the
 * button again goes on from the last hit. The dialog holds only a plain pointer to that object,
 * which must therefore live as long as the dialog can search.
 */
#include "tablekit/ListFind.h"

#include "mfc/CWinApp.h"

#include <QString>

namespace devicedata {

// Only the first 1023 characters of a cell are compared. An empty text is contained in any cell,
// so it matches every row as long as the list has a column.
bool IListCtrlFind::RowHolds(int row, int columns, const std::string& text) const {
    const QString wanted = QString::fromStdString(text);
    for (int col = 0; col < columns; ++col) {
        const QString cell = QString::fromUtf8(m_pList->GetItemText(row, col).GetString()).left(1023);
        if (cell.contains(wanted, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// With 5 rows and current row 3 the order is 4, then 0, 1, 2, 3, so a sole match finds itself
// again. With current row -1 the first loop covers the whole list and the second does nothing. The
// second loop also checks the row count, because the list may have become shorter than the
// remembered row.
int IListCtrlFind::FindNext(const std::string& text) {
    if (!m_pList)
        return -1;
    const int columns = m_pList->GetColumnCount();
    const int rows = m_pList->GetItemCount();
    int hit = -1;
    for (int row = m_nCurrent + 1; row < rows && hit < 0; ++row)
        if (RowHolds(row, columns, text))
            hit = row;
    // Round once more from the top, the current row included.
    for (int row = 0; row <= m_nCurrent && row < rows && hit < 0; ++row)
        if (RowHolds(row, columns, text))
            hit = row;
    if (hit < 0) {
        AfxMessageBox(kNotFound, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    m_nCurrent = hit;
    m_pList->SetFocus();
    // Row -1 addresses all rows: the old selection is cleared first, so that only the hit is
    // selected in a list that allows several.
    m_pList->SetItemState(-1, 0, LVIS_SELECTED);
    m_pList->SetItemState(hit, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_pList->EnsureVisible(hit, FALSE);
    return hit;
}

IMPLEMENT_DYNAMIC(CGeneralFindDlg, CDialog)

BEGIN_MESSAGE_MAP(CGeneralFindDlg, CDialog)
END_MESSAGE_MAP()

CGeneralFindDlg::CGeneralFindDlg(IListCtrlFind* find, CWnd* parent) : CDialog(IDD, parent), m_pFind(find) {}

// The button is IDOK and the default, so Enter and a click both reach OnFindNext through OnOK, and
// the message map needs no entry.
void CGeneralFindDlg::BuildLayout() {
    SetWindowText("Find Transport Protocol Port");
    SetDialogSize(360, 70);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_label.Create("Find What:", child, RECT{10, 14, 80, 34}, this);
    m_text.Create(child | WS_BORDER | WS_TABSTOP, RECT{84, 10, 256, 34}, this, kTextId);
    m_text.SetLimitText(255);
    m_findNext.Create("Find Next", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{264, 10, 350, 36}, this, IDOK);
    SetDefID(IDOK);
}

// The find object's title replaces the one from BuildLayout, which stays only when there is no
// find object.
BOOL CGeneralFindDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_pFind)
        SetWindowText(m_pFind->GetFindTitle().c_str());
    return TRUE;
}

void CGeneralFindDlg::OnFindNext() {
    if (!m_pFind)
        return;
    CString text;
    m_text.GetWindowText(text);
    // The cut at 255 repeats the edit's own limit, and the row returned is not needed because the
    // find object has already shown the hit or the message.
    m_pFind->FindNext(std::string(text.GetString()).substr(0, 255));
}

} // namespace devicedata
