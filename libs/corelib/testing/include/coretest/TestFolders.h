// Folders and files for tests: every test binary works below a temporary
// folder of its own and never in the developer's settings.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace coretest {

// A new, empty folder "<temp>/<prefix>-XXXXXX"; an empty path when none can be made.
std::filesystem::path MakeTempFolder(const std::string& prefix);

// The folder of a whole test run: "<temp>/<prefix>-XXXXXX", made the
// process's temporary folder (TMPDIR) while it lives, so that every temporary
// folder the run makes lands below it — a test's folder, or one made again
// after its test through a path an earlier test left behind. Removed with all
// it holds at the end of the run; a run that crashes leaves it for a look.
class RunFolder {
public:
    explicit RunFolder(const std::string& prefix);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Empty when the folder cannot be made (TMPDIR is left as it was).
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::string m_savedTemp;
    bool m_hadTemp = false;
};

// Creates `system` (with its "conf" and "resource" folders) and `home`, and
// points MAPDESK_SYSTEM_DIR and MAPDESK_HOME at them.
void UsePrivateFolders(const std::filesystem::path& system, const std::filesystem::path& home);

// Writes `text` as it is, creating the folders on the way.
void WriteFile(const std::filesystem::path& path, const std::string& text);
// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// What a folder holds (not below it); empty when it cannot be read.
std::set<std::filesystem::path> FolderEntries(const std::filesystem::path& folder);

} // namespace coretest
