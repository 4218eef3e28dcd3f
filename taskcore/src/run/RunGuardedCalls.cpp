// The guards of the unaudited calls; see RunGuardedCalls.h. A builtin
// function finds its C code through its method table entry at every call, so
// pointing the entry at a guard reaches the function objects already made as
// well as those made later, in every interpreter. Outside a run (the main
// interpreter, the engine's own calls) a guard calls the real code as is.
#include "RunGuardedCalls.h"

#include "RunProcessRecord.h"
#include "RunProcessState.h"

#include <log4cpp/Category.hh>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace taskcore::guardedcalls {

namespace {

using FastCall = PyObject* (*)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*);
using PlainFastCall = PyObject* (*)(PyObject*, PyObject* const*, Py_ssize_t);

PyCFunction g_umask = nullptr;
FastCall g_setPriority = nullptr;
PyCFunction g_switchInterval = nullptr;
PyCFunction g_startThread = nullptr;
PyCFunction g_setTimeout = nullptr;
PyCFunction g_getTimeout = nullptr;
PyObject* g_socket = nullptr; // the self of _socket's functions, which every interpreter shares
PlainFastCall g_setAffinity = nullptr;
PlainFastCall g_setScheduler = nullptr;
PlainFastCall g_setParam = nullptr;
PyCFunction g_alarm = nullptr;
PlainFastCall g_setItimer = nullptr;
PyCFunction g_raiseSignal = nullptr;
PyCFunction g_abort = nullptr;
FastCall g_pidfdOpen = nullptr;
FastCall g_dup2 = nullptr;
FastCall g_close = nullptr;
PlainFastCall g_closeRange = nullptr;

long LongOf(PyObject* obj, bool& ok) {
    const long value = obj ? PyLong_AsLong(obj) : -1;
    ok = obj && !(value == -1 && PyErr_Occurred());
    PyErr_Clear(); // a wrong argument is the call's own to tell
    return value;
}

PyObject* Umask(PyObject* module, PyObject* arg) {
    ProcessGuard* guard = ProcessGuard::Current();
    if (guard && !guard->MayChange("a change of the file mode mask"))
        return nullptr;
    PyObject* before = g_umask(module, arg);
    if (guard && before) {
        const long mask = PyLong_AsLong(before);
        if (mask >= 0)
            ProcessRecord::Instance().KeepUmask(static_cast<mode_t>(mask));
        PyErr_Clear();
    }
    return before;
}

// Argument `index` of a call with keywords, given by place or by `name`.
PyObject* Argument(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, Py_ssize_t index,
                   const char* name) {
    if (index < nargs)
        return args[index];
    for (Py_ssize_t i = 0; kwnames && i < PyTuple_GET_SIZE(kwnames); ++i)
        if (PyUnicode_CompareWithASCIIString(PyTuple_GET_ITEM(kwnames, i), name) == 0)
            return args[nargs + i];
    return nullptr;
}

PyObject* SetPriority(PyObject* module, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* which = Argument(args, nargs, kwnames, 0, "which");
    PyObject* who = Argument(args, nargs, kwnames, 1, "who");
    if (ProcessGuard* guard = which && who ? ProcessGuard::Current() : nullptr) {
        const long w = PyLong_AsLong(which);
        const long id = PyLong_AsLong(who);
        if (PyErr_Occurred())
            PyErr_Clear(); // the call itself tells
        else if (!guard->MaySetPriority(w, id))
            return nullptr;
    }
    return g_setPriority(module, args, nargs, kwnames);
}

PyObject* SwitchInterval(PyObject* module, PyObject* arg) {
    if (ProcessGuard* guard = ProcessGuard::Current()) {
        if (!guard->MayChange("a change of the switch interval"))
            return nullptr;
        ProcessRecord::Instance().KeepSwitchInterval();
    }
    return g_switchInterval(module, arg);
}

PyObject* SetTimeout(PyObject* module, PyObject* arg) {
    if (ProcessGuard* guard = ProcessGuard::Current()) {
        if (!guard->MayChange("a change of the sockets' default timeout"))
            return nullptr;
        ProcessRecord::Instance().KeepSocketTimeout();
    }
    return g_setTimeout(module, arg);
}

PyObject* StartThread(PyObject* module, PyObject* args) {
    if (ProcessGuard* guard = ProcessGuard::Current())
        if (!guard->MayStartThread(
                PyTuple_Check(args) && PyTuple_GET_SIZE(args) > 0 ? PyTuple_GET_ITEM(args, 0) : nullptr))
            return nullptr;
    return g_startThread(module, args);
}

