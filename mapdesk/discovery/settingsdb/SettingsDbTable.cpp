// One settings-database table with its unsaved edits: checking a typed value
// against its field, masking secrets, new records and the CSV export.
#include "discovery/SettingsDbTable.h"

#include "corelib/AtomicFile.h"
#include "corelib/CsvRecords.h"
#include "corelib/QVLastError.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace discovery {

std::string MaskSecret(const std::string& text) {
    return std::string(text.size(), '*');
}

namespace {

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The number of a text that is exactly its decimal form (no 007, +5, blanks
// inside, or digits beyond 32 bits).
bool ParseInt32(const std::string& text, long long& value) {
    if (text.empty() || text.size() > 11)
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || std::to_string(v) != text)
        return false;
    value = v;
    return true;
}

} // namespace

SettingsDbTable::SettingsDbTable(int tableId, std::string cName, std::vector<SettingsDbField> fields)
    : m_tableId(tableId), m_cName(std::move(cName)), m_fields(std::move(fields)) {}

void SettingsDbTable::Reset(std::vector<SettingsDbRow> rows) {
    m_rows = std::move(rows);
    for (auto& r : m_rows)
        r.values.resize(m_fields.size());
    m_removed.clear();
    m_modified = false;
}

std::string SettingsDbTable::CellText(int row, int field) const {
    const SettingsDbRow& r = m_rows.at(row);
    const SettingsDbField& f = m_fields.at(field);
    const std::string& v = r.values.at(field);
    if (f.secret && !IsRevealed(row, field))
        return MaskSecret(v);
    for (const auto& [value, text] : f.choices)
        if (std::to_string(value) == v)
            return text;
    return v;
}

std::string SettingsDbTable::EditText(int row, int field) const {
    if (m_fields.at(field).secret && !IsRevealed(row, field))
        return {};
    return CellText(row, field);
}

void SettingsDbTable::Reveal(int row, int field, bool on) {
    unsigned& bits = m_rows.at(row).revealed;
    bits = on ? bits | (1u << field) : bits & ~(1u << field);
}

bool SettingsDbTable::IsRevealed(int row, int field) const {
    return (m_rows.at(row).revealed >> field) & 1u;
}

bool SettingsDbTable::Check(const SettingsDbField& f, const std::string& typed, std::string& value,
                            std::string& error) const {
    if (f.type == kFieldText) {
        const size_t limit = static_cast<size_t>(std::min(f.size, 600));
        value = typed.size() >= limit ? typed.substr(0, limit - 1) : typed;
        if (f.required && Trim(value).empty()) {
            error = "'" + f.cName + "' may not be empty.";
            return false;
        }
        return true;
    }
    std::string text = Trim(typed);
    for (const auto& [v, shown] : f.choices)
        if (shown == text)
            text = std::to_string(v);
    long long v = 0;
    bool ok = ParseInt32(text, v);
    switch (f.type) {
    case kFieldInt16:
        ok = ok && v >= -32768 && v <= 32767;
        break;
    case kFieldUInt16:
        ok = ok && v >= 0 && v <= 65535;
        break;
    case kFieldInt32:
    case kFieldUInt32: // a negative number stands for its 32-bit pattern
        ok = ok && v >= INT32_MIN && v <= INT32_MAX;
        break;
    default:
        ok = false;
    }
    if (ok && f.minValue < f.maxValue)
        ok = v >= f.minValue && v <= f.maxValue;
    if (ok && !f.choices.empty())
        ok = std::any_of(f.choices.begin(), f.choices.end(), [&](const auto& c) { return c.first == v; });
    if (!ok) {
        error = "'" + typed + "' is not a valid value of '" + f.cName + "'.";
        if (f.minValue < f.maxValue)
            error += " It must be a whole number from " + std::to_string(f.minValue) + " to " +
                     std::to_string(f.maxValue) + ".";
        return false;
    }
    value = std::to_string(v);
    return true;
}

bool SettingsDbTable::SetCell(int row, int field, const std::string& text, std::string& error) {
    SettingsDbRow& r = m_rows.at(row);
    const SettingsDbField& f = m_fields.at(field);
    if (field == 0 || !f.editable) {
        error = "'" + f.cName + "' cannot be changed.";
        return false;
    }
    std::string value;
    if (!Check(f, text, value, error))
        return false;
    if (value == r.values[field])
        return true;
    r.values[field] = value;
    r.changed = true;
    m_modified = true;
    return true;
}

int SettingsDbTable::AddRecord() {
    SettingsDbRow r;
    r.values.resize(m_fields.size());
    for (size_t i = 1; i < m_fields.size(); ++i)
        if (m_fields[i].type != kFieldText)
            r.values[i] = std::to_string(m_fields[i].choices.empty() ? std::max(0, m_fields[i].minValue)
                                                                     : m_fields[i].choices.front().first);
    r.values[0] = "0";
    // Logins and enable passwords are named after the next free number.
    if (m_tableId == 201 || m_tableId == 204) {
        int next = 0;
        for (const auto& row : m_rows)
            next = std::max(next, row.recordId);
        const std::string prefix = m_tableId == 201 ? "UID" : "EnablePasswd";
        auto taken = [&](const std::string& name) {
            return std::any_of(m_rows.begin(), m_rows.end(),
                               [&](const auto& x) { return x.values[1] == name; });
        };
        do
            ++next;
        while (taken(prefix + std::to_string(next)));
        r.values[1] = prefix + std::to_string(next);
    }
    r.changed = true;
    m_rows.push_back(std::move(r));
    m_modified = true;
    return RowCount() - 1;
}

void SettingsDbTable::RemoveRow(int row) {
    const SettingsDbRow& r = m_rows.at(row);
    if (r.recordId > 0)
        m_removed.push_back(r.recordId);
    m_rows.erase(m_rows.begin() + row);
    m_modified = true;
}

bool SettingsDbTable::IsModified() const {
    return m_modified;
}

void SettingsDbTable::SortBy(int field, bool ascending) {
    const SettingsDbField& f = m_fields.at(field);
    const bool numeric = f.type != kFieldText && f.choices.empty();
    auto key = [&](const SettingsDbRow& r) {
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
            return ascending ? x < y : y < x;
        }
        return ascending ? key(a) < key(b) : key(b) < key(a);
    });
}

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
    if (WriteFileAtomic(path, ToCsv(), 0600))
        return true;
    error = "Failed to save '" + path + "': " + QVLastError::Instance()->GetLastErrorText();
    return false;
}

} // namespace discovery
