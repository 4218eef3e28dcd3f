// The process-wide state of runs and the audit hook; see RunProcessState.h.
// The hook sees every audited call of every interpreter in the process, so
// it looks at the event's name first and at the interpreter only for the few
// events it acts on.
#include "RunProcessState.h"

#include "RunFingerprint.h"

#include <log4cpp/Category.hh>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

PyObject* Umask(PyObject*, PyObject* arg) {
    const long mask = PyLong_AsLong(arg);
    if (mask == -1 && PyErr_Occurred())
        return nullptr;
    if (ProcessGuard* watch = ProcessGuard::Current())
        return watch->OnUmask(static_cast<int>(mask));
    return PyLong_FromLong(static_cast<long>(::umask(static_cast<mode_t>(mask))));
}

// _thread.start_new_thread (which threading uses) is not audited either: the
// interpreter gets one that refuses a thread that would outlive its run
// while ProcessGuard::RefuseDaemonThreads is set.
PyObject* StartThread(PyObject* real, PyObject* args, PyObject* kwargs) {
    if (ProcessGuard* watch = ProcessGuard::Current())
        if (!watch->MayStartThread(
                PyTuple_Check(args) && PyTuple_GET_SIZE(args) > 0 ? PyTuple_GET_ITEM(args, 0) : nullptr))
            return nullptr;
    return PyObject_Call(real, args, kwargs);
}

PyMethodDef kStartThread = {"start_new_thread",
                            reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(StartThread)),
                            METH_VARARGS | METH_KEYWORDS, "Start a new thread and return its identifier."};

// sys.setswitchinterval and _socket.setdefaulttimeout are not audited
// either, and what they set is the process's, not the interpreter's.
PyObject* SwitchInterval(PyObject*, PyObject* arg) {
    const double seconds = PyFloat_AsDouble(arg);
    if (seconds == -1.0 && PyErr_Occurred())
        return nullptr;
    if (seconds <= 0.0) {
        PyErr_SetString(PyExc_ValueError, "switch interval must be strictly positive");
        return nullptr;
    }
    if (ProcessGuard* watch = ProcessGuard::Current())
        return watch->OnSwitchInterval(seconds);
    _PyEval_SetSwitchInterval(static_cast<unsigned long>(1e6 * seconds));
    Py_RETURN_NONE;
}

PyObject* SocketTimeout(PyObject* real, PyObject* arg) {
    if (ProcessGuard* watch = ProcessGuard::Current())
        return watch->OnSocketTimeout(real, arg);
    return PyObject_CallOneArg(real, arg);
}

PyMethodDef kSwitchInterval = {"setswitchinterval", SwitchInterval, METH_O,
                               "Set the ideal thread switching delay inside the Python interpreter."};
PyMethodDef kSocketTimeout = {"setdefaulttimeout", SocketTimeout, METH_O,
                              "Set the default timeout in seconds (float) for new socket objects."};

PyMethodDef kUmask = {"umask", Umask, METH_O, "Set the current numeric umask and return the previous umask."};

std::string CurrentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string CurrentLocale() {
    const char* now = std::setlocale(LC_ALL, nullptr);
    return now ? now : "";
}

// The sockets' default timeout now, negative for none.
std::optional<double> SocketTimeoutNow() {
    PyObject* module = PyImport_ImportModule("_socket");
    PyObject* now = module ? PyObject_CallMethod(module, "getdefaulttimeout", nullptr) : nullptr;
    std::optional<double> seconds;
    if (now == Py_None)
        seconds = -1.0;
    else if (now && PyFloat_Check(now))
        seconds = PyFloat_AsDouble(now);
    Py_XDECREF(now);
    Py_XDECREF(module);
    PyErr_Clear();
    return seconds;
}

const char* LimitName(int resource) {
    switch (resource) {
#define TASKCORE_LIMIT(name)                                                                                 \
    case name:                                                                                               \
        return #name;
        TASKCORE_LIMIT(RLIMIT_CPU)
        TASKCORE_LIMIT(RLIMIT_FSIZE)
        TASKCORE_LIMIT(RLIMIT_DATA)
        TASKCORE_LIMIT(RLIMIT_STACK)
        TASKCORE_LIMIT(RLIMIT_CORE)
        TASKCORE_LIMIT(RLIMIT_RSS)
        TASKCORE_LIMIT(RLIMIT_NPROC)
        TASKCORE_LIMIT(RLIMIT_NOFILE)
        TASKCORE_LIMIT(RLIMIT_MEMLOCK)
        TASKCORE_LIMIT(RLIMIT_AS)
        TASKCORE_LIMIT(RLIMIT_LOCKS)
        TASKCORE_LIMIT(RLIMIT_SIGPENDING)
        TASKCORE_LIMIT(RLIMIT_MSGQUEUE)
        TASKCORE_LIMIT(RLIMIT_NICE)
        TASKCORE_LIMIT(RLIMIT_RTPRIO)
        TASKCORE_LIMIT(RLIMIT_RTTIME)
#undef TASKCORE_LIMIT
    default:
        return "of an unknown resource";
    }
}

