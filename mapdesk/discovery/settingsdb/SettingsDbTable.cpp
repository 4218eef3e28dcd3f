// One settings-database table with its unsaved edits: checking a typed value
// against its field, masking secrets, new records and the CSV export.
#include "discovery/SettingsDbTable.h"

#include "discovery/RtdbFieldValues.h"

#include "corelib/AtomicFile.h"
#include "corelib/CsvRecords.h"
#include "corelib/QVLastError.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace discovery {

// One star stands for one byte, so the mask shows the length of the secret, and a character of
// several bytes in UTF-8 gives several stars.
std::string MaskSecret(const std::string& text) {
    return std::string(text.size(), '*');
}

namespace {

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // Blank text must be caught first: without a first character there is no range to cut out.
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

bool IsText(int type) {
    return type == kRtText || type == kRtText15;
}

// The number a stored value stands for (unsigned types by their bit pattern).
long long NumberOf(int type, const std::vector<unsigned char>& bytes) {
    // Formatting first leaves the handling of signed and unsigned types to FormatFieldValue, so
    // the range check sees the same number as the user.
    std::string text;
    FormatFieldValue(bytes.data(), type, text);
    return std::atoll(text.c_str());
}

} // namespace

SettingsDbTable::SettingsDbTable(int tableId, std::string cName, std::vector<SettingsDbField> fields)
    : m_tableId(tableId), m_cName(std::move(cName)), m_fields(std::move(fields)) {}

// Makes the given rows the saved state: edit marks of the table and the pending removals are
// forgotten.
void SettingsDbTable::Reset(std::vector<SettingsDbRow> rows) {
    m_rows = std::move(rows);
    // Short rows are padded with empty values, since the other methods index values by field
    // number.
    for (auto& r : m_rows)
        r.values.resize(m_fields.size());
    m_removed.clear();
    m_modified = false;
    // Insert works out the highest id again from the new rows.
    m_highestId = 0;
}

std::string SettingsDbTable::CellText(int row, int field) const {
    const SettingsDbRow& r = m_rows.at(row);
    const SettingsDbField& f = m_fields.at(field);
    const std::string& v = r.values.at(field);
    // The mask comes before the choices, so nothing derived from a hidden secret is returned.
    if (f.secret && !IsRevealed(row, field))
        return MaskSecret(v);
    // A number with a caption is shown by it, 2 as v2c for instance; a value that matches no
    // choice is shown as stored.
    for (const auto& [value, text] : f.choices)
        if (std::to_string(value) == v)
            return text;
    return v;
}

// A hidden secret opens as an empty editor. Handing out the stars of CellText instead would let
// them be stored as the new secret.
std::string SettingsDbTable::EditText(int row, int field) const {
    if (m_fields.at(field).secret && !IsRevealed(row, field))
        return {};
    return CellText(row, field);
}

// One bit for each field is kept in the row itself, so the state moves along when rows are sorted.
// The field number must be below the width of unsigned, usually 32.
void SettingsDbTable::Reveal(int row, int field, bool on) {
    unsigned& bits = m_rows.at(row).revealed;
    bits = on ? bits | (1u << field) : bits & ~(1u << field);
}

bool SettingsDbTable::IsRevealed(int row, int field) const {
    return (m_rows.at(row).revealed >> field) & 1u;
}

// Turns typed text into the stored form in two steps: ParseFieldText makes bytes, and CheckBytes
// applies the field's rules. Values that arrive as bytes enter at the second step and so meet the
// same rules.
bool SettingsDbTable::Check(const SettingsDbField& f, const std::string& typed, std::string& value,
                            std::string& error) const {
    std::string text = typed;
    // Other than text, input is trimmed, and a caption is replaced by its number, so "v2c" and "2"
    // both lead to 2. Spaces in text fields are kept.
    if (!IsText(f.type)) {
        text = Trim(typed);
        for (const auto& [v, shown] : f.choices)
            if (shown == text)
                text = std::to_string(v);
    }
    std::vector<unsigned char> bytes;
    std::string shown;
    if (!ParseFieldText(f.type, f.size, text, bytes, shown)) {
        error = "'" + typed + "' is not a valid value of '" + f.cName + "'.";
        // A range applies when minValue is below maxValue; equal limits mean that the field has
        // none.
        if (f.minValue < f.maxValue)
            error += " It must be a whole number from " + std::to_string(f.minValue) + " to " +
                     std::to_string(f.maxValue) + ".";
        return false;
    }
    return CheckBytes(f, bytes, value, error);
}

