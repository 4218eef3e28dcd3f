// The finish time of a task result, saved with its index: at the run's end,
// and again whenever a runner that outlived the run's end (a stop that ran
// out of time) finishes, so that the saved time is that of the last runner.
#pragma once

#include "taskcore/PESTaskResult.h"

#include <ctime>
#include <mutex>

namespace taskcore {

// False when the index could not be written. The run's end and a late
// runner's tail may save at once: one at a time writes the index.
inline bool SaveFinishTime(PESTaskResult& result) {
    static std::mutex saving;
    std::lock_guard lock(saving);
    result.SetFinishTime(static_cast<std::int64_t>(time(nullptr)));
    return result.Save();
}

} // namespace taskcore
