// Shared set-up of the engine tests: a private system folder and user folder
// per test binary, and helpers to lay out procedure files in an anchor.
#pragma once

#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace tctest {

// The temporary root holding "system" and "home"; set up once per binary.
const std::filesystem::path& Root();
inline std::filesystem::path SystemDir() {
    return Root() / "system";
}
inline std::filesystem::path HomeDir() {
    return Root() / "home";
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline QVPESAnchorManager* Anchors() {
    return QVPyPGlobalSet::Instance()->GetQVPESAnchorManager();
}

// A fresh global set whose anchors point at empty folders.
void ResetEngine();

} // namespace tctest