std::string LimitText(rlim_t value) {
    return value == RLIM_INFINITY ? "unlimited" : std::to_string(value);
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
    // posix.umask (os.umask) is not audited: the interpreter gets one that
    // keeps what the mask was before the run.
    PyObject* umask = PyCFunction_New(&kUmask, nullptr);
    for (const char* name : {"posix", "os"}) {
        PyObject* module = PyImport_ImportModule(name);
        if (module && umask)
            PyObject_SetAttrString(module, "umask", umask);
        Py_XDECREF(module);
    }
    Py_XDECREF(umask);
    if (PyObject* thread = PyImport_ImportModule("_thread")) {
        PyObject* real = PyObject_GetAttrString(thread, "start_new_thread");
        PyObject* wrapper = real ? PyCFunction_New(&kStartThread, real) : nullptr;
        for (const char* name : {"start_new_thread", "start_new"})
            if (wrapper)
                PyObject_SetAttrString(thread, name, wrapper);
        Py_XDECREF(wrapper);
        Py_XDECREF(real);
        Py_DECREF(thread);
    }
    if (PyObject* interval = PyCFunction_New(&kSwitchInterval, nullptr)) {
        PySys_SetObject("setswitchinterval", interval);
        Py_DECREF(interval);
    }
    // Imported now, so that the socket module a run imports takes the
    // wrapper with the rest of _socket.
    if (PyObject* socket = PyImport_ImportModule("_socket")) {
        PyObject* real = PyObject_GetAttrString(socket, "setdefaulttimeout");
        PyObject* wrapper = real ? PyCFunction_New(&kSocketTimeout, real) : nullptr;
        if (wrapper)
            PyObject_SetAttrString(socket, "setdefaulttimeout", wrapper);
        Py_XDECREF(wrapper);
        Py_XDECREF(real);
        Py_DECREF(socket);
    }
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
    m_running = true;
    tl_watch = this;
    m_locale = CurrentLocale();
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

void ProcessGuard::RecordEnvironment(PyObject* args) {
    PyObject* key = PyTuple_Check(args) && PyTuple_GET_SIZE(args) > 0 ? PyTuple_GET_ITEM(args, 0) : nullptr;
    const char* name = key ? Text(key) : nullptr;
    if (!name) {
        PyErr_Clear();
        return;
    }
    if (m_environment.count(name))
        return;
    const char* before = std::getenv(name);
    m_environment[name] = before ? std::optional<std::string>(before) : std::nullopt;
}

void ProcessGuard::RecordLimit(PyObject* resource) {
    const long which = resource ? PyLong_AsLong(resource) : -1;
    if (which == -1 && PyErr_Occurred())
        PyErr_Clear(); // the call itself tells
    if (which < 0 || which >= RLIM_NLIMITS || m_limits.count(static_cast<int>(which)))
        return;
    rlimit before{};
    if (::getrlimit(static_cast<int>(which), &before) == 0)
        m_limits[static_cast<int>(which)] = before;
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
        RecordLimit(resource);
        return 0;
    }
    if (std::strcmp(event, "os.putenv") == 0 || std::strcmp(event, "os.unsetenv") == 0) {
        if (!m_running)
            return Refuse("a change of the environment");
        RecordEnvironment(args);
    } else if (std::strcmp(event, "os.chdir") == 0) {
        if (!m_running)
            return Refuse("a change of the working folder");
        if (!m_folder)
            m_folder = CurrentFolder();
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

PyObject* ProcessGuard::OnUmask(int mask) {
    if (!m_running) {
        Refuse("a change of the file mode mask");
        return nullptr;
    }
    const mode_t before = ::umask(static_cast<mode_t>(mask));
    if (!m_umask)
        m_umask = before;
    return PyLong_FromLong(static_cast<long>(before));
}

PyObject* ProcessGuard::OnSwitchInterval(double seconds) {
    if (!m_running) {
        Refuse("a change of the switch interval");
        return nullptr;
    }
    if (!m_switchInterval)
        m_switchInterval = _PyEval_GetSwitchInterval();
    _PyEval_SetSwitchInterval(static_cast<unsigned long>(1e6 * seconds));
    Py_RETURN_NONE;
}

PyObject* ProcessGuard::OnSocketTimeout(PyObject* set, PyObject* timeout) {
    if (!m_running) {
        Refuse("a change of the sockets' default timeout");
        return nullptr;
    }
    if (!m_socketTimeout) {
        m_socketTimeout = SocketTimeoutNow();
        if (m_socketTimeout)
            m_socketSet = Py_NewRef(set);
    }
    return PyObject_CallOneArg(set, timeout);
}

void ProcessGuard::RestoreLimits() {
    for (const auto& [resource, before] : m_limits) {
        rlimit now{};
        if (::getrlimit(resource, &now) != 0 ||
            (now.rlim_cur == before.rlim_cur && now.rlim_max == before.rlim_max))
            continue;
        rlimit back = before;
        if (now.rlim_max < before.rlim_max) {
            // Only a privileged process may raise a hard limit again.
            back.rlim_max = now.rlim_max;
            back.rlim_cur = std::min(before.rlim_cur, now.rlim_max);
            Warn(std::string("The run lowered the hard limit ") + LimitName(resource) + " from " +
                 LimitText(before.rlim_max) + " to " + LimitText(now.rlim_max) +
                 ": it cannot be raised again and stays so for the program");
        }
        if (::setrlimit(resource, &back) != 0)
            Warn(std::string("The limit ") + LimitName(resource) +
                 " that the run changed could not be put back: " + std::strerror(errno));
    }
    m_limits.clear();
}

void ProcessGuard::RestoreSocketTimeout() {
    if (!m_socketTimeout)
        return;
    PyObject* value = *m_socketTimeout < 0 ? Py_NewRef(Py_None) : PyFloat_FromDouble(*m_socketTimeout);
    Py_XDECREF(value ? PyObject_CallOneArg(m_socketSet, value) : nullptr);
    Py_XDECREF(value);
    Py_CLEAR(m_socketSet);
    PyErr_Clear();
    m_socketTimeout.reset();
}

void ProcessGuard::RestoreNice() {
    if (!m_nice)
        return;
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, static_cast<id_t>(m_thread));
    if (errno == 0 && now != *m_nice &&
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(m_thread), *m_nice) != 0)
        Warn("The run changed the priority of its thread (nice " + std::to_string(*m_nice) + " to " +
             std::to_string(now) + ") and it could not be put back: " + std::strerror(errno));
    m_nice.reset();
}

