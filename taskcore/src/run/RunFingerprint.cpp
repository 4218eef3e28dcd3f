// The fingerprint of a run interpreter's classes and functions; see
// RunFingerprint.h. Taking it walks the modules once; checking it after a
// run compares one number per class.
#include "RunFingerprint.h"

namespace taskcore {

namespace {

// Classes of the interpreter's own making, which a script can write to
// (built-in and extension classes refuse it).
bool Writable(PyTypeObject* type) {
    return !PyType_HasFeature(type, Py_TPFLAGS_IMMUTABLETYPE);
}

PyObject* LookupName() {
    static PyObject* name = PyUnicode_InternFromString("__init__");
    return name;
}

} // namespace

void RunFingerprint::Take(PyObject* moduleCopy, PyObject* helperGlobals) {
    m_helperGlobals = Py_XNewRef(helperGlobals);
    PyObject *name, *module;
    Py_ssize_t pos = 0;
    while (PyDict_Next(moduleCopy, &pos, &name, &module))
        if (PyModule_Check(module))
            if (PyObject* dict = PyModule_GetDict(module))
                Add(dict);
    if (helperGlobals)
        Add(helperGlobals);
    // Objects the helpers made (the procedures by their names) keep their class.
    if (PyObject* builtins = PyEval_GetBuiltins())
        if (PyObject* names = PyDict_GetItemString(builtins, "quorvane"))
            m_objects.insert(names);
    PyErr_Clear();
}

void RunFingerprint::Add(PyObject* dict) {
    PyObject *key, *value;
    Py_ssize_t pos = 0;
    while (PyDict_Next(dict, &pos, &key, &value))
        AddValue(value, 0);
}

void RunFingerprint::AddValue(PyObject* value, int depth) {
    if (PyType_Check(value)) {
        AddType(reinterpret_cast<PyTypeObject*>(value), depth);
    } else if (PyFunction_Check(value)) {
        m_objects.insert(value);
    } else if (depth == 0 && !PyModule_Check(value) && !PyCFunction_Check(value) &&
               _PyObject_GetDictPtr(value)) {
        m_objects.insert(value); // sys.stdout, os.environ: their class stays
    }
}

void RunFingerprint::AddType(PyTypeObject* type, int depth) {
    if (!Writable(type) || !m_seenTypes.insert(reinterpret_cast<PyObject*>(type)).second)
        return;
    // A lookup gives the class its version tag (and its bases theirs).
    _PyType_Lookup(type, LookupName());
    m_classes.emplace_back(type, type->tp_version_tag);
    if (depth > 2 || !type->tp_dict)
        return;
    PyObject *key, *value;
    Py_ssize_t pos = 0;
    while (PyDict_Next(type->tp_dict, &pos, &key, &value)) {
        if (PyFunction_Check(value) || PyType_Check(value)) {
            AddValue(value, depth + 1);
        } else if (Py_IS_TYPE(value, &PyClassMethod_Type) || Py_IS_TYPE(value, &PyStaticMethod_Type)) {
            PyObject* fn = PyObject_GetAttrString(value, "__func__");
            if (fn && PyFunction_Check(fn))
                m_objects.insert(fn);
            Py_XDECREF(fn);
            PyErr_Clear();
        }
    }
}

bool RunFingerprint::ClassesIntact() const {
    for (const auto& [type, tag] : m_classes)
        if (type->tp_version_tag != tag)
            return false;
    return true;
}

bool RunFingerprint::IsHelper(PyObject* fn) const {
    return m_helperGlobals && PyFunction_Check(fn) && PyFunction_GET_GLOBALS(fn) == m_helperGlobals;
}

void RunFingerprint::Release() {
    m_classes.clear();
    m_seenTypes.clear();
    m_objects.clear();
    Py_CLEAR(m_helperGlobals);
}

} // namespace taskcore
