// The shell's numbers and texts: private messages of the main window, frame
// timers, status panes, resource ids and the fixed texts users see. The
// numbers are shared with the modules that post to the main window.
#pragma once

#include "win32/Win32Types.h"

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

// Private messages of the main window.
enum : UINT {
    WM_QV_REMOTE_REQUEST = 2693,    // 0xA85: three strings from another process
    WM_QV_SCHEDULED_UPDATE = 1187,  // 0x4A3
    WM_QV_LIVEACCESS_PANE = 2177,   // 0x881
    WM_QV_SHOW_PANE_401 = 41985,    // 0xA401
    WM_QV_LIVE_SETTINGS = 2180,     // 0x884
    WM_QV_UNNUMBERED_PANE = 1176,   // 0x498
    WM_QV_WARNING_BOX = 1137,       // 0x471
    WM_QV_ASK_DISCOVERY = 1142,     // 0x476
    WM_QV_NO_WORKSPACE = 1149,      // 0x47D
    WM_QV_STATUS_PROGRESS = 0x431,  // stored status text and progress
    WM_QV_STATUS_SET = 0x434,       // status text or progress range/position
    WM_QV_CONNECTION_PANE = 0x440,  // connection state in lParam
    WM_QV_COMMAND_REFERENCE = 1111, // 0x457: a heap text from event 3585
    WM_QV_AUTOSAVE = 1148,          // 0x47C
    WM_QV_START_TIMER_5206 = 1163,  // 0x48B
    WM_QV_START_TIMER_5207 = 1164,  // 0x48C
    WM_QV_APPLIANCE_DISCONNECTED = 0x496,
    WM_QV_CONNECTION_LOST = 0x497,
    WM_QV_CONNECTION_RESTORED = 0x499,
    WM_QV_CONNECTION_RESET = 0x49A,
    WM_QV_SYNC_NOTICE = 0x49B,
    WM_QV_FATAL_ERROR = 0x49C,
    WM_QV_MAP_BROWSER_ITEM = 0x4AF,
    WM_QV_SERVER_NOTICE = 0x813E,  // heap server name, notice code
    WM_QV_RESTART_REQUEST = 46080, // 0xB400
};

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
    // Sent on to the active map view.
    ID_VIEW_LIVE_ACCESS = 33837,
    ID_VIEW_SHOW_MAP_DATA_RESULTS = 34153,
    ID_RIBBON_MINIMIZE = 9163,
    ID_RIBBON_EXPAND = 9164,
    ID_VIEW_MAP_PANE = 32792, // the one View command that needs no workspace
    ID_ZOOM_COMBO = 33891,
};

inline constexpr UINT kInvalidCommand = 0xFFFFFFFFu;

// Events of the in-process dispatcher the frame follows.
enum : int {
    kEventLiveData = 1281,
    kEventWorkspace = 266,
    kEvent267 = 267,
    kEventTextReference = 3585,
    kEventApplicationClose = 2561,
    kCodeLiveDataUse = 169,
    kCodeOpening = 161,
    kCodeClosing = 163,
    kCodeRenamed165 = 165,
    kCodeRenamed167 = 167,
};

} // namespace shell
