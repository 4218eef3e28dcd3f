// The local workspaces that the Open Workspace dialog offers: in name order,
// each with its description, the open one marked.
#pragma once

#include "benchbase/Baseline.h"

#include <string>
#include <vector>

namespace shell {

class OpenWorkspaceList {
public:
    // One line of the dialog's list.
    struct Row {
        std::string name;
        std::string description; // on one line
        std::string state;       // kOpenMark for the open workspace, else empty
    };
    static constexpr const char* kOpenMark = "Open";

    // open: the open workspace's id (an invalid id when none is open).
    OpenWorkspaceList(std::vector<BaselineInfo> workspaces, const QVGuid2& open);

    bool Empty() const { return m_workspaces.empty(); }
    int Size() const { return static_cast<int>(m_workspaces.size()); }
    const BaselineInfo& At(int row) const { return m_workspaces.at(static_cast<size_t>(row)); }
    Row RowAt(int row) const;
    bool IsOpen(int row) const;
    // The row of the workspace of that name (without regard to case), or -1.
    int Find(const std::string& name) const;
    // The row selected when the list is shown: the open workspace, else the
    // first; -1 when there is none.
    int InitialRow() const;

private:
    std::vector<BaselineInfo> m_workspaces;
    QVGuid2 m_open;
};

} // namespace shell
