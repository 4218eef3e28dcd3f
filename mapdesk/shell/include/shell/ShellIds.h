// The shell's numbers and texts: private messages of the main window, frame
// timers, status panes, resource ids and the fixed texts users see. The
// numbers are shared with the modules that post to the main window.
#pragma once

#include "benchbase/WorkspaceEvents.h"
#include "centres/DriverbaseCallBack.h"
#include "corelib/FrameMessages.h"
#include "win32/Win32Types.h"

#include <string>
#include <vector>

class CTopologyBaseView;
class DeviceList;
class LinkGroup;

namespace shell {

// Product and window names.
inline constexpr const char* kProductTitle = "Quorvane Ke Mapdesk";
inline constexpr const char* kFrameClassName = "Quorvane Draftyard";
inline constexpr const char* kRegistryKey = "Quorvane";
inline constexpr const char* kUpdateRestartArg = "from_auto_check_update";

// Texts of the start-up and the close.
inline constexpr const char* kAlreadyRunning =
    "Quorvane Mapdesk is already running.\nPlease close all sessions and try again.";
inline constexpr const char* kNoCrashReporter = "Unexpected error: the system cannot locate Crashcatch.dll";
inline constexpr const char* kSocketInitFailed = "Unexpected error: init socket failed!";
inline constexpr const char* kPasswordExpired = "Your password has expired and must be changed.";
inline constexpr const char* kUpdatingQuit = "Updating New Version Now ,Quit Now?";
inline constexpr const char* kSaveMaps = "Do you want to save the map(s)?";
// The status line after the access settings were read again.
inline constexpr const char* kAccessSettingsReloaded = "Access settings reloaded.";
inline constexpr const char* kSaveWorkspace = "Are you sure you want to save the current workspace?";
inline constexpr const char* kRouteFailed = "The system failed to route and dispatch command messages.";
inline constexpr const char* kReady = "Ready";
inline constexpr const char* kDiscovering =
    "The system is discovering devices. Please stop the discovery process or wait. ";
inline constexpr const char* kRetrievingTryLater =
    "The system is retrieving the live data, please try later.";
inline constexpr const char* kRetrievingWait = "The system is retrieving the live data, please wait.";
inline constexpr const char* kMonitoring = "The system is monitoring devices. Please stop the monitor.";
inline constexpr const char* kInstaller = "QuorvaneDraftyard.exe";

// Private messages of the main window. The session's own (0x496, 0x497,
// 0x499, 0x49A, 0x49C) are in session/SessionMessages.h and the start page's
// refresh (0x47D) in corelib/FrameMessages.h, where their senders see them.
// A message that carries heap data carries a FramePayload (FrameMessages.h).
enum : UINT {
    WM_QV_REMOTE_REQUEST = 2693,   // 0xA85: wParam a RemoteRequest payload from the request receiver
    WM_QV_SCHEDULED_UPDATE = 1187, // 0x4A3: the scheduled map update's timer
    WM_QV_LIVEACCESS_PANE = 2177,  // 0x881
    WM_QV_SHOW_PANE_401 = 41985,   // 0xA401
    WM_QV_LIVE_SETTINGS = 2180,    // 0x884: wParam parent or 0; lParam low word local mode, high word page
    WM_QV_UNNUMBERED_PANE = 1176,  // 0x498
    WM_QV_WARNING_BOX = 1137,      // 0x471: lParam a TextPayload, sent
    WM_QV_ASK_DISCOVERY = 1142,    // 0x476: lParam the sender's lent IntPayload, answered in it
    WM_QV_STATUS_PROGRESS = 0x431, // stored status text and progress
    WM_QV_STATUS_SET =
        0x434, // wParam -1: lParam a TextPayload for the status text (freed); 0/1: progress range/position
    WM_QV_CONNECTION_PANE = 0x440,     // connection state in lParam
    WM_QV_COMMAND_REFERENCE = 1111,    // 0x457: a TextPayload from event 3585, freed by the frame
    WM_QV_AUTOSAVE = 1148,             // 0x47C
    WM_QV_START_TIMER_5206 = 1163,     // 0x48B
    WM_QV_START_TIMER_5207 = 1164,     // 0x48C
    WM_QV_LIVE_DATA_RESULT = 1165,     // 0x48D: wParam the sender's LiveDataResult payload (not freed)
    WM_QV_L2_START_PRECOMPUTE = 1168,  // 0x490: for the layer-2 cache window
    WM_QV_L2_GET_DATA = 1169,          // 0x491: for the layer-2 cache window
    WM_QV_SYNC_NOTICE = 0x49B,         // 1179: wParam the notice; with 0, lParam a TextListPayload to free
    WM_QV_SELECT_RIBBON_GROUP = 0x49F, // 1183: wParam the ribbon group id
    WM_QV_SHOW_IPSLA_LABELS = 0x4A0,   // 1184: lParam an IpSlaPayload, freed by the frame
    WM_QV_RUN_MAP_UPDATE = 0x4A1,      // 1185: lParam 1 with the log window
    // 1188 (0x4A4), posted by the driver callback, which numbers it.
    WM_QV_DEVICE_TYPES_CHANGED = DriverbaseCallBack::kMsgDeviceTypesChanged,
    WM_QV_DEVICE_SYMBOLS_RELOADED = 0x4A9, // 1193
    WM_QV_MAP_CENTER_TEXT = 0x4AD,         // 1197: wParam a TextPayload, freed by the frame
    WM_QV_DOCK_NEW_WINDOW = 0x4AE,         // 1198: wParam 0 command-line window, 1 Visio map window
    WM_QV_MAP_BROWSER_ITEM = 0x4AF,        // 1199
    WM_QV_SEARCH_INDEX_CHANGED = 0x4B0,    // 1200
    WM_QV_SEARCH_PANE_STATE = 0x981,       // 2433: wParam the flag
    WM_QV_FORWARD_TO_FOCUS = 0x285A,       // 10330: wParam the sender's lent IntPayload
    WM_QV_SERVER_NOTICE = 0x813E,          // wParam a TextPayload naming the server, lParam the notice code
    WM_QV_RESTART_REQUEST = 46080,         // 0xB400
    // The workspace modules' messages.
    WM_QV_WORKSPACE_MODULE_2691 = 2691,   // the workspace module's request (command 33136)
    WM_QV_WORKSPACE_MODULE_2692 = 2692,   // the same module's request relayed from 10061
    WM_QV_WORKSPACE_MODULE_RELAY = 10061, // 0x274D: sent on as 2692, answered with its result
    WM_QV_WORKSPACE_SYNCHRONIZED = 0x48E, // 1166: wParam rebuild the topology, lParam > 0 layer-2 refresh
    WM_QV_QUERY_SYNCHRONIZE = 0x48F,      // 1167: wParam quiet; 0 go on, -1 refused
    WM_QV_IMPORT_DATA = 0x474,            // 1140: wParam a lent ImportDataPath, lParam 0
    WM_QV_COMPARE_CONFIG_FILES = 0x473,   // 1139: lParam a lent ConfigFileToShow for the receiver
    WM_QV_UPDATE_DATA_RELOAD = 0xB401,    // 46081: the version-update centre reloads its data
    // Mapping the workspace's groups (and 34067, FrameWorkspaceCommandIds.h,
    // as 0x8649); each record below is lent by the sender for the call.
    WM_QV_MAP_SWITCH_GROUPS = 0x8649,  // 34377: wParam MappedDeviceGroups (0 asks), lParam TargetMapView or 0
    WM_QV_MAP_LINK_GROUP_FILE = 0x686, // 1670: wParam a LinkGroupFile, save flag in the high word of lParam
    WM_QV_MAP_SITES = 0x688,           // 1672: wParam 0, lParam a TargetMapView or 0
    WM_QV_MAP_LINK_GROUPS = 0x689,     // 1673: wParam 0, lParam a TargetMapView or 0
    WM_QV_DOCUMENT_DEVICE_GROUP = 0x8692, // 34450: wParam DocumentedGroup, lParam the map type; 1 handed over
    kMsgLayer2Refreshing = 2961,          // dispatched around the layer-2 map centre's refresh
    kMsgLayer2Refreshed = 2962,
};

// The records of the messages above.
using ImportDataPath = ValuePayload<0x494D5044, std::string>;                 // "IMPD": a file or folder
using MappedDeviceGroups = ValuePayload<0x44475250, std::vector<DeviceList>>; // "DGRP"
using TargetMapView = ValuePayload<0x5456574D, CTopologyBaseView*>;           // "TVWM": the map to draw on
using LinkGroupFile = ValuePayload<0x4C475250, const LinkGroup*>;             // "LGRP"
using DocumentedGroup = ValuePayload<0x444F4347, const DeviceList*>;          // "DOCG"

// 0x473's record: the configuration file the message receiver shows, with
// the display flags it passes on.
struct ConfigFileToShow : FramePayload {
    static constexpr uint32_t kTag = 0x43465348; // "CFSH"
    explicit ConfigFileToShow(std::string path = {}) : FramePayload(kTag), filePath(std::move(path)) {}
    std::string filePath;
    bool flag2 = false;
    int number = 0;
    bool flag3 = false;
};

// The tab-group commands of the tab client, and where a new window goes.
enum : UINT {
    ID_TAB_NEW_HORIZONTAL_GROUP = 9158,
    ID_TAB_NEW_VERTICAL_GROUP = 9157,
    ID_TAB_MOVE_PREVIOUS_GROUP = 9155,
    ID_TAB_MOVE_NEXT_GROUP = 9156,
};

// Panes and dialogs the routing reaches.
enum : UINT {
    kPaneSync = 2754,            // the synchronisation indicator of shared workspaces
    kPaneNeedsAccessToken = 226, // refused while the program holds no access token
};

// The help of the program: its bundled file under the system folder.
inline constexpr const char* kHelpFeature = "The help of Mapdesk";
inline constexpr const char* kHelpFolder = "help";

// Frame timers.
enum : UINT_PTR {
    kTimerAnimation = 5201,
    kTimerConnection = 5202,
    kTimerDate = 5204,
    kTimer5206 = 5206,
    kTimer5207 = 5207,
    kTimerStartup = 5208,
    kTimerCommandBars = 5209,
};

// Status-bar panes, in their order.
enum : UINT {
    kPaneStatusText = 156,
    kPaneProgress = 157,
    kPane158 = 158,
    kPaneUser = 159,
    kPaneConnection = 160,
    kPaneDate = 2752,
};

// Resource ids the shell uses.
enum : UINT {
    IDR_MAINFRAME = 3460,
    IDR_MAPTYPE = 118,
    IDR_VISIOTYPE = 1868,
    IDI_APP = 117,
    IDS_OLE_INIT_FAILED = 100,
    IDW_STATUS_BAR = 59393,
};

inline constexpr const char* kNoDeviceSelected = "No device is selected.";
constexpr const char* kOpenMapFilter = "Map Files (*.map;*.dgraph;*.l2map)|*.map;*.dgraph;*.l2map||";

// Commands the shell itself handles or disables.
enum : UINT {
    ID_APP_ABOUT = 57664,
    ID_FILE_NEW_MAP = 3630,
    ID_FILE_OPEN_MAP = 32823,
    ID_MAP_LIVE_BENCHMARK = 33093,
    ID_LOCAL_BENCHMARK = 116,   // the local benchmark window
    ID_CHANGE_PASSWORD = 33020, // the change-password dialog
    ID_MAP_SHOW_COMMAND = 6696,
    ID_MAP_SHOW_COMMAND_RESULTS = 6704,
    ID_DISCOVER_LIVE_NETWORK = 34817,
    ID_IMPORT_CONFIG_FILES = 33065,
    ID_NEW_WORKSPACE = 33004,
    ID_OPEN_WORKSPACE = 32918,
    ID_CLOSE_WORKSPACE = 33134,
    ID_SYSTEM_BUTTON = 34282,
    ID_EXIT = 57665, // the framework's exit command
    ID_SAVE_WORKSPACE = 32924,
    ID_REBUILD_TOPOLOGY = 33010,
    ID_BUILD_TOPOLOGY = 33353,
    ID_SWITCH_USER = 33064,
    ID_WORKSPACE_WIZARD = 33902, // the open workspace revisited, else a new one
    // Workspace commands the workspace and path modules carry out.
    ID_WORKSPACE_MODULE_REQUEST = 33136,
    ID_WORKSPACE_CHANGE_LOG = 32886,
    ID_EXPORT_WORKSPACE_PACKAGE = 33008,
    ID_IMPORT_WORKSPACE_PACKAGE = 32952,
    ID_PROJECT_SCHEDULE = 32818,
    ID_PATH_BASELINES = 33032,
    ID_COMPARE_PATH_BASELINES = 33037,
    ID_WORKSPACE_NOTHING_1 = 33456, // exist so that their items are enabled with a workspace
    ID_WORKSPACE_NOTHING_2 = 33457,
    ID_MAP_SWITCH_GROUPS = 34377, // the switch groups the engineer picks onto a layer-2 map
    // Sent on to the active map view.
    ID_VIEW_LIVE_ACCESS = 33837,
    ID_VIEW_SHOW_MAP_DATA_RESULTS = 34153,
    ID_RIBBON_MINIMIZE = 9163,
    ID_RIBBON_EXPAND = 9164,
    ID_VIEW_MAP_PANE = 32792, // the one View command that needs no workspace
    ID_ZOOM_COMBO = 33891,
};

inline constexpr UINT kInvalidCommand = 0xFFFFFFFFu;

// The collaboration commands of a shared workspace.
inline constexpr UINT kCollaborationCommands[] = {33483, 33482, 33459, 33473, 33421, 33503,
                                                  33504, 33971, 33602, 33603, 33554};
inline constexpr const char* kSynchronizationStopped =
    "The system stopped automatic synchronization with server.";
inline constexpr const char* kImportDataDone = "The system successfully imported the data.";

// Events of the in-process dispatcher the frame follows.
enum : int {
    kEventLiveData = 1281,
    kEventWorkspace = workspace_events::kPublisher,
    kEvent267 = 267,
    kEventTextReference = 3585,
    kEventApplicationClose = 2561,
    kCodeLiveDataUse = 169,
    kCodeOpening = workspace_events::kOpening,
    kCodeClosing = workspace_events::kClosing,
    kCodeRenamed165 = 165,
    kCodeRenamed167 = 167,
};

} // namespace shell
