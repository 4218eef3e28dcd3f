// Shared set-up of the engine tests: a private system folder and user folder
// per test binary, and helpers to lay out procedure files in an anchor.
#pragma once

#include "coretest/TestFolders.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <filesystem>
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

using coretest::ReadFile;
using coretest::WriteFile;

inline QVPESAnchorManager* Anchors() {
    return QVPyPGlobalSet::Instance()->GetQVPESAnchorManager();
}

// A fresh global set whose anchors point at empty folders.
void ResetEngine();

} // namespace tctest
