// One reusable sub-interpreter per pool thread; see RunInterpreter.h. This
// file makes it, begins and ends its runs and keeps the packages above the
// procedures between runs; what it is put back to is in RunBaseline.cpp and
// RunFingerprint.cpp, the process-wide state in RunProcessState.cpp, and how
// it is retired in RunRetire.cpp.
#include "RunInterpreter.h"

#include "RunHelpers.h"
#include "RunMaking.h"
#include "RunProcessState.h"
#include "RunTurn.h"
#include "RunWatch.h"

#include "taskcore/PESLogger.h"

#include <sys/stat.h>
#include <time.h>

#include <fstream>
#include <iterator>
#include <unordered_set>
#include <utility>
#include <vector>

namespace taskcore {

namespace {

using namespace runhelpers;

thread_local struct ThreadSlot {
    RunInterpreter* interp = nullptr;
    bool keepsLock = false; // the interpreter lock stays taken between two runs
    bool hasTurn = false;
    ~ThreadSlot() { RunInterpreter::EndForThread(); }
} tl_slot;

void GiveTurn() {
    if (std::exchange(tl_slot.hasTurn, false))
        Turn().Give();
}

// Times within this of now may be followed by a write that leaves them the
// same (a file system's clock has coarse steps).
constexpr std::int64_t kQuietNs = 2'000'000'000;
constexpr std::int64_t kHashedSize = 64 * 1024;

std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::uint64_t ContentHash(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

} // namespace

RunInterpreter::RunInterpreter(PyThreadState* tstate, std::vector<std::string> paths)
    : m_tstate(tstate), m_interp(PyThreadState_GetInterpreter(tstate)), m_paths(std::move(paths)) {}

RunInterpreter::~RunInterpreter() = default;

RunInterpreter* RunInterpreter::Enter(const std::vector<std::string>& paths) {
    const bool kept = std::exchange(tl_slot.keepsLock, false);
    if (!kept && !tl_slot.hasTurn)
        tl_slot.hasTurn = Turn().Take();
    RunInterpreter* interp = tl_slot.interp;
    if (interp) {
        if (!kept) {
            // Told to the run watch, which hands the lock on to this thread
            // when a script of another interpreter keeps it.
            RunWatch::Instance().LockWaitBegins(interp->m_interp);
            PyEval_RestoreThread(interp->m_tstate);
            RunWatch::Instance().LockWaitEnds(interp->m_interp);
        }
        if (interp->m_paths == paths) {
            interp->BeginRun();
            if (tl_slot.hasTurn)
                Turn().RunStarts();
            return interp;
        }
        // The library's anchors changed: the search path is made anew.
        tl_slot.interp = nullptr;
        interp->Retire();
    }
    // Making an interpreter takes a while: the others go on beside it rather
    // than wait for the turn meanwhile.
    if (tl_slot.hasTurn)
        Turn().RunStarts();
    interp = Create(paths);
    if (!interp) {
        GiveTurn();
        return nullptr;
    }
    tl_slot.interp = interp;
    interp->BeginRun();
    if (tl_slot.hasTurn)
        Turn().RunStarts();
    return interp;
}

RunInterpreter* RunInterpreter::Create(const std::vector<std::string>& paths) {
    // Its imports give the lock up at every file they look at or read, and
    // beside a script that computes each taking back would cost a switch
    // interval (seconds in all): the thread is favoured until it is made, and
    // runs that have begun wait for it (see RunMaking.h). A favour that ended
    // midway would leave the rest of the making at that cost: its bound is
    // only a safety net for a making that never ends.
    struct Favour {
        Favour() {
            Making().Begins();
            RunWatch::Instance().FavourBegins(std::chrono::seconds(30));
        }
        ~Favour() {
            RunWatch::Instance().FavourEnds();
            Making().Ends();
        }
    } favour;
    PyGILState_STATE gil = PyGILState_Ensure();
    PyThreadState* outer = PyThreadState_Get();
    PyThreadState* tstate = Py_NewInterpreter();
    if (!tstate) {
        PyThreadState_Swap(outer);
        PyGILState_Release(gil);
        return nullptr;
    }
    auto* interp = new RunInterpreter(tstate, paths);
    if (!interp->Prepare()) {
        PyErr_Clear();
        interp->ReleaseMarks();
        Py_EndInterpreter(tstate);
        delete interp;
        PyThreadState_Swap(outer);
        PyGILState_Release(gil);
        return nullptr;
    }
    // The thread's own state of the main interpreter goes; the lock stays
    // with the new interpreter's state.
    PyThreadState_Swap(outer);
    PyGILState_Release(gil);
    PyEval_RestoreThread(tstate);
    return interp;
}

bool RunInterpreter::Prepare() {
    PyObject* path = PySys_GetObject("path"); // borrowed
    if (!path || !PyList_Check(path))
        return false;
    for (const std::string& folder : m_paths) {
        PyObject* item = PyUnicode_DecodeFSDefault(folder.c_str());
        if (item)
            PyList_Append(path, item);
        Py_XDECREF(item);
    }
    PyErr_Clear();
    // Library folders stay free of compiled files written by concurrent runs.
    PySys_SetObject("dont_write_bytecode", Py_True);
    m_guard = std::make_unique<ProcessGuard>(m_interp, &m_fingerprint);
    m_guard->Install();

    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyDict_SetItemString(globals, "__name__", PyUnicode_InternFromString("_taskcore_run"));
    if (!RunSource(kHelperSource, "<procedure group>", globals) ||
        !RunSource(kCodeCacheSource, "<frozen importlib._bootstrap_external>", globals)) {
        Py_DECREF(globals);
        return false;
    }
    m_beginRun = Py_XNewRef(PyDict_GetItemString(globals, "begin_run"));
    m_loadProcedure = Py_XNewRef(PyDict_GetItemString(globals, "load_procedure"));
    m_freshPackages = Py_XNewRef(PyDict_GetItemString(globals, "fresh_packages"));
    PyObject* external = PyImport_ImportModule("_frozen_importlib_external");
    PyObject* loader = external ? PyObject_GetAttrString(external, "SourceLoader") : nullptr;
    PyObject* toCode = PyDict_GetItemString(globals, "source_to_code");
    if (loader && toCode)
        PyObject_SetAttrString(loader, "source_to_code", toCode);
    Py_XDECREF(loader);
    Py_XDECREF(external);
    PyErr_Clear();

    // The procedures' start-up module, when the program has one, is loaded
    // once: what it puts into the builtins belongs to every run.
    PyObject* names = PySys_GetObject("builtin_module_names");
    PyObject* pylib = PyUnicode_FromString("pylib_init");
    if (names && pylib && PySequence_Contains(names, pylib) == 1) {
        PyObject* m = PyImport_Import(pylib);
        Py_XDECREF(m);
    }
    Py_XDECREF(pylib);
    PyErr_Clear();
    PyObject* atexit = PyImport_ImportModule("atexit");
    m_atexitCount = atexit ? PyObject_GetAttrString(atexit, "_ncallbacks") : nullptr;
    Py_XDECREF(atexit);
    PyErr_Clear();

    // The finders of every search folder exist before the baseline is taken,
    // so that runs reuse them; a folder missing now is looked for again by
    // every run (begin_run).
    PyObject* machinery = PyImport_ImportModule("importlib.machinery");
    PyObject* finder = machinery ? PyObject_GetAttrString(machinery, "PathFinder") : nullptr;
    if (finder) {
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(path); ++i) {
            PyObject* r = PyObject_CallMethod(finder, "_path_importer_cache", "O", PyList_GET_ITEM(path, i));
            Py_XDECREF(r);
            PyErr_Clear();
        }
    }
    Py_XDECREF(finder);
    Py_XDECREF(machinery);
    if (PyObject* cache = PySys_GetObject("path_importer_cache")) {
        PyObject* missing = PyList_New(0);
        PyObject *key, *value;
        Py_ssize_t pos = 0;
        while (missing && PyDict_Next(cache, &pos, &key, &value))
            if (value == Py_None)
                PyList_Append(missing, key);
        for (Py_ssize_t i = 0; missing && i < PyList_GET_SIZE(missing); ++i)
            PyDict_DelItem(cache, PyList_GET_ITEM(missing, i));
        Py_XDECREF(missing);
    }
    PyErr_Clear();
    m_baseline.Take(m_tstate, globals);
    m_fingerprint.Take(m_baseline.ModuleCopy(), globals);
    Py_DECREF(globals);
    PyErr_Clear();
    return true;
}

RunInterpreter::FileStamp RunInterpreter::StampOf(const std::string& file) {
    FileStamp s;
    struct stat st {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0)
        return s;
    s.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.size = static_cast<std::int64_t>(st.st_size);
    s.node = static_cast<std::uint64_t>(st.st_ino);
    if (std::max(s.modified, s.changed) >= NowNs() - kQuietNs && s.size <= kHashedSize) {
        s.hashed = true;
        s.hash = ContentHash(file);
    }
    return s;
}

// Any write changes a file's change time; one right after the stamp may
// not, so then the content is compared too, until the times are old enough.
bool RunInterpreter::StillSame(FileStamp& stamp, const std::string& file) {
    FileStamp now = StampOf(file);
    if (!(now == stamp))
        return false;
    if (stamp.hashed) {
        if (ContentHash(file) != stamp.hash)
            return false;
        stamp.hashed = now.hashed;
    }
    return true;
}

void RunInterpreter::BeginRun() {
    // Kept packages whose file changed are imported anew.
    for (KeptPackage& p : m_kept) {
        if (!p.file.empty() && !StillSame(p.stamp, p.file)) {
            DropKeptPackages();
            break;
        }
    }
    if (m_beginRun) {
        if (!m_roots) { // the search folders as Python text, made once
            m_roots = PyTuple_New(static_cast<Py_ssize_t>(m_paths.size()));
            for (size_t i = 0; i < m_paths.size(); ++i)
                PyTuple_SET_ITEM(m_roots, static_cast<Py_ssize_t>(i),
                                 PyUnicode_DecodeFSDefault(m_paths[i].c_str()));
        }
        Py_XDECREF(PyObject_CallOneArg(m_beginRun, m_roots));
        PyErr_Clear();
    }
    if (m_guard) {
        m_guard->RefuseDaemonThreads(LingeringCount() >= kMaxLingering);
        m_guard->BeginRun();
    }
    // Context variables set by the run stay in the run.
    m_context = PyContext_New();
    if (m_context && PyContext_Enter(m_context) != 0) {
        PyErr_Clear();
        Py_CLEAR(m_context);
    }
}

int RunInterpreter::ThreadCount() const {
    int n = 0;
    for (PyThreadState* t = PyInterpreterState_ThreadHead(m_interp); t; t = PyThreadState_Next(t))
        ++n;
    return n;
}

bool RunInterpreter::CanReset() {
    if ((m_guard && m_guard->Tainted()) || ThreadCount() > 1 || !m_fingerprint.ClassesIntact())
        return false;
    if (m_atexitCount) {
        PyObject* n = PyObject_CallNoArgs(m_atexitCount);
        const long count = n ? PyLong_AsLong(n) : 0;
        Py_XDECREF(n);
        PyErr_Clear();
        if (count > 0)
            return false;
    }
    return true;
}

void RunInterpreter::KeepPackages(const std::string& module) {
    // The packages above the procedure (catalogs and anchor folders) are kept,
    // so that the next run imports only the procedure itself. Only those the
    // run imported on its way to the procedure are kept, as they were right
    // after their import: what the procedure did to them goes with the run.
    PyObject* modules = m_baseline.Modules();
    PyObject* moduleCopy = m_baseline.ModuleCopy();
    std::vector<std::pair<std::string, PyObject*>> keep;
    for (size_t dot = module.find('.'); dot != std::string::npos; dot = module.find('.', dot + 1)) {
        const std::string name = module.substr(0, dot);
        PyObject* key = PyUnicode_FromString(name.c_str());
        PyObject* m = PyDict_GetItemWithError(modules, key);
        PyObject* fresh = m_freshPackages ? PyDict_GetItemWithError(m_freshPackages, key) : nullptr;
        const bool asImported =
            fresh && PyTuple_Check(fresh) && PyTuple_GET_SIZE(fresh) == 2 && PyTuple_GET_ITEM(fresh, 0) == m;
        if (m && PyModule_Check(m) && !PyDict_Contains(moduleCopy, key) && asImported &&
            PyObject_HasAttrString(m, "__path__")) {
            PyObject* dict = PyModule_GetDict(m);
            PyDict_Clear(dict);
            PyDict_Update(dict, PyTuple_GET_ITEM(fresh, 1));
            keep.emplace_back(name, m);
        }
        Py_DECREF(key);
    }
    if (m_freshPackages)
        PyDict_Clear(m_freshPackages);
    PyErr_Clear();
    if (keep.empty())
        return;
    std::unordered_set<PyObject*> kept;
    for (auto& [name, m] : keep)
        kept.insert(m);
    for (auto& [name, m] : keep) {
        PyObject* dict = PyModule_GetDict(m);
        // What was imported below the package goes with the run.
        PyObject* drop = PyList_New(0);
        PyObject *key, *value;
        Py_ssize_t pos = 0;
        while (PyDict_Next(dict, &pos, &key, &value)) {
            if (PyModule_Check(value) && !kept.count(value)) {
                PyObject* vname = PyModule_GetNameObject(value);
                if (!vname || !PyDict_Contains(moduleCopy, vname))
                    PyList_Append(drop, key);
                Py_XDECREF(vname);
            }
        }
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(drop); ++i)
            PyDict_DelItem(dict, PyList_GET_ITEM(drop, i));
        Py_DECREF(drop);
        PyErr_Clear();
        m_baseline.MarkDict(dict);
        m_fingerprint.Add(dict);
        PyDict_SetItemString(moduleCopy, name.c_str(), m);
        KeptPackage p{name, {}, {}};
        if (PyObject* file = PyModule_GetFilenameObject(m)) {
            p.file = PyUnicode_AsUTF8(file);
            p.stamp = StampOf(p.file);
            Py_DECREF(file);
        }
        PyErr_Clear();
        m_kept.push_back(std::move(p));
    }
}

