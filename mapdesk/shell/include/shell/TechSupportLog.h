// The tech support log: the program's log folder and, with a workspace open,
// the workspace's live-access log folder packed into one zip archive for a
// problem report. The archive holds one folder named after the chosen file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shell {

class TechSupportLog {
public:
    static constexpr const char* kDefaultName = "TechSupportLog.zip";
    static constexpr const char* kFilter = "Log Files (*.zip)|*.zip||";
    static constexpr const char* kNotZip = "The file should be a ZIP file.";
    static constexpr const char* kInvalidName = "The name is invalid";
    static constexpr const char* kCannotReplace = "The system failed to delete the file.";
    static constexpr const char* kCreated = "The Tech Support Log file has been created successfully.";
    static constexpr const char* kCheckerScript = "QuorvaneChecker.sh";
    static constexpr const char* kCheckerLog = "QuorvaneChecker.log";

    // Why the chosen file cannot take the archive, or an empty text. An
    // existing file stays until the new archive replaces it.
    static std::string CheckTarget(const std::filesystem::path& chosen);
    // Copies each existing folder into a fresh collection folder named after
    // the chosen file (inside a new folder of tempRoot), zips it over the
    // chosen file and removes the collection. False with the reason in
    // error when no archive was written.
    static bool Create(const std::filesystem::path& chosen, const std::vector<std::filesystem::path>& folders,
                       const std::filesystem::path& tempRoot, std::string& error);
};

} // namespace shell
