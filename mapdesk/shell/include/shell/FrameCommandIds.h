// The main frame's module, help, link, table and tool commands, the messages
// that go with them and the texts they show.
#pragma once

#include "win32/PayloadRegistry.h"
#include "win32/Win32Types.h"

#include <cstdint>

namespace shell {

// Module commands.
enum : UINT {
    ID_MAP_CENTRE_LIST = 32979,
    ID_L2_MAP = 33358,
    ID_L2_MAP_OF_GROUP = 33397,
    ID_L2_CONNECTIVITY = 34000,
    ID_L2_SWITCH_TABLE = 33666,
    ID_L2_SPANNING_TREE = 33370,
    ID_L2_NEIGHBOURS = 1666,
    ID_SEARCH = 32948,
    ID_SHOW_COMMAND_PANE = 6685,
    ID_BENCH_PANEL = 32943,
    ID_TOOLS_ITEM = 33107,
    ID_TOOLS_ITEM_2 = 33119,
    ID_SHORTCUT_TOOLS = 33631,
    ID_EXPORT_DEVICE_NAMES = 33132,
    ID_LIVE_ACCESS_DEVICES = 1664,
    ID_LIVE_ACCESS_WORKSPACE = 33717,
    ID_LIVE_ACCESS_PANE = 1665,
    ID_OPTIONS = 33019,
    ID_MONITOR_MAP = 33011,
    ID_MONITOR_MAP_START = 34431,
    ID_START_MONITOR = 32955,
    ID_CHECK_UPDATE = 34089,
    ID_START_ALL_MONITORS = 33012,
    ID_STOP_ALL_MONITORS = 33014,
    ID_MONITOR_SETTINGS = 33018,
    ID_LOAD_MONITORS = 33023,
    ID_PROPAGATION_DEFINITIONS = 33606,
    ID_PROPAGATION = 33607,
    ID_TUNE_LIVE_ACCESS = 33072,
    ID_TUNE_LIVE_ACCESS_ALL = 57713,
    ID_LIVE_SETTINGS_PANE = 4039,
    ID_LIVE_SETTINGS = 4037,
    ID_DO_NOT_SCAN = 4030,
    ID_ACTIVATE_LIVE_ACCESS = 33096,
    ID_ROUTE_TABLE_TEXT = 33156,
    // "Windows": the start page.
    ID_SHOW_START_PAGE = 32954,
    ID_ROUTE_TABLE = 33157,
    ID_DEVICE_PANEL = 33589,
    ID_ADD_CALL_MANAGER = 34159,
    ID_ADD_IP_PHONE = 34162,
    ID_ADD_END_SYSTEM = 33124,
    ID_SERVER_BENCHMARK_PAGE = 6697,
    ID_TECH_SUPPORT_LOG = 33598,
    ID_IMPORT_SERVERS = 33742,
    ID_EXPORT_SERVERS = 33743,
    ID_COLLABORATION_IMPORT = 33095,
    ID_COLLABORATION_EXPORT = 33094,
    ID_MANUAL_UPDATE = 34398,
    ID_ADD_UNCLASSIFIED_DEVICE = 33126,
    ID_RELOAD_ACCESS_SETTINGS = 33137,
    ID_IGNORE_MANAGEMENT_IP = 33033,
};

// Module commands that exist only so that their items are enabled.
inline constexpr UINT kEnabledOnlyCommands[] = {33355, 33356, 33357, 33104, 32949, 33009, 33038,
                                                33087, 33105, 33114, 33505, 33117, 33118, 33590,
                                                34160, 34161, 34163, 34164, 33123};

// Help, link, table and tool commands.
enum : UINT {
    ID_HELP_FEEDBACK = 33899,
    ID_HELP_TUTORIAL = 33003,
    ID_HELP_MANUAL = 33021,
    ID_HELP_ONLINE = 33022,
    ID_HELP_FORUM = 34270,
    ID_HELP_EMAIL = 33030,
    ID_NETWORK_DEFINITION_TABLE = 112,
    ID_VENDOR_MODEL_TABLE = 34366,
    ID_INTERNET_BOUNDARY_TABLE = 34340,
    ID_OUI_TABLE = 34756,
    ID_DEVICE_SPEC_TABLE = 34891,  // the workspace's device specs (our own command)
    ID_DEVICE_DATA_TABLES = 34892, // the ribbon's menu of the device data tables (our own)
    ID_DO_NOT_SCAN_CURRENT = 34745,
    ID_DEVICE_ACCESS_TABLES = 34893, // the ribbon's way to the device access tables (our own)
    ID_DATA_SOURCES = 104,
    ID_DATA_SOURCE_SETTINGS = 105,
    ID_CHECK_WORKSPACE = 33151,
    ID_EXTERNAL_TOOLS = 33922,
    ID_DEMO_LIST = 33992,
    ID_DUPLICATE_IP = 3990,
    ID_UNNUMBERED_TABLE = 3988,
    ID_LIVE_NETWORK_SETTINGS = 33543,
    ID_CLI_CREDENTIALS = 57714,
    ID_ROUTE_SUMMARY = 4001,
    ID_ROUTE_SUMMARY_SHARED = 34334,
    ID_ROUTE_CHANGES_SHARED = 34335,
    ID_OPSWARE = 33923,
    ID_BENCHMARK_TASK = 33784,
    ID_DESIGN_NOTES = 33836,
    ID_DESIGN_READER_RULES = 34107,
    ID_DESIGN_READER_RESULTS = 34108,
    ID_SHOW_COMMAND_WINDOW = 33840,
    ID_SHOW_COMMAND_DATA_SET = 34037,
    ID_SHOW_COMMAND_RESULTS = 34022,
    ID_RECEIVER_2057 = 33552,
    ID_START_IM = 33656,
    ID_IM_CONTACTS = 33657,
    ID_SITE_DEVICES = 4165,
    ID_ADD_MPLS_CLOUD = 3975,
    ID_ADD_MPLS_CLOUD_2 = 33951,
    ID_ADD_MPLS_CLOUD_3 = 33952,
    ID_TIP_IP = 33130,
};

// Help commands that do nothing.
inline constexpr UINT kHelpNothingCommands[] = {33474, 33429, 33426, 33455, 33616, 33751, 33806};

// Messages of the frame's commands.
enum : UINT {
    WM_QV_OPTIONS = 0x484,           // 1156: wParam parent window, lParam start page
    WM_QV_IM_MESSAGE = 0x8777,       // 34679: handed to the IM client
    WM_QV_POSTED_OBJECT = 0x480,     // 1152: a posted object, deleted after use
    WM_QV_HIDE_TOOLTIP = 0x481,      // 1153
    WM_QV_ACCEPTED_435 = 0x435,      // answered with 1
    WM_QV_DISPATCH_SHOW_PANE = 1105, // to the message receiver: show a docking pane
    WM_QV_DISPATCH_2057 = 2057,
};

// An object posted to the frame with message 0x480; the frame deletes it
// after use when it says so. The message carries the object's handle from
// PostedObjectHandle, never its address.
class CPostedObject {
public:
    explicit CPostedObject(bool deleteAfterUse) : m_deleteAfterUse(deleteAfterUse) {}
    virtual ~CPostedObject() = default;
    bool DeleteAfterUse() const { return m_deleteAfterUse; }

private:
    bool m_deleteAfterUse;
};

inline constexpr uint32_t kPostedObjectKind = 0x504F424A; // "POBJ"

// Registers object for one message 0x480 and gives the value it carries; the
// frame takes it exactly once, and deletes it when it says so.
inline uintptr_t PostedObjectHandle(CPostedObject* object) {
    return win32::RegisterPayload(object, kPostedObjectKind);
}

// Texts.
inline constexpr const char* kOfflineRefusal =
    "Failed to continue this operation because the mapdesk is currently in offline mode.";
inline constexpr const char* kNoUpdate = "No update to your current version. Please check again later...";
inline constexpr const char* kVendorModelFailed = "Failed to open the vendor model table. ";
inline constexpr const char* kImNotStarted = "IM has not been started. Do you want to start IM?";
inline constexpr const char* kTextFileFilter = "Text File (*.txt)|*.txt|All Files (*.*)|*.*||";
inline constexpr const char* kIgnoreManagementIp =
    "Are you sure you want to ignore all existing management IP settings";
inline constexpr const char* kAddUnclassifiedDevice = "Add Unclassified Device";
inline constexpr const char* kOptionsCaption = "Options";

// Protected levels of the frame's commands.
inline constexpr int kLevelDeviceImports = 5;
inline constexpr int kLevelMonitorShared = 16;
inline constexpr int kLevelMonitorLocal = 15;

} // namespace shell
