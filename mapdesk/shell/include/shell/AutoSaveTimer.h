// The auto-save timer: every "AutoSave" minutes ([global] of the user's
// settings) it posts WM_QV_AUTOSAVE to the main window, which saves. Start-up
// starts it and the options' OK restarts it.
#pragma once

#include "win32/Win32Types.h"

class AutoSaveTimer {
public:
    static AutoSaveTimer* Instance();
    // Stops the running timer, then starts one when auto-save is on (a
    // number of minutes above 0).
    void Restart();
    void Stop();
    // The period of the running timer in milliseconds; 0 when none runs.
    UINT GetPeriod() const { return m_timerId != 0 ? m_period : 0; }

private:
    AutoSaveTimer() = default;
    UINT_PTR m_timerId = 0;
    UINT m_period = 0;
};
