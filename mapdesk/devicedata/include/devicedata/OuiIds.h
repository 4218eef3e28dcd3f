// Ids and texts of the MAC vendor (OUI) table window, its entry dialog and
// its online update and import.
#pragma once

#include "widgetry/ImportExportMenu.h"

namespace devicedata::oui {

// Form 3973 and its controls.
inline constexpr unsigned kFormId = 3973;
// A control is looked up by its number, so these ids have to equal the ones in the form's
// resource; changing one side alone makes the lookup fail.
inline constexpr unsigned kListId = 6692;
inline constexpr unsigned kUpdateId = 370;
inline constexpr unsigned kAddId = 1039;
inline constexpr unsigned kModifyId = 1371;
inline constexpr unsigned kSearchId = 693;
inline constexpr unsigned kDeleteId = 3431;
// The list's context menu.
inline constexpr unsigned kMenuImport = widgetry::kMenuImport;
// Both menu ids are taken from the shared import/export menu rather than numbered here, so a
// handler for them keeps matching if that menu is renumbered.
inline constexpr unsigned kMenuExport = widgetry::kMenuExport;

// The entry dialog, template 4301.
inline constexpr unsigned kDialogId = 4301;
inline constexpr unsigned kPrefixEditId = 6574;
inline constexpr unsigned kVendorEditId = 766;

// The update service's list of OUIs.
inline constexpr int kServiceType = 5;

inline constexpr const char* kTitle = "OUI Information";
inline constexpr const char* kBoxTitle = "Quorvane Ke Mapdesk";
// Shows the form of a prefix: six hex digits without separators, the first three bytes of a MAC
// address such as 00:e0:fc.
inline constexpr const char* kPrefixPrompt = "e.g. 00e0fc";
inline constexpr const char* kSelectItem = "Please select an item.";
inline constexpr const char* kAskDelete = "Are you sure to delete the item(s)?";
inline constexpr const char* kBadPrefix = "The MAC prefix is invalid.";
// "Less than 255" makes 254 the greatest length this text allows; a changed limit needs changed
// wording.
inline constexpr const char* kVendorTooLong = "The length of Vendor must be less than 255.";
inline constexpr const char* kVendorEmpty = "The Vendor is empty.";
inline constexpr const char* kPrefixKnown =
    "The MAC Prefix is already in OUI Information table,please enter another one.";
inline constexpr const char* kModifyFailed = "Failed to modify OUI Information.";
inline constexpr const char* kUpdateTitle = "Update OUI Information";
// A printf-style format that takes exactly one int: 12 gives "Update 12 OUI information item(s)."
inline constexpr const char* kUpdated = "Update %d OUI information item(s).";
inline constexpr const char* kCheckDone = "Checking for updates completed.";
inline constexpr const char* kCheckFailed = "Checking for updates failed.";
inline constexpr const char* kImportTitle = "Importing OUI Information";
inline constexpr const char* kImportDone = "Importing OUI Information finished.";
inline constexpr const char* kImportFailed = "Importing OUI Information failed.";
inline constexpr const char* kNoFile = "The file does not exist.";
inline constexpr const char* kExportFailed = "OUI Information is exported failed.";
inline constexpr const char* kExportDone = "Exporting OUI Information finished.";
inline constexpr const char* kDeleteFailed = "Failed to delete OUI Information.";
inline constexpr const char* kStoreFailed = "Failed to store OUI Information.";
inline constexpr const char* kFindTitle = "Find OUI Information";
// Names three comma-separated columns and holds no line break, so the writer has to end the line
// itself.
inline constexpr const char* kExportHeader = "ID,MAC Prefix,Vendor";
// File dialog filter: a description and its pattern separated by "|", with "||" closing the list.
inline constexpr const char* kFileFilter = "Export (*.csv)|*.csv||";

} // namespace devicedata::oui
