// The map browser's window ids, commands, settings and texts, one block per
// part of it: the view, the thumbnail loader, the window with its commands,
// and the map tip.
#pragma once

namespace mapbrowser {

// The view: view modes, tips, keys and help.
inline constexpr unsigned ID_VIEW_SMALLICON = 59408;
// MFC's standard view commands run from 0xE810 to 0xE813 in the order small, large, list, details,
// so the large icons come second here. They are fixed by the framework and must keep these values.
inline constexpr unsigned ID_VIEW_LARGEICON = 59409;
inline constexpr unsigned ID_VIEW_LIST = 59410;
inline constexpr unsigned ID_VIEW_DETAILS = 59411;
inline constexpr unsigned ID_THUMBNIAL_VIEWS = 34767;
inline constexpr unsigned ID_THUMBNIAL_SHOWTIP = 34762;
inline constexpr unsigned ID_THUMBNAIL = 34723; // accelerator table
// The framework's own File New id (0xE100). MFC offers a command to the active view before the
// application, so a handler in the browser's view takes it first while the browser is active.
inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned IDB_BITMAP_MAPCENTER_MAP = 4293;
inline constexpr unsigned IDB_BITMAP_MAPCENTER_VISIO = 4294;
inline constexpr unsigned IDI_ICON_TOVISO = 3798;
inline constexpr unsigned IDI_ICON_L3MAP = 3673;
inline constexpr unsigned IDI_ICON_L2MAP = 3672;
// 0x20000 is the base MFC adds to a resource id to form its help context, so 2712 is the part that
// belongs to the browser.
inline constexpr unsigned kHelpContext = 0x20000 + 2712; // 133784
namespace text {
inline constexpr const char* kListViewName = "ListView";
// With the escapes resolved the value is \\Recent Maps. The two leading backslashes keep it from
// being equal to a folder path that starts with a drive letter.
inline constexpr const char* kRecentMaps = "\\\\Recent Maps";
inline constexpr const char* kSharedMaps = "SharedMaps";
// Ends with a separator, so a name can be appended directly.
inline constexpr const char* kServerFolder = "\\\\Quorvane Server\\";
inline constexpr const char* kName = "Name";
inline constexpr const char* kSize = "Size";
inline constexpr const char* kDateModified = "Date Modified";
// Takes text, so a number must be formatted before it goes in. The details sort reads the cell
// back through ListColumnSorter::NumberFromText, which needs the KB suffix to scale by 1024:
// "1,234 KB" counts as 1263616.
inline constexpr const char* kSizeKb = "%s KB";
// Gives text such as 2024-03-05 14:07, the same shape as the "yyyy-MM-dd HH:mm" form
// ListColumnSorter::DateFromText tries. Change both together, or dates may no longer be read and
// their rows would stay unsorted. Seconds are dropped, so files changed within the same minute
// compare equal and keep their order.
inline constexpr const char* kDateFormat = "%Y-%m-%d %H:%M";
} // namespace text
// The user's "canvas.ini".
namespace setting {
// Not the section of CDlgOpenVisioOption, which is spelled "PreviewMaps" and lies in the global
// settings.
inline constexpr const char* kPreviewMapSection = "PreviewMap";
inline constexpr const char* kShowTipKey = "ShowTip";
inline constexpr const char* kMapCenterSection = "MapCenter";
inline constexpr const char* kStatusWidthKey = "NWidth";
} // namespace setting

// The thumbnail loader.
namespace loader {
inline constexpr const char* kLogCategory = "gui";
// Has no format field, unlike the search lines below; the thread id has to be appended after the
// colon.
inline constexpr const char* kStartLine = "CThumbnailVisioMapView::LoadThumbNail, thread id is:";
inline constexpr const char* kExitLine = "CThumbnailVisioMapView::LoadThumbNail exit, thread id is:";
inline constexpr const char* kSearchLogCategory = "MapCenter";
inline constexpr const char* kEnterSearch = "Enter search logic for %s";
inline constexpr const char* kLeaveSearch = "Leave search logic for %s";
} // namespace loader

// The window and its commands.
inline constexpr unsigned IDR_TOOLBAR_OPTION = 4272;
inline constexpr unsigned ID_THUMBNIAL_SEARCH = 34761;
// CButtonOptions::KindOfButton turns a button's id into the kind filter, so a further button needs
// a mapping there as well as an id here.
inline constexpr unsigned IDC_OPTION_VIEWALL = 6190;
inline constexpr unsigned IDC_OPTION_VIEWVISIO = 6191;
inline constexpr unsigned IDC_OPTION_VIEWDGRAPH = 6192;
inline constexpr unsigned ID_INDICATOR_PREVIEWMAPS_NEXT = 4312;
inline constexpr unsigned ID_INDICATOR_PREVIEWMAPS_PREVIOUS = 4313;
inline constexpr unsigned ID_INDICATOR_VIEW = 4314;
inline constexpr unsigned ID_INDICATOR_LOGO = 4315;
inline constexpr unsigned IDI_MAP_BROWSER = 286; // the window's small icon
// ContextMenuCommands uses 0 for a separator, so a menu command must never have that id.
inline constexpr unsigned ID_THUMBNAIL_OPENBYQUORVANE = 34716;
inline constexpr unsigned ID_THUMBNAIL_OPENBYVISIO = 34717;
inline constexpr unsigned ID_THUMBNAIL_LOCATEONDISK = 34718;
inline constexpr unsigned ID_THUMBNAIL_DELETEFROMDISK = 34719;
inline constexpr unsigned ID_THUMBNAIL_COPYFULLPATH = 34720;
inline constexpr unsigned ID_THUMBNAIL_UPLOADTOMS = 34721;
inline constexpr unsigned ID_THUMBNAIL_OPEN = 34722;
// Differs from the id ending in DISK only by its last letter, and lies outside the run 34716 to
// 34722, so a handler for that range would not receive it.
inline constexpr unsigned ID_THUMBNAIL_DELETEFROMDISKS = 34758;
inline constexpr unsigned ID_THUMBNAIL_OPENBYCHOOSE = 34766;
// Posted to the main window after a file opened: arrange the new window.
inline constexpr unsigned kMsgArrangeNewWindow = 1198;
namespace text {
inline constexpr const char* kWindowTitle = "Preview Map";
inline constexpr const char* kToolBarName = "Standard";
// IsSearchText rejects a text equal to the hint it is given. The box must therefore show the same
// string that is passed there, or the hint itself would be searched for.
inline constexpr const char* kSearchHint = "eg. R1 R2 R3";
inline constexpr const char* kLogoCaption = "Application Logo";
inline constexpr const char* kFolderPaneInitial =
    "<TextBlock VerticalAlignment='Center'><Bold><Run Foreground='#365f91'>Folder</Run> <Run "
    "Foreground='Black'>Software</Run></Bold></TextBlock>";
// The folder becomes part of XML-style markup, so an ampersand or a less-than sign in its name, as
// in R&D, must be escaped before it is inserted.
inline constexpr const char* kFolderPaneFormat =
    "<TextBlock VerticalAlignment='Center'><Bold><Run Foreground='#365f91'>Folder: </Run> <Run "
    "Foreground='Black'>%s</Run></Bold></TextBlock>";
// A tab in a menu text moves what follows into the shortcut column. That part is display only:
// changing it does not change which key runs the command.
inline constexpr const char* kOpenInProgramMenu = "Open in Quorvane \tEnter";
inline constexpr const char* kOpenInVisioMenu = "Open in Visio";
inline constexpr const char* kChooseProgramMenu = "Choose Default Program...";
inline constexpr const char* kLocateMenu = "Locate on Disk \tCtrl+Enter";
inline constexpr const char* kDeleteMenu = "Delete from Disk \tCtrl+Delete";
inline constexpr const char* kDeleteManyMenu = "Delete Map Files";
inline constexpr const char* kCopyPathMenu = "Copy Full Path";
inline constexpr const char* kUploadMenu = "Upload to Mainyard Server...";
inline constexpr const char* kOpenMenu = "Open \tEnter";
inline constexpr const char* kFilesDoNotExist = "The file(s) do not exist.";
// Starts with a space because it follows the path directly: C:\maps\a.dgraph was not found.
inline constexpr const char* kWasNotFound = " was not found.";
// The opening quote ends this part and the closing quote starts the tail, so the path goes between
// them without quotes of its own.
inline constexpr const char* kLocateErrorHead = "Locate File \"";
inline constexpr const char* kLocateErrorTail = "\" Error";
// The tool bar's commands.
inline constexpr const char* kSearchCaption = "Search";
inline constexpr const char* kShowTipCaption = "Show Tip";
inline constexpr const char* kViewsCaption = "Views";
inline constexpr const char* kViewAllCaption = "All";
inline constexpr const char* kViewVisioCaption = "Visio";
inline constexpr const char* kViewMapsCaption = "Maps";
inline constexpr const char* kLargeIconsCaption = "Large Icons";
inline constexpr const char* kSmallIconsCaption = "Small Icons";
inline constexpr const char* kListCaption = "List";
inline constexpr const char* kDetailsCaption = "Details";
inline constexpr const char* kPreviousMapTip = "Previous Map";
inline constexpr const char* kNextMapTip = "Next Map";
} // namespace text
inline constexpr int kSearchBoxWidth = 150;
inline constexpr int kSearchHistoryMax = 5;
inline constexpr int kStatusMinHeight = 30;
inline constexpr int kFolderPaneWidth = 330;
inline constexpr int kStatusWidthDefault = 150;
inline constexpr unsigned kFolderPaneStyle = 0x200;

// The map tip.
inline constexpr unsigned IDD_DIALOG_MAPTIP = 4306;
namespace tip {
inline constexpr unsigned IDC_PICTURE = 543;
inline constexpr unsigned IDC_BAND_LINE = 6935;
inline constexpr unsigned IDC_DETAILS = 6801;
inline constexpr unsigned IDC_MODIFIED = 413;
inline constexpr unsigned IDC_SIZE = 417;
inline constexpr unsigned IDC_FOLDER = 412;
inline constexpr unsigned IDC_CREATED = 416;
inline constexpr unsigned IDC_CURSOR_MOVE = 1043;
inline constexpr unsigned IDC_CURSOR_HAND = 4323;
// OnTimer tells the two timers apart by id alone, and setting a timer with an id already in use on
// the window replaces the earlier one, so the hide and show ids must differ.
inline constexpr unsigned kHideTimer = 6000;
inline constexpr unsigned kShowTimer = 6001;
inline constexpr unsigned kHideDelayMs = 3000;
// A show cancelled within this second leaves the tip unopened, so passing quickly over files need
// not flash it.
inline constexpr unsigned kShowDelayMs = 1000;
inline constexpr int kAlpha = 128;
namespace text {
inline constexpr const char* kFileLine = "File: %s";
inline constexpr const char* kLastModified = "Last modified: %s";
// Inside namespace tip the name text means this inner namespace and hides the outer one. There
// kSize is a plain column heading, while here it is a format that needs an argument.
inline constexpr const char* kSize = "Size: %s KB";
inline constexpr const char* kModified = "Modified:";
inline constexpr const char* kSizeLabel = "Size:";
inline constexpr const char* kFolder = "Folder:";
inline constexpr const char* kCreated = "Created:";
// A separate copy of the details table's format; change both if the tip and the table are to show
// dates alike.
inline constexpr const char* kDateFormat = "%Y-%m-%d %H:%M";
} // namespace text
} // namespace tip

} // namespace mapbrowser
