// The turn among the pool threads of the runs (see the class comment).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace taskcore {

// Runs that follow each other quickly are done by one pool thread at a time:
// the thread that has the turn keeps the interpreter lock from one run to the
// next, and the others wait for the turn rather than for the lock, so that the
// lock does not go from thread to thread (each with its own interpreter) after
// every short run. While the turn's current run lasts (a script busy, or
// waiting for a device), the others go on beside it, and the interpreter
// interleaves them as usual.
class RunTurn {
public:
    // True when the caller now has the turn; false when it goes on beside a
    // run that lasts.
    bool Take() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_taken)
                return m_taken = true;
            if (m_inRun && std::chrono::steady_clock::now() - m_started >= kLasting)
                return false;
            m_changed.wait_for(lock, kLasting);
        }
    }
    void Give() {
        {
            std::lock_guard lock(m_mutex);
            m_taken = false;
            m_inRun = false;
        }
        m_changed.notify_one();
    }
    void RunStarts() {
        std::lock_guard lock(m_mutex);
        m_inRun = true;
        m_started = std::chrono::steady_clock::now();
    }
    void RunEnds() {
        std::lock_guard lock(m_mutex);
        m_inRun = false;
    }

private:
    static constexpr std::chrono::milliseconds kLasting{5};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_taken = false;
    bool m_inRun = false;
    std::chrono::steady_clock::time_point m_started;
};

inline RunTurn& Turn() {
    static RunTurn* turn = new RunTurn; // outlives the pool threads at exit
    return *turn;
}

} // namespace taskcore
