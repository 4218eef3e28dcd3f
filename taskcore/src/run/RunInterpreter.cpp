// One reusable sub-interpreter per pool thread; see RunInterpreter.h.
//
// What the interpreter is put back to is taken once, right after it was made:
// the entries of sys.modules, the dictionary of every module then loaded and
// the dictionaries and lists those modules hold directly (sys.path,
// sys.meta_path, warning filters and the like), the thread's own dictionary,
// and the settings a script can change through sys and gc. Dictionaries carry
// a version that changes with every write, so a run that leaves them alone
// costs one comparison each.
#include "RunInterpreter.h"

#include "RunHelpers.h"
#include "RunTurn.h"
#include "RunWatch.h"

#include "corelib/AtomicFile.h"

#include <sys/stat.h>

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

std::uint64_t Version(PyObject* dict) {
    return reinterpret_cast<PyDictObject*>(dict)->ma_version_tag;
}

std::pair<std::int64_t, std::int64_t> Stamp(const std::string& file) {
    struct stat st {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0)
        return {-1, -1};
    return {static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_size)};
}

// Equal, or the same object (keys of one text may be two objects: a restore
// keeps the dictionary's own).
bool SameValue(PyObject* a, PyObject* b) {
    if (!a || !b)
        return a == b;
    const int eq = PyObject_RichCompareBool(a, b, Py_EQ);
    PyErr_Clear();
    return eq == 1;
}

// When a run only added entries to `dict` (the usual case: the procedure's
// module in sys.modules, its name on its package), the entries of `copy`
// come first, in their order and unchanged, as dictionaries keep the order
// of insertion: the added ones are then dropped from the end without a
// single lookup. False when anything else changed.
bool DropAddedEntries(PyObject* dict, PyObject* copy) {
    const Py_ssize_t kept = PyDict_Size(copy);
    if (PyDict_Size(dict) < kept)
        return false;
    Py_ssize_t at = 0, atCopy = 0;
    PyObject *key, *value, *keyCopy, *valueCopy;
    for (Py_ssize_t i = 0; i < kept; ++i) {
        if (!PyDict_Next(dict, &at, &key, &value) || !PyDict_Next(copy, &atCopy, &keyCopy, &valueCopy) ||
            value != valueCopy || !SameValue(key, keyCopy))
            return false;
    }
    std::vector<PyObject*> added;
    while (PyDict_Next(dict, &at, &key, &value))
        added.push_back(Py_NewRef(key));
    for (PyObject* k : added) {
        PyDict_DelItem(dict, k);
        Py_DECREF(k);
    }
    return true;
}

// Makes `dict` hold exactly the entries of `copy` again.
void RestoreDict(PyObject* dict, PyObject* copy) {
    if (DropAddedEntries(dict, copy)) {
        PyErr_Clear();
        return;
    }
    PyDict_Update(dict, copy);
    if (PyDict_Size(dict) != PyDict_Size(copy)) {
        PyObject* extra = PyList_New(0);
        PyObject *key, *value;
        Py_ssize_t pos = 0;
        while (PyDict_Next(dict, &pos, &key, &value))
            if (!PyDict_Contains(copy, key))
                PyList_Append(extra, key);
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(extra); ++i)
            PyDict_DelItem(dict, PyList_GET_ITEM(extra, i));
        Py_DECREF(extra);
    }
    PyErr_Clear();
}

bool SameList(PyObject* list, PyObject* copy) {
    const Py_ssize_t n = PyList_GET_SIZE(list);
    if (n != PyList_GET_SIZE(copy))
        return false;
    for (Py_ssize_t i = 0; i < n; ++i)
        if (PyList_GET_ITEM(list, i) != PyList_GET_ITEM(copy, i))
            return false;
    return true;
}

PyObject* CallSys(const char* name, PyObject* arg = nullptr) {
    PyObject* fn = PySys_GetObject(name); // borrowed
    PyObject* r = fn ? (arg ? PyObject_CallOneArg(fn, arg) : PyObject_CallNoArgs(fn)) : nullptr;
    if (!r)
        PyErr_Clear();
    return r;
}

