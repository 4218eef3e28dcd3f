// The settings-database grid's context menu and commands: find and replace,
// sorting, fixed columns, the column dialogs, saving the table, the CSV file,
// the translation switch, the item picker of reference columns and the
// command line to a jumpbox or network server. The record commands (add,
// remove, copy, fill) are in CRtdbGridRecords.cpp.
#include "discovery/CRtdbGrid.h"

#include "discovery/CTableItemDlg.h"
#include "discovery/RtdbGridCells.h"
#include "discovery/SettingsDbAccessTables.h"
#include "discovery/SettingsDbIds.h"

#include "corelib/AtomicFile.h"
#include "corelib/CConf.h"
#include "corelib/CsvRecords.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVLastError.h"
#include "dataport/KOMPlus.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "widgetry/CColumnDlg.h"
#include "widgetry/CFindDlg.h"
#include "widgetry/CReplaceDlg.h"

#include <QCursor>
#include <QTableWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace discovery {

// A menu command arrives with its id alone, so the handlers below work on the focus cell or the
// whole table, not on the cell that was clicked. An item appended in ShowContextMenu does nothing
// unless its id has an entry here.
BEGIN_MESSAGE_MAP(CRtdbGrid, CWnd)
ON_COMMAND(ID_RT_NUMBER_COLUMN, &CRtdbGrid::OnToggleNumberColumn)
ON_COMMAND(ID_RT_COLUMN_VISIBILITY, &CRtdbGrid::OnColumnVisibility)
ON_COMMAND(ID_RT_COLUMN_PROTECTION, &CRtdbGrid::OnColumnProtection)
ON_COMMAND(ID_RT_SORT_UP, &CRtdbGrid::OnSortUp)
ON_COMMAND(ID_RT_SORT_DOWN, &CRtdbGrid::OnSortDown)
ON_COMMAND(ID_RT_PRESORT, &CRtdbGrid::OnPreSort)
ON_COMMAND(ID_RT_NO_PRESORT, &CRtdbGrid::OnNoPreSort)
ON_COMMAND(ID_RT_FIXED_COLUMN, &CRtdbGrid::OnSetFixedColumn)
ON_COMMAND(ID_RT_NO_FIXED_COLUMN, &CRtdbGrid::OnNoFixedColumn)
ON_COMMAND(ID_RT_ADD_RECORD, &CRtdbGrid::OnAddRecord)
ON_COMMAND(ID_RT_REMOVE_RECORD, &CRtdbGrid::OnRemoveRecord)
ON_COMMAND(ID_RT_COPY_FOCUS_ROW, &CRtdbGrid::OnCopyFocusRow)
ON_COMMAND(ID_RT_FILL_INCREMENTALLY, &CRtdbGrid::OnFillIncrementally)
ON_COMMAND(ID_RT_REFRESH, &CRtdbGrid::OnRefresh)
ON_COMMAND(ID_RT_SAVE_CSV, &CRtdbGrid::OnSaveAsCsv)
ON_COMMAND(ID_RT_TRANSLATION, &CRtdbGrid::OnToggleTranslation)
ON_COMMAND(ID_RT_FIND, &CRtdbGrid::OnFind)
ON_COMMAND(ID_RT_REPLACE, &CRtdbGrid::OnReplace)
ON_COMMAND(ID_RT_TELNET_SERVER, &CRtdbGrid::OnTelnetNetworkServer)
ON_COMMAND(ID_RT_TELNET_JUMPBOX, &CRtdbGrid::OnTelnetJumpbox)
ON_COMMAND(ID_RT_REVEAL, &CRtdbGrid::OnRevealSecret)
ON_COMMAND(ID_RT_SAVE_TABLE, &CRtdbGrid::OnSaveTable)
END_MESSAGE_MAP()

// The dialogs' view of the grid.

