// The settings-database grid's window and cells: a table widget whose header
// is grid row 0, fixed columns that select whole rows, per-column value
// types, editors and protection, and sorting that keeps the row numbers.
#include "discovery/CRtdbGrid.h"

#include "CRtdbGridWidget.h"

#include "discovery/SettingsDbIds.h"

#include "dataport/KOMPlus.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace discovery {

// Wraps a Qt table widget as a window showing one settings table. Callers count the header as row
// 0 and data from row 1, while the widget counts data from 0, so the methods shift by one between
// them. Cell flags follow from the column settings and the table's fields, and RefreshFlags
// applies them again after a change. Cell writes here block the widget's signals, so they do not
// pass for user edits. Records are found by the id in the number column, which lets sorting move
// rows freely.
IMPLEMENT_DYNCREATE(CRtdbGrid, CWnd)

CRtdbGrid::CRtdbGrid(RtdbManager* manager) : m_manager(manager) {
    // Without a given manager the grid makes its own for the current workspace, and m_manager
    // points into m_ownManager. A manager passed in is not owned and must outlive the grid.
    if (!m_manager) {
        m_ownManager = std::make_unique<RtdbManager>(KOMPlus::Instance());
        m_manager = m_ownManager.get();
    }
    m_idHere = m_scheme.IdHere();
    m_numberColumn = m_scheme.NumberColumn();
    // The number column and those before it are fixed: with the number in column 1, columns 0 and
    // 1 are.
    m_fixedColumns = m_numberColumn + 1;
}

CRtdbGrid::~CRtdbGrid() {
    // Cuts the widget's signals, so that none calls back into this object once it is being
    // destroyed.
    if (m_grid)
        QObject::disconnect(m_grid, nullptr, nullptr, nullptr);
}

BOOL CRtdbGrid::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

QWidget* CRtdbGrid::CreateWidget(QWidget* parent, DWORD) {
    auto* grid = new RtdbGridWidget(this, parent);
    m_grid = grid;
    return grid;
}

QTableWidget* CRtdbGrid::Widget() const {
    return m_grid;
}

// A table must be loaded before this is called, since there is no null form of a reference.
SettingsDbTable& CRtdbGrid::Table() {
    return *m_table;
}

void CRtdbGrid::SetEditable(bool on) {
    m_editable = on;
    RefreshFlags();
}

// The header counts as a row: an empty grid has 1, and data rows run from 1 to GetRowCount() - 1.
int CRtdbGrid::GetRowCount() const {
    return m_grid ? m_grid->rowCount() + 1 : 1;
}

int CRtdbGrid::GetColumnCount() const {
    return m_grid ? m_grid->columnCount() : 0;
}

void CRtdbGrid::SetRowCount(int rows) {
    if (!m_grid)
        return;
    const QSignalBlocker quiet(m_grid);
    const int old = m_grid->rowCount();
    // The header is taken off the count, so 5 makes four widget rows, and 0 or 1 makes none.
    m_grid->setRowCount(std::max(0, rows - 1));
    // New cells get items at once, because the flags that protect a cell sit on its item. When
    // rows were removed, the loop does not run.
    for (int r = old; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            m_grid->setItem(r, c, NewItem(c));
}

void CRtdbGrid::SetColumnCount(int columns) {
    const QSignalBlocker quiet(m_grid);
    m_grid->setColumnCount(columns);
    // Value types, editors, protection and pinning all go back to their defaults, so they must be
    // set after the column count.
    m_valueTypes.assign(columns, 0);
    m_columnEdits.assign(columns, {});
    m_columnEditable.assign(columns, true);
    m_pinned.assign(columns, false);
}

void CRtdbGrid::SetFixedColumnCount(int count) {
    m_fixedColumns = std::max(0, count);
    RefreshFlags();
}

QTableWidgetItem* CRtdbGrid::NewItem(int col) const {
    auto* item = new QTableWidgetItem;
    item->setFlags(FlagsOf(col));
    return item;
}

Qt::ItemFlags CRtdbGrid::FlagsOf(int col) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsCellEditable(col))
        flags |= Qt::ItemIsEditable;
    // A column of value type 3 gets a check box only while it can be edited; a protected one shows
    // plain text.
    if (col >= 0 && col < static_cast<int>(m_valueTypes.size()) && m_valueTypes[col] == 3 &&
        IsCellEditable(col))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool CRtdbGrid::IsCellEditable(int col) const {
    // Fields begin at the number column, so with the number in column 1, column 3 is field 2.
    // Field 0 holds the record id and is refused by the test for field < 1.
    const int field = col - m_numberColumn;
    if (!m_editable || col < m_fixedColumns || !m_table || field < 1 ||
        field >= static_cast<int>(m_table->Fields().size()))
        return false;
    return IsColumnEditable(col) && m_table->Fields()[field].editable;
}

