// Posting, sending and timers. A posted message travels as a Qt event to the
// dispatcher of the window's thread, so it is safe to post from any thread and
// messages to one window arrive in the order they were posted. A heap object
// carried in wParam/lParam belongs to the handler, which frees it; a message
// for a window that has gone is dropped (and its object with it is lost, so
// posters of heap objects post only to windows that outlive them).
#pragma once

#include "win32/Win32Types.h"

#include <functional>
#include <memory>

#include <QObject>

namespace win32 {

// Sees every posted message and every input message before its window does;
// returning true swallows it (the application's PreTranslateMessage).
using MessageFilter = std::function<bool(MSG&)>;
void SetMessageFilter(MessageFilter filter);
// Runs the filter on msg; true when the filter swallowed it.
bool FilterMessage(MSG& msg);

// Calls back when the thread's queue of posted messages has drained and the
// loop is about to wait (the application's OnIdle).
using IdleHandler = std::function<void()>;
void SetIdleHandler(IdleHandler handler);

// One per GUI thread: receives posted messages and owns the thread's timers.
class WindowDispatcher : public QObject {

public:
    static WindowDispatcher* ForCurrentThread();
    ~WindowDispatcher() override;

    UINT_PTR StartTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, void (*proc)(HWND, UINT, UINT_PTR, DWORD));
    bool StopTimer(HWND hWnd, UINT_PTR id);
    void StopTimersOf(HWND hWnd);

protected:
    bool event(QEvent* e) override;

private:
    WindowDispatcher();
    struct Timer;
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Posted-message events' Qt event type.
int PostedMessageEventType();

} // namespace win32

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Thread-safe; FALSE when hWnd is not a live window.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's handler now; must run on the window's thread.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the current GUI thread's loop to end with nExitCode.
void PostQuitMessage(int nExitCode);
// Starts or restarts timer nIDEvent of hWnd; WM_TIMER arrives through the
// window's message path, or proc is called when it is given.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC proc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

DWORD GetTickCount();
DWORD GetCurrentThreadId();
void Sleep(DWORD ms);
