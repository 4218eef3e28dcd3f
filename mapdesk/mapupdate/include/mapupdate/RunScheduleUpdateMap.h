// The scheduled map update: a timer thread that checks once a second
// whether the schedule is due and asks the main window to run it (message
// 1187). The timer only decides and stamps; the run happens on the GUI
// thread. Checking starts when a workspace opens and stops when it closes
// or the program ends (InstallScheduleHooks); nothing else starts it.
#pragma once

#include "mapupdate/UpdateMapData.h"

#include "corelib/TimerThread.h"
#include "win32/Win32Types.h"

#include <atomic>
#include <mutex>

namespace mapupdate {

class RunScheduleUpdateMap : public ITimerThreadAction {
public:
    // The program's one instance, made on first use.
    static RunScheduleUpdateMap* Instance();
    // Whether the instance exists, without making it.
    static bool Exists();
    // Stops and deletes the instance.
    static void Release();

    RunScheduleUpdateMap();
    ~RunScheduleUpdateMap() override;
    RunScheduleUpdateMap(const RunScheduleUpdateMap&) = delete;
    RunScheduleUpdateMap& operator=(const RunScheduleUpdateMap&) = delete;

    // Loads the schedule of the open workspace and user and starts checking
    // (on the GUI thread: the main window it posts to is taken here).
    bool Start();
    // Stops checking, waiting at most two seconds.
    bool Stop();
    bool IsChecking() const;

    void GetData(CScheduleUpdateMapData& out) const;
    void SetData(const CScheduleUpdateMapData& data);

    // The timer's action: when due with maps and no scheduled run under
    // way, posts 1187, stamps the run and saves the schedule. Always true.
    bool OnTimer() override;
    // OnTimer at a given time, posting to `target`; true when it posted.
    bool CheckDue(const COleDateTime& now, HWND target);

    // Runs the scheduled update now (message 1187, on the GUI thread).
    // False when a scheduled run is already under way. A run started by
    // hand that is under way makes this one wait until it ends.
    bool RunUpdate();
    // Told by a run at its end: a scheduled run that waited is asked again.
    void RunEnded();
    bool IsWaiting() const;

private:
    TimerThread m_timer;
    CScheduleUpdateMapData m_data;
    mutable std::mutex m_lock;
    bool m_busy = false;
    bool m_waiting = false;
    std::atomic<HWND> m_target{nullptr};
};

// Starts the schedule when a workspace opens and stops it when it closes;
// installed once, it also starts at once when a workspace is open.
void InstallScheduleHooks();

} // namespace mapupdate
