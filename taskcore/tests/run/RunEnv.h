// Shared set-up of the run and result tests: a private system folder (with the
// result-page templates) and user folder, a workspace folder, and small helpers.
#pragma once

#include <filesystem>
#include <fstream>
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

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size()))
        ++n;
    return n;
}

} // namespace runtest
