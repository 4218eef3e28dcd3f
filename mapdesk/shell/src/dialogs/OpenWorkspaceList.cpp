// The Open Workspace dialog's list of local workspaces.
#include "shell/OpenWorkspaceList.h"

#include <QString>

#include <algorithm>

namespace shell {
namespace {

// Shared by the sort and by Find, so both agree on which names are equal. The text is read as
// UTF-8.
int CompareNames(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
}

// Replaces each break or tab with one space, so a CR LF pair becomes two spaces.
std::string OnOneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return text;
}

} // namespace

OpenWorkspaceList::OpenWorkspaceList(std::vector<BaselineInfo> workspaces, const QVGuid2& open)
    : m_workspaces(std::move(workspaces)), m_open(open) {
    // Stable, so names that differ only in case keep the order in which they came.
    std::stable_sort(
        m_workspaces.begin(), m_workspaces.end(),
        [](const BaselineInfo& a, const BaselineInfo& b) { return CompareNames(a.name, b.name) < 0; });
}

OpenWorkspaceList::Row OpenWorkspaceList::RowAt(int row) const {
    const BaselineInfo& info = At(row);
    return {info.name, OnOneLine(info.description), IsOpen(row) ? kOpenMark : ""};
}

// Without a valid open id no row counts as open, even one whose own id is invalid too.
bool OpenWorkspaceList::IsOpen(int row) const {
    return m_open.IsValid() && At(row).guid == m_open;
}

// Returns the first match in sorted order, or -1.
int OpenWorkspaceList::Find(const std::string& name) const {
    for (int i = 0; i < Size(); ++i)
        if (CompareNames(At(i).name, name) == 0)
            return i;
    return -1;
}

// Prefers the open workspace, then the first row; -1 means an empty list.
int OpenWorkspaceList::InitialRow() const {
    for (int i = 0; i < Size(); ++i)
        if (IsOpen(i))
            return i;
    return Empty() ? -1 : 0;
}

} // namespace shell
