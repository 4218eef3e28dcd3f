// Control numbers and fixed texts of the credential file export and import.
#pragma once

namespace discovery {

enum : unsigned {
    IDC_EXPORT = 655,
    IDC_IMPORT = 654,
};

inline constexpr const char* kSelectFolder = "Select a folder";
inline constexpr const char* kFolderNotEmpty = "This folder is not empty, would you like to continue?";
inline constexpr const char* kFolderQuestionTitle = "Quorvane Ke Mapdesk";
inline constexpr const char* kExportHoldsSecrets =
    "The exported files hold the logins, passwords and SNMP community strings of these settings. "
    "The secrets are sealed with your own key, so only you can import them, but anyone who can read "
    "the files learns the aliases, user names and addresses. The files are made readable by you only; "
    "keep them in a private folder.\n\nDo you want to export them?";
inline constexpr const char* kExportFailed = "Some of the credential files could not be written.";
// Followed by a line break and the reason.
inline constexpr const char* kImportRefused = "Nothing was imported; the access settings are unchanged.";

} // namespace discovery
