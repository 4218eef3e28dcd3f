// The grid's record commands: add and remove records, copy the focus row
// into the selection, fill a column incrementally. The table model does the
// work (RtdbRecordCommands); here the grid's rows follow it.
#include "discovery/CRtdbGrid.h"

#include "discovery/RtdbRecordCommands.h"
#include "discovery/SettingsDbIds.h"

#include "mfc/CWinApp.h"

#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>
#include <cstdlib>

namespace discovery {

void CRtdbGrid::OnAddRecord() {
    AddRecords(1);
}

// The command needs an editable grid and a selection whose top row passes IsSelRow. RemoveRecords
// checks neither, so other callers must do so themselves.
void CRtdbGrid::OnRemoveRecord() {
    if (IsEditable() && IsSelRow(GetSelectedRange().top))
        RemoveRecords();
}

void CRtdbGrid::AddRecords(int count) {
    if (!m_table || !Manager().IsAttached() || count < 1)
        return;
    EndEditing();
    AddRecordsPlan plan;
    plan.count = count;
    plan.idHere = IdHere();
    // The header row holds no number: an empty table counts from 0.
    plan.lastId = plan.idHere ? RecordIdOfRow(GetRowCount() - 1) : 0;
    plan.filterField = m_filterField;
    plan.filterValue = m_filterValue;
    std::string message;
    // The result lists the table rows of the records added. It can be empty, and the rows it holds
    // are shown even when a message comes with them.
    const std::vector<int> rows = AddRecordsTo(*m_table, plan, message);
    // The old row count is the index of the first new row: with the header and three records it is
    // 4, so two new records go to rows 4 and 5.
    const int top = GetRowCount();
    SetRowCount(top + static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        FillRow(top + static_cast<int>(i), rows[i]);
    if (!rows.empty()) {
        // FillRow writes raw values, so the coded cells of the new rows are translated afterwards.
        TranslateNewRows(top, top + static_cast<int>(rows.size()) - 1, 0);
        EnsureVisible(top + static_cast<int>(rows.size()) - 1, 0);
    }
    Redraw();
    if (!message.empty())
        AfxMessageBox(message.c_str(), MB_OK | MB_ICONWARNING);
}

void CRtdbGrid::RemoveRecords() {
    if (!m_table || !Manager().IsAttached())
        return;
    EndEditing();
    const RtdbCellRange sel = GetSelectedRange();
    if (!sel.IsValid())
        return;
    // Only the rows that hold a selected cell: a selection of separate rows
    // leaves the rows between them alone.
    const int top = std::max(sel.top, 1);
    std::vector<int> rows, ids;
    // Going from the bottom up means that removing a row does not shift the ones still to be
    // removed. rows and ids stay parallel. The widget does not count the header, so grid row 1 is
    // its row 0.
    for (int row = sel.bottom; row >= top; --row)
        if (Widget()->selectionModel()->rowIntersectsSelection(row - 1, QModelIndex())) {
            rows.push_back(row);
            ids.push_back(RecordIdOfRow(row));
        }
    std::string message;
    // The count is taken to cover the first ids of the list, so the same number of leading entries
    // in rows is removed from the grid.
    const int removed = RemoveRecordsFrom(*m_table, ids, message);
    for (int i = 0; i < removed; ++i)
        Widget()->removeRow(rows[i] - 1);
    // The number column counts records from 0, so grid row 1 shows 0. Rows above the selection
    // keep their numbers, hence the start at top.
    if (Offset() == 1)
        for (int row = top; row < GetRowCount(); ++row)
            SetItemText(row, 0, std::to_string(row - 1));
    Redraw();
    if (!message.empty())
        AfxMessageBox(message.c_str(), MB_OK | MB_ICONWARNING);
}

// The focus row is the source and must lie inside the selection; the other selected rows are the
// targets, and the selected columns decide which fields are copied.
void CRtdbGrid::OnCopyFocusRow() {
    if (!m_table || !Manager().IsAttached())
        return;
    const RtdbCellRange sel = GetSelectedRange();
    const int focus = FocusRow();
    if (!sel.IsValid() || focus < sel.top || focus > sel.bottom || focus < 1)
        return;
    EndEditing();
    std::vector<int> others;
    for (int row = std::max(sel.top, 1); row <= sel.bottom; ++row)
        if (row != focus)
            others.push_back(RecordIdOfRow(row));
    std::vector<int> fields;
    // This drops the number column and field 0, the record id, which must stay different for each
    // record. With a number column, grid column 2 gives field 1.
    for (int col = sel.left; col <= sel.right; ++col)
        if (col - Offset() > 0)
            fields.push_back(col - Offset());
    std::string message;
    bool copied = false;
    {
        // The block ends the wait cursor before a message box can appear.
        CWaitCursor wait;
        copied = CopyRecordFields(*m_table, RecordIdOfRow(focus), others, fields, message);
    }
    // The rows show what their records hold now (secrets masked, coded
    // values translated).
    if (copied)
        for (int row = std::max(sel.top, 1); row <= sel.bottom; ++row)
            if (row != focus) {
                FillRow(row, TableRowOfGridRow(row));
                TranslateNewRows(row, row, 0);
            }
    Redraw();
    if (!copied)
        AfxMessageBox(message.c_str(), MB_OK | MB_ICONWARNING);
}

// Continues a series down the leftmost selected column: the first two cells define it and the rows
// below them are filled.
void CRtdbGrid::OnFillIncrementally() {
    if (!m_table || !Manager().IsAttached())
        return;
    const RtdbCellRange sel = GetSelectedRange();
    const int col = sel.left, field = sel.left - Offset();
    // At least three rows are needed, two to define the series and one to fill. The header, the
    // number column and the record id are ruled out.
    if (!sel.IsValid() || sel.top < 1 || sel.bottom - sel.top < 2 || field <= 0)
        return;
    EndEditing();
    // Read after EndEditing so that a value just typed counts. Cells of 10 and 15 give a start of
    // 10 and a step of 5; a text that is no number counts as 0.
    const double start = std::atof(GetItemText(sel.top, col).c_str());
    const double step = std::atof(GetItemText(sel.top + 1, col).c_str()) - start;
    std::vector<int> ids;
    for (int row = sel.top + 2; row <= sel.bottom; ++row)
        ids.push_back(RecordIdOfRow(row));
    std::vector<std::string> shown;
    std::string message;
    {
        CWaitCursor wait;
        // Value type 1 is what FieldValueType gives integer fields.
        FillRecordsIncrementally(*m_table, field, start, step, 2, ids, GetColumnValueType(col) == 1, shown,
                                 message);
    }
    // shown can be shorter than the selection; rows beyond it keep their text.
    for (size_t i = 0; i < shown.size(); ++i)
        SetItemText(sel.top + 2 + static_cast<int>(i), col, shown[i]);
    Redraw();
    if (!message.empty())
        AfxMessageBox(message.c_str(), MB_OK | MB_ICONWARNING);
}

} // namespace discovery
