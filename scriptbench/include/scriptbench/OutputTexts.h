// The texts and rules of the Procedure Output Pane that do not need a window:
// the result counts of a catalog row, its importance and colour, the header
// of a data folder, the check of a name a result is saved under, and where a
// link of a result page may point.
#pragma once

#include <filesystem>
#include <string>

namespace scriptbench {

// "1 Error 2 Warnings", "3 Errors", "1 Warning", "0 Error".
std::string ResultText(int errors, int warnings);
// 1 with errors, 0 with warnings only, 2 with neither.
int ResultImportance(int errors, int warnings);
// 0x00BBGGRR: red with errors, orange with warnings only, -1 (default) else.
long ResultColour(int errors, int warnings);

// "Via Live" or "Via Cache", then " DataFolder: <name>" when a name is known.
std::string DataFolderCaption(bool live, const std::string& folderName);

// Empty when the name may be used; otherwise the message to show. An empty
// name is refused with an empty message through `refused`.
std::string CheckResultName(const std::string& name, bool& refused);
constexpr int kResultNameMax = 32;
// What the empty name entry shows.
inline constexpr const char* kResultNameCue = "Please input name";
// An import whose result could not be marked as imported (the folder follows).
inline constexpr const char* kImportNotMarked =
    "The result was not imported: the mark that keeps its outputs apart could not be written in ";

// The file a page link names: resultFolder/relative, only when it stays
// inside the result folder and exists as a regular file; empty otherwise.
std::filesystem::path ResolveResultFile(const std::string& resultFolder, const std::string& relative);

// The name a configuration file is shown by: its file name, cut before the
// last "%%" when it holds one.
std::string ConfigDisplayName(const std::string& path);

} // namespace scriptbench