// sys.addaudithook in a run interpreter: a hook cannot be taken away again, so
// the interpreter is not reused after it.
PyObject* AddAuditHook(PyObject* self, PyObject* hook) {
    auto* interp = static_cast<bool*>(PyCapsule_GetPointer(self, "taskcore.tainted"));
    if (interp)
        *interp = true;
    PyObject* real =
        PyCapsule_GetContext(self) ? static_cast<PyObject*>(PyCapsule_GetContext(self)) : nullptr;
    return real ? PyObject_CallOneArg(real, hook) : Py_NewRef(Py_None);
}

PyMethodDef kAddAuditHook = {"addaudithook", AddAuditHook, METH_O, "Adds an audit hook."};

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

    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyDict_SetItemString(globals, "__name__", PyUnicode_InternFromString("_taskcore_run"));
    if (!RunSource(kHelperSource, "<procedure group>", globals) ||
        !RunSource(kCodeCacheSource, "<frozen importlib._bootstrap_external>", globals)) {
        Py_DECREF(globals);
        return false;
    }
    m_beginRun = PyDict_GetItemString(globals, "begin_run");
    Py_XINCREF(m_beginRun);
    m_loadProcedure = PyDict_GetItemString(globals, "load_procedure");
    Py_XINCREF(m_loadProcedure);
    PyObject* external = PyImport_ImportModule("_frozen_importlib_external");
    PyObject* loader = external ? PyObject_GetAttrString(external, "SourceLoader") : nullptr;
    PyObject* toCode = PyDict_GetItemString(globals, "source_to_code");
    if (loader && toCode)
        PyObject_SetAttrString(loader, "source_to_code", toCode);
    Py_XDECREF(loader);
    Py_XDECREF(external);
    Py_DECREF(globals);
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

    // A hook that cannot be removed marks the interpreter as not reusable.
    if (PyObject* real = PySys_GetObject("addaudithook")) {
        PyObject* self = PyCapsule_New(&m_tainted, "taskcore.tainted", nullptr);
        Py_INCREF(real);
        PyCapsule_SetContext(self, real);
        PyObject* wrapper = PyCFunction_New(&kAddAuditHook, self);
        Py_DECREF(self);
        if (wrapper)
            PySys_SetObject("addaudithook", wrapper);
        Py_XDECREF(wrapper);
    }
    // The finders of every search folder exist before the baseline is taken,
    // so that runs reuse them.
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
    PyErr_Clear();
    TakeBaseline();
    return true;
}

void RunInterpreter::MarkDict(PyObject* dict) {
    PyObject* copy = PyDict_Copy(dict);
    if (!copy) {
        PyErr_Clear();
        return;
    }
    Py_INCREF(dict);
    m_dicts.push_back({dict, copy, Version(dict)});
}

void RunInterpreter::TakeBaseline() {
    m_modules = PyImport_GetModuleDict(); // borrowed, lives as long as the interpreter
    Py_INCREF(m_modules);
    m_moduleCopy = PyDict_Copy(m_modules);
    // sys.path_importer_cache is a cache of finders that check their folders
    // themselves; sys.modules is handled on its own.
    PyObject* finders = PySys_GetObject("path_importer_cache");
    std::unordered_set<PyObject*> seen{m_modules, finders};
    PyObject *name, *module;
    Py_ssize_t pos = 0;
    while (PyDict_Next(m_moduleCopy, &pos, &name, &module)) {
        if (!PyModule_Check(module))
            continue;
        PyObject* dict = PyModule_GetDict(module);
        if (!dict || !seen.insert(dict).second)
            continue;
        MarkDict(dict);
    }
    const size_t moduleDicts = m_dicts.size();
    for (size_t i = 0; i < moduleDicts; ++i) {
        PyObject *key, *value;
        Py_ssize_t p = 0;
        while (PyDict_Next(m_dicts[i].copy, &p, &key, &value)) {
            if (!(PyDict_CheckExact(value) || PyList_CheckExact(value)) || !seen.insert(value).second)
                continue;
            if (PyDict_CheckExact(value))
                MarkDict(value);
            else
                m_lists.push_back({Py_NewRef(value), PyList_GetSlice(value, 0, PyList_GET_SIZE(value))});
        }
    }
    if (PyObject* own = PyThreadState_GetDict())
        if (seen.insert(own).second)
            MarkDict(own);
    ReadSettings(m_settings);
    PyErr_Clear();
}

