// The Python sub-interpreter of one pool thread. It is made on the thread's
// first run and then serves every run on that thread: after a run it is put
// back to the state it had when it was made (RunBaseline), the process-wide
// state the run changed is put back (ProcessGuard), and a run that leaves what
// cannot be put back (threads, exit handlers, audit hooks, a class or function
// it was made with changed: RunFingerprint) retires it; the next run on that
// thread gets a new one. An interpreter that threads of its run still use is
// ended when they end; few such are kept (RunRetire.cpp).
#pragma once

#include "RunBaseline.h"
#include "RunFingerprint.h"

#include <Python.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PESLogger;

namespace taskcore {

class RunInterpreter {
public:
    // The interpreter of the calling pool thread for a run whose module search
    // path is `paths`, with the interpreter lock taken and the interpreter
    // current; null when none can be made (the lock is then not held).
    static RunInterpreter* Enter(const std::vector<std::string>& paths);
    // Puts the interpreter back for the next run (or retires it). The
    // thread that has the turn (see RunInterpreter.cpp) keeps the interpreter
    // lock for its next run; any other gives it back. `module` is the
    // procedure's module name; what the engine had to do about the run
    // (threads refused or stopped) goes to `log` when given.
    void Leave(const std::string& module, PESLogger* log = nullptr);
    // Gives the lock and the turn back when the calling thread still keeps
    // them (the thread has no run to do now).
    static void ReleaseKeptLock();
    // Imports the procedure's module `module` afresh from `file`, whose text
    // is `source` (null when it could not be read): a new reference, or null
    // with the Python error pending.
    PyObject* ImportProcedure(const std::string& module, const std::string& file, const std::string* source);
    // Ends the interpreter of the calling thread, if it has one (at thread exit).
    static void EndForThread();
    // Interpreters retired while threads of their runs still ran, not yet ended.
    static int LingeringCount();
    // At most this many are kept; beyond, the threads a run would leave are
    // refused or stopped.
    static constexpr int kMaxLingering = 6;

    PyThreadState* ThreadState() const { return m_tstate; }

private:
    friend class RunSweeper; // ends lingering interpreters from outside any run
    // The content of a kept package's file, told apart from any later write.
    struct FileStamp {
        std::int64_t modified = -1, changed = -1, size = -1;
        std::uint64_t node = 0;
        std::uint64_t hash = 0; // of the content, while its times are too recent to tell
        bool hashed = false;
        bool operator==(const FileStamp& o) const {
            return modified == o.modified && changed == o.changed && size == o.size && node == o.node;
        }
    };
    struct KeptPackage {
        std::string name;
        std::string file; // empty for a namespace package
        FileStamp stamp;
    };

    RunInterpreter(PyThreadState* tstate, std::vector<std::string> paths);
    ~RunInterpreter();
    RunInterpreter(const RunInterpreter&) = delete;
    RunInterpreter& operator=(const RunInterpreter&) = delete;

    static RunInterpreter* Create(const std::vector<std::string>& paths);
    static FileStamp StampOf(const std::string& file);
    static bool StillSame(FileStamp& stamp, const std::string& file);
    bool Prepare();
    void BeginRun();
    bool CanReset();
    void KeepPackages(const std::string& module);
    void DropKeptPackages();
    int ThreadCount() const;
    void ReleaseMarks();
    // Ends the interpreter (its thread state current, lock held) or, when
    // threads of it still run, leaves it to them (stopping them when too
    // many are left already); the lock is given back.
    void Retire(PESLogger* log = nullptr);
    void StopThreads(PESLogger* log);
    void End();
    // Ends the lingering interpreters whose threads have ended (lock held).
    static void EndFinished();

    PyThreadState* m_tstate;
    PyInterpreterState* m_interp;
    std::vector<std::string> m_paths;
    RunBaseline m_baseline;
    RunFingerprint m_fingerprint;
    std::unique_ptr<class ProcessGuard> m_guard;
    std::vector<KeptPackage> m_kept;   // procedure packages kept between runs
    PyObject* m_atexitCount = nullptr; // atexit._ncallbacks
    PyObject* m_beginRun = nullptr;    // the helper's begin-of-run hook
    PyObject* m_roots = nullptr;       // its argument: the search folders
    PyObject* m_loadProcedure = nullptr;
    PyObject* m_freshPackages = nullptr; // packages as the run imported them
    PyObject* m_context = nullptr;       // the run's own context-variable context
};

} // namespace taskcore
