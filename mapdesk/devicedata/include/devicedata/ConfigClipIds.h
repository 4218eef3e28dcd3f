// Ids and texts of the configuration clipboard between maps and of the two
// dialogs over the configuration files a map carries.
#pragma once

namespace devicedata::configclip {

// ---- the clipboard ----------------------------------------------------------------------
inline constexpr const char* kNothingValid = "Please select valid device(s).";
// A paste that placed devices whose files the target map could not take
// (one line each: the device and the reason).
inline constexpr const char* kPasteNotAttached =
    "The devices were placed on the map, but the configuration files of these devices could not be "
    "attached to it:\n{0}";

// ---- the clear and copy dialogs ---------------------------------------------------------
inline constexpr unsigned kCopyDialog = 6512;
inline constexpr unsigned kClearDialog = 6513;
inline constexpr unsigned kDeviceList = 6656;
inline constexpr unsigned kSelectAll = 242;

inline constexpr const char* kClearCaption = "Clear Map Configuration Files";
inline constexpr const char* kCopyCaption = "Copy Configuration Files to Workspace";
inline constexpr const char* kClearNote =
    "Note: This operation will remove configuration files attached to the current map. For security "
    "reason, the configuration files in workspace will Not be changed.";
inline constexpr const char* kCopyNote = "Note: This operation will use configuration files embedded inside "
                                         "map to overwrite configuration files in current workspace.";
inline constexpr const char* kClearButton = "Clear";
inline constexpr const char* kCopyButton = "Copy";
inline constexpr const char* kSelectAllText = "Select All";
inline constexpr const char* kDeselectAllText = "Deselect All";
inline constexpr const char* kHostColumn = "Hostname";
inline constexpr const char* kInMapColumn = "In Map";
inline constexpr const char* kInWorkspaceColumn = "In Workspace";
inline constexpr const char* kNotInMapTime = "Not in map";

inline constexpr const char* kClearNothingTicked = "Please select some devices to clear!";
inline constexpr const char* kClearAskLocked =
    "The configuration files in the map are locked, are you sure you want to clear the selected device "
    "configuration files attached in the current map?";
inline constexpr const char* kClearAsk =
    "Are you sure you want to clear the selected device configuration files attached in the current map?";
inline constexpr const char* kCleared =
    "The selected configuration files attached to the current map have been removed successfully.";
// A clear that could not delete every ticked file: the devices whose file
// stays, one line each with the reason; their rows stay in the list.
inline constexpr const char* kNotCleared =
    "These configuration files attached to the current map could not be removed:\n{0}";
inline constexpr const char* kCopyNothingTicked = "Please select some devices to copy.";
// A map copy that resolves outside the map's configuration folder (a link
// planted in the map's folders): nothing is imported.
inline constexpr const char* kCopyRefused =
    "No configuration file was copied to the workspace, because these files lie outside the map's "
    "configuration folder:\n{0}";

} // namespace devicedata::configclip
