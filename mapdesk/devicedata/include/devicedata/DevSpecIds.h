// Control ids and texts of the device spec table and its dialog.
#pragma once

#include "widgetry/ImportExportMenu.h"

namespace devicedata::devspec {

// The table's window: template and form, its list and buttons.
inline constexpr unsigned IDD_DEVSPEC_FORM = 109;
inline constexpr unsigned IDC_DEVSPEC_LIST = 6690;
inline constexpr unsigned IDC_DEVSPEC_ADD = 1039;
inline constexpr unsigned IDC_DEVSPEC_MODIFY = 1371;
inline constexpr unsigned IDC_DEVSPEC_DELETE = 3431;
// Entries of the list's context menu.
inline constexpr unsigned kMenuImport = widgetry::kMenuImport;
// Both menu ids are taken from widgetry/ImportExportMenu.h rather than numbered here, so
// renumbering them there changes this list's entries too.
inline constexpr unsigned kMenuExport = widgetry::kMenuExport;

// The add and modify dialog.
inline constexpr unsigned IDD_ADD_DEVSPEC = 3983;
inline constexpr int IDC_SPEC_VENDOR = 6694;
inline constexpr int IDC_SPEC_MODEL = 6695;
inline constexpr int IDC_SPEC_DEVICE_TYPE = 6696;
// Control ids need to be unique only within one dialog: 1536 and 1437 also name edits on the
// filter-script page, so never look these up on another window.
inline constexpr int IDC_SPEC_CPU = 1536;
inline constexpr int IDC_SPEC_MEMORY = 1437;
inline constexpr int IDC_SPEC_CONFIG = 1438;
inline constexpr int IDC_SPEC_ROUTE_TABLE = 6697;
inline constexpr int IDC_SPEC_ROUTE_COUNT = 6698;
inline constexpr int IDC_SPEC_ARP = 6699;
inline constexpr int IDC_SPEC_MAC = 6700;
inline constexpr int IDC_SPEC_CDP = 6701;
// This id lies outside the 6694 to 6706 run, as do CPU, memory and configuration, and the ids
// below are not in numeric order. Address each field by its constant, not by counting up from the
// first.
inline constexpr int IDC_SPEC_STP = 6779;
inline constexpr int IDC_SPEC_STOP_PAGING = 6702;
inline constexpr int IDC_SPEC_EXIT = 6705;
inline constexpr int IDC_SPEC_PRIVILEGE = 6703;
inline constexpr int IDC_SPEC_INVALID = 6704;
inline constexpr int IDC_SPEC_PWD_INTERVAL = 6706;

inline constexpr const char* kTitle = "Device Spec";
inline constexpr const char* kProductTitle = "Quorvane Ke Mapdesk";
inline constexpr const char* kShortTitle = "Quorvane Mapdesk";
inline constexpr const char* kStoreTitle = "Quorvane";

inline constexpr const char* kSelectItem = "Please select an item.";
inline constexpr const char* kAskDelete = "Do you want to delete device spec info?";
// Ends in a colon and a space because the reason is appended directly; the two "could not be read"
// texts below work the same way.
inline constexpr const char* kDeleteFailed = "The device spec could not be deleted: ";
// Pairs of shown text and pattern separated by "|", with "||" closing the list, as the MFC file
// dialog expects.
inline constexpr const char* kFileFilter = "Export (*.csv)|*.csv||";
inline constexpr const char* kExportFailed = "Device spec is exported failed.";
inline constexpr const char* kExported = "Exporting device spec has been finished.";
inline constexpr const char* kNoFile = "The file does not exist.";
inline constexpr const char* kCannotRead = "The file could not be read: ";
inline constexpr const char* kCannotLoad = "The device specs could not be read: ";
inline constexpr const char* kImported = "Importing device spec has been finished.";
inline constexpr const char* kImportStopped =
    "Importing device spec stopped at line %d: %s\n%d of %d device specs were stored.";
inline constexpr const char* kAskCommands =
    "The file sets these CLI commands, which devices of these models will run:\n\n%s\nDo you want to import "
    "the device specs?";
// Closes a shortened command list; with 20 of 25 commands listed it reads "... and 5 more". Its
// newline keeps it a line of its own within the question's %s.
inline constexpr const char* kMoreCommands = "... and %d more\n";
inline constexpr const char* kOffline =
    "Failed to continue this operation because the mapdesk is currently in offline mode.";
inline constexpr const char* kNoRight =
    "The operation requires higher privilege level than your current account has. Please contact your "
    "Quorvane administrator for more details";
// This text and the next carry their own line end, so anything appended starts on a new line.
inline constexpr const char* kTypeNull = "Device Type is null.\n";
inline constexpr const char* kTypeError = "Device Type error!\n";
inline constexpr const char* kAddFailed = "Add Device Spec failed.";
inline constexpr const char* kUpdateFailed = "Update Device Spec failed.";

} // namespace devicedata::devspec
