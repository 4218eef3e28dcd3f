// Each run's guard of the process and the audit hook; see RunProcessState.h.
// The hook sees every audited call of every interpreter in the process, so
// it looks at the event's name first and at the interpreter only for the few
// events it acts on.
#include "RunProcessState.h"

#include "RunFingerprint.h"
#include "RunGuardedCalls.h"
#include "RunProcessRecord.h"

#include <log4cpp/Category.hh>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <unordered_map>

namespace taskcore {

namespace {

std::mutex g_mutex;
std::unordered_map<PyInterpreterState*, ProcessGuard*>& Watches() {
    static auto* watches = new std::unordered_map<PyInterpreterState*, ProcessGuard*>;
    return *watches;
}
thread_local ProcessGuard* tl_watch = nullptr; // the pool thread's, during its run

bool ActsOn(const char* event) {
    static const char* const kEvents[] = {"os.putenv",          "os.unsetenv",        "os.chdir",
                                          "sys.addaudithook",   "object.__setattr__", "object.__delattr__",
                                          "object.__getattr__", "resource.setrlimit", "resource.prlimit"};
    for (const char* e : kEvents)
        if (std::strcmp(event, e) == 0)
            return true;
    return false;
}

int AuditHook(const char* event, PyObject* args, void*) {
    if (!ActsOn(event))
        return 0;
    ProcessGuard* watch = ProcessGuard::Current();
    return watch ? watch->OnEvent(event, args) : 0;
}

// True when setpriority(which, who) acts on a thread of the program other
// than the calling one: niceness is each thread's own on Linux, the process
// id names the window thread, and a process group or user of the program's
// holds all its threads.
bool ActsOnOtherThreads(long which, long who) {
    switch (which) {
    case PRIO_PROCESS:
        return who != 0 && who != static_cast<long>(::gettid()) &&
               ::access(("/proc/self/task/" + std::to_string(who)).c_str(), F_OK) == 0;
    case PRIO_PGRP:
        return who == 0 || who == static_cast<long>(::getpgrp());
    case PRIO_USER:
        return who == 0 || who == static_cast<long>(::getuid());
    default:
        return false;
    }
}

const char* Text(PyObject* obj) {
    if (PyBytes_Check(obj))
        return PyBytes_AS_STRING(obj);
    if (PyUnicode_Check(obj))
        return PyUnicode_AsUTF8(obj);
    return nullptr;
}

} // namespace

ProcessGuard::ProcessGuard(PyInterpreterState* interp, const RunFingerprint* fingerprint)
    : m_interp(interp), m_fingerprint(fingerprint) {}

ProcessGuard::~ProcessGuard() {
    if (m_running)
        ProcessRecord::Instance().RunAbandoned();
    std::lock_guard lock(g_mutex);
    Watches().erase(m_interp);
    if (tl_watch == this)
        tl_watch = nullptr;
}

void ProcessGuard::Install() {
    static std::once_flag hook;
    std::call_once(hook, [] { PySys_AddAuditHook(AuditHook, nullptr); });
    PyErr_Clear();
    {
        std::lock_guard lock(g_mutex);
        Watches()[m_interp] = this;
    }
    guardedcalls::Install();
    PyErr_Clear();
}

ProcessGuard* ProcessGuard::Current() {
    if (tl_watch)
        return tl_watch;
    PyThreadState* tstate = _PyThreadState_UncheckedGet();
    if (!tstate)
        return nullptr;
    std::lock_guard lock(g_mutex);
    auto it = Watches().find(PyThreadState_GetInterpreter(tstate));
    return it == Watches().end() ? nullptr : it->second;
}

void ProcessGuard::BeginRun() {
    if (!std::exchange(m_running, true))
        ProcessRecord::Instance().RunBegins();
    tl_watch = this;
    pthread_sigmask(SIG_SETMASK, nullptr, &m_signals);
    // Niceness is the thread's own on Linux.
    m_thread = ::gettid();
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(m_thread));
    m_nice = errno == 0 ? std::optional<int>(nice) : std::nullopt;
}

void ProcessGuard::Warn(const std::string& text) {
    log4cpp::Category::getInstance("taskcore").warn("%s", text.c_str());
    m_notes.push_back(text);
}

int ProcessGuard::Refuse(const char* what) {
    const std::string text =
        std::string("The run that started this thread has ended: ") + what + " is refused";
    if (!std::exchange(m_refusalLogged, true))
        log4cpp::Category::getInstance("taskcore").warn("%s", text.c_str());
    PyErr_SetString(PyExc_PermissionError, text.c_str());
    return -1;
}

