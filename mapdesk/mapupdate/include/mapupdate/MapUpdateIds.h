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
// The export of a map's pages to a Visio drawing is not built yet: the map
// was updated and saved, the export is what this version lacks.
inline constexpr const char* kVisioExportNotYet =
    "Finished(updated), but exporting maps to Visio is not in this version of Mapdesk yet.";
// A request to update maps while a run is under way (runs do not nest).
inline constexpr const char* kRunUnderWay = "A map update is under way: the maps are not updated again now.";
} // namespace text
// The folder a write test makes and removes again.
inline constexpr const char* kWriteTestFolder = "Quorvane_Tech_TT";

// The log window.
namespace logwnd {
inline constexpr unsigned kDialog = 9183;
inline constexpr unsigned kStopButton = 9178;
inline constexpr unsigned kHelpButton = 9179;
inline constexpr unsigned kProgress = 465;
inline constexpr unsigned kList = 9180;
// Posted to the window by the run: lParam 1 title, 2 finished, 3 show or
// hide Stop (wParam).
inline constexpr unsigned kMsgProgress = 0x0400 + 1;
inline constexpr long kTitle = 1;
inline constexpr long kFinished = 2;
inline constexpr long kShowStop = 3;
inline constexpr unsigned kHelpContext = 0x20000 + kDialog;
inline constexpr const char* kStopQuestion = "Do you want to stop updating?";
inline constexpr const char* kMessageTitle = "Quorvane Ke Mapdesk";
inline constexpr const char* kCancelling = "Cancelling...";
inline constexpr const char* kStop = "Stop";
inline constexpr const char* kFinish = "Finish";
inline constexpr const char* kOk = "Ok";
inline constexpr const char* kHelp = "Help";
inline constexpr const char* kNameColumn = "Name";
inline constexpr const char* kStatusColumn = "Status";
} // namespace logwnd
// Posted to the main window when a scheduled update is due.
inline constexpr unsigned kMsgScheduledUpdate = 1187;

// The dialogs.
namespace dlgtext {
inline constexpr const char* kUpdateMaps = "Update Maps";
inline constexpr const char* kScheduleOfMapUpdate = "Schedule of Map Update";
inline constexpr unsigned kScheduleHelpId = 9180;
inline constexpr const char* kPlaceholder = "List Ctrl Here!";
inline constexpr const char* kAddSharedMap = "Add Shared Map";
inline constexpr const char* kAddLocalMapFiles = "Add Local Map Files";
inline constexpr const char* kAddLocalMapFolder = "Add Local Map Folder";
inline constexpr const char* kRemove = "Remove";
inline constexpr const char* kRefreshFirst = "Refresh workspace data first";
inline constexpr const char* kExportVisioTo = "Export Visio to";
inline constexpr const char* kBrowse = "...";
inline constexpr const char* kViewLog = "View Log";
inline constexpr const char* kMapFileColumn = "Map File";
inline constexpr const char* kPathColumn = "Path";
inline constexpr const char* kMapFilter = "D-graph Files (*.dgraph;*.map; *.l2map)|*.dgraph;*.map;*.l2map||";
inline constexpr const char* kConfFile = "Canvas.ini";
inline constexpr const char* kConfSection = "UpdateMap";
inline constexpr const char* kConfCurrentFilePath = "CurrentFilePath";
inline constexpr const char* kBrowseMapFolder = "Browse for Select Map Folder";
inline constexpr const char* kBrowseForFolder = "Browse for Folder";
inline constexpr const char* kSelectMapsToDelete = "Please select maps to delete.";
inline constexpr const char* kSelectExportFolder =
    "Please select a valid directory for exporting the visio file.";
inline constexpr const char* kSharedMapsFolder = "SharedMaps";
} // namespace dlgtext

// The shared-map picker and the schedule panel.
namespace picktext {
inline constexpr const char* kSelectMaps = "Select Maps";
inline constexpr const char* kSelectSharedMaps = "Select shared maps to update:";
inline constexpr const char* kSharedMapsRoot = "Shared Maps on Mainyard Server";
inline constexpr const char* kSites = "Sites";
inline constexpr const char* kDeviceGroups = "Device Groups";
inline constexpr const char* kLinkGroups = "Link Groups";
} // namespace picktext
namespace scheduletext {
inline constexpr const char* kRun = "Run:";
inline constexpr const char* kDay = "Day:";
inline constexpr const char* kTime = "Time:";
// The kinds, in QVSchedule's order.
inline constexpr const char* kKinds[] = {"Never", "Daily", "Weekly", "Monthly"};
inline constexpr const char* kWeekDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
inline constexpr const char* kBadTime =
    "Please enter the time of day as HH:MM:SS, from 00:00:00 to 23:59:59.";
} // namespace scheduletext

} // namespace mapupdate
