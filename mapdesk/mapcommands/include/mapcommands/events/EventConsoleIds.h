// The event console's ids and texts.
#pragma once

#include "win32/Win32Types.h"

namespace mapcommands::events {

// The main frame's command that shows or hides the console, and the message
// that always shows it.
constexpr UINT ID_VIEW_EVENT_CONSOLE = 33110;
constexpr UINT WM_SHOW_EVENT_CONSOLE = 0x8436;
// Posted to the console's view by the viewer; lParam the event item.
constexpr UINT WM_EVENT_ADDED = 33111;
constexpr UINT WM_EVENT_CHANGED = 33112;

constexpr UINT IDI_EVENTVIEW = 285;
// The rows' image list (16 x 16 on magenta) and the images the rows take.
constexpr UINT IDB_EVENT_IMAGES = 175;
constexpr int kEventImageSize = 16;
constexpr int kImageUnread = 3;
constexpr int kImageRead = 4;
constexpr int kImageSelectedRow = 10;

constexpr const char* kEventConsoleTitle = "Event Console";
constexpr const char* kGuiEventViewerName = "GuiEventViewer";

// The row menu.
constexpr UINT ID_EVENT_FIELD_CHOOSER = 2;
constexpr UINT ID_EVENT_INFORMATION = 4;
constexpr UINT ID_EVENT_DELETE = 5;
constexpr UINT ID_EVENT_ENABLE = 6;
constexpr UINT ID_EVENT_CALLABLE_FIRST = 200;
// The header menu.
constexpr UINT ID_EVENT_HIDE_COLUMN = 1;
constexpr UINT ID_EVENT_GROUP_BY = 3;
constexpr UINT ID_EVENT_CLEAR_GROUPING = 7;
constexpr UINT ID_EVENT_COLUMN_FIRST = 100;

constexpr const char* kInformationText = "Information...";
constexpr const char* kEnableText = "Enable";
constexpr const char* kDisableText = "Disable";
constexpr const char* kDeleteText = "Delete";
constexpr const char* kFieldChooserText = "Field Chooser";
constexpr const char* kGroupByText = "Group by This Field";
constexpr const char* kClearGroupingText = "Clear Grouping";
constexpr const char* kHideColumnText = "Hide This Column";
constexpr const char* kColumnsText = "Columns";
constexpr const char* kDeleteQuestion = "Are you sure you want to delete the selected events?";
constexpr const char* kFieldChooserTitle = "Event Field Chooser";
// The format in which rows are dragged out of the console and dropped back
// into it.
constexpr const char* kEventDragFormat = "EventReportView";

} // namespace mapcommands::events
