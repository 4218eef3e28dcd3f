// What of a run interpreter cannot be copied and put back, but tells cheaply
// whether a run changed it: the classes its modules held when it was made
// (each class's version tag changes with every write to it, and to its
// bases) and the functions they held (a new code or defaults is audited).
// A run that changed one of them retires the interpreter.
#pragma once

#include <Python.h>

#include <unordered_set>
#include <utility>
#include <vector>

namespace taskcore {

class RunFingerprint {
public:
    // Taken from the modules `moduleCopy` holds and the helpers' `helperGlobals`.
    void Take(PyObject* moduleCopy, PyObject* helperGlobals);
    // Adds the classes and functions of one more module dictionary (a kept package's).
    void Add(PyObject* dict);
    // True while no class of the baseline was written to.
    bool ClassesIntact() const;
    // A function or object of the baseline, whose code, defaults or class a
    // run may not change.
    bool Watches(PyObject* obj) const { return m_objects.count(obj) != 0; }
    // One of the engine's helpers (whose globals a run may not reach).
    bool IsHelper(PyObject* fn) const;
    size_t ClassCount() const { return m_classes.size(); }
    void Release();

private:
    void AddType(PyTypeObject* type, int depth);
    void AddValue(PyObject* value, int depth);

    std::vector<std::pair<PyTypeObject*, unsigned int>> m_classes;
    std::unordered_set<PyObject*> m_seenTypes;
    std::unordered_set<PyObject*> m_objects;
    PyObject* m_helperGlobals = nullptr;
};

} // namespace taskcore