int RtdbGridCells::GridRowCount() const {
    // The grid counts its header as row 0, while the dialogs count data rows from 0. A grid of 4
    // rows therefore reports 3, and an empty one is clamped to 0 instead of giving -1.
    return std::max(0, m_grid.GetRowCount() - 1);
}
int RtdbGridCells::GridColumnCount() const {
    return m_grid.GetColumnCount();
}
std::string RtdbGridCells::GridCellText(int row, int col) const {
    // Dialog row 0 is grid row 1; each method of this adapter makes the same shift by one.
    return m_grid.GetItemText(row + 1, col);
}
bool RtdbGridCells::GridColumnShown(int col) const {
    // A hidden column is one of width 0; there is no separate flag for it.
    return m_grid.GetColumnWidth(col) > 0;
}
// Decides whether a replacement may touch the cell: the grid, the field and the column must all
// allow writing, and the column must lie right of the fixed ones. Fields below 1 are refused, so
// with an offset of 1 the first column that can qualify is column 2 (field 1). The bounds are
// tested before Fields() is indexed.
bool RtdbGridCells::GridCellReplaceable(int row, int col) const {
    const int field = col - m_grid.Offset();
    if (!m_grid.IsEditable() || !m_grid.TablePtr() || field < 1 ||
        field >= static_cast<int>(m_grid.Table().Fields().size()) ||
        !m_grid.Table().Fields()[field].editable || !m_grid.IsColumnEditable(col) ||
        col < m_grid.GetFixedColumnCount())
        return false;
    // The cell of an unrevealed secret holds only a mask, so a replacement would work on the mask
    // and store the result as the new secret.
    return !(m_grid.CanReveal(row + 1, col) && !m_grid.IsRevealed(row + 1, col));
}
// Takes the same path as a typed edit. BeginCellEdit must come first because it remembers the old
// text, which EndCellEdit compares with the new one and puts back if the value is refused. The
// result is true as well when the text did not change.
bool RtdbGridCells::GridSetCellText(int row, int col, const std::string& text) {
    m_grid.BeginCellEdit(row + 1, col);
    m_grid.SetItemText(row + 1, col, text);
    return m_grid.EndCellEdit(row + 1, col);
}
// With the focus on the header (grid row 0) the row comes out as -1, so callers have to check or
// clamp it, as OnReplace and OnFind do.
widgetry::GridCell RtdbGridCells::GridFocusCell() const {
    return {m_grid.FocusRow() - 1, m_grid.FocusColumn()};
}
void RtdbGridCells::GridSetFocusCell(widgetry::GridCell cell) {
    m_grid.SetFocusCell(cell.row + 1, cell.col);
    m_grid.EnsureVisible(cell.row + 1, cell.col);
}

namespace {

// Both edges count as inside, and an invalid range contains no cell.
bool InRange(const RtdbCellRange& r, int row, int col) {
    return r.IsValid() && row >= r.top && row <= r.bottom && col >= r.left && col <= r.right;
}

} // namespace