void RunInterpreter::DropKeptPackages() {
    std::unordered_set<PyObject*> dicts;
    PyObject* moduleCopy = m_baseline.ModuleCopy();
    for (const KeptPackage& p : m_kept) {
        PyObject* m = PyDict_GetItemString(moduleCopy, p.name.c_str());
        if (m && PyModule_Check(m))
            dicts.insert(PyModule_GetDict(m));
        PyDict_DelItemString(moduleCopy, p.name.c_str());
        PyDict_DelItemString(m_baseline.Modules(), p.name.c_str());
        PyErr_Clear();
    }
    m_baseline.ForgetDicts(dicts);
    m_kept.clear();
}

void RunInterpreter::Leave(const std::string& module, PESLogger* log) {
    PyErr_Clear();
    // A trace or profile function the script set belongs to this thread's
    // state, which the next run shares.
    PyEval_SetTrace(nullptr, nullptr);
    PyEval_SetProfile(nullptr, nullptr);
    if (m_context) {
        PyContext_Exit(m_context);
        Py_CLEAR(m_context);
        PyErr_Clear();
    }
    if (tl_slot.hasTurn)
        Turn().RunEnds();
    std::vector<std::string> notes;
    if (m_guard)
        m_guard->EndRun(notes);
    for (const std::string& n : notes)
        if (log)
            log->WriteSysTextLog(n.c_str(), enumQVPESLogLevelWarning, true);
    EndFinished();
    if (!CanReset()) {
        tl_slot.interp = nullptr;
        Retire(log);
        return;
    }
    KeepPackages(module);
    m_baseline.Restore(m_tstate);
    // Only the thread that has the turn keeps the lock for its next run.
    if (tl_slot.hasTurn)
        tl_slot.keepsLock = true;
    else
        PyEval_SaveThread();
}

