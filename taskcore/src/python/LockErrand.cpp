// Work that needs the interpreter lock, asked for by a thread that must not
// wait for it without a bound (the window thread). A run may keep the lock
// for as long as one of its statements stays in C, so such a thread hands the
// work to an errand thread of its own and waits a limited time; past the
// limit it goes on without the answer and the errand finishes unobserved.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "taskcore/PythonHelper.h"

#include "corelib/QVLastError.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

thread_local int tl_limitMs = 0; // 0: no bound

class ErrandThread {
public:
    void Post(std::function<void()> errand) {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(errand));
            if (!m_thread.joinable())
                m_thread = std::thread([this] { Loop(); });
        }
        m_added.notify_one();
    }

private:
    [[noreturn]] void Loop() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_added.wait(lock, [&] { return !m_queue.empty(); });
            std::function<void()> errand = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            errand();
            errand = nullptr;
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_added;
    std::deque<std::function<void()>> m_queue;
    std::thread m_thread;
};

ErrandThread& Errands() {
    static auto* errands = new ErrandThread; // never destroyed: its thread may outlive main
    return *errands;
}

struct Done {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

// PyGILState_Check cannot tell: CPython 3.11 turns it off (always true) once
// a sub-interpreter exists. The state that holds the lock is known process-
// wide; it is compared by address only (another thread's may be freed).
bool ThisThreadHoldsTheLock() {
    PyThreadState* mine = PyGILState_GetThisThreadState();
    return mine && _PyThreadState_UncheckedGet() == mine;
}

} // namespace

void PythonHelper::SetBoundedLockWaits(int limitMs) {
    tl_limitMs = limitMs;
}

bool PythonHelper::WithLock(std::function<void()> work) {
    InitializePython();
    if (tl_limitMs <= 0 || ThisThreadHoldsTheLock()) {
        GilLock lock;
        work();
        return true;
    }
    auto done = std::make_shared<Done>();
    Errands().Post([work = std::move(work), done] {
        {
            GilLock lock;
            work();
        }
        std::lock_guard lock(done->mutex);
        done->done = true;
        done->changed.notify_all();
    });
    std::unique_lock lock(done->mutex);
    if (done->changed.wait_for(lock, std::chrono::milliseconds(tl_limitMs), [&] { return done->done; }))
        return true;
    return SetQVErrorFalse("Python is busy with a running statement; try again when it ends.");
}