int ProcessGuard::OnEvent(const char* event, PyObject* args) {
    PyObject* first = PyTuple_Check(args) && PyTuple_GET_SIZE(args) > 0 ? PyTuple_GET_ITEM(args, 0) : nullptr;
    if (std::strncmp(event, "resource.", 9) == 0) {
        // setrlimit(resource, limits); prlimit(pid, resource, limits), which
        // only reads with no limits and may name another process.
        PyObject* resource = first;
        if (std::strcmp(event, "resource.prlimit") == 0) {
            if (PyTuple_GET_SIZE(args) < 3 || PyTuple_GET_ITEM(args, 2) == Py_None)
                return 0;
            const long pid = PyLong_AsLong(first);
            if (pid == -1 && PyErr_Occurred())
                PyErr_Clear();
            if (pid != 0 && pid != static_cast<long>(::getpid()))
                return 0;
            resource = PyTuple_GET_ITEM(args, 1);
        }
        if (!m_running)
            return Refuse("a change of the process's limits");
        // A lower CPU time or address space limit acts on the whole program
        // at once (a signal that ends it, allocations that fail on every
        // thread), long before the run's end could put it back.
        const long which = resource ? PyLong_AsLong(resource) : -1;
        if (which == -1 && PyErr_Occurred())
            PyErr_Clear();
        if (which == RLIMIT_CPU || which == RLIMIT_AS) {
            const std::string text = std::string("A procedure may not change the program's ") +
                                     (which == RLIMIT_CPU ? "CPU time" : "address space") + " limit";
            Warn(text);
            PyErr_SetString(PyExc_PermissionError, text.c_str());
            return -1;
        }
        if (which >= 0)
            ProcessRecord::Instance().KeepLimit(static_cast<int>(which));
        return 0;
    }
    if (std::strcmp(event, "os.putenv") == 0 || std::strcmp(event, "os.unsetenv") == 0) {
        if (!m_running)
            return Refuse("a change of the environment");
        const char* name = first ? Text(first) : nullptr;
        if (name)
            ProcessRecord::Instance().KeepEnvironment(name);
        PyErr_Clear();
    } else if (std::strcmp(event, "os.chdir") == 0) {
        if (!m_running)
            return Refuse("a change of the working folder");
        ProcessRecord::Instance().KeepFolder();
    } else if (std::strcmp(event, "sys.addaudithook") == 0) {
        m_tainted = true; // a hook cannot be taken away again
    } else if (std::strcmp(event, "object.__setattr__") == 0 ||
               std::strcmp(event, "object.__delattr__") == 0) {
        // The code, defaults or class of what the interpreter was made with.
        if (first && m_fingerprint && m_fingerprint->Watches(first))
            m_tainted = true;
    } else if (std::strcmp(event, "object.__getattr__") == 0) {
        PyObject* name = PyTuple_GET_SIZE(args) > 1 ? PyTuple_GET_ITEM(args, 1) : nullptr;
        const char* text = name && PyUnicode_Check(name) ? PyUnicode_AsUTF8(name) : nullptr;
        if (text && std::strcmp(text, "__globals__") == 0 && m_fingerprint && m_fingerprint->IsHelper(first))
            m_tainted = true; // the helpers' caches are in reach
    }
    return 0;
}

bool ProcessGuard::MayStartThread(PyObject* function) {
    if (!m_refuseDaemons)
        return true;
    // A threading.Thread is started through its bound _bootstrap; any other
    // start leaves a thread that nothing joins.
    PyObject* self = function && PyMethod_Check(function) ? PyMethod_GET_SELF(function) : nullptr;
    PyObject* daemon = self ? PyObject_GetAttrString(self, "daemon") : nullptr;
    const bool joined = daemon && PyObject_IsTrue(daemon) == 0;
    Py_XDECREF(daemon);
    PyErr_Clear();
    if (joined)
        return true;
    const char* text =
        "Too many runs have left threads running: a thread that would outlive this run was refused";
    if (m_notes.empty() || m_notes.back() != text)
        m_notes.emplace_back(text);
    PyErr_SetString(PyExc_RuntimeError, text);
    return false;
}

bool ProcessGuard::MayChange(const char* what) {
    return m_running || Refuse(what) == 0;
}

bool ProcessGuard::MaySetPriority(long which, long who) {
    if (!ActsOnOtherThreads(which, who))
        return true;
    const char* text = "A procedure may not change the priority of a thread other than its own";
    if (m_running)
        Warn(text);
    else if (!std::exchange(m_refusalLogged, true))
        log4cpp::Category::getInstance("taskcore").warn("%s", text);
    PyErr_SetString(PyExc_PermissionError, text);
    return false;
}

void ProcessGuard::RestoreThread() {
    sigset_t now;
    pthread_sigmask(SIG_SETMASK, nullptr, &now);
    if (std::memcmp(&now, &m_signals, sizeof now) != 0)
        pthread_sigmask(SIG_SETMASK, &m_signals, nullptr);
    if (!m_nice)
        return;
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(m_thread));
    if (errno == 0 && nice != *m_nice &&
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(m_thread), *m_nice) != 0)
        Warn("The run changed the priority of its thread (nice " + std::to_string(*m_nice) + " to " +
             std::to_string(nice) + ") and it could not be put back: " + std::strerror(errno));
    m_nice.reset();
}

void ProcessGuard::EndRun(std::vector<std::string>& notes) {
    // From here on, what the run's threads still do to the process is refused.
    const bool running = std::exchange(m_running, false);
    if (tl_watch == this)
        tl_watch = nullptr;
    RestoreThread();
    if (running)
        ProcessRecord::Instance().RunEnds(m_notes);
    for (std::string& n : m_notes)
        notes.push_back(std::move(n));
    m_notes.clear();
}

} // namespace taskcore
