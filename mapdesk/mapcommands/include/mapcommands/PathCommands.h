// Calculating a path from the workspace's route tables and drawing it on a
// map: the operations the map's path commands and the main frame share, and
// the ids of the path commands.
#pragma once

#include "pathpanel/PathEntity.h"

#include "win32/Win32Types.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class CTopologyBaseView;

namespace mapcommands {

enum PathCommandId : unsigned {
    ID_PATH_NEW = 32959,
    ID_PATH_BETWEEN_DEVICES = 32911,  // the ribbon's "Calculate Path"
    ID_PATH_BETWEEN_SELECTED = 32912, // "Calculate Shortest Path" of the map's menu
    ID_PATH_DELETE = 32914,
    ID_PATH_SITE_MODE = 34438,
    ID_PATH_L2 = 33956,
    ID_PATH_RUN_PROCEDURE = 34540,
    ID_PATH_DEFINE = 33572, // the define-path draw tool
    ID_PATH_DEFINE_ALT = 33502,
    // Saved paths (D-routes) on the map.
    ID_PATH_ACTIVATE = 32913,
    ID_PATH_SET_SOURCE = 32915,
    ID_PATH_SET_DEST = 32916,
    ID_PATH_OPEN_ON_MAP = 32966,
    ID_PATH_OPEN = 33029,
    ID_PATH_OPEN_WITH_DEVICES = 33553,
    ID_PATH_OPEN_FROM_DATASET = 33841,
    ID_PATH_ACT = 33078,
    ID_PATH_RUN_TASK = 33580,
    // A drawn path.
    ID_PATH_SAVE_AS_DROUTE = 32999,
    ID_PATH_EDIT_TEXTS = 33002,
    ID_PATH_CHANGE = 33581,
    ID_PATH_LOG = 33600,
    ID_PATH_CONSUMED = 33575,
    // Route propagations: operations 6, 7, 3, 9, the task, and 8.
    ID_PROPAGATION_FIRST = 33555,
    ID_PROPAGATION_TASK = 33559,
    ID_PROPAGATION_OP8 = 33775,
    // The menu of a saved path object.
    IDR_MENU_DROUTE = 268,
};

// The symbol of a saved path object, and the drop marker that puts one on
// a map.
constexpr int kPathletSymbol = 2001;
constexpr const char* kPathletDropMarker = "#PATHLET#";
constexpr int kPathletDropKind = 3;

// Dispatcher message of a path task: wParam the PathTaskRequest (the
// sender's, valid during the call), lParam 0.
constexpr UINT kMsgPathTaskRequest = 2051;
struct PathTaskRequest {
    std::map<int, std::vector<std::string>> targets; // 0: path objects by id text
    std::string taskName;
    std::string first, second;
    bool flags[3] = {false, false, false};
};

constexpr const char* kGlobalVerifyText = "The system is running the global verification, please wait.";
constexpr const char* kPropagationFailedText = "The system failed to discover the propagation.";
constexpr const char* kAnalysisTasks = "Analysis tasks of paths and route propagations";

constexpr const char* kPathDataLostText =
    "You cannot view the site mode path for this path. The path data is lost.";
constexpr const char* kManualL2PathText = "You cannot view the L2 path for a manually defined L3 path.";

constexpr const char* kSaveBeforeRunText =
    "You must save the current map before running procedure, \nwould you like to save it now?";
constexpr UINT kCmdSaveMap = 32824; // the map view's Save Map

constexpr const char* kPathFailedText = "The system failed to discover the path.";
constexpr const char* kDeletePathText = "Are you sure you want to delete the D-route?";
constexpr const char* kNoWorkspaceForPathText =
    "Open a workspace first: paths are calculated from its route tables.";

// The define-path tool gives no sign of its own until a device is pressed:
// the status bar says what to do while it is the map's tool.
constexpr const char* kDefinePathHint =
    "Define Path: drag from the path's first device across its devices to the last.";
// The main frame's status-text message: wParam -1, lParam a TextPayload
// (corelib/FrameMessages.h) that the frame takes over.
constexpr UINT kMsgStatusText = 0x434;
void ShowStatusText(const std::string& text);
// What the status line says once a drawn path is saved as a D-route.
inline std::string SavedAsDRouteText(const std::string& name) {
    return "The path is saved as the D-route \"" + name + "\".";
}

// The path between two devices of the open workspace (their management
// addresses, else their first ones), or between two addresses; none, and
// the engineer told why, when no workspace is open or an end is unknown.
std::optional<PathEntity> CalculatePathBetween(const std::string& fromDevice, const std::string& toDevice);
std::optional<PathEntity> CalculatePathByAddress(const std::string& source, const std::string& destination);
// The same over the tables of the last route-table simulation.
std::optional<PathEntity> CalculateSimulatedPath(const std::string& source, const std::string& destination);

// Draws the path on the view's page as one undo step and selects its
// object. False when the page is read-only or
// the path has no branch.
bool ShowPathOnView(CTopologyBaseView& view, const PathEntity& path);

} // namespace mapcommands
