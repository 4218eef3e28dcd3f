// The run watch: stops raised in running scripts, and the interpreter lock
// handed on between sub-interpreters; see RunWatch.h.
//
// Lock order: the interpreter lock before m_mutex. Runs arm and disarm with
// the interpreter lock held; the courier takes the interpreter lock first; the
// watch thread never takes the interpreter lock at all, so that it can hand
// the lock on while the courier waits for it.
#include "RunWatch.h"

#include "workpool/Workpool.h"

#include <frameobject.h>
#include <pythread.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace taskcore {

namespace {

// The courier's favour is a safety net only: it ends once the stop is sent.
constexpr std::chrono::milliseconds kCourierFavour{30000};
// A script that caught the stop gets it again after this.
constexpr std::chrono::milliseconds kResend{50};
// How often the watch looks for a waiter while runs are in Python (a waiter
// asks after a whole switch interval, 5 ms by default), and otherwise while
// more than one interpreter exists.
constexpr std::chrono::milliseconds kLook{1};
constexpr std::chrono::milliseconds kIdleLook{3};
// While a thread is favoured it wants the lock back soon after each blocking
// call: the watch looks often (its only cost is the watch's own time).
constexpr std::chrono::microseconds kFavouredLook{50};
constexpr std::chrono::milliseconds kQuickFor{20};
// With nothing to watch, the watch still looks this often for a stop asked.
constexpr std::chrono::milliseconds kIdleWake{20};

// Inside the import machinery a raised stop would leave its locks taken.
bool InImportMachinery(PyFrameObject* frame) {
    PyCodeObject* code = frame ? PyFrame_GetCode(frame) : nullptr;
    if (!code)
        return false;
    const char* file = PyUnicode_AsUTF8(code->co_filename);
    Py_DECREF(code);
    if (!file) {
        PyErr_Clear();
        return false;
    }
    return std::strncmp(file, "<frozen importlib", 17) == 0;
}

// Set on a script found inside the import machinery: the stop is raised at
// the script's first step outside it (a call, a return or a line; an import
// is never a loop on one line).
int StopAtNextStep(PyObject*, PyFrameObject* frame, int, PyObject*) {
    if (InImportMachinery(frame))
        return 0;
    if (!PyErr_Occurred())
        PyErr_SetNone(PyExc_KeyboardInterrupt);
    return -1;
}

// The trace is set on the script's thread state directly, as the
// interpreter's own setter does but without its audit event: that event runs
// the script's audit hooks, which may give the interpreter lock up and
// leave the courier waiting behind a loop in another interpreter. A script
// that traces itself keeps its trace (it sees line events, and so the stop).
bool SetStopTrace(PyThreadState* tstate) {
    if (tstate->c_tracefunc)
        return false;
    tstate->c_traceobj = nullptr;
    tstate->c_tracefunc = StopAtNextStep;
    tstate->cframe->use_tracing = tstate->tracing == 0 ? 255 : 0;
    return true;
}

// The calling thread's own state, lock held.
void ClearStopTrace(PyThreadState* tstate) {
    if (tstate->c_tracefunc != StopAtNextStep)
        return;
    tstate->c_tracefunc = nullptr;
    tstate->c_traceobj = nullptr;
    tstate->cframe->use_tracing = tstate->tracing == 0 && tstate->c_profilefunc ? 255 : 0;
}

} // namespace

RunWatch& RunWatch::Instance() {
    static RunWatch* watch = new RunWatch; // its threads outlive every pool thread
    return *watch;
}

RunWatch::RunWatch() {
    m_watch = std::thread([this] { WatchLoop(); });
    m_courier = std::thread([this] { CourierLoop(); });
    m_watch.detach();
    m_courier.detach();
}

void RunWatch::LockWaitBegins(PyInterpreterState* interp) {
    std::lock_guard lock(m_mutex);
    m_waiting.insert(interp);
    m_watchCv.notify_one();
}