// Builds the menu anew for each right click, so its items follow the current selection, reveal
// state and table. Row 0 stands for the header; a negative row or column means the click hit no
// cell.
void CRtdbGrid::ShowContextMenu(int row, int col) {
    if (row < 0 || col < 0)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    // A secret is shown only when the engineer asks for it.
    if (row > 0 && CanReveal(row, col)) {
        // One command serves both labels, since OnRevealSecret flips the state it finds.
        menu.AppendMenu(MF_STRING, ID_RT_REVEAL, IsRevealed(row, col) ? kRtHidePassword : kRtShowPassword);
        menu.AppendMenu(MF_SEPARATOR);
    }
    menu.AppendMenu(MF_STRING, ID_RT_FIND, "Find");
    if (IsEditable()) {
        // Column 0 is never replaceable: whether or not a number column is shown, it maps to a
        // field below 1, which GridCellReplaceable refuses.
        if (col != 0)
            menu.AppendMenu(MF_STRING, ID_RT_REPLACE, "Replace");
        const RtdbCellRange sel = GetSelectedRange();
        // The three cases exclude each other: a row selected as a whole, the header of a table
        // without records, and a selection of several cells in one column.
        if (row > 0 && IsSelRow(row)) {
            menu.AppendMenu(MF_SEPARATOR);
            menu.AppendMenu(MF_STRING, ID_RT_ADD_RECORD, "Add record");
            menu.AppendMenu(MF_STRING, ID_RT_REMOVE_RECORD, "Remove record");
        } else if (row == 0 && GetRowCount() <= 1) {
            menu.AppendMenu(MF_SEPARATOR);
            // An empty table has no row to select, so the header is the only place from which the
            // first record can be added.
            menu.AppendMenu(MF_STRING, ID_RT_ADD_RECORD, "Add record");
        } else if (InRange(sel, row, col) && sel.bottom > sel.top && sel.left == sel.right &&
                   GetColumnValueType(col) != 0) {
            // A selection of rows 3 to 7 in column 2 gets this item. A single cell does not,
            // because bottom equals top, nor do rows 3 to 7 across columns 2 and 3.
            menu.AppendMenu(MF_STRING, ID_RT_FILL_INCREMENTALLY, "Fill incrementally");
        }
    }
    if (row == 0) {
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, ID_RT_FIXED_COLUMN, "Set as fixed column");
        if (m_scheme.Debug()) {
            menu.AppendMenu(MF_STRING, ID_RT_COLUMN_VISIBILITY, "Column Visibility");
            menu.AppendMenu(MF_STRING, ID_RT_COLUMN_PROTECTION, "Column Protection");
        }
        if (GetFixedColumnCount() > 1)
            menu.AppendMenu(MF_STRING, ID_RT_NO_FIXED_COLUMN, "No fixed column");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, ID_RT_SORT_UP, "Sort up");
        menu.AppendMenu(MF_STRING, ID_RT_SORT_DOWN, "Sort down");
    }
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_RT_SAVE_TABLE, "Save table data");
    menu.AppendMenu(MF_STRING, ID_RT_SAVE_CSV, "Save as csv file");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_RT_REFRESH, "Refresh");
    if (m_tableId == kTableJumpbox && row > 0 && GetItemText(row, 2) == "Jumpbox")
        menu.AppendMenu(MF_STRING, ID_RT_TELNET_JUMPBOX, "Telnet Jumpbox");
    if (m_tableId == kTableAppliance)
        menu.AppendMenu(MF_STRING, ID_RT_TELNET_SERVER, "Telnet Network Server");
    // The notification carries only a row and a column, so the menu's screen position is taken
    // from the cursor.
    const QPoint at = QCursor::pos();
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x(), at.y(), this);
}

// Stores the setting first and changes m_numberColumn only if that worked, so the grid and its
// saved settings stay in step. The refresh is needed because the switch moves every field by one
// column: field 3 is in column 3 without the number column and in column 4 with it.
void CRtdbGrid::OnToggleNumberColumn() {
    EndEditing();
    const bool on = m_numberColumn == 0;
    if (!m_scheme.SetNumberColumn(on)) {
        AfxMessageBox(
            ("Failed to save the grid's settings: " + QVLastError::Instance()->GetLastErrorText()).c_str(),
            MB_OK | MB_ICONWARNING);
        return;
    }
    m_numberColumn = on ? 1 : 0;
    OnRefresh();
}

namespace {

// Shared by the visibility and protection commands. It passes the dialog one flag per field, in
// field order, and changes no column itself; after OK the table is loaded again with the same
// filter. An open edit is ended first, since that load would otherwise run underneath it.
void RunColumnDialog(CRtdbGrid& grid, int mode) {
    if (!grid.Manager().IsAttached() || !grid.TablePtr())
        return;
    grid.EndEditing();
    std::vector<std::string> fields;
    std::vector<bool> current;
    for (int field = 0; field < static_cast<int>(grid.Table().Fields().size()); ++field) {
        // The lists are indexed by field, the grid by column; the offset translates between them.
        const int col = field + grid.Offset();
        fields.push_back(grid.Table().Fields()[field].cName);
        // A field the table never lets the grid write (the record id) counts as protected.
        current.push_back(mode == widgetry::kColumnVisibility
                              ? grid.GetColumnWidth(col) > 0
                              : grid.IsColumnEditable(col) && grid.Table().Fields()[field].editable);
    }
    widgetry::CColumnDlg dlg(&grid, fields, current, grid.TableKey(), grid.Settings(), mode);
    if (dlg.DoModal() == IDOK)
        grid.LoadTable(grid.TableId(), grid.FilterValue(), true);
}

} // namespace

