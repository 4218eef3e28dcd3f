// Dialog and control numbers and the fixed texts of the access-settings
// dialogs.
#pragma once

namespace discovery {

// The settings dialog and its controls.
enum : unsigned {
    // CLiveSettingDlg::IDD spells out the same 3520 as its own literal, so the two have to change
    // together.
    IDD_LIVE_SETTING = 3520,
    IDD_LOCAL_CLI_HELP = 3517,
    IDC_GROUP = 1460,
    IDC_TABS = 6364,
    IDC_LIST = 6218,
    IDC_DESCRIPTION = 6367,
    IDC_ADD = 6309,
    IDC_EDIT = 6312,
    // Shares its value with the standard Windows IDABORT, so a dialog with this button cannot also
    // hold a standard Abort button.
    IDC_REMOVE = 3,
    IDC_VIEW_INFO = 6385,
    IDC_NOTICE = 6386,
    IDC_NO_WORKSPACE = 6387,
    // 57670 is 0xE146, the number MFC gives its standard ID_HELP command.
    IDC_HELP = 57670,
    IDC_CHECK_DEVICE_COUNT = 242,
    IDC_MOVE_UP = 1865,
    IDC_MOVE_DOWN = 1866,
};

// The entry dialogs and their fields.
enum : unsigned {
    IDD_ADD_USERNAME = 3522,
    IDD_ADD_ENABLE = 3523,
    IDD_ACCESS_ENTRY = 3524,
    // Login and enable fields have separate numbers for alias, user, secret and confirmation. Code
    // that looks up a field should take its number from CAccessEntryDlg::Ids(), where 0 means the
    // dialog lacks that field; no real field may therefore be numbered 0.
    IDC_LOGIN_ALIAS = 6553,
    IDC_LOGIN_USER = 1541,
    IDC_LOGIN_PASSWORD = 1437,
    IDC_LOGIN_CONFIRM = 1439,
    IDC_ENABLE_ALIAS = 1546,
    IDC_ENABLE_USER = 7030,
    IDC_ENABLE_PASSWORD = 1438,
    IDC_ENABLE_CONFIRM = 1440,
    IDC_ENTRY_ADDRESS = 1601,
    IDC_ENTRY_PORT = 1602,
    IDC_ENTRY_MODE = 1603,
    IDC_ENTRY_VERSION = 1604,
};

// kAliasTooLong repeats this limit as plain text, so change both: 31 characters are accepted by
// that wording, 32 are too many.
inline constexpr int kMaxAliasLength = 31;

inline constexpr const char* kTitleLiveSettings = "Live Network Settings";
inline constexpr const char* kTitleSharedSettings = "Shared Network Settings";
inline constexpr const char* kTitleLocalCli = "Local CLI Settings";
// Differs from kTitleLiveSettings by one letter, and the compiler accepts either, so check which
// one a caller means.
inline constexpr const char* kTitleLiveSetting = "Live Setting";
inline constexpr const char* kProductTitle = "Quorvane Mapdesk";

inline constexpr const char* kGroupLocal =
    "Enter all possible private login credentials and jumpboxes for local Telnet/SSH CLI.";
inline constexpr const char* kGroupShared =
    "Define shared Telnet/SSH/SNMP Access Credential and Proxy for all non-interactive live access";
inline constexpr const char* kGroupDefault = "Define Telnet/SSH/SNMP access credentials and proxies";
// The pieces join into one string with nothing between them; the space before each closing quote
// keeps words apart.
inline constexpr const char* kNotUsedHere =
    "Live access to devices is not available on this platform, so these settings are kept with the "
    "workspace but not used here.";
inline constexpr const char* kNoWorkspace =
    "No workspace is open, so there are no access settings to edit. Open a workspace first.";

inline constexpr const char* kOffline =
    "Failed to continue this operation because the mapdesk is currently in offline mode.";
inline constexpr const char* kSelectToEdit = "Please select an item to edit.";
inline constexpr const char* kSelectToRemove = "Please select an item to remove.";
inline constexpr const char* kConfirmRemove = "Are you sure you want to remove this item?";
inline constexpr const char* kSelectOne = "Please select one item.";
inline constexpr const char* kSelectServer = "Please select a Network Server to view the information";
inline constexpr const char* kReminder =
    "In order to discover the live devices via Telnet/SSH and SNMP,\nplease add the possible live access "
    "credentials,SNMP RO and\nat least one Network Server in Live Network Setting.";

// Refusals of an entry.
inline constexpr const char* kAliasEmpty = "The alias cannot be empty.";
inline constexpr const char* kEnterAlias = "Please enter the alias.";
inline constexpr const char* kAliasTooLong = "Please enter no more than 31 characters.";
inline constexpr const char* kAliasCharacters =
    "The alias cannot contain any of the following characters:\r\n/?\\*:\"<>|";
inline constexpr const char* kLoginMismatch =
    "Password and confirmation password do not match, please try again.";
inline constexpr const char* kEnableMismatch =
    "Password and Confirm password do not match, please try again.";
inline constexpr const char* kLoginEmpty = "Either username or password cannot be empty.";
// Suits a new entry; in an edit an empty secret means that the stored one stays.
inline constexpr const char* kEnterEnable = "Please enter the enable password.";
inline constexpr const char* kEnterCommunity = "Please enter the SNMP community string.";
inline constexpr const char* kEnterAddress = "Please enter a valid IP address, for example 10.1.1.1.";
// Ports are 16-bit numbers, so 65535 is the highest, and both 0 and 65536 are out of range.
inline constexpr const char* kPortRange = "The port number must be between 1 and 65535.";
inline constexpr const char* kAliasExists = "The alias already exists,please enter a different alias.";
inline constexpr const char* kAddEnableFailed = "The system failed to add the enable password.";
// Names no kind, so it fits any entry, while enable passwords have their own wording below.
inline constexpr const char* kUpdateFailed = "The system failed to update the setting.";
inline constexpr const char* kUpdateEnableFailed = "The system failed to update the enable password.";

} // namespace discovery
