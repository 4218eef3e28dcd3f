// The task results that runners still hold, and a stopped run's end told
// late. A runner holds its result (a read lock) until its log is handed
// over; a run stopped while some of its runners still run (blocked outside
// Python) tells its result's callback of the end only when the last of them
// lets go, so that what they wrote reaches the output pane first and the
// pane goes on taking their logs. The engine is free only when no runner
// holds a result.
#pragma once

#include <functional>
#include <map>
#include <mutex>

class PESTaskResult;

namespace taskcore {

class RunResultHolds {
public:
    static RunResultHolds& Instance();
    // Takes a read lock on `result` for a runner.
    void Take(PESTaskResult* result);
    // Gives one back. When it was the last and the run's end waits for it,
    // `tellEnd` is called first, while the result is still held.
    void Let(PESTaskResult* result, const std::function<void()>& tellEnd);
    // At the run's end: true when runners still hold `result`; the end is
    // then told by the last of them to let go.
    bool EndWhenLet(PESTaskResult* result);
    bool AnyHeld() const;

private:
    struct Holds {
        int count = 0;
        bool endWaits = false;
    };
    mutable std::mutex m_mutex;
    std::map<PESTaskResult*, Holds> m_holds;
};

// Whether the run ending on the calling pool thread was asked to stop: the
// retirement of its interpreter looks at it while it waits for the threads
// the run left. Set by the runner around the end of its run.
std::function<bool()>& EndingRunStopped();

} // namespace taskcore
