/*
 * Finds and replaces text in a grid while the dialog stays open. Each of the three action buttons
 * first reads the controls into m_search and m_with, then works on the grid through IGridCells.
 * The grid's focus cell serves as the search position, so the dialog keeps none of its own.
 * Replace and Replace All both add to m_replaced.
 */
#include "widgetry/CReplaceDlg.h"

#include "widgetry/GridDialogIds.h"

#include "mfc/CWinApp.h"

#include <cstdio>

namespace widgetry {

IMPLEMENT_DYNAMIC(CReplaceDlg, CDialog)

BEGIN_MESSAGE_MAP(CReplaceDlg, CDialog)
ON_BN_CLICKED(IDC_GRID_FIND_NEXT, &CReplaceDlg::OnFindNext)
ON_BN_CLICKED(IDC_GRID_REPLACE, &CReplaceDlg::OnReplace)
ON_BN_CLICKED(IDC_GRID_REPLACE_ALL, &CReplaceDlg::OnReplaceAll)
END_MESSAGE_MAP()

CReplaceDlg::CReplaceDlg(CWnd* parent, IGridCells& grid, const GridSearch& search)
    : CDialog(IDD_GRID_REPLACE, parent), m_grid(grid), m_search(search) {}

void CReplaceDlg::BuildLayout() {
    SetWindowText(kGridReplaceCaption);
    SetDialogSize(400, 140);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_findLabel.Create(kGridFindWhat, child, RECT{10, 14, 96, 34}, this);
    m_text.Create(child | WS_BORDER | WS_TABSTOP, RECT{100, 10, 290, 34}, this, IDC_GRID_FIND_TEXT);
    m_text.SetLimitText(255);
    m_withLabel.Create(kGridReplaceWith, child, RECT{10, 48, 96, 68}, this);
    m_withText.Create(child | WS_BORDER | WS_TABSTOP, RECT{100, 44, 290, 68}, this, IDC_GRID_REPLACE_TEXT);
    m_withText.SetLimitText(255);
    m_columnOnly.Create(kGridColumnOnly, child | WS_TABSTOP | BS_AUTOCHECKBOX, RECT{100, 78, 290, 98}, this,
                        IDC_GRID_COLUMN_ONLY);
    m_findNext.Create("Find Next", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{300, 10, 390, 34}, this,
                      IDC_GRID_FIND_NEXT);
    m_replace.Create("Replace", child | WS_TABSTOP, RECT{300, 40, 390, 64}, this, IDC_GRID_REPLACE);
    m_replaceAll.Create("Replace All", child | WS_TABSTOP, RECT{300, 70, 390, 94}, this,
                        IDC_GRID_REPLACE_ALL);
    m_close.Create("Close", child | WS_TABSTOP, RECT{300, 104, 390, 128}, this, IDCANCEL);
    // Find Next is the default button; no button here carries IDOK.
    SetDefID(IDC_GRID_FIND_NEXT);
}

BOOL CReplaceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_text.SetWindowText(m_search.text.c_str());
    m_columnOnly.SetCheck(m_search.columnOnly ? 1 : 0);
    return TRUE;
}

// The column number has no control and stays as constructed. An empty replacement is allowed and
// deletes the text found.
void CReplaceDlg::ReadControls() {
    CString text, with;
    m_text.GetWindowText(text);
    m_withText.GetWindowText(with);
    m_search.text = text.GetString();
    m_with = with.GetString();
    m_search.columnOnly = m_columnOnly.GetCheck() != 0;
}

void CReplaceDlg::OnFindNext() {
    ReadControls();
    if (m_search.text.empty())
        return;
    // The walk starts after the focus cell and reaches it last, so repeated clicks step through
    // the hits, and a sole hit is found again.
    const GridCell hit = FindNextCell(m_grid, m_search, m_grid.GridFocusCell());
    if (hit.IsValid())
        m_grid.GridSetFocusCell(hit);
    else
        AfxMessageBox(kGridNotFound, MB_OK | MB_ICONEXCLAMATION);
}

void CReplaceDlg::OnReplace() {
    ReadControls();
    if (m_search.text.empty())
        return;
    const GridCell at = m_grid.GridFocusCell();
    const bool inColumn = !m_search.columnOnly || at.col == m_search.column;
    // The focus cell may be invalid or lie outside the grid, so its bounds are checked before the
    // grid is asked about it.
    if (at.IsValid() && at.row < m_grid.GridRowCount() && at.col < m_grid.GridColumnCount() && inColumn &&
        m_grid.GridCellReplaceable(at.row, at.col)) {
        const std::string text = m_grid.GridCellText(at.row, at.col);
        // The focus cell need not be a hit; then nothing is written and the click only moves on. A
        // write the grid refuses is not counted.
        if (TextHolds(text, m_search.text) &&
            m_grid.GridSetCellText(at.row, at.col, ReplaceText(text, m_search.text, m_with)))
            ++m_replaced;
    }
    // Runs whether or not a cell was written, so replacing the last hit ends with the not-found
    // message.
    OnFindNext();
}

void CReplaceDlg::OnReplaceAll() {
    ReadControls();
    if (m_search.text.empty())
        return;
    const int count = ReplaceAllCells(m_grid, m_search, m_with);
    // Counts cells, not occurrences: "aa" with both letters replaced adds 1. The message gives
    // this run's count alone.
    m_replaced += count;
    char text[96];
    std::snprintf(text, sizeof text, kGridReplacedCells, count);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

} // namespace widgetry