// sched_setaffinity, sched_setscheduler and sched_setparam take the thread
// as their first argument; the caller's own is put back at the run's end.
template <PlainFastCall* original>
PyObject* Schedule(PyObject* module, PyObject* const* args, Py_ssize_t nargs) {
    bool ok = false;
    const long pid = nargs > 0 ? LongOf(args[0], ok) : 0;
    if (ProcessGuard* guard = ok ? ProcessGuard::Current() : nullptr)
        if (!guard->MaySchedule(pid))
            return nullptr;
    return (*original)(module, args, nargs);
}

// The timers are the process's, and their signals end it by default: a run
// cannot put them back before they fire.
PyObject* Alarm(PyObject* module, PyObject* arg) {
    if (ProcessGuard* guard = ProcessGuard::Current())
        if (!guard->Deny("A procedure may not set the program's alarm: its signal would end the program"))
            return nullptr;
    return g_alarm(module, arg);
}

PyObject* SetItimer(PyObject* module, PyObject* const* args, Py_ssize_t nargs) {
    if (ProcessGuard* guard = ProcessGuard::Current())
        if (!guard->Deny("A procedure may not set the program's interval timers: their signals would end "
                         "the program"))
            return nullptr;
    return g_setItimer(module, args, nargs);
}

PyObject* RaiseSignal(PyObject* module, PyObject* arg) {
    bool ok = false;
    const long signal = LongOf(arg, ok);
    if (ProcessGuard* guard = ok && signal != 0 ? ProcessGuard::Current() : nullptr)
        if (!guard->Deny("A procedure may not send a signal to the program itself"))
            return nullptr;
    return g_raiseSignal(module, arg);
}

PyObject* PidfdOpen(PyObject* module, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    bool ok = false;
    const long pid = LongOf(Argument(args, nargs, kwnames, 0, "pid"), ok);
    if (ProcessGuard* guard = ok ? ProcessGuard::Current() : nullptr)
        if (!guard->MayOpenProcess(pid))
            return nullptr;
    return g_pidfdOpen(module, args, nargs, kwnames);
}

PyObject* Abort(PyObject* module, PyObject* arg) {
    if (ProcessGuard* guard = ProcessGuard::Current())
        if (!guard->Deny("A procedure may not abort the program"))
            return nullptr;
    return g_abort(module, arg);
}

// Descriptors 0 to 2 are the program's standard streams (its own log among
// them): a run that replaced or closed one would do so for every thread at
// once, long before its end could put it back.
bool MayReplaceStream(long low, long high) {
    if (low > 2 || high <= low)
        return true;
    ProcessGuard* guard = ProcessGuard::Current();
    return !guard || guard->Deny("A procedure may not replace or close the program's standard input, output "
                                 "or error");
}

PyObject* Dup2(PyObject* module, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    bool ok = false;
    const long fd = LongOf(Argument(args, nargs, kwnames, 1, "fd2"), ok);
    if (ok && !MayReplaceStream(fd, fd + 1))
        return nullptr;
    return g_dup2(module, args, nargs, kwnames);
}

PyObject* Close(PyObject* module, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    bool ok = false;
    const long fd = LongOf(Argument(args, nargs, kwnames, 0, "fd"), ok);
    if (ok && !MayReplaceStream(fd, fd + 1))
        return nullptr;
    return g_close(module, args, nargs, kwnames);
}

PyObject* CloseRange(PyObject* module, PyObject* const* args, Py_ssize_t nargs) {
    bool okLow = false, okHigh = false;
    const long low = nargs > 1 ? LongOf(args[0], okLow) : 0;
    const long high = nargs > 1 ? LongOf(args[1], okHigh) : 0;
    if (okLow && okHigh && !MayReplaceStream(std::max(low, 0L), high))
        return nullptr;
    return g_closeRange(module, args, nargs);
}

template <typename Code> PyCFunction AsEntry(Code code) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(code));
}

template <typename Code> Code AsCode(PyCFunction entry) {
    return reinterpret_cast<Code>(reinterpret_cast<void (*)()>(entry));
}

// Points the method table entry of `module`.`name` at `guard` and returns
// the code it had; nothing when the entry is not of the kind the guard
// takes (the guard would then be called with the wrong arguments).
PyCFunction Point(const char* module, const char* name, int flags, PyCFunction guard,
                  PyObject** self = nullptr) {
    PyObject* m = PyImport_ImportModule(module);
    PyObject* f = m ? PyObject_GetAttrString(m, name) : nullptr;
    PyCFunction original = nullptr;
    if (f && PyCFunction_Check(f)) {
        PyMethodDef* def = reinterpret_cast<PyCFunctionObject*>(f)->m_ml;
        if (def->ml_flags == flags && def->ml_meth != guard) {
            original = def->ml_meth;
            def->ml_meth = guard;
        }
        if (self)
            *self = Py_XNewRef(PyCFunction_GET_SELF(f));
    }
    Py_XDECREF(f);
    Py_XDECREF(m);
    PyErr_Clear();
    if (!original)
        log4cpp::Category::getInstance("taskcore")
            .error("%s.%s cannot be guarded: runs may change it for good", module, name);
    return original;
}

