// Control ids, messages and texts of the vendor-and-model table window, its
// definition dialog and its find dialog.
#pragma once

#include "win32/Win32Types.h"

namespace devicedata::vendormodel {

// The table window's form and the controls on it.
inline constexpr UINT IDD_VENDOR_MODEL_FORM = 104;
// A control number has to be unique within its own window, because WM_COMMAND carries it as a bare
// 16-bit value beside the notification code. It need not be unique across windows, so compare it
// only with the other ids of the same group before adding one.
inline constexpr int IDC_VM_LIST = 6690;
inline constexpr int IDC_VM_TYPE_TREE = 1366;
inline constexpr int IDC_VM_ADD = 1039;
inline constexpr int IDC_VM_EDIT = 1371;
inline constexpr int IDC_VM_DELETE = 3431;
inline constexpr int IDC_VM_CHECK_UPDATE = 370;
inline constexpr int IDC_VM_EXPORT = 655;
inline constexpr int IDC_VM_IMPORT = 654;
inline constexpr int IDC_VM_SEARCH = 693;
inline constexpr int IDC_VM_CLOSE = 1320;
inline constexpr int IDC_VM_CHANGE_ICON = 1317;
inline constexpr int IDC_VM_ICON_CAPTION = 6607;
inline constexpr int IDC_VM_ICON_AREA = 6349;
inline constexpr int IDC_VM_LINE = 1466;

// The definition dialog.
inline constexpr UINT IDD_VENDOR_MODEL_DLG = 116;
inline constexpr int IDC_VMD_OID = 5309;
inline constexpr int IDC_VMD_DEVICE_TYPE = 668;
inline constexpr int IDC_VMD_VENDOR = 121;
inline constexpr int IDC_VMD_MODEL = 1140;
inline constexpr int IDC_VMD_DRIVER = 122;
// 1317 and 6349 are also the numbers of IDC_VM_CHANGE_ICON and IDC_VM_ICON_AREA, so the number
// alone does not tell the dialog's controls from the table window's; look them up through the
// window that owns them.
inline constexpr int IDC_VMD_CHANGE_ICON = 1317;
inline constexpr int IDC_VMD_ICON_AREA = 6349;
inline constexpr int IDC_VMD_AUTO_UPDATE = 268;
inline constexpr int IDC_VMD_CPU_OID = 7034;
inline constexpr int IDC_VMD_MEMORY_OID = 7035;

// The find dialog.
inline constexpr UINT IDD_FIND_VENDOR_MODEL = 34131;
inline constexpr int IDC_FVM_KEYWORD = 2626;

// Context menu of the list.
inline constexpr UINT ID_VM_MENU_IMPORT = 1;
// Menu ids start at 1 because a Win32 popup menu asked to return the choice reports 0 when nothing
// was chosen.
inline constexpr UINT ID_VM_MENU_EXPORT = 2;

// Messages the view accepts.
inline constexpr UINT WM_VM_ADD_CONFIRMED = 2024;
// The messages lie in the private range that starts at WM_USER (1024): 1125 is WM_USER + 101. Such
// numbers have a meaning only for the window that receives them.
inline constexpr UINT WM_VM_IMPORT_PROGRESS = 1125;
inline constexpr UINT WM_VM_ADD_ROW = 1126;
inline constexpr UINT WM_VM_LOCATE_DRIVER = 1127;
// Out of numeric order: 2025 follows WM_VM_ADD_CONFIRMED (2024), while the others run from 1125 to
// 1129. A new message has to avoid both runs.
inline constexpr UINT WM_VM_RELOAD_LIST = 2025;
inline constexpr UINT WM_VM_RELOAD_TREE = 1128;
inline constexpr UINT WM_VM_UPDATE_DONE = 1129; // the online fetch ended (worker to view)

// The prefix under which vendors' private enterprise numbers are registered. It ends in a dot so
// that the vendor's own number can be typed straight after it.
inline constexpr const char* kDefaultOid = "1.3.6.1.4.1.";
// Nine column names, in the order of the nine cells ExportCells gives for a row. Import knows this
// row by its type cell: "Device Type" has no leading number, so it reads as type 0 and is skipped.
inline constexpr const char* kCsvHeader =
    "OID,Device Type,Driver,Vendor,Model,Icon,Retrive CPU,Retrive Memory,Auto Update";

// Texts.
inline constexpr const char* kRefusalTitle = "Quorvane Mapdesk";
inline constexpr const char* kOfflineText =
    "Failed to continue this operation because the mapdesk is currently in offline mode.";
inline constexpr const char* kSelectItem = "Please select an item.";
inline constexpr const char* kAskDelete = "Are you sure you want to delete the item?";
inline constexpr const char* kNoDriverMatch = "Can not find the corresponding vendor model.";
inline constexpr const char* kTextNotFound = "The specific text was not found.";
// What the greyed driver box names: drivers come from a module this
// platform lacks.
inline constexpr const char* kDriverList = "The driver list";
inline constexpr const char* kNoRight =
    "The operation requires higher privilege level than your current account has. Please contact your "
    "Quorvane administrator for more details";
// A printf-style format: %s takes a C string, so a std::string has to be passed through c_str().
inline constexpr const char* kDeleteFailed = "The definition could not be deleted: %s";
inline constexpr const char* kDialogCaption = "Vendor Model Definition";
inline constexpr const char* kBadOid = "Please input valid OID.";
inline constexpr const char* kBadVendor = "Please input valid vendor.";
inline constexpr const char* kStarVendor = "The vendor cannot contain the character of *.";
inline constexpr const char* kStarModel = "The model cannot contain the character of *.";
inline constexpr const char* kUpdateFailed = "Failed to update Vendor Model.";
inline constexpr const char* kOidTaken =
    "The OID is already in the Vendor Model table, please enter another one.";
inline constexpr const char* kFindCaption = "Find Vendor and Model";
inline constexpr const char* kInputKeyword = "Please input keyword.";
inline constexpr const char* kExportFailed = "Vendor and model is exported failed.";
inline constexpr const char* kExportDone = "Exporting vendor and model has been finished.";
inline constexpr const char* kNoFile = "The file does not exist.";
inline constexpr const char* kProgressTitle = "Vendor Model";
inline constexpr const char* kImporting = "Importing vendor model data...";
inline constexpr const char* kImportUnreadable = "The file could not be read as a vendor model table: %s";
inline constexpr const char* kImportStoreFailed = "Some vendor model definitions could not be stored.";
// %d takes an int; a count held as size_t needs a cast first.
inline constexpr const char* kUpdatedCount = "%d vendor model item(s) have been updated.";
inline constexpr const char* kUpdateCompleted = "Checking for updates completed.";
inline constexpr const char* kUpdateFailedText = "Checking for updates failed.";
inline constexpr const char* kChecking = "Checking for vendor model updates...";
inline constexpr const char* kAllTypes = "All";

} // namespace devicedata::vendormodel
