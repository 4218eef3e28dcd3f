// The turn among the pool threads of the runs, and the ends of runs that
// need no interpreter (see the class comment).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace taskcore {

// Runs that follow each other quickly are done by one pool thread at a time:
// the thread that has the turn keeps the interpreter lock from one run to the
// next, and the others wait for the turn rather than for the lock, so that the
// lock does not go from thread to thread (each with its own interpreter) after
// every short run. While the turn's current run lasts (a script busy, or
// waiting for a device), the others go on beside it, and the interpreter
// interleaves them as usual.
//
// What a run does after its Python (writing its log, telling the result's
// callback, publishing its end) is its tail. Tails are queued here and done by
// a thread of their own and by the pool threads that wait for the turn, so
// that the thread with the turn goes straight on to the Python of its next
// run. A run's end is published only once all its tails are done (Drain).
class RunTurn {
public:
    // True when the caller now has the turn; false when it goes on beside a
    // run that lasts. Meanwhile the caller does queued tails.
    bool Take() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_taken)
                return m_taken = true;
            if (m_inRun && std::chrono::steady_clock::now() - m_started >= kLasting)
                return false;
            if (!m_tails.empty()) {
                DoTail(lock);
                continue;
            }
            m_changed.wait_for(lock, kLasting);
        }
    }
    void Give() {
        {
            std::lock_guard lock(m_mutex);
            m_taken = false;
            m_inRun = false;
        }
        m_changed.notify_all();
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

    // Queues the tail of a run.
    void AddTail(std::function<void()> tail) {
        bool writerWaits = false, behind = false;
        {
            std::lock_guard lock(m_mutex);
            m_tails.push_back(std::move(tail));
            if (!m_tailThread.joinable())
                m_tailThread = std::thread([this] { TailLoop(); });
            writerWaits = m_writerWaits;
            behind = m_tails.size() == kBehind;
        }
        // The tail thread is woken when it has nothing to do. The pool
        // threads that wait for the turn look at the tails whenever they
        // wake; one is woken when the tail thread falls behind (once, not at
        // every run: it then does tails until there are none).
        if (writerWaits)
            m_tailAdded.notify_one();
        else if (behind)
            m_changed.notify_one();
    }

    // Waits until every tail queued so far is done, doing queued ones
    // meanwhile. Inside a tail (a
    // subscriber that ends the run) it returns at once: the tails still
    // queued are then done after the run's end.
    void Drain() {
        if (tl_inTail)
            return;
        std::unique_lock lock(m_mutex);
        for (;;) { // the waiting thread does tails too
            if (!m_tails.empty()) {
                DoTail(lock);
                continue;
            }
            if (m_tailsWorking == 0)
                return;
            m_changed.wait(lock);
        }
    }

    // Does queued tails until there are none (a pool thread with no run to do).
    void HelpWithTails() {
        if (tl_inTail)
            return;
        std::unique_lock lock(m_mutex);
        while (!m_tails.empty())
            DoTail(lock);
    }

private:
    void DoTail(std::unique_lock<std::mutex>& lock) {
        std::function<void()> tail = std::move(m_tails.front());
        m_tails.pop_front();
        ++m_tailsWorking;
        lock.unlock();
        const bool outer = tl_inTail;
        tl_inTail = true;
        tail();
        tail = nullptr;
        tl_inTail = outer;
        lock.lock();
        if (--m_tailsWorking == 0 && m_tails.empty())
            m_changed.notify_all();
    }

    void TailLoop() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_writerWaits = true;
            m_tailAdded.wait(lock, [&] { return !m_tails.empty(); });
            m_writerWaits = false;
            DoTail(lock);
        }
    }

    static constexpr std::chrono::milliseconds kLasting{5};
    static constexpr size_t kBehind = 16;
    static inline thread_local bool tl_inTail = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;   // the turn, or the tails all done
    std::condition_variable m_tailAdded; // for the tail thread
    bool m_writerWaits = false;
    bool m_taken = false;
    bool m_inRun = false;
    std::chrono::steady_clock::time_point m_started;
    std::deque<std::function<void()>> m_tails;
    int m_tailsWorking = 0;
    std::thread m_tailThread;
};

inline RunTurn& Turn() {
    static RunTurn* turn = new RunTurn; // outlives the pool threads at exit
    return *turn;
}

} // namespace taskcore