void CRtdbGrid::OnColumnVisibility() {
    RunColumnDialog(*this, widgetry::kColumnVisibility);
}
void CRtdbGrid::OnColumnProtection() {
    RunColumnDialog(*this, widgetry::kColumnProtection);
}

void CRtdbGrid::OnSortUp() {
    if (FocusColumn() < 0)
        return;
    // Sorting moves the rows, so the open edit is stored while its row number still names the same
    // record.
    EndEditing();
    SortColumn(FocusColumn(), true);
    Redraw();
}
void CRtdbGrid::OnSortDown() {
    if (FocusColumn() < 0)
        return;
    // Ended before sorting for the same reason as in OnSortUp.
    EndEditing();
    SortColumn(FocusColumn(), false);
    Redraw();
}

// Remembers the column under the table's key and applies it at once.
void CRtdbGrid::OnPreSort() {
    const int col = FocusColumn();
    if (col < 0)
        return;
    m_scheme.SetPreSortCol(m_tableKey, col);
    PreSort(col);
}
void CRtdbGrid::OnNoPreSort() {
    // A column of -1 stands for no presort, both in the stored setting and in the call to PreSort.
    m_scheme.SetPreSortCol(m_tableKey, -1);
    PreSort(-1);
}

// Fixed columns are counted from the left, so the count is the focus column's index plus one:
// focus on column 3 fixes columns 0 to 3, four in all.
void CRtdbGrid::OnSetFixedColumn() {
    if (FocusColumn() >= 0)
        SetFixedColumnCount(FocusColumn() + 1);
}
void CRtdbGrid::OnNoFixedColumn() {
    // The count does not drop to 0: one column stays fixed when the offset is 0, and two when it
    // is 1, the number column and the first field.
    SetFixedColumnCount(Offset() + 1);
}

void CRtdbGrid::OnSaveTable() {
    if (!m_table)
        return;
    // Text still in an editor is not in the table yet and would be left out of the save.
    EndEditing();
    if (!Manager().IsAttached()) {
        MessageBox(kRtNoWorkspace, kRtNoWorkspaceCaption, MB_OK);
        return;
    }
    std::string error;
    bool saved = false;
    {
        CWaitCursor wait;
        if (m_filterValue <= 0) {
            saved = Manager().SaveTable(m_tableId, error);
        } else {
            // A table loaded with a filter is saved only if DataInFile is 1. Otherwise SaveTable
            // is not called, and the message below reports a failure without a reason because
            // error stays empty.
            CConf sys(Manager().GetSysIniFile().string());
            saved =
                sys.GetIntValue("Routebase", "DataInFile", 0) == 1 && Manager().SaveTable(m_tableId, error);
        }
    }
    const std::string text = (saved ? kRtSavedPrefix : kRtSaveFailedPrefix) + m_table->CName() +
                             kRtSavedSuffix + (saved || error.empty() ? "" : "\n" + error);
    AfxMessageBox(text.c_str(), saved ? MB_OK : MB_OK | MB_ICONWARNING);
    // The saved records come back with the ids the store gave them.
    LoadTable(m_tableId, m_filterValue, true);
}