PyObject* RunInterpreter::ImportProcedure(const std::string& module, const std::string& file,
                                          const std::string* source) {
    if (!m_loadProcedure || !source) {
        PyErr_Format(PyExc_ImportError, "No module named '%s' (cannot read %s)", module.c_str(),
                     file.c_str());
        return nullptr;
    }
    PyObject* name = PyUnicode_FromStringAndSize(module.data(), static_cast<Py_ssize_t>(module.size()));
    PyObject* path = PyUnicode_DecodeFSDefault(file.c_str());
    PyObject* text = PyBytes_FromStringAndSize(source->data(), static_cast<Py_ssize_t>(source->size()));
    PyObject* r = name && path && text
                      ? PyObject_CallFunctionObjArgs(m_loadProcedure, name, path, text, nullptr)
                      : nullptr;
    Py_XDECREF(name);
    Py_XDECREF(path);
    Py_XDECREF(text);
    if (!r)
        TrimHelperFrames();
    return r;
}

void RunInterpreter::ReleaseKeptLock() {
    if (std::exchange(tl_slot.keepsLock, false))
        PyEval_SaveThread();
    GiveTurn();
}

void RunInterpreter::ReleaseMarks() {
    m_baseline.Release();
    m_fingerprint.Release();
    Py_CLEAR(m_atexitCount);
    Py_CLEAR(m_beginRun);
    Py_CLEAR(m_roots);
    Py_CLEAR(m_loadProcedure);
    Py_CLEAR(m_freshPackages);
}

void RunInterpreter::EndForThread() {
    RunInterpreter* interp = tl_slot.interp;
    tl_slot.interp = nullptr;
    if (!interp || !Py_IsInitialized())
        return;
    if (!std::exchange(tl_slot.keepsLock, false))
        PyEval_RestoreThread(interp->m_tstate);
    interp->Retire();
    GiveTurn();
}

} // namespace taskcore
