/*
 * Keeps one timer, tied to no window, that posts WM_QV_AUTOSAVE to the main window each period.
 * Restart reads the interval setting afresh, so it must be called again for a changed setting to
 * take effect.
 */
#include "shell/AutoSaveTimer.h"

#include "shell/ShellIds.h"

#include "corelib/CGlobalSet.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "win32/Messages.h"

namespace {

void OnAutoSaveTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (CWnd* main = AfxGetMainWnd())
        ::PostMessage(main->m_hWnd, shell::WM_QV_AUTOSAVE, 0, 0);
}

} // namespace

AutoSaveTimer* AutoSaveTimer::Instance() {
    static AutoSaveTimer timer;
    return &timer;
}

void AutoSaveTimer::Stop() {
    if (m_timerId != 0)
        ::KillTimer(nullptr, m_timerId);
    m_timerId = 0;
}

void AutoSaveTimer::Restart() {
    Stop();
    const int minutes = CGlobalSet::GetConf().GetIntValue("global", "AutoSave", 0);
    // Zero, also the default, leaves auto-save off.
    if (minutes <= 0)
        return;
    m_period = static_cast<UINT>(minutes) * 60000u;
    m_timerId = ::SetTimer(nullptr, 0, m_period, &OnAutoSaveTimer);
}
