// Shared set-up of the engine's fuzz programs: private system and user
// folders (so that no run touches the developer's settings), the engine's
// global set with its interpreter, an anchor over a scratch workspace, and
// whole-file writes of the input.
#pragma once

#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzenv {

// The scratch root, made once per process.
inline const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mapdesk-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        const std::filesystem::path folder = made ? made : "/tmp/mapdesk-fuzz";
        std::filesystem::create_directories(folder / "system" / "conf");
        std::filesystem::create_directories(folder / "system" / "resource");
        std::filesystem::create_directories(folder / "home");
        std::filesystem::create_directories(folder / "workspace");
        setenv("MAPDESK_SYSTEM_DIR", (folder / "system").c_str(), 1);
        setenv("MAPDESK_HOME", (folder / "home").c_str(), 1);
        return folder;
    }();
    return root;
}

// The engine with anchor 3 over the scratch workspace.
inline void StartEngine() {
    static const bool started = [] {
        const std::string workspace = (Root() / "workspace").string();
        QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->SetAnchor(
            QVPESAnchor(3, workspace, "workspace", "Workspace", false));
        return true;
    }();
    (void)started;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// An empty folder of the given name below the scratch root.
inline std::filesystem::path FreshFolder(const std::string& name) {
    const std::filesystem::path folder = Root() / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

} // namespace fuzzenv

// The engine and its interpreter start before the first input, so that what
// they keep for the process is not taken for a leak of that input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzenv::StartEngine();
    return 0;
}