// The code of an entry that is only called, not guarded.
PyCFunction CodeOf(const char* module, const char* name, int flags) {
    PyObject* m = PyImport_ImportModule(module);
    PyObject* f = m ? PyObject_GetAttrString(m, name) : nullptr;
    PyCFunction code = nullptr;
    if (f && PyCFunction_Check(f) && reinterpret_cast<PyCFunctionObject*>(f)->m_ml->ml_flags == flags)
        code = reinterpret_cast<PyCFunctionObject*>(f)->m_ml->ml_meth;
    Py_XDECREF(f);
    Py_XDECREF(m);
    PyErr_Clear();
    return code;
}

} // namespace

namespace {

void PointEntries() {
    g_umask = Point("posix", "umask", METH_O, Umask);
    g_setPriority = reinterpret_cast<FastCall>(reinterpret_cast<void (*)()>(
        Point("posix", "setpriority", METH_FASTCALL | METH_KEYWORDS,
              reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(SetPriority)))));
    g_switchInterval = Point("sys", "setswitchinterval", METH_O, SwitchInterval);
    // start_new is the same call under its old name, an entry of its own.
    g_startThread = Point("_thread", "start_new_thread", METH_VARARGS, StartThread);
    Point("_thread", "start_new", METH_VARARGS, StartThread);
    g_getTimeout = CodeOf("_socket", "getdefaulttimeout", METH_NOARGS);
    g_setTimeout = Point("_socket", "setdefaulttimeout", METH_O, SetTimeout, &g_socket);
    g_setAffinity = AsCode<PlainFastCall>(
        Point("posix", "sched_setaffinity", METH_FASTCALL, AsEntry(Schedule<&g_setAffinity>)));
    g_setScheduler = AsCode<PlainFastCall>(
        Point("posix", "sched_setscheduler", METH_FASTCALL, AsEntry(Schedule<&g_setScheduler>)));
    g_setParam = AsCode<PlainFastCall>(
        Point("posix", "sched_setparam", METH_FASTCALL, AsEntry(Schedule<&g_setParam>)));
    g_alarm = Point("_signal", "alarm", METH_O, Alarm);
    g_setItimer = AsCode<PlainFastCall>(Point("_signal", "setitimer", METH_FASTCALL, AsEntry(SetItimer)));
    g_raiseSignal = Point("_signal", "raise_signal", METH_O, RaiseSignal);
    g_pidfdOpen =
        AsCode<FastCall>(Point("posix", "pidfd_open", METH_FASTCALL | METH_KEYWORDS, AsEntry(PidfdOpen)));
    g_abort = Point("posix", "abort", METH_NOARGS, Abort);
    g_dup2 = AsCode<FastCall>(Point("posix", "dup2", METH_FASTCALL | METH_KEYWORDS, AsEntry(Dup2)));
    g_close = AsCode<FastCall>(Point("posix", "close", METH_FASTCALL | METH_KEYWORDS, AsEntry(Close)));
    g_closeRange = AsCode<PlainFastCall>(Point("posix", "closerange", METH_FASTCALL, AsEntry(CloseRange)));
}

} // namespace

// Called with the interpreter lock held, by pool threads that make their
// interpreters at once. Installing imports modules, which lets the lock go and
// takes the import lock; so a second caller waits for the first without the
// interpreter lock (waiting while holding it would leave the first, or a thread
// holding the import lock, waiting for it: a deadlock).
void Install() {
    static std::atomic<bool> done{false};
    static std::mutex installing;
    if (done.load(std::memory_order_acquire))
        return;
    PyThreadState* mine = PyEval_SaveThread();
    std::lock_guard lock(installing);
    PyEval_RestoreThread(mine);
    if (done.load(std::memory_order_relaxed))
        return;
    PointEntries();
    done.store(true, std::memory_order_release);
}

std::optional<double> SocketTimeout() {
    if (!g_getTimeout)
        return std::nullopt;
    PyObject* now = g_getTimeout(g_socket, nullptr);
    std::optional<double> seconds;
    if (now == Py_None)
        seconds = -1.0;
    else if (now && PyFloat_Check(now))
        seconds = PyFloat_AsDouble(now);
    Py_XDECREF(now);
    PyErr_Clear();
    return seconds;
}

void SetSocketTimeout(double seconds) {
    if (!g_setTimeout)
        return;
    PyObject* value = seconds < 0 ? Py_NewRef(Py_None) : PyFloat_FromDouble(seconds);
    Py_XDECREF(value ? g_setTimeout(g_socket, value) : nullptr);
    Py_XDECREF(value);
    PyErr_Clear();
}

} // namespace taskcore::guardedcalls
