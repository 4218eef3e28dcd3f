// The sweeper of lingering run interpreters; see RunSweeper.h. What it ends
// and when an interpreter counts as done is RunInterpreter's (RunRetire.cpp);
// this file holds the thread, its pace and its end with the engine and the
// process.
#include "RunSweeper.h"

#include "RunInterpreter.h"
#include "RunWatch.h"

#include <log4cpp/Category.hh>

#include <algorithm>
#include <cstdlib>

namespace taskcore {

RunSweeper& RunSweeper::Instance() {
    static RunSweeper* sweeper = new RunSweeper; // its thread may outlive the engine
    return *sweeper;
}

RunSweeper::RunSweeper() {
    std::atexit([] { Instance().Close(); });
}

void RunSweeper::Wake() {
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return;
    m_woken = true;
    if (!m_running) {
        m_running = true;
        m_thread = std::thread([this] { Loop(); });
    }
    m_cv.notify_all();
}

void RunSweeper::Stop() {
    std::unique_lock lock(m_mutex);
    if (!m_running)
        return;
    m_stopping = true;
    m_cv.notify_all();
    const bool ended = m_cv.wait_for(lock, kStopWait, [&] { return !m_running; });
    // After a Stop that ran out of time the loop goes on detached: a later
    // Stop waits for it all the same, with no thread left to join.
    std::thread thread = std::move(m_thread);
    m_stopping = false;
    lock.unlock();
    if (!thread.joinable())
        return;
    if (ended) {
        thread.join();
    } else {
        log4cpp::Category::getInstance("taskcore")
            .warn("The ending of an interpreter that threads of a run kept is still under way at the "
                  "engine's end; it is left to finish");
        thread.detach();
    }
}

void RunSweeper::Close() {
    std::unique_lock lock(m_mutex);
    m_closed = true;
    m_cv.notify_all();
    m_cv.wait_for(lock, kStopWait, [&] { return !m_sweeping; });
}

void RunSweeper::Loop() {
    std::unique_lock lock(m_mutex);
    auto pace = kFirstLook;
    bool lingering = true;
    for (;;) {
        const auto due = [&] { return m_woken || m_stopping || m_closed; };
        if (lingering)
            m_cv.wait_for(lock, pace, due);
        else
            m_cv.wait(lock, due);
        if (m_closed)
            break;
        // Threads that live long are looked at ever less often.
        pace = m_woken ? kFirstLook : std::min(pace * 2, std::chrono::milliseconds(kLongestLook));
        m_woken = false;
        const bool last = m_stopping;
        m_sweeping = true;
        lock.unlock();
        lingering = Sweep();
        if (last && lingering) {
            // The ones whose threads were just seen to end are ended too.
            std::this_thread::sleep_for(2 * kSettle);
            lingering = Sweep();
        }
        lock.lock();
        m_sweeping = false;
        m_cv.notify_all();
        if (last)
            break;
    }
    m_running = false;
    m_cv.notify_all();
}

bool RunSweeper::Sweep() {
    if (RunInterpreter::LingeringCount() == 0)
        return false;
    if (!Py_IsInitialized())
        return true;
    // Waiting here the sweeper is a waiter of the main interpreter: the run
    // watch hands the lock on to it from a thread that computes elsewhere.
    RunWatch::Instance().LockWaitBegins(PyInterpreterState_Main());
    PyGILState_STATE gil = PyGILState_Ensure();
    RunWatch::Instance().LockWaitEnds(PyInterpreterState_Main());
    bool closed = false;
    {
        std::lock_guard lock(m_mutex);
        closed = m_closed;
    }
    if (!closed)
        RunInterpreter::EndFinished();
    PyGILState_Release(gil);
    return RunInterpreter::LingeringCount() > 0;
}

} // namespace taskcore
