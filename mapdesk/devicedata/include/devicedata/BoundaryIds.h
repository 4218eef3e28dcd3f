// Ids and texts of the internet boundary interface table window and its
// interface-pick dialog.
#pragma once

namespace devicedata::boundary {

// Gathers the constants that the boundary interface window and its pick dialog share: window and
// control ids, a privilege level and message texts. Being inline, each is one object across all
// the sources that include it.
inline constexpr unsigned kFormId = 4276;
inline constexpr unsigned kListId = 1144;
inline constexpr unsigned kAddId = 1039;
inline constexpr unsigned kDeleteId = 3431;
// Removing devices from the workspace, importing, boundary interfaces.
inline constexpr int kLevelBoundary = 5;

inline constexpr unsigned kPickDialogId = 4277;
inline constexpr unsigned kPickListId = 1145;

inline constexpr const char* kTitle = "Internet Boundary Interface";
inline constexpr const char* kBoxTitle = "Quorvane Ke Mapdesk";
inline constexpr const char* kSelectItem = "Please select an item.";
inline constexpr const char* kAskDelete = "Are you sure to delete the selected item(s)?";
// Holds one %s for the reason, so code that formats this text must supply exactly one string, as
// for kDeleteFailed.
inline constexpr const char* kAddFailed = "Failed to add internet interface(s) since %s";
inline constexpr const char* kDeleteFailed = "Failed to delete internet interface(s) since %s";
// The two literals join into one string; the space after "your" keeps the words apart.
inline constexpr const char* kNoRight =
    "The operation requires higher privilege level than your current account has. Please contact your "
    "Quorvane administrator for more details";
inline constexpr const char* kOffline =
    "Failed to continue this operation because the mapdesk is currently in offline mode.";
inline constexpr const char* kPickTitle = "Select Interfaces";

} // namespace devicedata::boundary
