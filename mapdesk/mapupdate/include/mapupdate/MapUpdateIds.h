// The map update's window ids, messages and texts, one block per part of it.
#pragma once

namespace mapupdate {

// The run: statuses of a map in the log window and the status log.
namespace text {
inline constexpr const char* kUpdating = "Updating";
inline constexpr const char* kFinishedNoChange = "Finished(no change)";
inline constexpr const char* kNoSuchFile = "No such file";
inline constexpr const char* kPermissionDenied = "Permission denied";
inline constexpr const char* kFailedToUpdateServer = "Failed to update file to Mainyard Server.";
inline constexpr const char* kFailedToOpenMapFile = "Failed to open the map file {0}.";
inline constexpr const char* kFailedToUpdate = "Failed to update";
inline constexpr const char* kExportingVisio = "Exporting Visio";
inline constexpr const char* kFailedToExportVisio = "Failed to Export Visio";
inline constexpr const char* kFinishedUpdated = "Finished(updated)";
inline constexpr const char* kLogOfMapUpdate = "Log of Map Update";
} // namespace text
// The folder a write test makes and removes again.
inline constexpr const char* kWriteTestFolder = "Quorvane_Tech_TT";

// The log window.

// The dialogs.

// The shared-map picker and the schedule panel.

} // namespace mapupdate
