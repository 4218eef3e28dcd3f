// What a run shares with the program and the other runs. A process-wide
// audit hook and the guards of the unaudited calls (RunGuardedCalls.h) tell
// which run interpreter a call comes from: what a run changes of the process
// is kept in the one ProcessRecord of the runs in progress and put back when
// the last of them ends; its pool thread's own signal mask and priority are
// put back at its own end, with its scheduling (policy, priority, CPUs); a
// change that comes after its end (from a thread it left behind) is refused,
// as are a change of another thread's priority or scheduling and the calls
// that act on the whole program at once (timers, signals to the program,
// its standard streams replaced); and the writes that cannot be put back (audit hooks, the code of a function
// made before the run) mark its interpreter as not reusable.
#pragma once

#include <Python.h>

#include <sched.h>
#include <signal.h>
#include <sys/types.h>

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

    // Installs the hook and the guarded calls (once per process); before
    // the interpreter's baseline is taken.
    void Install();
    // A run begins on the calling pool thread (lock held).
    void BeginRun();
    // The run ended: its thread's state is put back, the process's too when
    // no other run is in progress; the notes of what was refused meanwhile
    // are added to `notes`.
    void EndRun(std::vector<std::string>& notes);

    bool Tainted() const { return m_tainted; }
    // Daemon threads are refused while too many interpreters are kept by
    // threads left behind.
    void RefuseDaemonThreads(bool refuse) { m_refuseDaemons = refuse; }

    // The audit hook's side (interpreter lock held).
    static ProcessGuard* Current();
    int OnEvent(const char* event, PyObject* args);
    // False, with the error set, when the run has ended: `what` is refused.
    bool MayChange(const char* what);
    // False, with the error set and a line in the run's log, for a call of
    // setpriority that acts on a thread other than the caller's.
    bool MaySetPriority(long which, long who);
    // False, with the error set and a line in the run's log, for a call of
    // sched_setaffinity, sched_setscheduler or sched_setparam with `pid`
    // naming a thread of the program other than the caller's.
    bool MaySchedule(long pid);
    // False, with the error set and a line in the run's log, for a process
    // handle (os.pidfd_open) of the program itself, through which signals
    // would reach it.
    bool MayOpenProcess(long pid);
    // Refuses a call that acts on the whole program at once: always false,
    // with the error set and `text` in the run's log (in the engine log,
    // once, when the run has ended).
    bool Deny(const char* text);
    // False, with the error set, for a thread the run may not leave behind.
    bool MayStartThread(PyObject* function);

private:
    int Refuse(const char* what);
    int OnSignal(const char* event, PyObject* args);
    void KeepThread();
    void RestoreThread();
    void RestoreScheduling();
    // Told in the run's log and the engine log.
    void Warn(const std::string& text);

    PyInterpreterState* m_interp;
    const RunFingerprint* m_fingerprint;
    bool m_running = false;
    bool m_tainted = false;
    bool m_refuseDaemons = false;
    bool m_refusalLogged = false;
    std::vector<std::string> m_notes;
    // The pool thread's own, as the run found them.
    sigset_t m_signals{};
    pid_t m_thread = 0;
    std::optional<int> m_nice;
    std::optional<cpu_set_t> m_cpus;
    int m_policy = -1;
    sched_param m_priority{};
};

} // namespace taskcore
