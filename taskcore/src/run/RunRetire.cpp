// Retiring a run interpreter. One whose run left threads running cannot be
// ended under them (that would abort the process): it lingers until they
// end, and is then ended by the sweeper (RunSweeper.cpp) or by the next run
// that ends, whichever looks first. As each lingering interpreter holds its
// modules and its threads, few are kept: beyond kMaxLingering, the threads a
// run would leave behind are refused when they start (RunProcessState.cpp)
// or stopped when it ends.
#include "RunInterpreter.h"

#include "RunProcessState.h"
#include "RunResultHolds.h"
#include "RunSweeper.h"

#include "taskcore/PESLogger.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace taskcore {

namespace {

using Clock = std::chrono::steady_clock;

struct Kept {
    RunInterpreter* interp;
    Clock::time_point done{}; // when its threads were first seen ended
    bool ending = false;      // counted until it is ended
};

std::mutex g_mutex;
std::vector<Kept>& Lingering() {
    static auto* lingering = new std::vector<Kept>;
    return *lingering;
}

constexpr auto kStopWait = std::chrono::milliseconds(1000);

// As threading._shutdown (its exit hooks first, then every thread that is
// not a daemon), but each wait is a short join that looks at the stop: a
// thread that never ends cannot keep a stopped run from ending. False when
// the run was stopped before they all ended. Lock held.
constexpr const char* kWaitForThreads = R"(
def _wait_for_threads(threading, stopped, step):
    if threading._main_thread._is_stopped:
        return True
    threading._SHUTTING_DOWN = True
    for call in reversed(threading._threading_atexits):
        call()
    main = threading._main_thread
    if main._tstate_lock is not None and main._tstate_lock.locked():
        main._tstate_lock.release()
        main._stop()
    while True:
        with threading._shutdown_locks_lock:
            locks = list(threading._shutdown_locks)
        if not locks:
            return True
        for lock in locks:
            while not lock.acquire(timeout=step):
                if stopped():
                    return False
            lock.release()
            with threading._shutdown_locks_lock:
                threading._shutdown_locks.discard(lock)
)";

bool RunStopped() {
    const std::function<bool()>& stopped = EndingRunStopped();
    return stopped && stopped();
}

PyObject* StoppedQuery(PyObject*, PyObject*) {
    return PyBool_FromLong(RunStopped() ? 1 : 0);
}

PyMethodDef g_stoppedDef = {"stopped", StoppedQuery, METH_NOARGS, nullptr};

// SystemExit at the next step of every thread of `interp` but `own` (the
// interpreter current). Threads are named by their thread id here, not by
// the state's own number, which no thread answers to.
int AskThreadsToStop(PyInterpreterState* interp, PyThreadState* own) {
    int asked = 0;
    for (PyThreadState* t = PyInterpreterState_ThreadHead(interp); t; t = PyThreadState_Next(t))
        if (t != own)
            asked += PyThreadState_SetAsyncExc(t->thread_id, PyExc_SystemExit);
    return asked;
}

// The run was stopped while threads it left still ran: each gets the stop
// (SystemExit at its next step) and a moment to end; what still runs then
// goes to the run's log, and the interpreter lingers for it.
template <typename Count>
void StopLeftThreads(PyInterpreterState* interp, PyThreadState* own, Count count, PESLogger* log) {
    const int asked = AskThreadsToStop(interp, own);
    const auto until = Clock::now() + kStopWait;
    while (count() > 1 && Clock::now() < until) {
        PyThreadState* mine = PyEval_SaveThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        PyEval_RestoreThread(mine);
    }
    const int left = count() - 1;
    const std::string text =
        left <= 0
            ? "The run was stopped: the " + std::to_string(asked) + (asked == 1 ? " thread" : " threads") +
                  " that the procedure left running were stopped"
            : "The run was stopped, but " + std::to_string(left) + (left == 1 ? " thread" : " threads") +
                  " that the procedure left running did not stop and still run: blocked in a call "
                  "outside Python or catching the stop, they end when that call returns";
    if (log)
        log->WriteSysTextLog(text.c_str(), left <= 0 ? enumQVPESLogLevelWarning : enumQVPESLogLevelError,
                             true);
}