bool SettingsDbTable::CheckBytes(const SettingsDbField& f, const std::vector<unsigned char>& bytes,
                                 std::string& value, std::string& error) const {
    // This must come before the bytes are read, because FormatFieldValue gets a bare pointer
    // without a length.
    if (static_cast<int>(bytes.size()) < FieldTypeSize(f.type, 1)) {
        error = "A value of '" + f.cName + "' is too short.";
        return false;
    }
    if (IsText(f.type)) {
        // The stored text ends at its NUL, within the field.
        const size_t limit = static_cast<size_t>(std::max(1, std::min(f.size, 600))) - 1;
        // One byte of the field is kept for the NUL: a size of 64 allows 63 bytes, and sizes above
        // 600 count as 600. Longer text is cut without an error. The bytes must contain a NUL for
        // strlen, as those from TextBytes and GetFieldDataAt do.
        value.assign(
            reinterpret_cast<const char*>(bytes.data()),
            std::min({bytes.size(), limit, std::strlen(reinterpret_cast<const char*>(bytes.data()))}));
        if (f.required && Trim(value).empty()) {
            error = "'" + f.cName + "' may not be empty.";
            return false;
        }
        return true;
    }
    FormatFieldValue(bytes.data(), f.type, value);
    const long long v = NumberOf(f.type, bytes);
    bool ok = true;
    if (f.minValue < f.maxValue)
        ok = v >= f.minValue && v <= f.maxValue;
    // A field with choices accepts their numbers and nothing else, even within the range.
    if (ok && !f.choices.empty())
        ok = std::any_of(f.choices.begin(), f.choices.end(), [&](const auto& c) { return c.first == v; });
    if (!ok) {
        error = "'" + value + "' is not a valid value of '" + f.cName + "'.";
        if (f.minValue < f.maxValue)
            error += " It must be a whole number from " + std::to_string(f.minValue) + " to " +
                     std::to_string(f.maxValue) + ".";
        return false;
    }
    return true;
}

// Stores a field's checked value; the record id and protected fields never
// change. A changed value is always written by the next save.
template <typename CheckFn>
bool SettingsDbTable::Store(int row, int field, std::string& error, CheckFn&& check) {
    SettingsDbRow& r = m_rows.at(row);
    const SettingsDbField& f = m_fields.at(field);
    if (field == 0 || !f.editable) {
        error = "'" + f.cName + "' cannot be changed.";
        return false;
    }
    std::string value;
    if (!check(f, value))
        return false;
    // Entering the present value again succeeds without marking the row or the table as modified.
    if (value == r.values[field])
        return true;
    r.values[field] = value;
    r.changed = true;
    m_modified = true;
    return true;
}

bool SettingsDbTable::SetCell(int row, int field, const std::string& text, std::string& error) {
    return Store(row, field, error,
                 [&](const SettingsDbField& f, std::string& value) { return Check(f, text, value, error); });
}

int SettingsDbTable::FieldIndex(const std::string& cName) const {
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].cName == cName)
            return static_cast<int>(i);
    return -1;
}

// Text fields start empty, numbers at their first choice or else at the minimum, but not below 0.
// The id "0" tells Insert to choose one. A new login thus starts as "0" and three empty texts.
std::vector<std::string> SettingsDbTable::InitRecordDefault() const {
    std::vector<std::string> values(m_fields.size());
    for (size_t i = 1; i < m_fields.size(); ++i)
        if (!IsText(m_fields[i].type))
            values[i] = std::to_string(m_fields[i].choices.empty() ? std::max(0, m_fields[i].minValue)
                                                                   : m_fields[i].choices.front().first);
    if (!values.empty())
        values[0] = "0";
    return values;
}

int SettingsDbTable::FindIDExclusive(int recordId) const {
    for (int row = 0; row < RowCount(); ++row)
        if (m_rows[row].recordId == recordId)
            return row;
    return -1;
}

// Appends a row and returns its number, or -1 for a wrong count of values, a negative id or one
// already in use. The values are changed: on success values[0] holds the final id.
int SettingsDbTable::Insert(std::vector<std::string>& values) {
    if (values.size() != m_fields.size() || values.empty())
        return -1;
    int id = std::atoi(values[0].c_str());
    if (id < 0 || (id > 0 && FindIDExclusive(id) >= 0))
        return -1;
    if (id == 0) {
        // Removed ids count as well, and m_highestId remembers rows that were added and deleted
        // again, so an id is not handed out twice between two resets. With ids 1, 2 and 5, and 5
        // removed, the next one is 6.
        for (const auto& r : m_rows)
            m_highestId = std::max(m_highestId, r.recordId);
        for (int removed : m_removed)
            m_highestId = std::max(m_highestId, removed);
        id = m_highestId + 1;
    }
    m_highestId = std::max(m_highestId, id);
    values[0] = std::to_string(id);
    SettingsDbRow r;
    r.recordId = id;
    r.values = values;
    r.changed = true;
    r.added = true;
    m_rows.push_back(std::move(r));
    m_modified = true;
    return RowCount() - 1;
}

int SettingsDbTable::AddRecord() {
    std::vector<std::string> values = InitRecordDefault();
    const int row = Insert(values);
    // Logins and enable passwords are named after the next free number.
    if (row >= 0 && (m_tableId == 201 || m_tableId == 204) && m_fields.size() > 1) {
        // The search starts at the row's own id, hence the step back before the first increment.
        // If the id is 5 and another row is already called UID5, the name becomes UID6, so name
        // and id may differ.
        int next = m_rows[row].recordId - 1;
        const std::string prefix = m_tableId == 201 ? "UID" : "EnablePasswd";
        auto taken = [&](const std::string& name) {
            return std::any_of(m_rows.begin(), m_rows.end(),
                               [&](const auto& x) { return x.values[1] == name; });
        };
        do
            ++next;
        while (taken(prefix + std::to_string(next)));
        m_rows[row].values[1] = prefix + std::to_string(next);
    }
    return row;
}

