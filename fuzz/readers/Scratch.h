// Scratch folders for the reader checks: a private home (MAPDESK_HOME) made
// once per process when none is set, so that no fuzz run touches the
// developer's settings, and whole-file writes of an input into it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzreaders {

inline const std::filesystem::path& Home() {
    static const std::filesystem::path home = [] {
        if (const char* set = std::getenv("MAPDESK_HOME"); set != nullptr && *set != '\0')
            return std::filesystem::path(set);
        std::string pattern = (std::filesystem::temp_directory_path() / "mapdesk-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        const std::filesystem::path folder =
            std::filesystem::path(made ? made : "/tmp/mapdesk-fuzz") / "home";
        std::filesystem::create_directories(folder);
        setenv("MAPDESK_HOME", folder.c_str(), 1);
        return folder;
    }();
    return home;
}

// An empty folder of that name under the home's scratch folder.
inline std::filesystem::path Fresh(const std::string& name) {
    const std::filesystem::path folder = Home() / "fuzzreaders" / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

inline bool WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

} // namespace fuzzreaders
