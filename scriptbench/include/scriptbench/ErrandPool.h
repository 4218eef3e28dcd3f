// A studio view's pool for the work that needs the Python interpreter lock
// (completion, stopping the shell's statement): one Workpool thread takes
// the errands in order, so the window thread never waits for the lock. An
// errand that cannot get the lock keeps only this thread waiting; a view
// that goes away meanwhile leaves the pool to finish it.
#pragma once

#include "workpool/Workpool.h"

#include <functional>
#include <memory>

namespace scriptbench {

class ErrandPool {
public:
    using Errand = std::function<void()>;

    ErrandPool();
    ~ErrandPool();
    ErrandPool(const ErrandPool&) = delete;
    ErrandPool& operator=(const ErrandPool&) = delete;

    // Queues the errand for the pool thread and returns at once (owner's
    // thread only; the first one starts the thread). With a key
    // other than 0 it takes the place of an errand of that key that has not
    // begun (a newer request makes the older one pointless).
    void Post(Errand errand, int key = 0);
    // True while an errand waits or runs.
    bool Busy() const;

    struct Queue; // shared with the pool's task, which may outlive the pool's owner

private:
    std::shared_ptr<Queue> m_queue;
    workpool::Workpool* m_pool = nullptr;
};

} // namespace scriptbench
