// The progress interface of a long run shown in a window of its own: the
// run sets a range, moves the position, names the window, asks whether the
// engineer cancelled, and finishes the window at its end. A detailed window
// also takes a status per row. The operations keep this order: exporters
// that drive the window take the interface as it stands.
#pragma once

#include "win32/Win32Types.h"

#include <cstdint>

class CShowProgressInfo {
public:
    virtual ~CShowProgressInfo() = default;
    virtual void SetRange(int n) = 0;
    virtual void SetPos(double pos) = 0;
    virtual double GetPos() = 0;
    virtual void SetText(const char* text) = 0;
    virtual void Reserved(uint32_t value) = 0;
    // True when the window was ready within the time.
    virtual bool WaitReady(int milliseconds) = 0;
    virtual void Finish() = 0;
    virtual bool IsCancelled() = 0;
    virtual HWND GetHwnd() = 0;
    virtual void ShowStop(bool show) = 0;
};

class CShowDetailProgressInfo : public CShowProgressInfo {
public:
    // Rows outside the window's rows are ignored.
    virtual void SetItemStatus(int row, const char* text) = 0;
};
