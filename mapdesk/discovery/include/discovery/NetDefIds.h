// Ids and texts of the network definition table window and its row dialog.
#pragma once

namespace discovery::netdef {

// The window's template and form, and its controls.
constexpr unsigned kFormId = 4367;
constexpr unsigned kListId = 7026;
constexpr unsigned kAddId = 1039;
constexpr unsigned kEditId = 687;
constexpr unsigned kDeleteId = 3431;
constexpr unsigned kImportId = 654;
constexpr unsigned kExportId = 655;
constexpr unsigned kApplyId = 247;
constexpr unsigned kCloseId = 2;

// The context menu's choices.
enum MenuChoice { kMenuAdd = 1, kMenuEdit, kMenuDelete, kMenuImport, kMenuExport, kMenuApply, kMenuApplyAll };

// The row dialog and its controls.
constexpr unsigned kRowDialogId = 4370;
constexpr unsigned kHostnameId = 765;
constexpr unsigned kRangesId = 7027;
constexpr unsigned kRegexRadioId = 7028;
constexpr unsigned kNormalRadioId = 572;
constexpr unsigned kTypeComboId = 691;
constexpr unsigned kDriverComboId = 7023;
constexpr unsigned kPickHostId = 242;
constexpr unsigned kPickDialogId = 4372;
constexpr unsigned kPickListId = 7030;

constexpr const char* kBoxTitle = "Quorvane Ke Mapdesk";
constexpr const char* kSelectOne = "Please select one item. ";
constexpr const char* kSelectAtLeastOne = "Please select one item at least. ";
constexpr const char* kAskDelete = "Are you sure to delete?";
constexpr const char* kUnknownError = "Unknown error.";
constexpr const char* kFileFilter = "ND table(*.csv)|*.csv|All File(*.*)|*.*||";
constexpr const char* kEmptyFile = "The file is empty or error format. ";
constexpr const char* kExported = "Finished to export the network definition table.";
constexpr const char* kExportFailed = "Some errors happened.";

constexpr const char* kBadRange = "IP range is invalid.";
constexpr const char* kBadRegex = "Hostname isn't a regular expression. ";
constexpr const char* kNoKind = "Please select regular expression or normal string. ";
constexpr const char* kNoType = "Device Type can not be empty. ";
constexpr const char* kNoDriver = "Device Driver can not be empty. ";
constexpr const char* kNothingEntered =
    "Please enter the value for the field Hostname or the IP address range.";
constexpr const char* kSaveFailed = "Failed to save the ND info. ";
// The first driver entry: a row may leave the driver to the device.
constexpr const char* kNoDriverEntry = "(none)";

} // namespace discovery::netdef
