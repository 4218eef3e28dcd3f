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
    ID_RT_SORT_UP = 3004,
    ID_RT_SORT_DOWN = 3005,
    ID_RT_ADD_RECORD = 3010,
    ID_RT_REMOVE_RECORD = 3011,
    ID_RT_REFRESH = 3014,
    ID_RT_SAVE_CSV = 3015,
    ID_RT_REVEAL = 3021,
    ID_RT_SAVE_TABLE = 57603,
};

// The message of the in-process message receiver that opens the dialog.
inline constexpr unsigned kMsgDeviceAccessTables = 1100;

inline constexpr const char* kRtGridCaption = "Grid Dialog";
inline constexpr const char* kRtAskSave = "Save the changes to the device access tables?";
inline constexpr const char* kRtNotYet = "This table is not in this version yet.";
inline constexpr const char* kRtNoWorkspace = "Please open or create a workspace first.";
inline constexpr const char* kRtNoWorkspaceCaption = "Quorvane";
inline constexpr const char* kRtShowPassword = "Show password";
inline constexpr const char* kRtHidePassword = "Hide password";
inline constexpr const char* kRtCsvFilter = "Excel file(*.csv)|*.csv|Text File(*.txt)|*.txt|";

} // namespace discovery
