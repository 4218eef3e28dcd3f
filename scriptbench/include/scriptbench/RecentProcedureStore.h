// The procedures the Run Procedure dialog offered last, per kind of target,
// with their check marks: "RecentProcedures.xml" in the current workspace, so
// each workspace keeps its own list.
#pragma once

#include "taskcore/QVPESLocation.h"

#include <map>
#include <string>
#include <vector>

struct RecentProcedureEntry {
    QVPESLocation location;
    bool checked = true;
};

class RecentProcedureStore {
public:
    static constexpr const char* kFileName = "RecentProcedures.xml";

    // An empty path means the current workspace's file. A missing file is
    // first copied from the installation's template when there is one.
    explicit RecentProcedureStore(const std::string& path = "");

    const std::string& GetPath() const { return m_path; }
    // Reads the file; a missing or unreadable file leaves the store empty.
    bool Load();
    // Null when the type has no list.
    const std::vector<RecentProcedureEntry>* GetEntries(int type) const;
    void SetEntries(int type, const std::vector<RecentProcedureEntry>& entries);
    const std::map<int, std::vector<RecentProcedureEntry>>& GetAll() const { return m_entries; }
    // Writes the whole store atomically; false (QVLastError set) when the
    // file cannot be written.
    bool Save() const;

private:
    std::string m_path;
    std::map<int, std::vector<RecentProcedureEntry>> m_entries;
};
