// Folders and files for tests: every test binary works below a temporary
// folder of its own and never in the developer's settings.
#pragma once

#include <filesystem>
#include <string>

namespace coretest {

// A new, empty folder "<temp>/<prefix>-XXXXXX"; an empty path when none can be made.
std::filesystem::path MakeTempFolder(const std::string& prefix);

// Creates `system` (with its "conf" and "resource" folders) and `home`, and
// points MAPDESK_SYSTEM_DIR and MAPDESK_HOME at them.
void UsePrivateFolders(const std::filesystem::path& system, const std::filesystem::path& home);

// Writes `text` as it is, creating the folders on the way.
void WriteFile(const std::filesystem::path& path, const std::string& text);
// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

} // namespace coretest