void RunInterpreter::ReadSettings(Settings& s) {
    s.recursionLimit = Py_GetRecursionLimit();
    s.gcEnabled = PyGC_IsEnabled();
    s.switchInterval = CallSys("getswitchinterval");
    s.maxStrDigits = CallSys("get_int_max_str_digits");
    s.dlopenFlags = CallSys("getdlopenflags");
}

void RunInterpreter::RestoreSettings() {
    if (Py_GetRecursionLimit() != m_settings.recursionLimit)
        Py_SetRecursionLimit(m_settings.recursionLimit);
    if (PyGC_IsEnabled() != m_settings.gcEnabled)
        m_settings.gcEnabled ? PyGC_Enable() : PyGC_Disable();
    struct {
        const char* get;
        const char* set;
        PyObject* value;
    } const values[] = {{"getswitchinterval", "setswitchinterval", m_settings.switchInterval},
                        {"get_int_max_str_digits", "set_int_max_str_digits", m_settings.maxStrDigits},
                        {"getdlopenflags", "setdlopenflags", m_settings.dlopenFlags}};
    for (const auto& v : values) {
        PyObject* now = CallSys(v.get);
        if (v.value && !SameValue(now, v.value))
            Py_XDECREF(CallSys(v.set, v.value));
        Py_XDECREF(now);
    }
}

