// Calculating a path from the workspace's route tables and drawing it on a
// map: the operations the map's path commands and the main frame share, and
// the ids of the path commands.
#pragma once

#include "pathpanel/PathEntity.h"

#include <optional>
#include <string>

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
};

constexpr const char* kPathDataLostText =
    "You cannot view the site mode path for this path. The path data is lost.";
constexpr const char* kManualL2PathText = "You cannot view the L2 path for a manually defined L3 path.";

constexpr const char* kPathFailedText = "The system failed to discover the path.";
constexpr const char* kDeletePathText = "Are you sure you want to delete the D-route?";
constexpr const char* kNoWorkspaceForPathText =
    "Open a workspace first: paths are calculated from its route tables.";

// The path between two devices of the open workspace (their management
// addresses, else their first ones), or between two addresses; none, and
// the engineer told why, when no workspace is open or an end is unknown.
std::optional<PathEntity> CalculatePathBetween(const std::string& fromDevice, const std::string& toDevice);
std::optional<PathEntity> CalculatePathByAddress(const std::string& source, const std::string& destination);

// Draws the path on the view's page as one undo step and selects its
// object. False when the page is read-only or
// the path has no branch.
bool ShowPathOnView(CTopologyBaseView& view, const PathEntity& path);

} // namespace mapcommands
