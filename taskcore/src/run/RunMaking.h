// Runs hold their procedures back while pool threads make interpreters.
#pragma once

#include <Python.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace taskcore {

// Making an interpreter gives the interpreter lock up at every file its
// imports look at or read (hundreds of times), and beside a script that
// computes each taking back waits for that script: pool threads that begin
// together would then make theirs one after another behind the first
// procedures that loop. So a run that has begun does not enter its procedure
// while another pool thread makes its interpreter; the making is short (a
// fraction of a second) and the wait is bounded all the same.
class RunMaking {
public:
    void Begins() {
        std::lock_guard lock(m_mutex);
        ++m_making;
    }
    void Ends() {
        {
            std::lock_guard lock(m_mutex);
            --m_making;
        }
        m_changed.notify_all();
    }

    // Interpreter lock held; given up while the wait lasts. Returns at once
    // when nothing is being made, and early when `stopped` says so.
    void WaitWhileMaking(std::chrono::milliseconds bound, const std::function<bool()>& stopped) {
        {
            std::lock_guard lock(m_mutex);
            if (m_making == 0)
                return;
        }
        Py_BEGIN_ALLOW_THREADS;
        const auto until = std::chrono::steady_clock::now() + bound;
        std::unique_lock lock(m_mutex);
        while (m_making > 0 && !(stopped && stopped()) && std::chrono::steady_clock::now() < until)
            m_changed.wait_for(lock, kStopLook);
        lock.unlock();
        Py_END_ALLOW_THREADS;
    }

    static constexpr std::chrono::milliseconds kBound{10000};

private:
    static constexpr std::chrono::milliseconds kStopLook{20};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_making = 0;
};

inline RunMaking& Making() {
    static RunMaking* making = new RunMaking; // outlives the pool threads at exit
    return *making;
}

} // namespace taskcore
