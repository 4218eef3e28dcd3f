// Temporary files of the process. They live in a folder of the process's own
// under the system's temporary folder, readable by the user alone (0700),
// made on first use and removed at exit when it is empty.
#pragma once

#include <string>

// The process's temporary folder, or empty when it cannot be made.
std::string GetProcessTempPath();
// A new, empty file in the process's temporary folder whose name starts with
// `prefix` and ends with `extension` (".png"); its full path, or empty when
// none could be made. The file is the caller's to delete.
std::string GetTempFileOfTempPath(const std::string& prefix, const std::string& extension);