void CRtdbGrid::RefreshFlags() {
    if (!m_grid)
        return;
    // Setting flags, background or check state raises itemChanged, which would look like an edit
    // in each cell.
    const QSignalBlocker quiet(m_grid);
    const QBrush fixed = m_grid->palette().button();
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        const Qt::ItemFlags flags = FlagsOf(c);
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            QTableWidgetItem* item = m_grid->item(r, c);
            if (!item)
                m_grid->setItem(r, c, item = NewItem(c));
            item->setFlags(flags);
            item->setBackground(c < m_fixedColumns ? fixed : QBrush());
            // Text "0" and empty text are unticked and other text is ticked. For other cells the
            // check state is removed altogether, because any value left there would still draw a
            // box.
            if (flags & Qt::ItemIsUserCheckable)
                item->setCheckState(item->text() == "0" || item->text().isEmpty() ? Qt::Unchecked
                                                                                  : Qt::Checked);
            else
                item->setData(Qt::CheckStateRole, QVariant());
        }
    }
}

std::string CRtdbGrid::GetItemText(int row, int col) const {
    if (!m_grid || col < 0 || col >= m_grid->columnCount())
        return {};
    if (row == 0) {
        const QTableWidgetItem* h = m_grid->horizontalHeaderItem(col);
        return h ? h->text().toStdString() : std::string();
    }
    const QTableWidgetItem* item = row > 0 ? m_grid->item(row - 1, col) : nullptr;
    return item ? item->text().toStdString() : std::string();
}

void CRtdbGrid::SetItemText(int row, int col, const std::string& text) {
    // row may equal rowCount(), as the header takes row 0: three data rows stand at 1 to 3.
    if (!m_grid || col < 0 || col >= m_grid->columnCount() || row < 0 || row > m_grid->rowCount())
        return;
    const QSignalBlocker quiet(m_grid);
    if (row == 0) {
        m_grid->setHorizontalHeaderItem(col, new QTableWidgetItem(QString::fromStdString(text)));
        return;
    }
    QTableWidgetItem* item = m_grid->item(row - 1, col);
    if (!item)
        m_grid->setItem(row - 1, col, item = NewItem(col));
    item->setText(QString::fromStdString(text));
    // setText leaves the check state alone, so the tick is brought in line with the new text here.
    if (item->flags() & Qt::ItemIsUserCheckable)
        item->setCheckState(text == "0" || text.empty() ? Qt::Unchecked : Qt::Checked);
}

int CRtdbGrid::GetColumnValueType(int col) const {
    return col >= 0 && col < static_cast<int>(m_valueTypes.size()) ? m_valueTypes[col] : 0;
}

void CRtdbGrid::SetColumnValueType(int col, int type) {
    if (col >= 0 && col < static_cast<int>(m_valueTypes.size()))
        m_valueTypes[col] = type;
}

const RtdbColumnEdit& CRtdbGrid::GetColumnEditInfo(int col) const {
    // One static empty entry serves columns out of range, so the returned reference stays valid
    // after the call.
    static const RtdbColumnEdit none;
    return col >= 0 && col < static_cast<int>(m_columnEdits.size()) ? m_columnEdits[col] : none;
}

std::string CRtdbGrid::GetValueString(int col, const std::string& text) const {
    const std::vector<std::string>& list = GetColumnEditInfo(col).list;
    // The list holds pairs of shown text and stored value: with Yes, 1, No, 0 the value 1 gives
    // Yes. A last entry without a partner is ignored, and a value not found is returned as it
    // came.
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        if (list[i + 1] == text)
            return list[i];
    return text;
}

// Changes the setting alone; cells that already exist keep their flags until RefreshFlags runs.
void CRtdbGrid::EnableColumnEdit(int col, bool on) {
    if (col >= 0 && col < static_cast<int>(m_columnEditable.size()))
        m_columnEditable[col] = on;
}

bool CRtdbGrid::IsColumnEditable(int col) const {
    return col >= 0 && col < static_cast<int>(m_columnEditable.size()) && m_columnEditable[col];
}

