// Ids and texts of the grid dialogs: find, replace and the column dialog.
#pragma once

namespace widgetry {

// Dialog ids run from 8301 and control ids from 8310, so the two groups do not overlap; the enum
// is unscoped, so its values convert by themselves to the plain integers that window calls take.
enum GridDialogIds {
    IDD_GRID_FIND = 8301,
    IDD_GRID_REPLACE = 8302,
    IDD_GRID_COLUMNS = 8303,
    IDC_GRID_FIND_TEXT = 8310,
    IDC_GRID_COLUMN_ONLY = 8311,
    IDC_GRID_REPLACE_TEXT = 8312,
    IDC_GRID_FIND_NEXT = 8313,
    IDC_GRID_REPLACE = 8314,
    IDC_GRID_REPLACE_ALL = 8315,
    IDC_GRID_COLUMN_LIST = 8316,
};

// Being inline, each text is one object shared by all the sources that include the header, with no
// separate definition needed.
inline constexpr const char* kGridFindCaption = "Find";
inline constexpr const char* kGridReplaceCaption = "Replace";
inline constexpr const char* kGridFindWhat = "Find what:";
inline constexpr const char* kGridReplaceWith = "Replace with:";
inline constexpr const char* kGridColumnOnly = "This column only";
inline constexpr const char* kGridVisibilityCaption = "Column Visibility";
inline constexpr const char* kGridProtectionCaption = "Column Protection";
inline constexpr const char* kGridVisible = "Visible";
inline constexpr const char* kGridEditable = "Editable";
inline constexpr const char* kGridColumn = "Column";
// "Replaced the text in %d cells."
inline constexpr const char* kGridReplacedCells = "Replaced the text in %d cells.";

} // namespace widgetry
