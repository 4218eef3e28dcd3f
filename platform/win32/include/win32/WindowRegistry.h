// The registry of live windows. A window handle is an opaque id handed out
// here; asking for a handle whose window has gone finds nothing, so a late
// message or timer can never reach freed memory.
#pragma once

#include "win32/Win32Types.h"

class QWidget;

namespace win32 {

class WindowDispatcher;

// What the registry knows of a window: where its messages go.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The widget that shows this window, or null while it has none.
    virtual QWidget* TargetWidget() const { return nullptr; }
};

// Registers a window owned by the calling (GUI) thread. Never returns a
// handle that was given out before in this process.
HWND RegisterWindow(MessageTarget* target);
// Forgets the window and kills its timers; later posts to it are dropped.
void UnregisterWindow(HWND hWnd);
// The window's target while it lives, else null. Only meaningful on the
// window's own thread.
MessageTarget* LookupWindow(HWND hWnd);
// The dispatcher of the thread that owns the window, or null.
WindowDispatcher* DispatcherOf(HWND hWnd);
// The handle whose widget is w, or null.
HWND HandleFromWidget(const QWidget* w);

} // namespace win32

BOOL IsWindow(HWND hWnd);
