// The studio's side of the engine's run-log callback: it gives the engine
// data folders and device icons, and carries the news of a run to a window
// as posted messages, each holding one read lock on the task result until
// the window has handled it.
#pragma once

#include "taskcore/PESLogger.h"
#include "win32/Win32Types.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

class CWnd;
class PESTaskResult;

namespace scriptbench {

// The read locks that travel with posted messages. A lock is recorded with
// its window before the post; the window's handler takes it back (Release),
// and a window that is going away releases every lock of the messages that
// will now never reach it (ReleaseAll), so no writer waits for ever.
class ResultLeaseBoard {
public:
    static ResultLeaseBoard& Instance();
    // Locks result for reading and posts; when the post fails the lock is
    // released at once and false is returned.
    bool PostLocked(HWND hwnd, UINT message, PESTaskResult* result, WPARAM wParam, LPARAM lParam);
    // Called once per handled message; false when the lock was already let go.
    bool Release(HWND hwnd, PESTaskResult* result);
    void ReleaseAll(HWND hwnd);
    bool Holds(HWND hwnd, PESTaskResult* result) const;
    int Pending(HWND hwnd) const;
    // True when a message on its way to any window holds `result`.
    bool Leased(PESTaskResult* result) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<HWND, PESTaskResult*>, int> m_leases;
};

class PESWriteLogCallBackImpBase : public IPESWriteLogCallBack {
public:
    IDataFolder* GetDataFolder(const char* folder) override;
    bool SaveDeviceIcon(const char* file, int deviceType) override;
    virtual ~PESWriteLogCallBackImpBase() = default;
};

// For runs of the Run Procedure dialog: tells the output pane.
class PESWriteLogCallBackImp : public PESWriteLogCallBackImpBase {
public:
    // The window may change or go (null) while a run calls from its threads.
    void SetWnd(CWnd* wnd);
    HWND GetHwnd() const;

    void OnWriteLog(PESLogger* logger, PESLogEntity* entity) override {}
    void OnLoggerEnd(PESLogger* logger) override;
    void OnTaskEnd(PESTaskResult* result) override;

private:
    mutable std::mutex m_mutex;
    HWND m_hwnd = nullptr;
    // Pairs already told: the two logs of a pair may end at the same moment
    // on two threads, and both would see the pair complete.
    std::set<std::pair<PESTaskResult*, std::pair<int, int>>> m_reported;
};

// For the Python shell: every entry of its log goes to the shell frame.
class PESWriteLogCallBackShell : public PESWriteLogCallBackImpBase {
public:
    void SetWnd(CWnd* wnd);
    void OnWriteLog(PESLogger* logger, PESLogEntity* entity) override;
    void OnLoggerEnd(PESLogger* logger) override {}
    void OnTaskEnd(PESTaskResult* result) override {}

private:
    mutable std::mutex m_mutex;
    HWND m_hwnd = nullptr;
};

} // namespace scriptbench
