// The grid's per-table column settings: the installation's "fix_Rtdb.ini"
// (system conf folder) under the user's own "Rtdb.ini", which takes what the
// grid writes and overrides any key of the installation's file:
// [Control] ID32Column, SetID32Here, AutoColumn, Debug; per table key
// ("db.table") FilterCol, Editable and a column kind per field name;
// [PreSortCol], [FieldVisible], [FieldEditable] keyed by the table key.
#pragma once

#include "corelib/CConf.h"

#include <filesystem>
#include <string>
#include <vector>

namespace discovery {

inline constexpr const char* kRtdbSchemeFile = "fix_Rtdb.ini";
inline constexpr const char* kRtdbUserSchemeFile = "Rtdb.ini";

class RtdbScheme {
public:
    RtdbScheme(); // the user's "Rtdb.ini" over the installation's "fix_Rtdb.ini"
    RtdbScheme(const std::filesystem::path& userFile, const std::filesystem::path& defaults);

    CConf& Conf() { return m_conf; }

    int NumberColumn() const; // [Control] ID32Column, 0 or 1 (default 1)
    int IdHere() const;       // [Control] SetID32Here (default 0)
    int AutoColumn() const;   // [Control] AutoColumn (default 3)
    bool Debug() const;       // [Control] Debug (default false)
    bool SetNumberColumn(bool on);

    std::string FilterCol(const std::string& tableKey) const; // at most 39 characters
    bool Editable(const std::string& tableKey) const;         // Editable == 1 (default 1)
    // A field's kind text, at most `limit` characters (999 on a load, 99 elsewhere).
    std::string ColumnKind(const std::string& tableKey, const std::string& field, size_t limit = 999) const;
    int PreSortCol(const std::string& tableKey) const; // default -1
    bool SetPreSortCol(const std::string& tableKey, int col);
    std::string FieldVisible(const std::string& tableKey) const;  // at most 99 characters
    std::string FieldEditable(const std::string& tableKey) const; // at most 99 characters

    // Column widths of FieldVisible: for each field position i (below the
    // value's length and the column count), 0 for a hidden field, 20 for a
    // shown field whose width is 0 now, else its width; the first character
    // counts as "1". Then the record-id column: hidden with the number column,
    // 20 wide without. `pinned` marks the columns given a width of 20 here.
    static void ApplyVisible(const std::string& visible, int offset, std::vector<int>& widths,
                             std::vector<bool>& pinned);
    // Per column: editable or protected from FieldEditable (unchanged beyond its length).
    static void ApplyEditable(const std::string& editable, int offset, std::vector<bool>& columns);

private:
    CConf m_conf;
};

} // namespace discovery
