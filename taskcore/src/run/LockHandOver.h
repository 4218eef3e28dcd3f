// Handing the interpreter lock on across sub-interpreters (see
// LockHandOver.cpp for why this is needed at all): one look at who holds the
// lock and who waits for it, made by the run watch every few milliseconds.
#pragma once

#include <Python.h>

#include <chrono>
#include <set>

namespace taskcore::lockhandover {

class HandOn {
public:
    // Without the interpreter lock. When a thread waits for the lock in an
    // interpreter other than the one of the thread holding it (`waiting`
    // names interpreters whose threads are known to wait; the others show
    // their own request), the holder's interpreter is asked to give the lock
    // up. While `favoured` names threads (by ident), a holder that is none of
    // them is asked at once, whoever waits: those threads then get the lock
    // each time they want it back (after a file read, say) within a look,
    // instead of a switch interval behind a thread that computes. Returns how
    // many interpreters exist.
    int Look(const std::multiset<PyInterpreterState*>& waiting, const std::set<unsigned long>& favoured);

    // True while a holder is asked by us and has not yet given the lock up.
    bool Asking() const { return m_asked != nullptr; }

private:
    PyInterpreterState* m_asked = nullptr; // the holder's interpreter, asked by us
    PyThreadState* m_askedHolder = nullptr;
    unsigned long m_askedSwitch = 0;       // the lock's switch count when asked
    PyThreadState* m_freeHolder = nullptr; // the last holder while the lock lies free
    unsigned long m_freeSwitch = 0;
    std::chrono::steady_clock::time_point m_freeSince{}; // first seen so
};

// False where the interpreter's layout is unknown: nothing is then asked.
bool Supported();

} // namespace taskcore::lockhandover
