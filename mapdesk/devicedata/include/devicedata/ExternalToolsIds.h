// Ids and texts of the external tools editor ("External Tools") and of the
// tools file it writes.
#pragma once

namespace devicedata::tools {

// Dialog 3647 and its controls.
inline constexpr unsigned kDialogId = 3647;
inline constexpr int kListId = 6387;
inline constexpr int kTitleEditId = 6388;
inline constexpr int kCommandEditId = 6389;
inline constexpr int kArgumentsEditId = 1437;
inline constexpr int kAddId = 242;
inline constexpr int kBrowseId = 243;
inline constexpr int kDeleteId = 1317;
inline constexpr int kMoveUpId = 1318;
inline constexpr int kArgumentsMenuId = 1319;
inline constexpr int kMoveDownId = 1320;
inline constexpr int kHelpId = 57670;
inline constexpr unsigned kArgumentsIconId = 3649;

// The tools file and its section.
inline constexpr const char* kFile = "qvtools.ini";
inline constexpr const char* kSection = "tools";
inline constexpr int kMaxTools = 10;
// The longest line of one tool the file holds ("title=value").
inline constexpr int kMaxLine = 511;
inline constexpr int kMaxTitle = 512;

// The arguments menu: entries 1 to 5 and the templates they append.
struct ArgumentEntry {
    unsigned id;
    const char* caption;
    const char* text;
};
inline constexpr ArgumentEntry kArgumentEntries[] = {
    {1, "-telnet Management IP", "-telnet $(ManagementIP)"},
    {2, "/telnet Management IP", "/telnet $(ManagementIP)"},
    {3, "http://Management IP", "http://$(ManagementIP)"},
    {4, "Telnet Port", "$(TelnetPort)"},
    {5, "Hostname", "$(Hostname)"},
};

inline constexpr const char* kTitle = "External Tools";
inline constexpr const char* kMenuContents = "Menu Contents";
inline constexpr const char* kNewToolFormat = "{New Tool %d}";
inline constexpr const char* kNewToolMark = "{New Tool ";
inline constexpr const char* kAddFailed = "The system failed to add the item.";
inline constexpr const char* kAskDelete = "Are you sure you want to delete the item?";
inline constexpr const char* kEmptyTitle = "The title can not be empty.";
inline constexpr const char* kDuplicateTitle = "The title is already exist.";
inline constexpr const char* kQuoteInCommand =
    "The command can not hold a double quote: the tools file ends the command at the first one.";
inline constexpr const char* kLineTooLong =
    "The tool is too long: a tool's title, command and arguments together hold at most 511 characters.";
inline constexpr const char* kSaveFailed = "The external tools could not be saved: ";
inline constexpr const char* kAskSave = "Do you want to save your changes before quit?";
inline constexpr const char* kBrowseFilter = "MyType Files (*.exe)|*.exe|All Files (*.*)|*.*||";

} // namespace devicedata::tools
