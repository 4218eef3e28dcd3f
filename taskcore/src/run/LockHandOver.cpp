// The interpreter lock is shared by all sub-interpreters, but in CPython 3.11
// the request to give it up is kept per interpreter: a waiter sets it on its
// own interpreter, so a thread busy in another one (a run, a daemon thread a
// run left, the shell) never sees it and keeps the lock for as long as it
// computes. HandOn passes a waiter's request on to the interpreter of the
// thread that holds the lock, reading and setting the same fields as the
// interpreter's own lock code.
#define Py_BUILD_CORE 1
#include <Python.h>

#if PY_VERSION_HEX >= 0x030B0000 && PY_VERSION_HEX < 0x030C0000
// The internal atomics in their compiler-builtin form, which C++ can read
// (the layout is the same as that of the C11 form).
#undef HAVE_STD_ATOMIC
#include "internal/pycore_interp.h"
#include "internal/pycore_runtime.h"
#define TASKCORE_LOCK_HANDOVER 1
#endif

#include "LockHandOver.h"

#include <chrono>

namespace taskcore::lockhandover {

#if defined(TASKCORE_LOCK_HANDOVER)
namespace {

// How long the lock lies given up and not taken before the thread that gave
// it up is woken (see Look): longer than a waiter woken takes to take it.
constexpr std::chrono::milliseconds kFreeBeforeWake{5};
constexpr std::chrono::microseconds kOursFreeBeforeWake{150};

bool Requested(PyInterpreterState* interp) {
    return _Py_atomic_load_relaxed(&interp->ceval.gil_drop_request) != 0;
}

// Holding the runtime's interpreter list lock: interpreters and thread states
// found in the lists are alive (both are unlinked under it before they are
// freed), so the holder, known only by its address, is looked up there.
PyInterpreterState* InterpreterOf(PyThreadState* holder, int& count) {
    PyInterpreterState* found = nullptr;
    count = 0;
    for (PyInterpreterState* i = PyInterpreterState_Head(); i; i = PyInterpreterState_Next(i)) {
        ++count;
        for (PyThreadState* t = PyInterpreterState_ThreadHead(i); t && !found; t = PyThreadState_Next(t))
            if (t == holder)
                found = i;
    }
    return found;
}

bool Listed(PyInterpreterState* interp) {
    for (PyInterpreterState* i = PyInterpreterState_Head(); i; i = PyInterpreterState_Next(i))
        if (i == interp)
            return true;
    return false;
}

void WakeGivenUpHolder(_gil_runtime_state& gil) {
#if defined(_POSIX_THREADS)
    // The holder's wait is a single one, spurious wake-ups allowed.
    pthread_mutex_lock(&gil.switch_mutex);
    pthread_cond_broadcast(&gil.switch_cond);
    pthread_mutex_unlock(&gil.switch_mutex);
#else
    (void)gil;
#endif
}

} // namespace

bool Supported() {
    return true;
}

int HandOn::Look(const std::multiset<PyInterpreterState*>& waiting, const std::set<unsigned long>& favoured) {
    _gil_runtime_state& gil = _PyRuntime.ceval.gil;
    PyThread_type_lock listLock = _PyRuntime.interpreters.mutex;
    if (!listLock || _Py_atomic_load_relaxed(&gil.locked) < 0)
        return 0;
    PyThread_acquire_lock(listLock, WAIT_LOCK);
    const bool locked = _Py_atomic_load_relaxed(&gil.locked) > 0;
    auto* holder = reinterpret_cast<PyThreadState*>(_Py_atomic_load_relaxed(&gil.last_holder));
    const unsigned long switches = __atomic_load_n(&gil.switch_number, __ATOMIC_RELAXED);
    int count = 0;
    PyInterpreterState* held = locked ? InterpreterOf(holder, count) : nullptr;
    if (!locked)
        InterpreterOf(nullptr, count);

    // A thread that gave the lock up on a request (ours, a waiter's that has
    // gone since, or one left over) waits until another thread has taken it.
    // Looks that find it given up and still not taken mean that no one
    // will: the thread is woken instead of waiting for good.
    const auto now = std::chrono::steady_clock::now();
    if (!locked && holder == m_freeHolder && switches == m_freeSwitch) {
        // A holder we asked for a favoured thread that then did not come
        // (it blocks elsewhere) is woken soon, so that it is not held to a
        // crawl; one that others asked, after a switch interval.
        const bool ours = m_asked && holder == m_askedHolder && switches == m_askedSwitch;
        if (now - m_freeSince >= (ours ? kOursFreeBeforeWake : kFreeBeforeWake)) {
            WakeGivenUpHolder(gil);
            m_freeSince = now;
        }
    } else {
        m_freeHolder = locked ? nullptr : holder;
        m_freeSwitch = switches;
        m_freeSince = now;
    }

    if (m_asked && held == m_asked && switches == m_askedSwitch) {
        // Still the same holder: once the request is used up (given up and
        // taken again) it may be asked anew. Until then the breaker is set
        // again at every look: a thread of that interpreter that recomputed
        // it from a request read just before ours was set leaves it unset,
        // and the holder would compute on for good (the interpreter's own
        // waiters set both again at every switch interval).
        if (!Requested(m_asked))
            m_asked = nullptr;
        else
            _Py_atomic_store_relaxed(&m_asked->ceval.eval_breaker, 1);
    } else if (m_asked && (locked || holder != m_askedHolder || switches != m_askedSwitch)) {
        // The lock changed hands. A request of ours still set on the former
        // holder's interpreter would make its next thread that gives the lock
        // up wait for a taker that may never come: it is taken back (a
        // waiter of that interpreter that had set it sets it again at its
        // next switch interval).
        if (m_asked != held && Listed(m_asked))
            _Py_atomic_store_relaxed(&m_asked->ceval.gil_drop_request, 0);
        m_asked = nullptr;
    }

    bool wanted = false;
    if (held && !m_asked) {
        // The holder is in the lists, so its state is alive to read.
        wanted = !favoured.empty() && !favoured.count(holder->thread_id);
        for (PyInterpreterState* i : waiting)
            wanted = wanted || i != held;
        // A request on an interpreter whose threads do not hold the lock
        // reaches no one: it is passed on to the holder, and taken off there,
        // so that one left over (its waiter gone) does not keep every holder
        // giving the lock up. A waiter that still waits sets it again at its
        // next switch interval.
        for (PyInterpreterState* i = PyInterpreterState_Head(); i; i = PyInterpreterState_Next(i))
            if (i != held && Requested(i)) {
                wanted = true;
                _Py_atomic_store_relaxed(&i->ceval.gil_drop_request, 0);
            }
    }
    if (wanted && Requested(held)) {
        // Asked already (by a waiter of its own): the breaker too, as above.
        _Py_atomic_store_relaxed(&held->ceval.eval_breaker, 1);
    } else if (wanted) {
        // The request first: whoever recomputes the breaker then keeps it set.
        _Py_atomic_store_relaxed(&held->ceval.gil_drop_request, 1);
        _Py_atomic_store_relaxed(&held->ceval.eval_breaker, 1);
        m_asked = held;
        m_askedHolder = holder;
        m_askedSwitch = switches;
    }
    PyThread_release_lock(listLock);
    return count;
}
#else
bool Supported() {
    return false;
}
int HandOn::Look(const std::multiset<PyInterpreterState*>&, const std::set<unsigned long>&) {
    return 0;
}
#endif

} // namespace taskcore::lockhandover