void ProcessGuard::RestoreProcess() {
    // The C library reads TZ once: localtime_r keeps a zone the run set
    // until it is read again.
    const bool zone = m_environment.count("TZ") > 0;
    for (const auto& [name, value] : m_environment) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    m_environment.clear();
    if (zone)
        ::tzset();
    if (m_folder) {
        if (!m_folder->empty() && ::chdir(m_folder->c_str()) != 0)
            log4cpp::Category::getInstance("taskcore")
                .warn("cannot go back to the folder %s", m_folder->c_str());
        m_folder.reset();
    }
    if (m_umask) {
        ::umask(*m_umask);
        m_umask.reset();
    }
    if (CurrentLocale() != m_locale)
        std::setlocale(LC_ALL, m_locale.c_str());
    sigset_t now;
    pthread_sigmask(SIG_SETMASK, nullptr, &now);
    if (std::memcmp(&now, &m_signals, sizeof now) != 0)
        pthread_sigmask(SIG_SETMASK, &m_signals, nullptr);
    RestoreLimits();
    if (m_switchInterval) {
        _PyEval_SetSwitchInterval(*m_switchInterval);
        m_switchInterval.reset();
    }
    RestoreSocketTimeout();
    RestoreNice();
}

void ProcessGuard::EndRun(std::vector<std::string>& notes) {
    // From here on, what the run's threads still do to the process is refused.
    m_running = false;
    if (tl_watch == this)
        tl_watch = nullptr;
    RestoreProcess();
    for (std::string& n : m_notes)
        notes.push_back(std::move(n));
    m_notes.clear();
}

} // namespace taskcore
