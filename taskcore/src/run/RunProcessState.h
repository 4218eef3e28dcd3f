// What a run shares with the program and the other runs: the environment
// (and the time zone read from it), the working folder, the file mode mask,
// the locale, the process's resource limits, the switch interval, the
// sockets' default timeout, and its pool thread's signal mask and priority. A process-wide audit hook tells
// which run interpreter a call comes from: what a run changes is put back when it ends, a change that comes
// after its end (from a thread it left behind) is refused, and the writes that cannot be put back (audit
// hooks, the code of a function made before the run) mark its interpreter as not reusable.
#pragma once

#include <Python.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace taskcore {

class RunFingerprint;

class ProcessGuard {
public:
    // Watches `interp`, whose classes and functions `fingerprint` knows.
    ProcessGuard(PyInterpreterState* interp, const RunFingerprint* fingerprint);
    ~ProcessGuard();
    ProcessGuard(const ProcessGuard&) = delete;
    ProcessGuard& operator=(const ProcessGuard&) = delete;

    // Installs the hook (once per process) and the interpreter's own
    // umask; before the interpreter's baseline is taken.
    void Install();
    // A run begins on the calling pool thread (lock held).
    void BeginRun();
    // The run ended: what it changed of the process is put back; the notes
    // of what was refused meanwhile are added to `notes`.
    void EndRun(std::vector<std::string>& notes);

    bool Tainted() const { return m_tainted; }
    // Daemon threads are refused while too many interpreters are kept by
    // threads left behind.
    void RefuseDaemonThreads(bool refuse) { m_refuseDaemons = refuse; }

    // The audit hook's side (interpreter lock held).
    static ProcessGuard* Current();
    int OnEvent(const char* event, PyObject* args);
    PyObject* OnUmask(int mask);
    PyObject* OnSwitchInterval(double seconds);
    // `set` is _socket's own setdefaulttimeout.
    PyObject* OnSocketTimeout(PyObject* set, PyObject* timeout);
    // False, with the error set, for a thread the run may not leave behind.
    bool MayStartThread(PyObject* function);

private:
    int Refuse(const char* what);
    void RecordEnvironment(PyObject* args);
    void RecordLimit(PyObject* resource);
    void RestoreProcess();
    void RestoreLimits();
    void RestoreSocketTimeout();
    void RestoreNice();
    // Told in the run's log and the engine log.
    void Warn(const std::string& text);

    PyInterpreterState* m_interp;
    const RunFingerprint* m_fingerprint;
    bool m_running = false;
    bool m_tainted = false;
    bool m_refuseDaemons = false;
    bool m_refusalLogged = false;
    std::vector<std::string> m_notes;
    // The process as the run found it, for what the run changed.
    std::map<std::string, std::optional<std::string>> m_environment;
    std::optional<std::string> m_folder;
    std::optional<mode_t> m_umask;
    std::string m_locale;
    sigset_t m_signals{};
    // Process-wide values are kept from the run's own first change, so that
    // a run beside it on another pool thread is not undone by this one.
    std::map<int, rlimit> m_limits;
    std::optional<unsigned long> m_switchInterval; // microseconds
    std::optional<double> m_socketTimeout;         // seconds; negative for none
    PyObject* m_socketSet = nullptr;               // _socket's own setter, while it is kept
    pid_t m_thread = 0;
    std::optional<int> m_nice; // the pool thread's own
};

} // namespace taskcore
