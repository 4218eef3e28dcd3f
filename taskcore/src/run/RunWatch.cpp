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
        PyEval_SetTrace(nullptr, nullptr);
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
    std::lock_guard lock(m_mutex);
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
        m_watchCv.wait(lock, [&] { return Active() || m_stopAsked || m_interpreters > 1; });
        m_stopAsked = false;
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
    // the watch thread hands the lock on to it before threads that compute.
    FavourBegins(kStopFavour);
    LockWaitBegins(PyInterpreterState_Main());
    PyGILState_STATE gil = PyGILState_Ensure();
    LockWaitEnds(PyInterpreterState_Main());
    PyThreadState* mine = PyThreadState_Get();
    {
        std::lock_guard lock(m_mutex);
        const Clock::time_point now = Clock::now();
        for (auto& [owner, a] : m_armed) {
            if (!a.notify || !a.notify->IsWorkpoolShutDown() || a.stopSeen == Clock::time_point{} ||
                (a.importing && now - a.stopSeen < kGrace) || (a.wasSent && now - a.sent < kResend))
                continue;
            // The script's thread waits for the lock where it gave it up, and
            // raises what is set here as soon as it has the lock again: the
            // frame it is in now is the frame the stop is raised in.
            PyThreadState* probe = PyThreadState_New(a.interp);
            PyThreadState_Swap(probe);
            PyFrameObject* frame = PyThreadState_GetFrame(a.tstate);
            const bool inImport = InImportMachinery(frame);
            Py_XDECREF(frame);
            if (!inImport && PyThreadState_SetAsyncExc(a.threadId, PyExc_KeyboardInterrupt) > 0) {
                if (!a.wasSent && !a.traced)
                    a.firstSent = now;
                a.sent = now;
                a.wasSent = true;
            } else if (inImport && !a.traced) {
                // Looked at again and again, a script that imports all the
                // time may always be found inside an import (the lock comes
                // free while it reads a file): it stops at its next step out.
                a.traced = _PyEval_SetTrace(a.tstate, StopAtNextStep, nullptr) == 0;
                if (a.traced && !a.wasSent)
                    a.firstSent = now;
            }
            PyErr_Clear();
            PyThreadState_Swap(mine);
            PyThreadState_Clear(probe);
            PyThreadState_Delete(probe);
        }
    }
    PyGILState_Release(gil);
    FavourEnds();
}

} // namespace taskcore
