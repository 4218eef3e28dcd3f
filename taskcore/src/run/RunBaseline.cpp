// The baseline of a run interpreter; see RunBaseline.h. Dictionaries carry a
// version that changes with every write, so a run that leaves them alone
// costs one comparison each; lists, sets and finders are compared item by
// item, and the abstract classes only when abc's cache token moved.
#include "RunBaseline.h"

#include <utility>

namespace taskcore {

namespace {

std::uint64_t Version(PyObject* dict) {
    return reinterpret_cast<PyDictObject*>(dict)->ma_version_tag;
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

// Calls `owner` itself, or its function `name` when it is a module.
PyObject* CallOn(PyObject* owner, const char* name, PyObject* arg = nullptr) {
    PyObject* fn =
        owner ? (PyModule_Check(owner) ? PyObject_GetAttrString(owner, name) : Py_XNewRef(owner)) : nullptr;
    PyObject* r = fn ? (arg ? PyObject_CallOneArg(fn, arg) : PyObject_CallNoArgs(fn)) : nullptr;
    Py_XDECREF(fn);
    if (!r)
        PyErr_Clear();
    return r;
}

PyObject* CallSys(const char* name, PyObject* arg = nullptr) {
    PyObject* fn = PySys_GetObject(name); // borrowed
    PyObject* r = fn ? (arg ? PyObject_CallOneArg(fn, arg) : PyObject_CallNoArgs(fn)) : nullptr;
    if (!r)
        PyErr_Clear();
    return r;
}

// Objects whose attributes live in a dictionary of their own that a module
// holds (not modules, classes or functions, which are watched otherwise).
bool HasOwnDict(PyObject* obj) {
    if (PyModule_Check(obj) || PyType_Check(obj) || PyFunction_Check(obj) || PyCFunction_Check(obj))
        return false;
    return _PyObject_GetDictPtr(obj) != nullptr;
}

} // namespace

void RunBaseline::MarkDict(PyObject* dict) {
    PyObject* copy = PyDict_Copy(dict);
    if (!copy) {
        PyErr_Clear();
        return;
    }
    Py_INCREF(dict);
    m_dicts.push_back({dict, copy, Version(dict)});
}

// The dictionaries, lists and sets `dict` holds; with `instances`, the own
// dictionaries of the objects it holds too.
void RunBaseline::MarkHeld(PyObject* dict, std::unordered_set<PyObject*>& seen, bool instances) {
    PyObject *key, *value;
    Py_ssize_t p = 0;
    while (PyDict_Next(dict, &p, &key, &value)) {
        if (!seen.insert(value).second)
            continue;
        if (PyDict_CheckExact(value))
            MarkDict(value);
        else if (PyList_CheckExact(value))
            m_lists.push_back({Py_NewRef(value), PyList_GetSlice(value, 0, PyList_GET_SIZE(value))});
        else if (PySet_CheckExact(value))
            m_sets.push_back({Py_NewRef(value), PySet_New(value)});
        else if (instances && HasOwnDict(value))
            MarkInstance(value, seen);
    }
    PyErr_Clear();
}

void RunBaseline::MarkInstance(PyObject* obj, std::unordered_set<PyObject*>& seen) {
    // A dictionary made now stands for "no attributes yet": an attribute set
    // later then shows in it.
    PyObject* own = PyObject_GenericGetDict(obj, nullptr);
    if (!own || !PyDict_CheckExact(own) || !seen.insert(own).second) {
        Py_XDECREF(own);
        PyErr_Clear();
        return;
    }
    MarkDict(own);
    MarkHeld(own, seen, false);
    Py_DECREF(own);
}

void RunBaseline::Take(PyThreadState* tstate, PyObject* helperGlobals) {
    (void)tstate;
    m_modules = PyImport_GetModuleDict(); // borrowed, lives as long as the interpreter
    Py_INCREF(m_modules);
    m_moduleCopy = PyDict_Copy(m_modules);
    std::unordered_set<PyObject*> seen{m_modules};
    std::vector<PyObject*> moduleDicts;
    PyObject *name, *module;
    Py_ssize_t pos = 0;
    while (PyDict_Next(m_moduleCopy, &pos, &name, &module)) {
        if (!PyModule_Check(module))
            continue;
        PyObject* dict = PyModule_GetDict(module);
        if (!dict || !seen.insert(dict).second)
            continue;
        MarkDict(dict);
        moduleDicts.push_back(dict);
    }
    // The helpers' own names: a run that rebinds one (the compile helper,
    // the loader of procedures) does not rebind it for the next.
    if (helperGlobals && seen.insert(helperGlobals).second)
        MarkDict(helperGlobals);
    // sys.path_importer_cache among them: a finder the run replaced or
    // removed comes back, and those it added go.
    for (PyObject* dict : moduleDicts)
        MarkHeld(dict, seen, true);
    if (PyObject* own = PyThreadState_GetDict())
        if (seen.insert(own).second)
            MarkDict(own);
    MarkFinders();
    MarkAbstractClasses(helperGlobals);

    m_gc = PyImport_ImportModule("gc");
    m_settings.recursionLimit = Py_GetRecursionLimit();
    m_settings.gcEnabled = PyGC_IsEnabled();
    m_settings.maxStrDigits = CallSys("get_int_max_str_digits");
    m_settings.dlopenFlags = CallSys("getdlopenflags");
    m_gcGetThreshold = m_gc ? PyObject_GetAttrString(m_gc, "get_threshold") : nullptr;
    m_gcGetDebug = m_gc ? PyObject_GetAttrString(m_gc, "get_debug") : nullptr;
    m_settings.gcThreshold = CallOn(m_gcGetThreshold, "get_threshold");
    m_settings.gcDebug = CallOn(m_gcGetDebug, "get_debug");
    m_settings.gcFreezeCount = CallOn(m_gc, "get_freeze_count");
    if (PyObject* thread = PyImport_ImportModule("_thread")) {
        m_stackSize = PyObject_GetAttrString(thread, "stack_size");
        Py_DECREF(thread);
    }
    m_settings.stackSize = CallOn(m_stackSize, "stack_size");
    PyErr_Clear();
}

// The finders of the import cache keep their folder and their loaders: a run
// that points one elsewhere does not do so for the next.
void RunBaseline::MarkFinders() {
    PyObject* finders = PySys_GetObject("path_importer_cache"); // borrowed
    if (!finders || !PyDict_Check(finders))
        return;
    PyObject *key, *finder;
    Py_ssize_t pos = 0;
    while (PyDict_Next(finders, &pos, &key, &finder)) {
        if (finder == Py_None)
            continue;
        PyObject* path = PyObject_GetAttrString(finder, "path");
        PyObject* loaders = path ? PyObject_GetAttrString(finder, "_loaders") : nullptr;
        if (!loaders || !PyList_CheckExact(loaders)) {
            Py_XDECREF(path);
            Py_XDECREF(loaders);
            PyErr_Clear();
            continue;
        }
        PyObject** own = _PyObject_GetDictPtr(finder);
        PyObject* dict = own && *own && PyDict_CheckExact(*own) ? *own : nullptr;
        m_finders.push_back({Py_NewRef(finder), Py_XNewRef(dict), dict ? Version(dict) : std::uint64_t{0},
                             path, loaders, PyList_GetSlice(loaders, 0, PyList_GET_SIZE(loaders))});
    }
}

void RunBaseline::RestoreFinders() {
    for (FinderMark& f : m_finders) {
        if (f.dict && Version(f.dict) == f.version && SameList(f.loaders, f.loadersCopy))
            continue;
        PyObject* path = PyObject_GetAttrString(f.finder, "path");
        PyObject* loaders = PyObject_GetAttrString(f.finder, "_loaders");
        if (path != f.path)
            PyObject_SetAttrString(f.finder, "path", f.path);
        if (loaders != f.loaders)
            PyObject_SetAttrString(f.finder, "_loaders", f.loaders);
        if (!SameList(f.loaders, f.loadersCopy))
            PyList_SetSlice(f.loaders, 0, PyList_GET_SIZE(f.loaders), f.loadersCopy);
        Py_XDECREF(path);
        Py_XDECREF(loaders);
        PyErr_Clear();
        if (f.dict)
            f.version = Version(f.dict);
    }
}

// The registries of the abstract classes the modules hold are recorded by
// the helpers (RunHelpers.cpp); abc's cache token tells whether any class
// was registered since, so the common run costs one call.
void RunBaseline::MarkAbstractClasses(PyObject* helperGlobals) {
    PyObject* abcModule = PyImport_ImportModule("_abc");
    m_getCacheToken = abcModule ? PyObject_GetAttrString(abcModule, "get_cache_token") : nullptr;
    Py_XDECREF(abcModule);
    PyObject* mark = helperGlobals ? PyDict_GetItemString(helperGlobals, "abc_mark") : nullptr;
    m_abcRestore = helperGlobals ? Py_XNewRef(PyDict_GetItemString(helperGlobals, "abc_restore")) : nullptr;
    if (mark)
        Py_XDECREF(PyObject_CallOneArg(mark, m_moduleCopy));
    if (helperGlobals) {
        m_codecsRegistered = Py_XNewRef(PyDict_GetItemString(helperGlobals, "codecs_registered"));
        m_codecsRestore = Py_XNewRef(PyDict_GetItemString(helperGlobals, "codecs_restore"));
    }
    m_cacheToken = m_getCacheToken ? PyObject_CallNoArgs(m_getCacheToken) : nullptr;
    PyErr_Clear();
}

void RunBaseline::RestoreAbstractClasses() {
    if (!m_getCacheToken || !m_abcRestore)
        return;
    PyObject* token = PyObject_CallNoArgs(m_getCacheToken);
    if (token && !SameValue(token, m_cacheToken)) {
        Py_XDECREF(PyObject_CallNoArgs(m_abcRestore));
        Py_XDECREF(token);
        token = PyObject_CallNoArgs(m_getCacheToken); // restoring registers again
        Py_XSETREF(m_cacheToken, Py_XNewRef(token));
    }
    Py_XDECREF(token);
    PyErr_Clear();
}

void RunBaseline::ForgetDicts(const std::unordered_set<PyObject*>& dicts) {
    for (auto it = m_dicts.begin(); it != m_dicts.end();) {
        if (dicts.count(it->dict)) {
            Py_DECREF(it->dict);
            Py_DECREF(it->copy);
            it = m_dicts.erase(it);
        } else {
            ++it;
        }
    }
}

void RunBaseline::Restore(PyThreadState* tstate) {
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
    for (SetMark& s : m_sets) {
        if (!s.copy || (PySet_GET_SIZE(s.set) == PySet_GET_SIZE(s.copy) && SameValue(s.set, s.copy)))
            continue;
        PySet_Clear(s.set);
        Py_XDECREF(PyObject_CallMethod(s.set, "update", "O", s.copy));
    }
    RestoreFinders();
    RestoreAbstractClasses();
    if (m_codecsRestore && m_codecsRegistered && PyList_Check(m_codecsRegistered) &&
        PyList_GET_SIZE(m_codecsRegistered) > 0)
        Py_XDECREF(PyObject_CallNoArgs(m_codecsRestore));
    // Modules the run imported go; a module the run replaced comes back.
    RestoreDict(m_modules, m_moduleCopy);
    RestoreSettings(tstate);
    PyErr_Clear();
}

// The switch interval is the process's: ProcessGuard puts it back.
void RunBaseline::RestoreSettings(PyThreadState* tstate) {
    if (Py_GetRecursionLimit() != m_settings.recursionLimit)
        Py_SetRecursionLimit(m_settings.recursionLimit);
    if (PyGC_IsEnabled() != m_settings.gcEnabled)
        m_settings.gcEnabled ? PyGC_Enable() : PyGC_Disable();
    struct {
        const char* get;
        const char* set;
        PyObject* value;
    } const values[] = {
        {"get_int_max_str_digits", "set_int_max_str_digits", m_settings.maxStrDigits},
        {"getdlopenflags", "setdlopenflags", m_settings.dlopenFlags},
    };
    for (const auto& v : values) {
        PyObject* now = CallSys(v.get);
        if (v.value && !SameValue(now, v.value))
            Py_XDECREF(CallSys(v.set, v.value));
        Py_XDECREF(now);
    }
    if (m_gcGetDebug && m_settings.gcDebug) {
        PyObject* now = CallOn(m_gcGetDebug, "get_debug");
        if (!SameValue(now, m_settings.gcDebug))
            Py_XDECREF(CallOn(m_gc, "set_debug", m_settings.gcDebug));
        Py_XDECREF(now);
    }
    if (m_gcGetThreshold && m_settings.gcThreshold) {
        PyObject* now = CallOn(m_gcGetThreshold, "get_threshold");
        if (!SameValue(now, m_settings.gcThreshold)) {
            PyObject* set = PyObject_GetAttrString(m_gc, "set_threshold");
            Py_XDECREF(set ? PyObject_Call(set, m_settings.gcThreshold, nullptr) : nullptr);
            Py_XDECREF(set);
        }
        Py_XDECREF(now);
    }
    // Objects frozen by the run go back to the oldest generation: the
    // interpreter's collector would never look at them again.
    if (m_settings.gcFreezeCount) {
        PyObject* now = CallOn(m_gc, "get_freeze_count");
        if (now && !SameValue(now, m_settings.gcFreezeCount))
            Py_XDECREF(CallOn(m_gc, "unfreeze"));
        Py_XDECREF(now);
    }
    if (m_stackSize && m_settings.stackSize) {
        PyObject* now = CallOn(m_stackSize, "stack_size");
        if (now && !SameValue(now, m_settings.stackSize))
            Py_XDECREF(CallOn(m_stackSize, "stack_size", m_settings.stackSize));
        Py_XDECREF(now);
    }
    // What sys keeps on the thread's state, which the next run shares.
    if (tstate) {
        tstate->coroutine_origin_tracking_depth = 0;
        Py_CLEAR(tstate->async_gen_firstiter);
        Py_CLEAR(tstate->async_gen_finalizer);
    }
    PyErr_Clear();
}

void RunBaseline::Release() {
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
    for (SetMark& s : m_sets) {
        Py_DECREF(s.set);
        Py_XDECREF(s.copy);
    }
    m_sets.clear();
    for (FinderMark& f : m_finders) {
        Py_DECREF(f.finder);
        Py_XDECREF(f.dict);
        Py_DECREF(f.path);
        Py_DECREF(f.loaders);
        Py_XDECREF(f.loadersCopy);
    }
    m_finders.clear();
    Py_CLEAR(m_moduleCopy);
    Py_CLEAR(m_modules);
    Py_CLEAR(m_gc);
    Py_CLEAR(m_gcGetThreshold);
    Py_CLEAR(m_gcGetDebug);
    Py_CLEAR(m_stackSize);
    Py_CLEAR(m_cacheToken);
    Py_CLEAR(m_getCacheToken);
    Py_CLEAR(m_abcRestore);
    Py_CLEAR(m_codecsRegistered);
    Py_CLEAR(m_codecsRestore);
    Py_CLEAR(m_settings.maxStrDigits);
    Py_CLEAR(m_settings.dlopenFlags);
    Py_CLEAR(m_settings.gcThreshold);
    Py_CLEAR(m_settings.gcDebug);
    Py_CLEAR(m_settings.gcFreezeCount);
    Py_CLEAR(m_settings.stackSize);
}

} // namespace taskcore