void CRtdbGrid::SetColumnWidth(int col, int width) {
    if (!m_grid || col < 0 || col >= m_grid->columnCount())
        return;
    // A width of 0 or less hides the column, and GetColumnWidth reports 0 for a hidden one, so a
    // width read there can be set again here.
    m_grid->setColumnHidden(col, width <= 0);
    if (width > 0)
        m_grid->setColumnWidth(col, width);
}

int CRtdbGrid::GetColumnWidth(int col) const {
    if (!m_grid || col < 0 || col >= m_grid->columnCount() || m_grid->isColumnHidden(col))
        return 0;
    return m_grid->columnWidth(col);
}

void CRtdbGrid::AutoSizeColumns(int style) {
    // Bit 1 measures the header and bit 2 the cells; with neither set there is nothing to measure.
    if (!m_grid || (style & 3) == 0)
        return;
    const QFontMetrics header(m_grid->horizontalHeader()->font()), cells(m_grid->font());
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        if (m_grid->isColumnHidden(c) || (c < static_cast<int>(m_pinned.size()) && m_pinned[c]))
            continue;
        int width = 20;
        if (style & 1)
            width = std::max(width, header.horizontalAdvance(QString::fromStdString(GetItemText(0, c))) + 16);
        // A cell text 50 pixels wide asks for 66, or 86 with a check box. The widest request wins,
        // with 20 as the least.
        if (style & 2)
            for (int r = 0; r < m_grid->rowCount(); ++r)
                if (const QTableWidgetItem* item = m_grid->item(r, c))
                    width = std::max(width, cells.horizontalAdvance(item->text()) + 16 +
                                                (item->flags() & Qt::ItemIsUserCheckable ? 20 : 0));
        m_grid->setColumnWidth(c, width);
    }
}

int CRtdbGrid::FocusRow() const {
    return m_grid && m_grid->currentRow() >= 0 ? m_grid->currentRow() + 1 : -1;
}

int CRtdbGrid::FocusColumn() const {
    return m_grid ? m_grid->currentColumn() : -1;
}

void CRtdbGrid::SetFocusCell(int row, int col) {
    // NoUpdate moves the current cell without touching the selection, so focus and selected rows
    // can be set separately.
    if (m_grid && row >= 1)
        m_grid->setCurrentCell(row - 1, col, QItemSelectionModel::NoUpdate);
}

RtdbCellRange CRtdbGrid::GetSelectedRange() const {
    RtdbCellRange range;
    if (!m_grid)
        return range;
    // Separate blocks are merged into the rectangle around them: rows 2 to 3 and 7 to 8 give 2 to
    // 8. Rows in between are then covered without being selected; IsSelRow tells them apart.
    for (const QTableWidgetSelectionRange& r : m_grid->selectedRanges()) {
        if (!range.IsValid()) {
            range = {r.topRow() + 1, r.leftColumn(), r.bottomRow() + 1, r.rightColumn()};
            continue;
        }
        range.top = std::min(range.top, r.topRow() + 1);
        range.left = std::min(range.left, r.leftColumn());
        range.bottom = std::max(range.bottom, r.bottomRow() + 1);
        range.right = std::max(range.right, r.rightColumn());
    }
    return range;
}

void CRtdbGrid::SetSelectedRange(const RtdbCellRange& range) {
    if (!m_grid)
        return;
    m_grid->clearSelection();
    // The old selection is already cleared, so a range that does not fit leaves nothing selected.
    // A top of 0 is refused because the header cannot be selected.
    if (!range.IsValid() || range.top < 1 || range.bottom > m_grid->rowCount() ||
        range.right >= m_grid->columnCount())
        return;
    m_grid->setRangeSelected(
        QTableWidgetSelectionRange(range.top - 1, range.left, range.bottom - 1, range.right), true);
}

bool CRtdbGrid::IsSelRow(int row) const {
    return m_grid && row >= 1 && m_grid->selectionModel() &&
           m_grid->selectionModel()->isRowSelected(row - 1, QModelIndex());
}

void CRtdbGrid::EnsureVisible(int row, int col) {
    if (m_grid && row >= 1)
        if (QTableWidgetItem* item = m_grid->item(row - 1, std::max(0, col)))
            m_grid->scrollToItem(item);
}

// Text that is not a number gives 0, which TableRowOfGridRow treats as no record.
int CRtdbGrid::RecordIdOfRow(int row) const {
    return std::atoi(GetItemText(row, m_numberColumn).c_str());
}

