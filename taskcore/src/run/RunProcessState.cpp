// Each run's guard of the process and the audit hook; see RunProcessState.h.
// The hook sees every audited call of every interpreter in the process, so
// it looks at the event's name first and at the interpreter only for the few
// events it acts on.
#include "RunProcessState.h"

#include "RunFingerprint.h"
#include "RunGuardedCalls.h"
#include "RunProcessRecord.h"

#include <log4cpp/Category.hh>

#include <sched.h>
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
    static const char* const kEvents[] = {"os.putenv",          "os.unsetenv",
                                          "os.chdir",           "sys.addaudithook",
                                          "object.__setattr__", "object.__delattr__",
                                          "object.__getattr__", "resource.setrlimit",
                                          "resource.prlimit",   "os.kill",
                                          "os.killpg",          "signal.pthread_kill"};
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

bool IsThreadOfTheProgram(long id) {
    return id > 0 && ::access(("/proc/self/task/" + std::to_string(id)).c_str(), F_OK) == 0;
}

// True when `id` names a thread of the program other than the calling one,
// as the calls that act on one thread take it: 0 is the caller, and the
// process id names the window thread.
bool IsOtherThread(long id) {
    return id != 0 && id != static_cast<long>(::gettid()) && IsThreadOfTheProgram(id);
}

// True when setpriority(which, who) acts on a thread of the program other
// than the calling one: niceness is each thread's own on Linux, and a
// process group or user of the program's holds all its threads.
bool ActsOnOtherThreads(long which, long who) {
    switch (which) {
    case PRIO_PROCESS:
        return IsOtherThread(who);
    case PRIO_PGRP:
        return who == 0 || who == static_cast<long>(::getpgrp());
    case PRIO_USER:
        return who == 0 || who == static_cast<long>(::getuid());
    default:
        return false;
    }
}

long LongOf(PyObject* obj) {
    const long value = obj ? PyLong_AsLong(obj) : -1;
    if (value == -1 && PyErr_Occurred())
        PyErr_Clear();
    return value;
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
    KeepThread();
}

// Niceness, scheduling and CPUs are the thread's own on Linux.
void ProcessGuard::KeepThread() {
    pthread_sigmask(SIG_SETMASK, nullptr, &m_signals);
    m_thread = ::gettid();
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(m_thread));
    m_nice = errno == 0 ? std::optional<int>(nice) : std::nullopt;
    cpu_set_t cpus;
    m_cpus = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? std::optional<cpu_set_t>(cpus) : std::nullopt;
    m_policy = ::sched_getscheduler(0);
    if (m_policy >= 0 && ::sched_getparam(0, &m_priority) != 0)
        m_policy = -1;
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

// os.kill(pid, signal), os.killpg(group, signal), signal.pthread_kill(thread,
// signal): a signal sent to the program is refused whatever it is, as most
// end it by default and none is the procedure's to send; signal 0 only asks
// whether the target exists.
int ProcessGuard::OnSignal(const char* event, PyObject* args) {
    if (!PyTuple_Check(args) || PyTuple_GET_SIZE(args) < 2)
        return 0;
    const long target = LongOf(PyTuple_GET_ITEM(args, 0));
    if (LongOf(PyTuple_GET_ITEM(args, 1)) == 0)
        return 0;
    bool program = true; // a thread id of pthread_kill is always one of the program's
    if (std::strcmp(event, "os.kill") == 0)
        program = target == 0 || target == -1 || IsThreadOfTheProgram(target) ||
                  (target < -1 && -target == static_cast<long>(::getpgrp()));
    else if (std::strcmp(event, "os.killpg") == 0)
        program = target == 0 || target == static_cast<long>(::getpgrp());
    return program && !Deny("A procedure may not send a signal to the program itself") ? -1 : 0;
}

int ProcessGuard::OnEvent(const char* event, PyObject* args) {
    PyObject* first = PyTuple_Check(args) && PyTuple_GET_SIZE(args) > 0 ? PyTuple_GET_ITEM(args, 0) : nullptr;
    if (std::strncmp(event, "os.kill", 7) == 0 || std::strcmp(event, "signal.pthread_kill") == 0)
        return OnSignal(event, args);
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

bool ProcessGuard::Deny(const char* text) {
    if (m_running)
        Warn(text);
    else if (!std::exchange(m_refusalLogged, true))
        log4cpp::Category::getInstance("taskcore").warn("%s", text);
    PyErr_SetString(PyExc_PermissionError, text);
    return false;
}

bool ProcessGuard::MaySetPriority(long which, long who) {
    return !ActsOnOtherThreads(which, who) ||
           Deny("A procedure may not change the priority of a thread other than its own");
}

bool ProcessGuard::MaySchedule(long pid) {
    return !IsOtherThread(pid) ||
           Deny("A procedure may not change the scheduling of a thread other than its own");
}

bool ProcessGuard::MayOpenProcess(long pid) {
    return !IsThreadOfTheProgram(pid) || Deny("A procedure may not send a signal to the program itself");
}

// The policy first: going back to the normal policy keeps the niceness,
// which is put back after it.
void ProcessGuard::RestoreScheduling() {
    const pid_t thread = m_thread;
    if (m_policy >= 0) {
        sched_param now{};
        const int policy = ::sched_getscheduler(thread);
        if (policy >= 0 && ::sched_getparam(thread, &now) == 0 &&
            (policy != m_policy || now.sched_priority != m_priority.sched_priority) &&
            ::sched_setscheduler(thread, m_policy, &m_priority) != 0)
            Warn("The run changed the scheduling policy of its thread and it could not be put back: " +
                 std::string(std::strerror(errno)));
        m_policy = -1;
    }
    if (m_cpus) {
        cpu_set_t now;
        if (::sched_getaffinity(thread, sizeof now, &now) == 0 && !CPU_EQUAL(&now, &*m_cpus) &&
            ::sched_setaffinity(thread, sizeof *m_cpus, &*m_cpus) != 0)
            Warn("The run changed the CPUs of its thread and they could not be put back: " +
                 std::string(std::strerror(errno)));
        m_cpus.reset();
    }
}

void ProcessGuard::RestoreThread() {
    sigset_t now;
    pthread_sigmask(SIG_SETMASK, nullptr, &now);
    if (std::memcmp(&now, &m_signals, sizeof now) != 0)
        pthread_sigmask(SIG_SETMASK, &m_signals, nullptr);
    RestoreScheduling();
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
