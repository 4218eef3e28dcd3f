// The watch over the scripts that run: it carries a stop into a running
// script as an exception, and hands the interpreter lock on from a script
// that computes to whoever waits for it in another interpreter.
#pragma once

#include <Python.h>

#include "LockHandOver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace workpool {
class PoolStateNotify;
}

namespace taskcore {

// A stop is raised in a script by the interpreter itself (an asynchronous
// exception, looked at on every backward jump and call), so that it reaches
// any script that executes bytecode, a loop on one line included. It is
// raised only while the script is outside the import machinery (whose locks
// a raise there would leave taken): a courier thread looks at the script's
// current frame with the lock held, and tries again a little later when the
// script is inside an import (and, when it is found there again and again, it
// gets a trace that raises the stop at its first step outside). A script that
// caught the stop is sent it again.
//
// Between sub-interpreters the interpreter lock is not handed on at the
// switch interval by the interpreter itself (see LockHandOver.cpp); the watch
// thread does it whenever more than one interpreter exists, for runs and for
// any other thread that computes (a daemon thread a run left, the shell).
class RunWatch {
public:
    static RunWatch& Instance();

    // The calling thread waits for the interpreter lock with a state of
    // `interp` (not holding the lock) until LockWaitEnds.
    void LockWaitBegins(PyInterpreterState* interp);
    void LockWaitEnds(PyInterpreterState* interp);

    // Until FavourEnds, and for `bound` at most, the calling thread gets the
    // interpreter lock ahead of threads that compute (see LockHandOver.h): a
    // run that begins (making its interpreter and importing its procedure:
    // thousands of file reads, each giving the lock up), the courier of a
    // stop. Scripts sent the stop are favoured the same way for kStopFavour,
    // so that they end within the stop's wait beside threads that earlier
    // runs left computing.
    void FavourBegins(std::chrono::milliseconds bound);
    void FavourEnds();

    // The run `owner` is in Python on the calling thread (lock held, `tstate`
    // current) until Disarm; a stop asked through `notify` is raised in it.
    // While `importing` (the procedure's own import) the stop waits kGrace
    // first, so that a module's top level usually finishes.
    void Arm(const void* owner, PyThreadState* tstate, const workpool::PoolStateNotify* notify,
             bool importing);
    // Lock held. A stop raised but not yet seen by the script is taken back:
    // it must not land in the next run of the interpreter.
    void Disarm(const void* owner);
    // A stop was asked: the armed runs whose pool stops get it.
    void StopAsked();
    // True when `owner` has been sent the stop (it did not end since).
    bool StopSent(const void* owner) const;

    static constexpr std::chrono::milliseconds kGrace{1000};
    static constexpr std::chrono::milliseconds kStopFavour{1500};

private:
    using Clock = std::chrono::steady_clock;
    struct Armed {
        PyInterpreterState* interp;
        PyThreadState* tstate;
        unsigned long threadId;
        const workpool::PoolStateNotify* notify;
        bool importing;
        Clock::time_point stopSeen{}; // when the watch first saw the stop
        Clock::time_point sent{};     // last time the stop was raised
        Clock::time_point firstSent{};
        bool wasSent = false;
        bool traced = false; // the stop waits for the script's next step out of an import
    };

    // What the courier does to one script, taken and written back under
    // m_mutex and done without it.
    struct Delivery {
        const void* owner;
        PyInterpreterState* interp;
        PyThreadState* tstate;
        unsigned long threadId;
        bool traced;
        bool sent;
        Clock::time_point at;
    };

    RunWatch();
    void WatchLoop();
    void CourierLoop();
    // With m_mutex held.
    bool StopDue(Clock::time_point now);
    void Deliver();
    std::vector<Delivery> DueNow(Clock::time_point now);
    void Delivered(const std::vector<Delivery>& done);
    static void UseUpStop();
    // The threads the lock goes to first, now.
    std::set<unsigned long> Favoured(Clock::time_point now) const;
    bool Active() const { return !m_armed.empty() || !m_waiting.empty() || !m_favoured.empty(); }

    mutable std::mutex m_mutex;
    std::condition_variable m_watchCv;
    std::condition_variable m_courierCv;
    std::map<const void*, Armed> m_armed;
    std::multiset<PyInterpreterState*> m_waiting;
    std::multimap<unsigned long, Clock::time_point> m_favoured; // by FavourBegins, until then
    lockhandover::HandOn m_handOn;
    int m_interpreters = 0;           // at the last look
    Clock::time_point m_quickUntil{}; // looks are quick until then (a holder was asked for a favoured thread)
    std::atomic<bool> m_stopAsked{false};
    bool m_courierDue = false;
    std::thread m_watch;
    std::thread m_courier;
};

} // namespace taskcore
