// Loading a table into the settings-database grid: the fields and rows, the
// column kinds of the scheme with the translation of coded values, the
// references to other tables, visibility and protection, and the refresh.
#include "discovery/CRtdbGrid.h"

#include "corelib/CConf.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include <cstdlib>
#include <cstring>

namespace discovery {

namespace {

// A field's 32-bit value (0 for a field too short to hold one).
int Int32At(const SettingsDbTable& table, int row, int field) {
    const std::vector<unsigned char> bytes = table.GetFieldDataAt(row, field);
    int v = 0;
    // A 16-bit field yields two bytes and so reads as 0, while a longer field gives the number in
    // its first four bytes. The copy goes through memcpy because the buffer need not be aligned
    // for an int.
    if (bytes.size() >= sizeof v)
        std::memcpy(&v, bytes.data(), sizeof v);
    return v;
}

} // namespace

// With keep set, tableId and filterValue are ignored: the table, filter value and sort passes
// already held are used again and the parent's title stays. OnRefresh relies on this when it
// passes -1 for both.
void CRtdbGrid::LoadTable(int tableId, int filterValue, bool keep) {
    if (!m_grid)
        return;
    // An open edit has to end while m_table and the rows still belong to the table it began in.
    EndEditing();
    if (!keep) {
        m_tableId = tableId;
        m_filterValue = filterValue;
        m_sorts[0] = m_sorts[1] = {};
    }
    m_table = m_manager->GetTable(m_tableId);
    if (!keep && m_table && GetParent())
        GetParent()->SetWindowText(m_table->CName().c_str());
    // The blocker lifts itself on return, but m_filling and the disabled updates do not. Both
    // exits below must reset them, or the widget would stay frozen.
    const QSignalBlocker quiet(m_grid);
    m_grid->setUpdatesEnabled(false);
    m_filling = true;
    m_grid->clear();
    m_grid->setRowCount(0);
    SetColumnCount(0);
    if (!m_table) {
        m_grid->setUpdatesEnabled(true);
        m_filling = false;
        return;
    }
    m_tableKey = m_manager->GetDBCName() + "." + m_table->CName();
    m_filterFieldName = m_scheme.FilterCol(m_tableKey);

    const auto& fields = m_table->Fields();
    // m_numberColumn is also the shift between fields and grid columns: with 1, field 0 stands in
    // column 1 and field 3 in column 4.
    const int columns = static_cast<int>(fields.size()) + m_numberColumn;
    SetColumnCount(columns);
    m_fixedColumns = m_numberColumn + 1;
    if (m_numberColumn == 1)
        SetItemText(0, 0, "No.");
    // -1 means no filter, so every record is shown. It stays that way for a filter value of 0 or
    // less, and when no field bears the scheme's filter name.
    m_filterField = -1;
    for (int k = 0; k < static_cast<int>(fields.size()); ++k) {
        SetItemText(0, k + m_numberColumn, fields[k].cName);
        if (m_filterValue > 0 && fields[k].cName == m_filterFieldName)
            m_filterField = k;
        SetColumnValueType(k + m_numberColumn, FieldValueType(fields[k].type));
    }
    // The matching table rows are gathered first so that the grid can be sized once. Under a
    // filter, grid rows and table rows no longer run in step.
    std::vector<int> shown;
    for (int r = 0; r < m_table->RowCount(); ++r)
        if (m_filterField < 0 || Int32At(*m_table, r, m_filterField) == m_filterValue)
            shown.push_back(r);
    // Grid row 0 is the header, hence the extra row: three records give four rows, with the
    // records in rows 1 to 3.
    SetRowCount(static_cast<int>(shown.size()) + 1);
    for (size_t i = 0; i < shown.size(); ++i)
        FillRow(static_cast<int>(i) + 1, shown[i]);

    // This reads the field names from row 0 and replaces raw values in the cells, so headers and
    // rows must be filled before it.
    ApplyColumnKinds();
    // Widths return to the default first, otherwise columns narrowed or hidden for the previous
    // table would pass their widths on to this one.
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnWidth(c, m_grid->horizontalHeader()->defaultSectionSize());
    ApplyFieldVisible();
    // Each row shown holds the same value in the filter column, so it is hidden. This has to
    // follow ApplyFieldVisible, which sets the width of every column.
    if (m_filterField >= 0)
        SetColumnWidth(m_filterField + m_numberColumn, 0);
    ApplyFieldEditable();
    m_editable = m_scheme.Editable(m_tableKey);
    RefreshFlags();
    PreSort(m_scheme.PreSortCol(m_tableKey));
    AutoSizeColumns(m_scheme.AutoColumn());
    m_filling = false;
    m_grid->setUpdatesEnabled(true);
    Redraw();
}

// The scheme works on a plain vector of widths, one per grid column including the number column;
// the widths are read out, changed there and written back.
void CRtdbGrid::ApplyFieldVisible() {
    std::vector<int> widths(GetColumnCount());
    for (int c = 0; c < GetColumnCount(); ++c)
        widths[c] = GetColumnWidth(c);
    RtdbScheme::ApplyVisible(m_scheme.FieldVisible(m_tableKey), m_numberColumn, widths, m_pinned);
    for (int c = 0; c < GetColumnCount(); ++c)
        SetColumnWidth(c, widths[c]);
}

// Fills m_columnEditable only; LoadTable calls RefreshFlags afterwards.
void CRtdbGrid::ApplyFieldEditable() {
    RtdbScheme::ApplyEditable(m_scheme.FieldEditable(m_tableKey), m_numberColumn, m_columnEditable);
}

void CRtdbGrid::ApplyColumnKinds() {
    if (!m_table)
        return;
    // Kinds are assigned only to columns that have one, so leftovers of an earlier table must be
    // cleared here.
    for (RtdbColumnEdit& e : m_columnEdits)
        e = {};
    const QSignalBlocker quiet(m_grid);
    // Starting one past the number column leaves out field 0, the record id, whose cells must keep
    // the plain number.
    for (int col = m_numberColumn + 1; col < GetColumnCount(); ++col) {
        const std::string kind = m_scheme.ColumnKind(m_tableKey, GetItemText(0, col), 999);
        // Kind B changes the column's value type and no cell text, so it applies even when
        // translation is off.
        if (m_translate || (!kind.empty() && kind[0] == 'B'))
            ApplyKind(col, kind);
    }
    RefreshFlags();
}

// The first letter picks the kind and the rest is its argument. For example "A0|Off|1|On" gives
// the list 0, Off, 1, On, and a cell holding 1 then shows On. The cells must still hold raw values
// when this runs.
void CRtdbGrid::ApplyKind(int col, const std::string& kind) {
    if (kind.empty())
        return;
    const std::string rest = kind.substr(1);
    RtdbColumnEdit& edit = m_columnEdits[col];
    const int last = GetRowCount() - 1;
    switch (kind[0]) {
    case 'A':
        edit = {2, rest, SplitRtdbList(rest)};
        TranslateCells(col, 1, last, edit.list);
        break;
    case 'B':
        edit = {1, "", {}};
        SetColumnValueType(col, 3);
        break;
    case 'C':
        edit = {6, rest, {}};
        ShowReferences(col, 1, last, rest);
        break;
    case 'D':
        edit = {5, rest, {}};
        break;
    // Like A, but the list comes from a field of another table. If that cannot be read, the column
    // keeps its raw values and the empty edit set by ApplyColumnKinds.
    case 'E': {
        std::vector<std::string> list;
        if (!ReadRtdbFieldValues(*m_manager, rest, list))
            break;
        edit = {2, JoinRtdbList(list), list};
        TranslateCells(col, 1, last, list);
        break;
    }
    case 'F':
        edit = {3, rest, {}};
        break;
    case 'G':
        edit = {4, rest, {}};
        break;
    // The list is stored for editing, but unlike A and E the cells are not translated.
    case 'H': {
        std::vector<std::string> list;
        if (ReadRtdbFieldValues(*m_manager, rest, list))
            edit = {5, JoinRtdbList(list), list};
        break;
    }
    default:
        break;
    }
}

// A value missing from the list keeps its raw text, so an unknown code remains visible.
void CRtdbGrid::TranslateCells(int col, int top, int bottom, const std::vector<std::string>& list) {
    for (int row = top; row <= bottom; ++row) {
        std::string text;
        if (LookUpRtdbList(list, GetItemText(row, col), text))
            SetItemText(row, col, text);
    }
}

// Replaces a record id by the type and name of the record it points to, as in "Road.A1". Cells
// whose id is not found keep the number, and an unusable reference leaves the whole column as it
// is.
void CRtdbGrid::ShowReferences(int col, int top, int bottom, const std::string& reference) {
    RtdbReference ref;
    if (!SplitRtdbReference(reference, ref))
        return;
    SettingsDbTable* target = m_manager->GetDataBaseTable(ref.dbName, ref.tableName);
    if (!target)
        return;
    // The key must be the referenced table's record id, the field a cell's
    // value is looked up by.
    const int key = target->FieldIndex(ref.keyField), name = target->FieldIndex(ref.nameField),
              type = target->FieldIndex(ref.typeField);
    if (key != 0 || name < 0 || type < 0)
        return;
    // The type field of the target may have a value list of its own. If there is none, or it
    // cannot be read, types stays empty and the type appears as its number.
    const std::string typeSetting = m_scheme.ColumnKind(ref.Section(), ref.typeField, 99);
    std::vector<std::string> types;
    if (!typeSetting.empty())
        ReadRtdbFieldValues(*m_manager, typeSetting.substr(1), types);
    for (int row = top; row <= bottom; ++row) {
        const int r = target->FindIDExclusive(std::atoi(GetItemText(row, col).c_str()));
        if (r < 0)
            continue;
        std::string typeText = std::to_string(Int32At(*target, r, type));
        // The same string serves as value and result. That works because LookUpRtdbList writes the
        // result only after its last comparison, and without a match the number stays.
        LookUpRtdbList(types, typeText, typeText);
        SetItemText(row, col, typeText + "." + target->CellText(r, name));
    }
}

// Translates just the rows given, which must come fresh from FillRow with raw values; rows
// translated earlier would be looked up a second time by their texts.
void CRtdbGrid::TranslateNewRows(int top, int bottom, int firstColumn) {
    if (!m_translate || !m_table)
        return;
    const QSignalBlocker quiet(m_grid);
    for (int col = firstColumn; col < GetColumnCount(); ++col) {
        const std::string kind = m_scheme.ColumnKind(m_tableKey, GetItemText(0, col), 99);
        if (kind.empty())
            continue;
        // The list stored by ApplyKind is reused, so kind E does not read its source table again.
        if (kind[0] == 'A' || kind[0] == 'E')
            TranslateCells(col, top, bottom, GetColumnEditInfo(col).list);
        else if (kind[0] == 'C')
            ShowReferences(col, top, bottom, kind.substr(1));
    }
}

// Reloading clears the grid, so selection, focus, scroll positions and sort passes are saved
// beforehand and restored afterwards.
void CRtdbGrid::OnRefresh() {
    if (!m_grid)
        return;
    const RtdbCellRange selection = GetSelectedRange();
    const int focusRow = FocusRow(), focusCol = FocusColumn();
    const int vertical = ScrollPos(true), horizontal = ScrollPos(false);
    const SortPass sorts[2] = {m_sorts[0], m_sorts[1]};
    const CConf sys(m_manager->GetSysIniFile().string());
    const int refreshId = sys.GetIntValue("Routebase", "RefreshTableID", -1);
    // Without a RefreshTableID of at least 1, the current table is reloaded with its filter;
    // otherwise that table is loaded unfiltered.
    if (refreshId < 1)
        LoadTable(-1, -1, true);
    else
        LoadTable(refreshId, -1, false);
    for (const SortPass& pass : sorts)
        if (pass.col >= 0)
            SortColumn(pass.col, pass.ascending);
    // The saved passes are put back whatever the replay above left in m_sorts.
    m_sorts[0] = sorts[0];
    m_sorts[1] = sorts[1];
    // The reloaded table may have fewer rows, so the old focus row may be gone.
    if (focusRow >= 1 && focusRow < GetRowCount())
        SetFocusCell(focusRow, focusCol);
    SetSelectedRange(selection);
    SetScrollPos(true, vertical);
    SetScrollPos(false, horizontal);
}

} // namespace discovery
