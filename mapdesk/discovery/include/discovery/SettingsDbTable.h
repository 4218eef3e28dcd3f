// One table of the workspace settings database as the settings-database grid
// edits it: its fields (C name, type, size, what a value may be), its rows
// with their record ids, and the edits not saved yet. Values are checked per
// column before they are taken; secret fields (passwords, communities) are
// shown and exported as one "*" per character unless the engineer reveals
// one cell. The store behind the rows is SettingsDbAccessTables.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace discovery {

// The field types the access tables use (the numbers of RtdbFieldType).
enum SettingsDbFieldType {
    kFieldInt16 = 3,
    kFieldUInt16 = 4,
    kFieldInt32 = 5,
    kFieldUInt32 = 6,
    kFieldText = 13,
};

struct SettingsDbField {
    std::string cName;
    int type = kFieldText;
    int size = 64;         // bytes of a text field, its terminating NUL included
    bool secret = false;   // shown and exported masked
    bool required = false; // a text that may not be empty
    bool editable = true;
    int minValue = 0, maxValue = 0; // a range for numbers when minValue < maxValue
    // Numbers shown as texts: the stored value and the text shown for it.
    std::vector<std::pair<int, std::string>> choices;
};

struct SettingsDbRow {
    int recordId = 0;                // 0 for a record added since the last save
    std::vector<std::string> values; // stored form, one per field (field 0: the id)
    bool changed = false;
    unsigned revealed = 0; // a bit per field the engineer asked to see
    bool added = false;    // inserted since the last save; its id is provisional
};

class SettingsDbTable {
public:
    SettingsDbTable(int tableId, std::string cName, std::vector<SettingsDbField> fields);

    int TableId() const { return m_tableId; }
    const std::string& CName() const { return m_cName; }
    const std::vector<SettingsDbField>& Fields() const { return m_fields; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const SettingsDbRow& Row(int row) const { return m_rows.at(row); }
    const std::vector<int>& RemovedIds() const { return m_removed; }
    // The field of a C name (exact case), -1 when none.
    int FieldIndex(const std::string& cName) const;

    // The rows as the store holds them; drops every unsaved edit.
    void Reset(std::vector<SettingsDbRow> rows);

    // What the cell shows: masked for a secret unless revealed, a choice's text.
    std::string CellText(int row, int field) const;
    // What an editor of the cell starts with: empty for a secret.
    std::string EditText(int row, int field) const;
    void Reveal(int row, int field, bool on);
    bool IsRevealed(int row, int field) const;

    // Takes an edit when the text is a value of the field. A text longer than
    // the field is cut to its size minus one. False with the reason otherwise;
    // the row is then unchanged.
    bool SetCell(int row, int field, const std::string& text, std::string& error);

    // Adds a record with the table's defaults (logins and enable passwords get
    // a name of their own); returns its row.
    int AddRecord();
    void RemoveRow(int row);
    bool IsModified() const;

    // Record access by the grid (field 0 holds the record id).
    // The row of a record id, -1 when no row carries it.
    int FindIDExclusive(int recordId) const;
    // A field's stored value as bytes of its type (texts NUL-terminated).
    std::vector<unsigned char> GetFieldDataAt(int row, int field) const;
    // Stores bytes of the field's type when they are a value of the column
    // (range, choices, required text); does not mark the row changed. False
    // with the reason otherwise; the row is then unchanged.
    bool SetFieldDataAt(int row, int field, const std::vector<unsigned char>& bytes, std::string& error);
    // Marks a row changed, to be written on the next save.
    void SetRecordVersionInfo(int row);
    // The values of a new record: id 0, the table's defaults.
    std::vector<std::string> InitRecordDefault() const;
    // Adds a record; an id of 0 in values[0] is replaced by one more than the
    // highest id the table has held, and written back. Returns its row, or
    // -1 when the id is taken or the values do not fit the fields.
    int Insert(std::vector<std::string>& values);
    // Removes the record of an id; false when no row carries it.
    bool Delete(int recordId);
    // Orders the rows by a field as shown (numbers by value, secrets by their
    // masks so that sorting tells nothing of them); equal rows keep their order.
    void SortBy(int field, bool ascending);

    // The rows as CSV: the field names, then one line per row as shown
    // (secrets masked unless revealed). Export writes a copy and renames it,
    // so a failed write leaves an existing file whole.
    std::string ToCsv() const;
    bool ExportCsv(const std::string& path, std::string& error) const;

private:
    template <typename CheckFn> bool Store(int row, int field, std::string& error, CheckFn&& check);
    bool Check(const SettingsDbField& f, const std::string& text, std::string& value,
               std::string& error) const;
    bool CheckBytes(const SettingsDbField& f, const std::vector<unsigned char>& bytes, std::string& value,
                    std::string& error) const;

    int m_tableId;
    std::string m_cName;
    std::vector<SettingsDbField> m_fields;
    std::vector<SettingsDbRow> m_rows;
    std::vector<int> m_removed;
    bool m_modified = false;
    int m_highestId = 0; // of the records held since the last reset
};

// A password or community as the grid shows it: one "*" per character.
std::string MaskSecret(const std::string& text);

} // namespace discovery
