// The shell's running options in "ShellRunSet.ini" of the system
// configuration folder, section [ShellRunSet]: the data folder that shell
// statements read, live or cached data, and how long live data is reused.
// The options dialog and the shell's runner context read them with different
// defaults.
#pragma once

#include <filesystem>
#include <string>

class IQVPESRunnerContext;
class PESLogger;

namespace scriptbench {

struct ShellRunSet {
    std::string dataFolder;
    bool live = true;
    int distanceSecond = 0;
};

class ShellRunSettings {
public:
    static constexpr const char* kFileName = "ShellRunSet.ini";
    static constexpr const char* kSection = "ShellRunSet";
    static constexpr std::size_t kMaxFolderLength = 255;

    static std::filesystem::path File();
    // What the dialog shows: a missing folder is the live data folder given,
    // a missing reuse time 300 seconds.
    static ShellRunSet LoadForDialog(const std::string& liveFolder);
    // What shell statements use: a missing folder is empty, a missing reuse
    // time 5 seconds.
    static ShellRunSet LoadForContext();
    static bool Save(const ShellRunSet& set);
};

// The data folder shell statements read: the stored folder when the
// workspace knows it, else the live data folder, else empty.
std::string ShellDataFolder(bool& live);

} // namespace scriptbench