void CRtdbGrid::OnSaveAsCsv() {
    if (!m_table)
        return;
    // Ended before the rows are read, so that the file gets the typed text.
    EndEditing();
    const std::string name = m_table->CName() + ".csv";
    CFileDialog dlg(FALSE, "csv", name.c_str(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                    kRtCsvFilter, this);
    dlg.SetInitialFolder(".");
    if (dlg.DoModal() != IDOK)
        return;
    // The cells as shown (secrets masked unless revealed), hidden columns left out.
    std::string out;
    for (int row = 0; row < GetRowCount(); ++row) {
        std::vector<std::string> cells;
        // The header has no table row, and -1 sends all its cells to the GetItemText branch.
        const int tableRow = row > 0 ? TableRowOfGridRow(row) : -1;
        for (int col = 0; col < GetColumnCount(); ++col) {
            if (GetColumnWidth(col) <= 0)
                continue;
            // In the number column the field is negative, for example 0 - 1 = -1, so its text is
            // taken from the grid and Fields() is not indexed.
            const int field = col - Offset();
            if (tableRow >= 0 && field >= 0 && m_table->Fields()[field].secret)
                cells.push_back(m_table->CellText(tableRow, field));
            else
                cells.push_back(GetItemText(row, col));
        }
        out += csv::JoinCsvRecord(cells) + "\r\n";
    }
    // Through a copy and a rename, readable by the owner alone.
    if (!WriteFileAtomic(dlg.GetPathName().str(), out, 0600))
        AfxMessageBox(("Failed to save '" + dlg.GetPathName().str() +
                       "': " + QVLastError::Instance()->GetLastErrorText())
                          .c_str(),
                      MB_OK | MB_ICONWARNING);
}

// The edit has to end before m_translate flips, because EndCellEdit reads that flag to decide
// whether the typed text must be turned back into a value. Switching on works on the cells already
// loaded; switching off goes through a refresh.
void CRtdbGrid::OnToggleTranslation() {
    EndEditing();
    const bool wasOn = m_translate;
    m_translate = !wasOn;
    if (wasOn) {
        OnRefresh();
    } else {
        ApplyColumnKinds();
        Redraw();
    }
}

void CRtdbGrid::OnFind() {
    EndEditing();
    widgetry::GridSearch search{m_findText, m_findColumnOnly, -1};
    widgetry::CFindDlg dlg(this, search);
    if (dlg.DoModal() != IDOK)
        return;
    search = dlg.Search();
    // Kept in members so that the next Find opens with the same text and scope.
    m_findText = search.text, m_findColumnOnly = search.columnOnly;
    RtdbGridCells cells(*this);
    widgetry::GridCell from = cells.GridFocusCell();
    // Focus on the header gives row -1, which becomes 0, so the search starts from the first data
    // row.
    from.row = std::max(from.row, 0), from.col = std::max(from.col, 0);
    search.column = from.col;
    const widgetry::GridCell hit = widgetry::FindNextCell(cells, search, from);
    if (hit.IsValid())
        cells.GridSetFocusCell(hit);
    else
        AfxMessageBox(widgetry::kGridNotFound, MB_OK | MB_ICONEXCLAMATION);
}

void CRtdbGrid::OnReplace() {
    if (!IsEditable())
        return;
    EndEditing();
    // The dialog reaches the grid only through this adapter, which must outlive DoModal. Its
    // replacements therefore obey GridCellReplaceable and are stored as GridSetCellText does it.
    RtdbGridCells cells(*this);
    const widgetry::GridCell focus = cells.GridFocusCell();
    widgetry::GridSearch search;
    search.column = focus.col;
    // The focus cell's text presets the search, unless it is a masked secret.
    if (focus.row >= 0 && focus.col >= 0 &&
        !(CanReveal(focus.row + 1, focus.col) && !IsRevealed(focus.row + 1, focus.col)))
        search.text = GetItemText(focus.row + 1, focus.col);
    widgetry::CReplaceDlg dlg(this, cells, search);
    dlg.DoModal();
}

namespace {

// The command line is the program's own (message 1121 of its message
// receiver), opened as any module opens one to an address.
void OpenCommandLine(const std::string& address) {
    // The address travels as a raw pointer into the caller's string, which stays valid until this
    // function returns.
    LRESULT result = 0;
    MessageDispatcher::Instance()->DispatchMessage(1121, reinterpret_cast<WPARAM>(address.c_str()), 0,
                                                   &result);
}

} // namespace

// The store's entry of the focus row; 0 for a row not saved yet, whose id is
// only the grid's and may name another entry of the store.
static int SavedEntryId(CRtdbGrid& grid) {
    const int row = grid.FocusRow();
    // The header and a missing focus both give -1, which is caught before Row() is indexed.
    const int tableRow = row > 0 ? grid.TableRowOfGridRow(row) : -1;
    if (tableRow < 0 || grid.Table().Row(tableRow).added)
        return 0;
    return grid.Table().Row(tableRow).recordId;
}

// The address comes from the stored entry, not from the grid's cell, so an address edited but not
// yet saved is not used. Without a saved entry nothing happens. m_table is tested first because
// SavedEntryId uses the table unchecked.
void CRtdbGrid::OnTelnetJumpbox() {
    KOMP_TelnetProxy entry;
    const int id = m_table ? SavedEntryId(*this) : 0;
    if (id > 0 && KOMPlus::Instance()->GetTelnetProxyById(id, entry))
        OpenCommandLine(entry.address);
}

// Follows the same path as OnTelnetJumpbox, but looks the id up among the appliances.
void CRtdbGrid::OnTelnetNetworkServer() {
    KOMP_Appliance entry;
    const int id = m_table ? SavedEntryId(*this) : 0;
    if (id > 0 && KOMPlus::Instance()->GetApplianceById(id, entry, false))
        OpenCommandLine(entry.address);
}

// Lets the user choose the entry a reference column points to. The picked id goes straight into
// the record as bytes, without EndCellEdit's text parsing, while the cell shows the entry's
// display text.
void CRtdbGrid::PickReference(int row, int col) {
    if (!m_table || !Manager().IsAttached() || row <= 0 || col < 0)
        return;
    // The kind is found by the column's header text, which is row 0 of the grid; an empty kind
    // means the column refers to nothing.
    const std::string kind = m_scheme.ColumnKind(m_tableKey, GetItemText(0, col), 99);
    if (kind.empty())
        return;
    const int tableRow = TableRowOfGridRow(row);
    const int field = col - Offset();
    if (tableRow < 0 || field <= 0 || field >= static_cast<int>(m_table->Fields().size()))
        return;
    // The record's stored value is used because the cell may show a display text instead of the
    // id. A blank value gives 0.
    const int current = std::atoi(m_table->Row(tableRow).values[field].c_str());
    RECT cell{0, 0, 0, 0};
    if (QTableWidget* w = Widget()) {
        // The widget has no header row of its own, hence row - 1. The rectangle shrinks to the
        // cell's lower left corner in screen coordinates, where the picker is placed.
        const QRect r = w->visualRect(w->model()->index(row - 1, col));
        const QPoint bottomLeft = w->viewport()->mapToGlobal(r.bottomLeft());
        cell = {bottomLeft.x(), bottomLeft.y(), bottomLeft.x(), bottomLeft.y()};
    }
    CTableItemDlg picker(this);
    if (!picker.InitFromReference(Manager(), Settings(), kind.substr(1), current, cell.left, cell.bottom))
        return;
    if (picker.DoModal() != IDOK)
        return;
    std::string error;
    const int32_t id = picker.PickedId();
    // The id is stored as its four bytes in the machine's own order; on a little-endian machine
    // 258 becomes 2, 1, 0, 0.
    std::vector<unsigned char> bytes(sizeof id);
    std::memcpy(bytes.data(), &id, sizeof id);
    // The cell is changed only after the table has accepted the bytes, so a refusal leaves the old
    // text standing.
    if (!m_table->SetFieldDataAt(tableRow, field, bytes, error)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    // Marked so that the next save writes it.
    m_table->SetRecordVersionInfo(tableRow);
    SetItemText(row, col, picker.DisplayText());
    Redraw();
}

} // namespace discovery
