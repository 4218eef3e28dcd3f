// The main frame's commands on workspaces, maps, procedures and search, the
// commands they hand on, and the texts they show.
#pragma once

#include "shell/FrameCommandIds.h"
#include "win32/Win32Types.h"

namespace shell {

enum : UINT {
    // Workspace.
    ID_WORKSPACE_BACKUP = 34084,
    ID_WORKSPACE_RESTORE = 34085,
    ID_RESET_WORKSPACE = 34188,
    ID_MAP_CENTER_OPERATION = 34093,
    ID_MAP_CENTER_OPERATION_2 = 34187,
    ID_OPEN_SERVER_WORKSPACE = 32944,
    ID_ADD_ROUTER = 6698,
    ID_ADD_ROUTER_2 = 4004,
    ID_ADD_L3_SWITCH = 6699,
    ID_ADD_LAN_SWITCH = 6700,
    ID_ADD_FIREWALL = 6701,
    ID_ADD_LOAD_BALANCER = 6702,
    ID_REFRESH_SHARED_WORKSPACE = 34378,
    ID_SYNC_PANE = 2754,
    ID_SEARCH_INDEX_TOGGLE = 2756,

    // Maps and layer-2 maps.
    ID_MAP_DEVICE_GROUP = 33108,
    ID_LIVE_ACCESS_BROWSER_DEVICE = 33150,
    ID_LIVE_ACCESS_TREE_DEVICE = 34704,
    ID_COMPARE_ROUTE_TABLES = 34136,
    ID_COMPARE_MAP_ROUTE_TABLES = 33868,
    ID_SHOW_COMMAND_DATA = 34140,
    ID_SHOW_COMMAND_DATA_2 = 34157,
    ID_NETWORK_DOCUMENTATION = 34165,
    ID_ASSET_REPORT = 34890,
    ID_OVERVIEW_MAP = 34707,
    ID_DESIGN_READER_MANAGER = 34724,
    ID_MAP_CONFIGURATION_FILES = 34823,
    ID_SHARED_NODE_1 = 34334,
    ID_SHARED_NODE_2 = 34335,
    ID_SHARED_NODE_3 = 34340,
    ID_STOP_MONITOR = 32978,
    ID_MAP_UPDATE_NOW = 34445,
    ID_SCHEDULE_MAP_UPDATE = 34446,
    ID_ROUTE_TABLE_SIMULATION = 4105,

    // Procedures.
    ID_OPEN_PROCEDURE_STUDIO = 34470,
    ID_ACTIVE_STUDIO_FRAME = 34504,
    ID_SHOW_RESULT_MANAGER = 34532,
    ID_RUN_PROCEDURES_ON_MAP = 34530,

    // Search.
    ID_TOGGLE_SEARCH_OPTION = 268,
    ID_OPEN_SEARCH = 242,
    ID_SEARCH_GROUP_OPTION = 34311,
    ID_TRAFFIC_PATH_GROUP_OPTION = 34312,
    ID_ANALYZE_GROUP_OPTION = 34313,
    ID_EXPORT_GROUP_OPTION = 34314,
    ID_CUSTOMIZE_TOOLS = 33922,
    ID_EXPORT_MAP = 33566,
    ID_SEARCH_TIP = 34763,
    ID_SHOW_MAP_BROWSER_ITEM = 34050,
    ID_OPEN_DISCUSSION_FORUM = 34693,

    // Controls whose execution does nothing.
    ID_CONTROL_2626 = 2626,
    ID_CONTROL_2713 = 2713,
    ID_CONTROL_34336 = 34336,
    ID_COMMAND_6274 = 6274,
};

// The frame's private messages these commands post or send.
enum : UINT {
    WM_QV_MAP_DEVICE_GROUPS = 34067, // 0x8513: device groups (0 asks) onto a view (or 0)
};

// The map browser's docking pane.
inline constexpr UINT kMapBrowserPaneId = 165;

// Device types the add-device commands add.
enum : int {
    kTypeRouter = 1000,
    kTypeL3Switch = 1001,
    kTypeFirewall = 1002,
    kTypeLanSwitch = 1009,
    kTypeLoadBalancer = 1030,
};

inline constexpr const char* kRestoreQuestion =
    "All the devices added after the last backup will be deleted, and all\nmodifications will be "
    "overwritten, are you sure you want to continue?";
inline constexpr const char* kOverviewMapName = "Overview Map";
// The Home tab's button of the asset report: caption, then its tooltip.
inline constexpr const char* kAssetReportButton =
    "Asset Report\nWrite the workspace's devices, interfaces and switch ports into three CSV files";
inline constexpr const char* kNoForumAddress = "The discussion forum's address is not set.";

// The search index's state file in the workspace.
inline constexpr const char* kIndexFolder = "IndexDB";
inline constexpr const char* kIndexStatusFile = "IndexStatics.ini";

} // namespace shell
