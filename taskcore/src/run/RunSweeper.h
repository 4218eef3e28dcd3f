// The sweeper of lingering run interpreters: one thread of the engine that
// ends an interpreter kept by threads a run left soon after those threads
// end, also when no run follows to do it (see RunRetire.cpp).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace taskcore {

// The sweeper looks at the lingering interpreters from outside any run: it
// takes the interpreter lock as a thread of the main interpreter (a waiter
// the run watch hands the lock on to) and ends those whose threads have
// ended. It looks often right after an interpreter begins to linger and ever
// less often while its threads go on, and sleeps while none lingers.
class RunSweeper {
public:
    static RunSweeper& Instance();

    // An interpreter began to linger (called without the interpreter lock):
    // the sweeper starts, or looks again soon.
    void Wake();
    // The engine shuts down (without the interpreter lock): the sweeper ends
    // those whose threads have ended and stops; a later Wake starts it
    // again. It is waited for at most kStopWait (an exit handler of an
    // interpreter it ends may block), and else left to finish on its own.
    void Stop();

    static constexpr std::chrono::milliseconds kFirstLook{10};
    static constexpr std::chrono::milliseconds kLongestLook{250};
    static constexpr std::chrono::milliseconds kStopWait{5000};
    // An interpreter is ended this long after its last thread was seen gone:
    // that thread may still be on its way out of the interpreter's lock code.
    static constexpr std::chrono::milliseconds kSettle{5};

private:
    RunSweeper();
    // The process exits: no interpreter is ended from now on, as the
    // program's own objects that their exit handlers reach are going.
    void Close();
    void Loop();
    // One look, with the interpreter lock taken for it; true while
    // interpreters still linger.
    bool Sweep();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread m_thread;
    bool m_running = false;  // the thread's loop goes on
    bool m_woken = false;    // a Wake not yet seen by the loop
    bool m_stopping = false; // Stop waits for the loop's last look
    bool m_sweeping = false; // a look is under way
    bool m_closed = false;
};

} // namespace taskcore
