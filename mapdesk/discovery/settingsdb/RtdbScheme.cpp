// The grid's column settings over the installation's defaults.
#include "discovery/RtdbScheme.h"

#include "corelib/QVFileSystem.h"

#include <algorithm>

namespace discovery {

namespace {

const char* kControl = "Control";

std::string Cut(std::string text, size_t limit) {
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

} // namespace

RtdbScheme::RtdbScheme()
    : RtdbScheme(QVFileSystem::GetCurrentUserFolder() / kRtdbUserSchemeFile,
                 QVFileSystem::GetSystemConfFolder() / kRtdbSchemeFile) {}

RtdbScheme::RtdbScheme(const std::filesystem::path& userFile, const std::filesystem::path& defaults) {
    m_conf.SetConfFileName(userFile.string());
    m_conf.SetDefaultsFile(defaults);
}

// Any nonzero setting is turned into 1, so the result can be used directly as a count or an
// offset.
int RtdbScheme::NumberColumn() const {
    return m_conf.GetIntValue(kControl, "ID32Column", 1) != 0 ? 1 : 0;
}
int RtdbScheme::IdHere() const {
    return m_conf.GetIntValue(kControl, "SetID32Here", 0);
}
int RtdbScheme::AutoColumn() const {
    return m_conf.GetIntValue(kControl, "AutoColumn", 3);
}
bool RtdbScheme::Debug() const {
    return m_conf.GetBoolValue(kControl, "Debug", false);
}
bool RtdbScheme::SetNumberColumn(bool on) {
    return m_conf.SetValue(kControl, "ID32Column", on ? "1" : "0");
}

std::string RtdbScheme::FilterCol(const std::string& tableKey) const {
    return Cut(m_conf.GetStringValue(tableKey, "FilterCol", ""), 39);
}
// A table without the entry is editable; a value other than 1 makes it read-only.
bool RtdbScheme::Editable(const std::string& tableKey) const {
    return m_conf.GetIntValue(tableKey, "Editable", 1) == 1;
}
std::string RtdbScheme::ColumnKind(const std::string& tableKey, const std::string& field,
                                   size_t limit) const {
    return Cut(m_conf.GetStringValue(tableKey, field, ""), limit);
}
// Here the table key is the entry inside a shared section, while FilterCol, Editable and
// ColumnKind use it as the section name. The result is -1 when no column is stored.
int RtdbScheme::PreSortCol(const std::string& tableKey) const {
    return m_conf.GetIntValue("PreSortCol", tableKey, -1);
}
bool RtdbScheme::SetPreSortCol(const std::string& tableKey, int col) {
    return m_conf.SetValue("PreSortCol", tableKey, std::to_string(col));
}
std::string RtdbScheme::FieldVisible(const std::string& tableKey) const {
    return Cut(m_conf.GetStringValue("FieldVisible", tableKey, ""), 99);
}
std::string RtdbScheme::FieldEditable(const std::string& tableKey) const {
    return Cut(m_conf.GetStringValue("FieldEditable", tableKey, ""), 99);
}

// Character i of visible rules column i + offset; columns past the end of the string keep their
// width. With "101", offset 1 and widths 40, 60, 60, 0, the loop hides column 2 and opens column 3
// at 20, and the id step then hides column 1, leaving 40, 0, 0, 20.
void RtdbScheme::ApplyVisible(const std::string& visible, int offset, std::vector<int>& widths,
                              std::vector<bool>& pinned) {
    const int columns = static_cast<int>(widths.size());
    pinned.resize(widths.size(), false);
    const int n = std::min(static_cast<int>(visible.size()), columns);
    for (int i = 0; i < n && i + offset < columns; ++i) {
        // The first field is always taken as shown.
        const char c = i == 0 ? '1' : visible[i];
        int& w = widths[i + offset];
        if (c == '0') {
            w = 0;
        } else if (w == 0) {
            // A shown column that already has a width keeps it and is not pinned; one at 0 would
            // stay invisible, so it gets a small width.
            w = 20;
            pinned[i + offset] = true;
        }
    }
    // This runs after the loop because it overrides what the first character did. With offset 1
    // the id column is column 1 and is hidden; otherwise it is column 0 and is shown at 20.
    const int idColumn = offset == 1 ? 1 : 0;
    if (idColumn < columns) {
        widths[idColumn] = offset == 1 ? 0 : 20;
        pinned[idColumn] = true;
    }
}

// Columns not covered by the string keep their flag. "10" with offset 1 makes column 1 editable
// and column 2 not, and leaves column 0 alone.
void RtdbScheme::ApplyEditable(const std::string& editable, int offset, std::vector<bool>& columns) {
    const int count = static_cast<int>(columns.size());
    const int n = std::min(static_cast<int>(editable.size()), count);
    for (int i = 0; i < n && i + offset < count; ++i)
        columns[i + offset] = editable[i] == '1';
}

} // namespace discovery