void RunWatch::LockWaitEnds(PyInterpreterState* interp) {
    std::lock_guard lock(m_mutex);
    if (auto it = m_waiting.find(interp); it != m_waiting.end())
        m_waiting.erase(it);
}

void RunWatch::FavourBegins(std::chrono::milliseconds bound) {
    std::lock_guard lock(m_mutex);
    m_favoured.emplace(PyThread_get_thread_ident(), Clock::now() + bound);
}

void RunWatch::FavourEnds() {
    std::lock_guard lock(m_mutex);
    if (auto it = m_favoured.find(PyThread_get_thread_ident()); it != m_favoured.end())
        m_favoured.erase(it);
}

std::set<unsigned long> RunWatch::Favoured(Clock::time_point now) const {
    std::set<unsigned long> favoured;
    for (const auto& [thread, until] : m_favoured)
        if (now < until)
            favoured.insert(thread);
    for (const auto& [owner, a] : m_armed)
        if ((a.wasSent || a.traced) && now - a.firstSent < kStopFavour)
            favoured.insert(a.threadId);
    return favoured;
}

void RunWatch::Arm(const void* owner, PyThreadState* tstate, const workpool::PoolStateNotify* notify,
                   bool importing) {
    std::lock_guard lock(m_mutex);
    m_armed[owner] =
        Armed{PyThreadState_GetInterpreter(tstate), tstate, PyThread_get_thread_ident(), notify, importing};
    m_watchCv.notify_one();
}

void RunWatch::Disarm(const void* owner) {
    bool sent = false, traced = false;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_armed.find(owner);
        if (it == m_armed.end())
            return;
        sent = it->second.wasSent;
        traced = it->second.traced;
        m_armed.erase(it);
    }
    if (traced)
        ClearStopTrace(PyThreadState_Get());
    if (sent)
        UseUpStop();
}

void RunWatch::UseUpStop() {
    // A stop sent may still wait in the thread state. Clearing it there would
    // leave CPython 3.11 checking for it at every step for good (a traced
    // script then never gets past its next line): it is raised and caught
    // here instead, in two steps of bytecode of their own.
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyThreadState_SetAsyncExc(PyThread_get_thread_ident(), PyExc_KeyboardInterrupt);
    PyObject* globals = PyDict_New();
    if (globals && PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) == 0) {
        for (int i = 0; i < 3; ++i) {
            PyObject* r = PyRun_String("for _ in (0, 0):\n    pass\n", Py_file_input, globals, globals);
            const bool raised = !r && PyErr_ExceptionMatches(PyExc_KeyboardInterrupt);
            Py_XDECREF(r);
            PyErr_Clear();
            if (raised)
                break;
        }
    }
    Py_XDECREF(globals);
    PyErr_Restore(type, value, traceback);
}

void RunWatch::StopAsked() {
    // The window thread asks: it takes no lock the watch or the courier
    // holds. A wake-up missed here is made up for by the watch's idle look.
    m_stopAsked = true;
    m_watchCv.notify_one();
}

bool RunWatch::StopSent(const void* owner) const {
    std::lock_guard lock(m_mutex);
    auto it = m_armed.find(owner);
    return it != m_armed.end() && (it->second.wasSent || it->second.traced);
}

void RunWatch::WatchLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_watchCv.wait_for(lock, kIdleWake, [&] { return Active() || m_stopAsked || m_interpreters > 1; });
        m_stopAsked.exchange(false);
        const Clock::time_point now = Clock::now();
        const std::set<unsigned long> favoured = Favoured(now);
        m_interpreters = Py_IsInitialized() ? m_handOn.Look(m_waiting, favoured) : 0;
        if (StopDue(now) && !m_courierDue) {
            m_courierDue = true;
            m_courierCv.notify_one();
        }
        // Quick looks only while favoured threads meet one that computes:
        // runs that follow each other alone are not slowed by the watch.
        if (!favoured.empty() && m_handOn.Asking())
            m_quickUntil = now + kQuickFor;
        if (!favoured.empty() && now < m_quickUntil)
            m_watchCv.wait_for(lock, kFavouredLook);
        else
            m_watchCv.wait_for(lock, m_armed.empty() ? kIdleLook : kLook);
    }
}

