// The status log of a map update run: the status text each map was given,
// one entry per map path in the order the statuses were first set, kept in
// "UpdateMapLog.xml" (runs started by hand) or "ScheduleUpdateMapLog.xml"
// (scheduled runs).
#pragma once

#include <string>
#include <vector>

namespace mapupdate {

struct UpdateMapLogEntry {
    std::string path;
    std::string status;
    bool operator==(const UpdateMapLogEntry&) const = default;
};

class CUpdateMapLog {
public:
    // An empty path: UpdateMapLog.xml of the current workspace and user, or
    // no path while no workspace is open.
    explicit CUpdateMapLog(std::string path = "");

    const std::string& GetPath() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }

    // Replaces the status of the entry with that path (exact, letter case
    // included) or appends an entry.
    bool SetStatus(const std::string& mapPath, const std::string& status);
    size_t GetEntries(std::vector<UpdateMapLogEntry>& out) const;

    bool Save() const;
    // Appends the file's entries as they stand; an unreadable file changes nothing.
    void Load();

private:
    std::string m_path;
    std::vector<UpdateMapLogEntry> m_entries;
};

} // namespace mapupdate
