// Ids and texts of the settings-database grid and the device access tables dialog.
#pragma once

namespace discovery {

enum SettingsDbIds {
    IDD_RT_GRID = 1542,
    IDC_RT_TABS = 1460,
    IDC_RT_GRID = 160,
    IDC_RT_SAVE = 1510,
    IDC_RT_ADD = 1511,
    IDC_RT_DELETE = 1512,
    // The grid's commands.
    ID_RT_NUMBER_COLUMN = 3001,
    ID_RT_COLUMN_VISIBILITY = 3002,
    ID_RT_COLUMN_PROTECTION = 3003,
    ID_RT_SORT_UP = 3004,
    ID_RT_SORT_DOWN = 3005,
    ID_RT_PRESORT = 3006,
    ID_RT_NO_PRESORT = 3007,
    ID_RT_FIXED_COLUMN = 3008,
    ID_RT_NO_FIXED_COLUMN = 3009,
    ID_RT_ADD_RECORD = 3010,
    ID_RT_REMOVE_RECORD = 3011,
    ID_RT_COPY_FOCUS_ROW = 3012,
    ID_RT_FILL_INCREMENTALLY = 3013,
    ID_RT_REFRESH = 3014,
    ID_RT_SAVE_CSV = 3015,
    ID_RT_TRANSLATION = 3016,
    ID_RT_FIND = 3017,
    ID_RT_REPLACE = 3018,
    ID_RT_TELNET_SERVER = 3019,
    ID_RT_TELNET_JUMPBOX = 3020,
    ID_RT_REVEAL = 3021,
    ID_RT_SAVE_TABLE = 57603,
};

// Notification codes of control 160 (NM_RTGRIDVIEW records).
enum RtGridNotify : int {
    kRtGridBeginEdit = -105,
    kRtGridEndEdit = -106,
    kRtGridRightClick = -5,
    kRtGridPickReference = 101,
};
// The tab control's notification of a changed selection (control 1460).
inline constexpr int kRtTabSelChange = -551;

// The message of the in-process message receiver that opens the dialog.
inline constexpr unsigned kMsgDeviceAccessTables = 1100;

inline constexpr const char* kRtGridCaption = "Grid Dialog";
inline constexpr const char* kRtAskSave = "Save the changes to the device access tables?";
inline constexpr const char* kRtRowDataError = "Row data error, cannot continue.";
inline constexpr const char* kRtNoWorkspace = "Please open or create a workspace first.";
inline constexpr const char* kRtNoWorkspaceCaption = "Quorvane";
inline constexpr const char* kRtShowPassword = "Show password";
inline constexpr const char* kRtHidePassword = "Hide password";
inline constexpr const char* kRtCsvFilter = "Excel file(*.csv)|*.csv|Text File(*.txt)|*.txt|";

// The grid's record commands, its saving and the item picker.
inline constexpr const char* kRtRemoveRowError =
    "The system failed to remove this row due to an error in the row data.";
inline constexpr const char* kRtRemoveFailed = "The Mapdesk failed to remove this record.";
inline constexpr const char* kRtCopyFailed = "The system failed to copy rows in the area.";
inline constexpr const char* kRtFillFailed = "The system failed to fill the data incrementally.";
inline constexpr const char* kRtAddFailed = "The system failed to add a record.";
inline constexpr const char* kRtSavedPrefix = "Successfully saved '";
inline constexpr const char* kRtSaveFailedPrefix = "Failed to save '";
inline constexpr const char* kRtSavedSuffix = "' data.";
inline constexpr const char* kRtSelectItem = "Please select an item";

} // namespace discovery
