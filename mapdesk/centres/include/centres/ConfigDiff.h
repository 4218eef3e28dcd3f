// Comparing two configuration files. The program's own compare window shows
// them unless the settings name an external diff program, which then gets
// copies with their line ends mended (the user's own files are never
// rewritten) and is started with an argument list.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace centres {

class ConfigDiff {
public:
    // Starts a program with its arguments; true when it started.
    using Launcher = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
    static void SetLauncher(Launcher launcher);

    // The diff program: the "DiffProgram" key of the "MapDesk" section of the
    // global settings, "QuorvaneDiff" when unset.
    static std::string DiffProgram();
    // True when the settings name a diff program explicitly.
    static bool HasDiffProgram();
    // The path of a message word that may carry its label (path" -dl "label
    // on the left, path" -dr "label on the right); label empty when none.
    static std::string PathOfWord(const std::string& word, bool left, std::string* label = nullptr);

    // Every CR CR LF becomes CR LF.
    static std::string NormalizeLineEnds(const std::string& bytes);
    // "Workspace", the data folder's name, or "Outside DataFolder".
    static std::string DescribeConfigFolder(const std::filesystem::path& file);
    // The file's modification time as "%Y-%m-%d %H:%M:%S"; empty when unreadable.
    static std::string FileTime(const std::filesystem::path& file);

    // The arguments for the two message words: a word that already carries its
    // label (path" -dl "label) is split; a plain path gets its folder and time.
    static std::vector<std::string> BuildArguments(const std::string& first, const std::string& second,
                                                   const std::string& firstCopy,
                                                   const std::string& secondCopy);

    // Makes the mended copies and starts the program; false when a file could
    // not be copied or the program did not start.
    static bool Compare(const std::string& first, const std::string& second);
    // The comparison message 1090 asks for: the external program when the
    // settings name one, else the compare window of the configuration viewer.
    static bool CompareFiles(const std::string& first, const std::string& second);
};

} // namespace centres