// Lock held, the interpreter current. True when every thread that is not a
// daemon has ended; false when the run was stopped first.
bool WaitForThreads(PyObject* threading) {
    PyObject* globals = PyDict_New();
    PyObject* builtins = PyEval_GetBuiltins(); // borrowed
    bool ended = true;
    if (globals && builtins && PyDict_SetItemString(globals, "__builtins__", builtins) == 0) {
        PyObject* done = PyRun_String(kWaitForThreads, Py_file_input, globals, globals);
        Py_XDECREF(done);
        PyObject* wait = done ? PyDict_GetItemString(globals, "_wait_for_threads") : nullptr; // borrowed
        PyObject* stopped = wait ? PyCFunction_New(&g_stoppedDef, nullptr) : nullptr;
        PyObject* result = stopped ? PyObject_CallFunction(wait, "OOd", threading, stopped, 0.05) : nullptr;
        ended = !result || PyObject_IsTrue(result) == 1;
        Py_XDECREF(result);
        Py_XDECREF(stopped);
    }
    Py_XDECREF(globals);
    PyErr_Clear();
    return ended;
}

} // namespace

int RunInterpreter::LingeringCount() {
    std::lock_guard lock(g_mutex);
    return static_cast<int>(Lingering().size());
}

void RunInterpreter::Retire(PESLogger* log) {
    PyErr_Clear();
    if (ThreadCount() > 1) {
        // Threads of the script that are not daemons are waited for, as at
        // the end of any interpreter, but only until the run is stopped:
        // they then get the stop too, and those that still run are told.
        PyObject* threading =
            m_baseline.Modules() ? PyDict_GetItemString(m_baseline.Modules(), "threading") : nullptr;
        if (threading && !WaitForThreads(threading) && ThreadCount() > 1)
            StopLeftThreads(
                m_interp, m_tstate, [this] { return ThreadCount(); }, log);
    }
    if (ThreadCount() > 1 && LingeringCount() >= kMaxLingering)
        StopThreads(log);
    if (ThreadCount() > 1) {
        // Threads still run in it: the interpreter stays theirs.
        {
            std::lock_guard lock(g_mutex);
            Lingering().push_back({this});
        }
        PyEval_SaveThread();
        RunSweeper::Instance().Wake();
        return;
    }
    // Ending needs a state of the main interpreter to return to.
    PyEval_SaveThread();
    PyGILState_STATE gil = PyGILState_Ensure();
    PyThreadState* outer = PyThreadState_Swap(m_tstate);
    End();
    PyThreadState_Swap(outer);
    PyGILState_Release(gil);
}

// Too many interpreters linger already: the run's threads are asked to end
// (SystemExit at their next step) and given a moment to do so.
void RunInterpreter::StopThreads(PESLogger* log) {
    const int asked = AskThreadsToStop(m_interp, m_tstate);
    const auto until = std::chrono::steady_clock::now() + kStopWait;
    while (ThreadCount() > 1 && std::chrono::steady_clock::now() < until) {
        PyThreadState* mine = PyEval_SaveThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        PyEval_RestoreThread(mine);
    }
    const bool stopped = ThreadCount() <= 1;
    const std::string text =
        std::to_string(asked) + (asked == 1 ? " thread" : " threads") + " that the procedure left running " +
        (stopped ? "were stopped" : "were asked to stop and still run") +
        ": runs have left threads running " + std::to_string(LingeringCount()) + " times already";
    if (log)
        log->WriteSysTextLog(text.c_str(), enumQVPESLogLevelWarning, true);
}

// With the interpreter's own thread state current and the lock held; the
// current thread state is none afterwards.
void RunInterpreter::End() {
    ReleaseMarks();
    Py_EndInterpreter(m_tstate);
    m_guard.reset(); // after its exit handlers, which are watched like its threads
    delete this;
}

// A thread's state leaves the interpreter's list just before the thread
// gives the lock up for the last time, with the interpreter still in use:
// an interpreter is ended only at a look kSettle after the one that first
// found its threads ended (the sweeper is woken for that look).
void RunInterpreter::EndFinished() {
    std::vector<RunInterpreter*> done;
    bool settling = false;
    {
        std::lock_guard lock(g_mutex);
        const Clock::time_point now = Clock::now();
        auto& lingering = Lingering();
        for (Kept& kept : lingering) {
            if (kept.ending)
                continue;
            if (kept.interp->ThreadCount() > 1) {
                kept.done = {};
            } else if (kept.done == Clock::time_point{} || now - kept.done < RunSweeper::kSettle) {
                if (kept.done == Clock::time_point{})
                    kept.done = now;
                settling = true;
            } else {
                kept.ending = true;
                done.push_back(kept.interp);
            }
        }
    }
    if (settling)
        RunSweeper::Instance().Wake();
    if (done.empty())
        return;
    PyThreadState* mine = PyThreadState_Get();
    for (RunInterpreter* interp : done) {
        PyThreadState_Swap(interp->m_tstate);
        interp->End();
        std::lock_guard lock(g_mutex);
        auto& lingering = Lingering();
        lingering.erase(std::find_if(lingering.begin(), lingering.end(),
                                     [&](const Kept& k) { return k.interp == interp; }));
    }
    PyThreadState_Swap(mine);
}

} // namespace taskcore
