// The Python sub-interpreter of one pool thread. It is made on the thread's
// first run and then serves every run on that thread: before a run it is put
// back to the state it had when it was made (modules, builtins, the module
// search path and the interpreter settings), and a run that leaves what cannot
// be put back (threads, exit handlers, audit hooks) retires it; the next run
// on that thread gets a new one.
#pragma once

#include <Python.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    // procedure's module name.
    void Leave(const std::string& module);
    // Gives the lock and the turn back when the calling thread still keeps
    // them (the thread has no run to do now).
    static void ReleaseKeptLock();
    // Imports the procedure's module `module` afresh from `file`, whose text
    // is `source` (null when it could not be read): a new reference, or null
    // with the Python error pending.
    PyObject* ImportProcedure(const std::string& module, const std::string& file, const std::string* source);
    // Ends the interpreter of the calling thread, if it has one (at thread exit).
    static void EndForThread();

    PyThreadState* ThreadState() const { return m_tstate; }

private:
    struct DictMark {
        PyObject* dict;
        PyObject* copy;
        std::uint64_t version;
    };
    struct ListMark {
        PyObject* list;
        PyObject* copy;
    };
    struct KeptPackage {
        std::string name;
        std::string file; // empty for a namespace package
        std::pair<std::int64_t, std::int64_t> stamp;
    };
    struct Settings {
        int recursionLimit = 0;
        int gcEnabled = 1;
        PyObject* switchInterval = nullptr;
        PyObject* maxStrDigits = nullptr;
        PyObject* dlopenFlags = nullptr;
    };

    RunInterpreter(PyThreadState* tstate, std::vector<std::string> paths);
    ~RunInterpreter();
    RunInterpreter(const RunInterpreter&) = delete;
    RunInterpreter& operator=(const RunInterpreter&) = delete;

    static RunInterpreter* Create(const std::vector<std::string>& paths);
    bool Prepare();
    void TakeBaseline();
    void MarkDict(PyObject* dict);
    void BeginRun();
    bool CanReset();
    void KeepPackages(const std::string& module);
    void DropKeptPackages();
    void Restore();
    void ReadSettings(Settings& settings);
    void RestoreSettings();
    int ThreadCount() const;
    void ReleaseMarks();
    // Ends the interpreter (its thread state current, lock held) or, when
    // threads of it still run, leaves it to them; the lock is given back.
    void Retire();

    PyThreadState* m_tstate;
    PyInterpreterState* m_interp;
    std::vector<std::string> m_paths;
    PyObject* m_modules = nullptr;    // sys.modules as it was made
    PyObject* m_moduleCopy = nullptr; // its entries then
    std::vector<DictMark> m_dicts;    // module dicts and the dicts they hold
    std::vector<ListMark> m_lists;    // lists the modules hold (sys.path and the like)
    std::vector<KeptPackage> m_kept;  // procedure packages kept between runs
    Settings m_settings;
    PyObject* m_atexitCount = nullptr; // atexit._ncallbacks
    PyObject* m_beginRun = nullptr;    // the helper's begin-of-run hook
    PyObject* m_roots = nullptr;       // its argument: the search folders
    PyObject* m_loadProcedure = nullptr;
    PyObject* m_context = nullptr; // the run's own context-variable context
    bool m_tainted = false;
};

} // namespace taskcore