bool RunWatch::StopDue(Clock::time_point now) {
    bool due = false;
    for (auto& [owner, a] : m_armed) {
        if (!a.notify || !a.notify->IsWorkpoolShutDown())
            continue;
        if (a.stopSeen == Clock::time_point{})
            a.stopSeen = now;
        if (a.importing && now - a.stopSeen < kGrace)
            continue;
        if (!a.wasSent || now - a.sent >= kResend)
            due = true;
    }
    return due;
}

void RunWatch::CourierLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_courierCv.wait(lock, [&] { return m_courierDue; });
        lock.unlock();
        Deliver();
        lock.lock();
        m_courierDue = false;
    }
}

void RunWatch::Deliver() {
    {
        std::lock_guard lock(m_mutex);
        if (m_armed.empty() || !Py_IsInitialized())
            return;
    }
    // Waiting here the courier is a favoured waiter of the main interpreter:
    // the watch thread hands the lock on to it before threads that compute,
    // for as long as it waits (what it then does is short and runs no Python).
    FavourBegins(kCourierFavour);
    LockWaitBegins(PyInterpreterState_Main());
    PyGILState_STATE gil = PyGILState_Ensure();
    LockWaitEnds(PyInterpreterState_Main());
    // The scripts due are taken under m_mutex, and acted on without it: what
    // is done to them runs no Python, so the courier keeps the interpreter
    // lock throughout, and no run arms or disarms (both hold that lock) until
    // the outcomes are written back.
    std::vector<Delivery> due = DueNow(Clock::now());
    PyThreadState* mine = PyThreadState_Get();
    for (Delivery& d : due) {
        // The script's thread waits for the lock where it gave it up, and
        // raises what is set here as soon as it has the lock again: the
        // frame it is in now is the frame the stop is raised in.
        PyThreadState* probe = PyThreadState_New(d.interp);
        PyThreadState_Swap(probe);
        PyFrameObject* frame = PyThreadState_GetFrame(d.tstate);
        const bool inImport = InImportMachinery(frame);
        Py_XDECREF(frame);
        if (!inImport)
            d.sent = PyThreadState_SetAsyncExc(d.threadId, PyExc_KeyboardInterrupt) > 0;
        else if (!d.traced)
            // Looked at again and again, a script that imports all the time
            // may always be found inside an import (the lock comes free while
            // it reads a file): it stops at its next step out.
            d.traced = SetStopTrace(d.tstate);
        PyErr_Clear();
        PyThreadState_Swap(mine);
        PyThreadState_Clear(probe);
        PyThreadState_Delete(probe);
    }
    Delivered(due);
    PyGILState_Release(gil);
    FavourEnds();
}

std::vector<RunWatch::Delivery> RunWatch::DueNow(Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    std::vector<Delivery> due;
    for (auto& [owner, a] : m_armed) {
        if (!a.notify || !a.notify->IsWorkpoolShutDown() || a.stopSeen == Clock::time_point{} ||
            (a.importing && now - a.stopSeen < kGrace) || (a.wasSent && now - a.sent < kResend))
            continue;
        due.push_back(Delivery{owner, a.interp, a.tstate, a.threadId, a.traced, false, now});
    }
    return due;
}

void RunWatch::Delivered(const std::vector<Delivery>& done) {
    std::lock_guard lock(m_mutex);
    for (const Delivery& d : done) {
        auto it = m_armed.find(d.owner);
        if (it == m_armed.end() || it->second.tstate != d.tstate)
            continue;
        Armed& a = it->second;
        if ((d.sent || d.traced) && !a.wasSent && !a.traced)
            a.firstSent = d.at;
        if (d.sent) {
            a.sent = d.at;
            a.wasSent = true;
        }
        a.traced = a.traced || d.traced;
    }
}

} // namespace taskcore