// Goes by record id rather than position, because sorting reorders the grid and not the table.
// Returns -1 for the header, without a table, or for a row without an id.
int CRtdbGrid::TableRowOfGridRow(int row) const {
    if (!m_table || row < 1)
        return -1;
    const int id = RecordIdOfRow(row);
    return id < 1 ? -1 : m_table->FindIDExclusive(id);
}

std::string CRtdbGrid::RawCellText(int tableRow, int field) const {
    const SettingsDbField& f = m_table->Fields()[field];
    // This test must stay ahead of the raw read, or the stored bytes of a secret field would be
    // formatted into the cell.
    if (f.secret)
        return m_table->CellText(tableRow, field); // masked unless revealed
    std::string text;
    const std::vector<unsigned char> bytes = m_table->GetFieldDataAt(tableRow, field);
    FormatFieldValue(bytes.data(), f.type, text);
    return text;
}

void CRtdbGrid::FillRow(int gridRow, int tableRow) {
    if (!m_table || gridRow < 1 || gridRow >= GetRowCount() || tableRow < 0 ||
        tableRow >= m_table->RowCount())
        return;
    // With the number in column 1, column 0 holds a running count from 0, so grid row 1 shows 0.
    // SortColumn writes the same count after moving rows.
    if (m_numberColumn == 1)
        SetItemText(gridRow, 0, std::to_string(gridRow - 1));
    for (int field = 0; field < static_cast<int>(m_table->Fields().size()); ++field)
        SetItemText(gridRow, field + m_numberColumn, RawCellText(tableRow, field));
}

void CRtdbGrid::SortColumn(int col, bool ascending) {
    if (!m_grid || col < 0 || col >= m_grid->columnCount() || m_grid->rowCount() < 2)
        return;
    // An open editor is closed before the items move, so its value goes to the row it was typed
    // in.
    EndEditing();
    const QSignalBlocker quiet(m_grid);
    // Types 1 and 2 compare as numbers, putting 9 before 10; text that is no number counts as 0.
    const bool numeric = GetColumnValueType(col) == 1 || GetColumnValueType(col) == 2;
    const int rows = m_grid->rowCount(), cols = m_grid->columnCount();
    std::vector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    auto text = [&](int r) { return m_grid->item(r, col) ? m_grid->item(r, col)->text() : QString(); };
    // Rows with equal values keep their order, so sorting by one column and then another gives a
    // two-level order. Afterwards order[r] is the old row that moves to r: 30, 10, 20 ascending
    // gives 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QString x = text(a), y = text(b);
        if (numeric) {
            const double u = x.toDouble(), v = y.toDouble();
            // Descending swaps the operands instead of negating the result, because the sort needs
            // equal values to compare false both ways.
            return ascending ? u < v : v < u;
        }
        const int c = QString::localeAwareCompare(x, y);
        return ascending ? c < 0 : c > 0;
    });
    std::vector<std::vector<QTableWidgetItem*>> taken(rows, std::vector<QTableWidgetItem*>(cols));
    // All items are taken out before one is put back, since setItem deletes the item it replaces
    // and would destroy rows still to be moved. Moving entire items keeps their flags and ticks.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            taken[r][c] = m_grid->takeItem(r, c);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            m_grid->setItem(r, c, taken[order[r]][c]);
    // The number column keeps counting the rows.
    if (m_numberColumn == 1)
        for (int r = 0; r < rows; ++r)
            if (QTableWidgetItem* item = m_grid->item(r, 0))
                item->setText(QString::number(r));
    // The last two sorts are remembered, the newest in slot 1.
    m_sorts[0] = m_sorts[1];
    m_sorts[1] = {col, ascending};
}

void CRtdbGrid::PreSort(int col) {
    if (col < 0)
        return;
    // SortColumn records each sort it does, so the history is saved and put back to leave no trace
    // of this one.
    const SortPass kept[2] = {m_sorts[0], m_sorts[1]};
    SortColumn(col, true);
    m_sorts[0] = kept[0];
    m_sorts[1] = kept[1];
}

void CRtdbGrid::Redraw() {
    if (m_grid)
        m_grid->viewport()->update();
}

int CRtdbGrid::ScrollPos(bool vertical) const {
    if (!m_grid)
        return 0;
    return (vertical ? m_grid->verticalScrollBar() : m_grid->horizontalScrollBar())->value();
}

void CRtdbGrid::SetScrollPos(bool vertical, int pos) {
    if (m_grid)
        (vertical ? m_grid->verticalScrollBar() : m_grid->horizontalScrollBar())->setValue(pos);
}

} // namespace discovery
