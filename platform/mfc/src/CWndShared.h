// What the window's source files share: the properties that tie a widget to
// its window, the mouse capture and the filter that turns a widget's input
// into the window's messages.
#pragma once

#include "win32/Win32Types.h"

class QObject;

namespace cwnd_detail {

// Set on a window's widget: the window that owns it.
constexpr const char* kOwnerProperty = "mapdeskCWnd";

// Set on a window's widget by DragAcceptFiles.
constexpr const char* kAcceptFilesProperty = "mfcAcceptFiles";

// The window holding the mouse capture, or null.
extern HWND captureWnd;

// The one filter installed on every window's widgets.
QObject* InputFilter();

} // namespace cwnd_detail
