// The design-note parser: checks filter scripts and runs them over device
// configurations (the language is FilterScript's, docs/design-filters.md).
#pragma once

#include "remarkscan/FilterScript.h"

#include <memory>
#include <string>
#include <vector>

namespace remarkscan {

class DesignNoteParser {
public:
    static constexpr const char* kNoMatch = "No matched configuration";
    // "" when the script is correct, else its mistakes, one a line.
    static std::string checkScriptFile(const std::string& script);
    // What the script picks out of the configuration text; null when the
    // script has mistakes.
    static std::unique_ptr<DesignNoteTree> testDesignFilter(const std::string& script,
                                                            const std::string& configuration);
    // The tree as text from depth `level` on: each picked line as it stands
    // in the configuration, each finding as "!! <finding>" indented one step
    // under what it belongs to; lines end with "\n". lines receives the
    // configuration line number of each text line (0 for a finding), count
    // the number of picked lines. False for an empty tree.
    static bool BuildSyntaxStringFromTree(const DesignNoteTree* tree, int level, std::string& text,
                                          std::vector<int>& lines, int& count);
    // The script path without its extension ("/a/b/Filter.drs" -> "/a/b/Filter").
    static std::string getBaceNameFromScriptFilePath(const std::string& scriptPath);
    // The configlet of one filter file on one configuration file: the built
    // text, kNoMatch when nothing is picked, empty when either file cannot be
    // read or the script has mistakes.
    static std::string getResult(const std::string& scriptPath, const std::string& configPath);
    // The configlets of several filter files on one configuration, one after
    // the other, each under a line "== <filter name>"; filters that give
    // nothing are left out.
    static std::string getResultByMultiFilters(const std::vector<std::string>& scriptPaths,
                                               const std::string& configPath);
};

// Which filters apply to a device type: 1 for devices with a configuration
// the filters read (routers, switches, firewalls and the other network
// devices), 0 for the rest.
class CDesignNoteHelper {
public:
    static int GetDeginFilterTypeByDevType(int subType);
};

// Reads a file whole; false when it does not exist or does not open.
bool ReadWholeFile(const std::string& path, std::string& text);

} // namespace remarkscan
