/*
 * Starts map updates when their schedule is due. The timer thread calls CheckDue, which posts
 * kMsgScheduledUpdate to the main window instead of running the update itself; RunUpdate then
 * copies the schedule's settings into a MapUpdateTask and runs it. m_lock guards the schedule data
 * and the busy and waiting flags. When another run is under way, RunUpdate only marks itself
 * waiting, and RunEnded posts the message again.
 */
#include "mapupdate/RunScheduleUpdateMap.h"

#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/MapUpdateTask.h"

#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "win32/Messages.h"

#include <memory>

namespace mapupdate {

namespace {

std::unique_ptr<RunScheduleUpdateMap>& Slot() {
    static std::unique_ptr<RunScheduleUpdateMap> slot;
    return slot;
}

} // namespace

RunScheduleUpdateMap* RunScheduleUpdateMap::Instance() {
    if (!Slot())
        Slot() = std::make_unique<RunScheduleUpdateMap>();
    return Slot().get();
}

bool RunScheduleUpdateMap::Exists() {
    return Slot() != nullptr;
}

// Empties the slot, so a later Instance() makes a new object without the loaded schedule.
void RunScheduleUpdateMap::Release() {
    Slot().reset();
}

RunScheduleUpdateMap::RunScheduleUpdateMap() {
    m_timer.SetITimerThreadAction(this);
}

RunScheduleUpdateMap::~RunScheduleUpdateMap() {
    // The timer's action is this object: the thread ends before it goes.
    m_timer.Stop();
}

// Calling this while the timer runs reloads the schedule and target but starts no second thread.
bool RunScheduleUpdateMap::Start() {
    CScheduleUpdateMapData saved;
    saved.Load();
    {
        std::lock_guard lock(m_lock);
        m_data = saved;
    }
    m_target = MessageDispatcher::Instance()->GetMainWnd();
    if (m_timer.IsRunning())
        return true;
    m_timer.SetInterval(1000);
    return m_timer.Run();
}

bool RunScheduleUpdateMap::Stop() {
    return m_timer.Stop(2000);
}

bool RunScheduleUpdateMap::IsChecking() const {
    return m_timer.IsRunning();
}

void RunScheduleUpdateMap::GetData(CScheduleUpdateMapData& out) const {
    std::lock_guard lock(m_lock);
    out = m_data;
}

void RunScheduleUpdateMap::SetData(const CScheduleUpdateMapData& data) {
    std::lock_guard lock(m_lock);
    m_data = data;
}

bool RunScheduleUpdateMap::OnTimer() {
    CheckDue(COleDateTime::GetCurrentTime(), m_target);
    return true;
}

// Returns true only when a message was posted. An empty map list, or a run that is busy or
// waiting, leaves the schedule unstamped for a later tick.
bool RunScheduleUpdateMap::CheckDue(const COleDateTime& now, HWND target) {
    std::lock_guard lock(m_lock);
    if (!m_data.IsDue(now))
        return false;
    std::vector<MapUpdateItem> items;
    if (m_data.GetMapItems(items) == 0)
        return false;
    if (m_busy || m_waiting)
        return false;
    ::PostMessage(target, kMsgScheduledUpdate, 0, 0);
    // The stamp is set when the run is asked for, not when it finishes.
    m_data.StampRun(now);
    m_data.Save();
    return true;
}

bool RunScheduleUpdateMap::RunUpdate() {
    MapUpdateTask task;
    bool refresh = false;
    {
        std::lock_guard lock(m_lock);
        if (m_busy)
            return false;
        m_busy = true;
        m_waiting = false;
        std::vector<MapUpdateItem> items;
        m_data.GetMapItems(items);
        task.SetItems(std::move(items));
        task.SetExport(m_data.GetExportToVisio(), m_data.GetExportFolder());
        task.SetLogFilePath(m_data.GetLogFilePath());
        refresh = m_data.GetRefreshWorkspace();
    }
    // One run at a time: while a run started by hand is under way this one
    // waits, and its end asks for it again (RunEnded).
    const bool otherRun = MapUpdateTask::IsRunning();
    if (!otherRun) {
        QVEnvironment* env = QVEnvironment::Instance();
        if (refresh && env->IsShareWorkspace() && !env->IsOffline())
            BenchpanelCenter::Instance()->RefreshSharedWorkspace(0);
        // Runs without m_lock, because the end of the run calls RunEnded, which takes that lock
        // itself.
        task.Run(true);
    }
    std::lock_guard lock(m_lock);
    m_busy = false;
    m_waiting = otherRun;
    return true;
}

void RunScheduleUpdateMap::RunEnded() {
    {
        std::lock_guard lock(m_lock);
        // The end of a scheduled run arrives here with m_busy still set, so it does not ask for
        // itself again.
        if (!m_waiting || m_busy)
            return;
        m_waiting = false;
    }
    ::PostMessage(m_target, kMsgScheduledUpdate, 0, 0);
}

bool RunScheduleUpdateMap::IsWaiting() const {
    std::lock_guard lock(m_lock);
    return m_waiting;
}

} // namespace mapupdate