void SettingsDbTable::RemoveRow(int row) {
    const SettingsDbRow& r = m_rows.at(row);
    // A row that was added and never saved has no record in the store, so there is nothing to
    // delete later. The id must be noted before the erase, which ends the life of r; the rows
    // below then move up by one.
    if (r.recordId > 0 && !r.added)
        m_removed.push_back(r.recordId);
    m_rows.erase(m_rows.begin() + row);
    m_modified = true;
}

bool SettingsDbTable::Delete(int recordId) {
    const int row = FindIDExclusive(recordId);
    if (row < 0)
        return false;
    RemoveRow(row);
    return true;
}

std::vector<unsigned char> SettingsDbTable::GetFieldDataAt(int row, int field) const {
    const SettingsDbField& f = m_fields.at(field);
    const std::string& v = m_rows.at(row).values.at(field);
    // The buffer starts zeroed and has at least one byte, so text copied with one byte to spare
    // ends in a NUL.
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max(FieldTypeSize(f.type, f.size), 1)), 0);
    if (IsText(f.type)) {
        std::memcpy(bytes.data(), v.data(), std::min(v.size(), bytes.size() - 1));
        return bytes;
    }
    std::string shown;
    // These types are not plain whole numbers in text form, so their bytes come from the parser
    // that also reads typed input.
    if (f.type == kRtDateTime || f.type == kRtFloat || f.type == kRtDouble || f.type == kRtChar ||
        f.type == kRtUChar) {
        ParseFieldText(f.type, f.size, v, bytes, shown);
        return bytes;
    }
    // Whole numbers by their bit pattern: little-endian like every platform we run on.
    const unsigned long long n = static_cast<unsigned long long>(std::strtoll(v.c_str(), nullptr, 10));
    // Copying the low bytes fits the number to the field: 300 in two bytes is 2C 01, and -1 in
    // four bytes is FF FF FF FF.
    std::memcpy(bytes.data(), &n, std::min(bytes.size(), sizeof n));
    return bytes;
}

bool SettingsDbTable::SetFieldDataAt(int row, int field, const std::vector<unsigned char>& bytes,
                                     std::string& error) {
    return Store(row, field, error, [&](const SettingsDbField& f, std::string& value) {
        return CheckBytes(f, bytes, value, error);
    });
}

// Marks the row even if its values are the same as before, so the next save writes it; Store alone
// would skip an equal value.
void SettingsDbTable::SetRecordVersionInfo(int row) {
    m_rows.at(row).changed = true;
    m_modified = true;
}

bool SettingsDbTable::IsModified() const {
    return m_modified;
}

// Moves the rows themselves, so row numbers held by a caller are out of date afterwards while
// record ids still find their rows. Equal rows keep their order.
void SettingsDbTable::SortBy(int field, bool ascending) {
    const SettingsDbField& f = m_fields.at(field);
    const bool numeric = f.type != kFieldText && f.choices.empty();
    auto key = [&](const SettingsDbRow& r) {
        // Secrets are compared by their mask, which orders them by length and does not give away
        // their content, even when some are revealed.
        if (f.secret)
            return MaskSecret(r.values[field]);
        for (const auto& [value, text] : f.choices)
            if (std::to_string(value) == r.values[field])
                return text;
        return r.values[field];
    };
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const SettingsDbRow& a, const SettingsDbRow& b) {
        if (numeric) {
            const long long x = std::atoll(a.values[field].c_str()), y = std::atoll(b.values[field].c_str());
            // Comparing as numbers puts 9 before 10, which text order would not. Descending order
            // swaps the operands instead of negating the result, because the sort needs equal rows
            // to compare false both ways.
            return ascending ? x < y : y < x;
        }
        return ascending ? key(a) < key(b) : key(b) < key(a);
    });
}

// Cells are exported as the grid shows them: captions instead of numbers, stars for hidden
// secrets, but plain text for revealed ones. Lines end in CRLF and follow the current sort order.
std::string SettingsDbTable::ToCsv() const {
    std::vector<std::string> cells;
    for (const auto& f : m_fields)
        cells.push_back(f.cName);
    std::string out = csv::JoinCsvRecord(cells) + "\r\n";
    for (int row = 0; row < RowCount(); ++row) {
        cells.clear();
        for (size_t field = 0; field < m_fields.size(); ++field)
            cells.push_back(CellText(row, static_cast<int>(field)));
        out += csv::JoinCsvRecord(cells) + "\r\n";
    }
    return out;
}

bool SettingsDbTable::ExportCsv(const std::string& path, std::string& error) const {
    // Mode 0600 limits the file to its owner, which matters because revealed secrets are written
    // in plain text.
    if (WriteFileAtomic(path, ToCsv(), 0600))
        return true;
    error = "Failed to save '" + path + "': " + QVLastError::Instance()->GetLastErrorText();
    return false;
}

} // namespace discovery
