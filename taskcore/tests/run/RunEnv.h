// Shared set-up of the run and result tests: a private system folder (with the
// result-page templates) and user folder, a workspace folder, and small helpers.
#pragma once

#include "coretest/TestFolders.h"

#include <filesystem>
#include <string>

namespace runtest {

const std::filesystem::path& Root();
inline std::filesystem::path SystemDir() {
    return Root() / "system";
}
inline std::filesystem::path HomeDir() {
    return Root() / "home";
}
inline std::filesystem::path WorkspaceDir() {
    return Root() / "workspace";
}

// A fresh, empty folder under the root.
std::filesystem::path FreshDir(const std::string& name);

using coretest::ReadFile;
using coretest::WriteFile;

inline size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size()))
        ++n;
    return n;
}

} // namespace runtest
