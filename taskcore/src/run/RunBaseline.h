// What a run interpreter is put back to after every run: the entries of
// sys.modules, the dictionaries of the modules then loaded with the
// dictionaries, lists and sets they hold, the attribute dictionaries of the
// objects they hold (sys.stdout, sys.implementation, os.environ), the finders
// of the import cache, the registries of the abstract classes, and the
// settings a script can change through sys, gc, _thread and its thread
// state.
#pragma once

#include <Python.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace taskcore {

class RunBaseline {
public:
    RunBaseline() = default;
    RunBaseline(const RunBaseline&) = delete;
    RunBaseline& operator=(const RunBaseline&) = delete;

    // Taken once, right after the interpreter was made (its thread state
    // current); `helperGlobals` are the engine's own helpers in it.
    void Take(PyThreadState* tstate, PyObject* helperGlobals);
    // Puts back what the run changed.
    void Restore(PyThreadState* tstate);
    void Release();

    // sys.modules and its entries as they were made (kept packages are added
    // to the copy).
    PyObject* Modules() const { return m_modules; }
    PyObject* ModuleCopy() const { return m_moduleCopy; }
    // Marks one more dictionary to be put back (a kept package's).
    void MarkDict(PyObject* dict);
    // Forgets the marks of these dictionaries (packages no longer kept).
    void ForgetDicts(const std::unordered_set<PyObject*>& dicts);
    // The dictionaries, lists and sets the baseline watches.
    size_t MarkCount() const { return m_dicts.size() + m_lists.size() + m_sets.size(); }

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
    struct SetMark {
        PyObject* set;
        PyObject* copy;
    };
    struct FinderMark {
        PyObject* finder;
        PyObject* dict; // its attributes: when their version is unchanged, so are they
        std::uint64_t version;
        PyObject* path;
        PyObject* loaders;
        PyObject* loadersCopy;
    };
    struct Settings {
        int recursionLimit = 0;
        int gcEnabled = 1;
        PyObject* maxStrDigits = nullptr;
        PyObject* dlopenFlags = nullptr;
        PyObject* gcThreshold = nullptr;
        PyObject* gcDebug = nullptr;
        PyObject* gcFreezeCount = nullptr;
        PyObject* stackSize = nullptr; // of the threads the interpreter starts
    };

    void MarkHeld(PyObject* dict, std::unordered_set<PyObject*>& seen, bool instances);
    void MarkInstance(PyObject* obj, std::unordered_set<PyObject*>& seen);
    void MarkFinders();
    void MarkAbstractClasses(PyObject* helperGlobals);
    void RestoreFinders();
    void RestoreAbstractClasses();
    void RestoreSettings(PyThreadState* tstate);

    PyObject* m_modules = nullptr;    // sys.modules as it was made
    PyObject* m_moduleCopy = nullptr; // its entries then
    std::vector<DictMark> m_dicts;
    std::vector<ListMark> m_lists;
    std::vector<SetMark> m_sets;
    std::vector<FinderMark> m_finders;
    Settings m_settings;
    PyObject* m_gcGetThreshold = nullptr;
    PyObject* m_gcGetDebug = nullptr;
    PyObject* m_gc = nullptr;
    PyObject* m_stackSize = nullptr;        // _thread.stack_size
    PyObject* m_cacheToken = nullptr;       // abc's cache token: changes with every register()
    PyObject* m_getCacheToken = nullptr;    // _abc.get_cache_token
    PyObject* m_abcRestore = nullptr;       // the helper that puts the registries back
    PyObject* m_codecsRegistered = nullptr; // search functions the run registered
    PyObject* m_codecsRestore = nullptr;
};

} // namespace taskcore
