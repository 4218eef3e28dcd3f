// Where a configuration file lies and when it was written, as the windows of
// configuration files show it, and its text with line ends mended.
#pragma once

#include <string>

namespace notepanel {

class ConfigFilePlace {
public:
    // "Workspace" for the workspace's stored data, the data folder's name
    // for another data folder, "Outside DataFolder" for any other place.
    static std::string Describe(const std::string& file);
    // The path of the data folder that holds the file; empty when none does.
    static std::string DataFolderOf(const std::string& file);
    // The modification time as "%Y-%m-%d %H:%M:%S"; empty when unreadable.
    static std::string FileTime(const std::string& file);
    // "<place>  <time>".
    static std::string Label(const std::string& file);
    // The file's text with every CR CR LF read as CR LF; false when unreadable.
    static bool ReadText(const std::string& file, std::string& text);
};

} // namespace notepanel