void RunInterpreter::BeginRun() {
    // Kept packages whose file changed are imported anew.
    for (const KeptPackage& p : m_kept) {
        if (!p.file.empty() && Stamp(p.file) != p.stamp) {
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
    if (m_tainted || ThreadCount() > 1)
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
    // so that the next run imports only the procedure itself.
    std::vector<std::pair<std::string, PyObject*>> keep;
    for (size_t dot = module.find('.'); dot != std::string::npos; dot = module.find('.', dot + 1)) {
        const std::string name = module.substr(0, dot);
        PyObject* key = PyUnicode_FromString(name.c_str());
        PyObject* m = PyDict_GetItemWithError(m_modules, key);
        const bool fresh = m && PyModule_Check(m) && !PyDict_Contains(m_moduleCopy, key) &&
                           PyObject_HasAttrString(m, "__path__");
        if (fresh)
            keep.emplace_back(name, m);
        Py_DECREF(key);
    }
    PyErr_Clear();
    if (keep.empty())
        return;
    std::unordered_set<PyObject*> kept;
    for (auto& [name, m] : keep)
        kept.insert(m);
    for (auto& [name, m] : keep) {
        PyObject* dict = PyModule_GetDict(m);
        // What the run imported below the package goes with the run.
        PyObject* drop = PyList_New(0);
        PyObject *key, *value;
        Py_ssize_t pos = 0;
        while (PyDict_Next(dict, &pos, &key, &value)) {
            if (PyModule_Check(value) && !kept.count(value)) {
                PyObject* vname = PyModule_GetNameObject(value);
                if (!vname || !PyDict_Contains(m_moduleCopy, vname))
                    PyList_Append(drop, key);
                Py_XDECREF(vname);
            }
        }
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(drop); ++i)
            PyDict_DelItem(dict, PyList_GET_ITEM(drop, i));
        Py_DECREF(drop);
        PyErr_Clear();
        MarkDict(dict);
        PyDict_SetItemString(m_moduleCopy, name.c_str(), m);
        KeptPackage p{name, {}, {-1, -1}};
        if (PyObject* file = PyModule_GetFilenameObject(m)) {
            p.file = PyUnicode_AsUTF8(file);
            p.stamp = Stamp(p.file);
            Py_DECREF(file);
        }
        PyErr_Clear();
        m_kept.push_back(std::move(p));
    }
}

void RunInterpreter::DropKeptPackages() {
    std::unordered_set<PyObject*> dicts;
    for (const KeptPackage& p : m_kept) {
        PyObject* m = PyDict_GetItemString(m_moduleCopy, p.name.c_str());
        if (m && PyModule_Check(m))
            dicts.insert(PyModule_GetDict(m));
        PyDict_DelItemString(m_moduleCopy, p.name.c_str());
        PyDict_DelItemString(m_modules, p.name.c_str());
        PyErr_Clear();
    }
    for (auto it = m_dicts.begin(); it != m_dicts.end();) {
        if (dicts.count(it->dict)) {
            Py_DECREF(it->dict);
            Py_DECREF(it->copy);
            it = m_dicts.erase(it);
        } else {
            ++it;
        }
    }
    m_kept.clear();
}

void RunInterpreter::Restore() {
    // Module dictionaries first (sys among them, so that sys.path and the
    // like are the original objects again), then what they hold.
    for (DictMark& d : m_dicts) {
        if (Version(d.dict) == d.version)
            continue;
        RestoreDict(d.dict, d.copy);
        d.version = Version(d.dict);
    }
    for (ListMark& l : m_lists)
        if (!SameList(l.list, l.copy))
            PyList_SetSlice(l.list, 0, PyList_GET_SIZE(l.list), l.copy);
    // Modules the run imported go; a module the run replaced comes back.
    RestoreDict(m_modules, m_moduleCopy);
    RestoreSettings();
    PyErr_Clear();
}

void RunInterpreter::Leave(const std::string& module) {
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
    if (!CanReset()) {
        tl_slot.interp = nullptr;
        Retire();
        return;
    }
    KeepPackages(module);
    Restore();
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
    for (DictMark& d : m_dicts) {
        Py_DECREF(d.dict);
        Py_DECREF(d.copy);
    }
    m_dicts.clear();
    for (ListMark& l : m_lists) {
        Py_DECREF(l.list);
        Py_XDECREF(l.copy);
    }
    m_lists.clear();
    Py_CLEAR(m_moduleCopy);
    Py_CLEAR(m_modules);
    Py_CLEAR(m_atexitCount);
    Py_CLEAR(m_beginRun);
    Py_CLEAR(m_roots);
    Py_CLEAR(m_loadProcedure);
    Py_CLEAR(m_settings.switchInterval);
    Py_CLEAR(m_settings.maxStrDigits);
    Py_CLEAR(m_settings.dlopenFlags);
}

void RunInterpreter::Retire() {
    PyErr_Clear();
    if (ThreadCount() > 1) {
        // Threads of the script that are not daemons are waited for, as at
        // the end of any interpreter.
        PyObject* threading = PyDict_GetItemString(m_modules, "threading");
        if (threading) {
            Py_XDECREF(PyObject_CallMethod(threading, "_shutdown", nullptr));
            PyErr_Clear();
        }
    }
    if (ThreadCount() > 1) {
        // Daemon threads still run in it: the interpreter stays theirs and
        // is never ended (ending it now would abort the process).
        PyEval_SaveThread();
        return;
    }
    ReleaseMarks();
    // Ending needs a state of the main interpreter to return to.
    PyEval_SaveThread();
    PyGILState_STATE gil = PyGILState_Ensure();
    PyThreadState* outer = PyThreadState_Swap(m_tstate);
    Py_EndInterpreter(m_tstate);
    PyThreadState_Swap(outer);
    PyGILState_Release(gil);
    delete this;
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
