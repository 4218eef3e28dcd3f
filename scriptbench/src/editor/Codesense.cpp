// The completion service over the embedded Python. The module's source is
// parsed with Python's own parser (cut back line by line until it parses, so
// a half-typed line does not blind it); a name resolves through its
// annotation, the class it was made from, an import, or the script objects.
#include "scriptbench/Codesense.h"

#include "taskcore/PythonHelper.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace scriptbench {

namespace {

// Answers which names can follow an expression, using a Python service that runs inside the
// process. Instance runs this source once in a module of its own; Parse then only stores a
// module's text, and Complete has it parsed and searched at the time of the question. An
// expression ending in a dot lists the public attributes of what stands before it, one ending in
// an opening bracket lists the names known to the module, and others give nothing. The methods use
// the Python C API without taking the interpreter lock, so the caller must hold it.
const char* kService = R"PY(
import ast, builtins, re, sys

_sources = {}

def parse(module, source):
    _sources[module] = source

def _tree(source):
    lines = source.split('\n')
    for cut in range(len(lines), -1, -1):
        try:
            return ast.parse('\n'.join(lines[:cut]))
        except SyntaxError:
            continue
        except Exception:
            return None
    return None

def _namespace():
    ns = dict(vars(builtins))
    try:
        import qvobjects
        ns.update({k: v for k, v in vars(qvobjects).items() if not k.startswith('_')})
    except Exception:
        pass
    return ns

def _dotted(node):
    # The text of a plain dotted name (a.b.c), else None: nothing else of
    # the source is ever evaluated.
    parts = []
    while isinstance(node, ast.Attribute):
        parts.append(node.attr)
        node = node.value
    if not isinstance(node, ast.Name):
        return None
    parts.append(node.id)
    return '.'.join(reversed(parts))

def _bindings(module):
    found = {}
    tree = _tree(_sources.get(module, ''))
    if tree is None:
        return found
    for node in ast.walk(tree):
        if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
            found.setdefault(node.name, ('value', None))
            for a in node.args.args + node.args.kwonlyargs:
                name = _dotted(a.annotation) if a.annotation else None
                found[a.arg] = ('type', name) if name else ('value', None)
        elif isinstance(node, ast.ClassDef):
            found.setdefault(node.name, ('value', None))
        elif isinstance(node, ast.Import):
            for alias in node.names:
                found[alias.asname or alias.name.split('.')[0]] = ('module', alias.name if alias.asname else alias.name.split('.')[0])
        elif isinstance(node, ast.ImportFrom):
            for alias in node.names:
                if alias.name != '*' and node.module:
                    found[alias.asname or alias.name] = ('module', node.module + '.' + alias.name)
        elif isinstance(node, ast.Assign):
            name = _dotted(node.value.func) if isinstance(node.value, ast.Call) else None
            for target in node.targets:
                if isinstance(target, ast.Name):
                    found[target.id] = ('type', name) if name else ('value', None)
        elif isinstance(node, ast.AnnAssign) and isinstance(node.target, ast.Name):
            name = _dotted(node.annotation)
            found[node.target.id] = ('type', name) if name else ('value', None)
    return found

def _lookup(dotted, ns):
    # A dotted name through the namespace and the modules the process has
    # loaded already; completion never imports a module itself.
    parts = dotted.split('.')
    obj = ns.get(parts[0], sys.modules.get(parts[0]))
    for i, part in enumerate(parts[1:], 1):
        if obj is None:
            return None
        nxt = getattr(obj, part, None)
        if nxt is None:
            nxt = sys.modules.get('.'.join(parts[:i + 1]))
        obj = nxt
    return obj

def _resolve(chain, module):
    ns = _namespace()
    bound = _bindings(module)
    head = chain[0]
    obj = None
    if head in bound:
        kind, what = bound[head]
        if kind == 'type' and what:
            obj = _lookup(what, ns)
        elif kind == 'module':
            obj = _lookup(what, {})
    if obj is None and head in ns:
        obj = ns[head]
    if obj is None:
        return None
    for part in chain[1:]:
        obj = getattr(obj, part, None)
        if obj is None:
            return None
    return obj

def complete(module, expression, line):
    if expression.endswith('.'):
        m = re.search(r'([A-Za-z_]\w*(?:\s*\.\s*[A-Za-z_]\w*)*)\s*\.$', expression)
        if not m:
            return ''
        obj = _resolve([p.strip() for p in m.group(1).split('.')], module)
        if obj is None:
            return ''
        return '\n'.join(sorted(n for n in dir(obj) if not n.startswith('_')))
    if expression.endswith('('):
        names = set(_bindings(module)) | {k for k in _namespace() if not k.startswith('_')}
        return '\n'.join(sorted(names))
    return ''
)PY";

} // namespace

// The service is made on the first call and kept for the life of the process. A failed start is
// remembered too: later calls return null without another try, so callers must check.
Codesense* Codesense::Instance() {
    static Codesense* service = [] {
        auto* s = new Codesense;
        if (!s->Init()) {
            delete s;
            return static_cast<Codesense*>(nullptr);
        }
        return s;
    }();
    return service;
}

bool Codesense::Init() {
    PyObject* module = PyModule_New("__codesense__");
    if (!module)
        return false;
    PyObject* dict = PyModule_GetDict(module); // borrowed
    // Gives the service's code the interpreter's builtins, without which it could not import or
    // use plain functions. The dictionary takes its own reference to them.
    PyDict_SetItemString(dict, "__builtins__", PyEval_GetBuiltins());
    // One dictionary serves as globals and locals, so the functions defined here find each other
    // and the shared _sources when they are called later.
    PyObject* result = PyRun_String(kService, Py_file_input, dict, dict);
    if (!result) {
        PyErr_Clear();
        Py_DECREF(module);
        return false;
    }
    Py_DECREF(result);
    // Keeps the reference from PyModule_New, which holds the functions and the stored sources
    // alive.
    m_service = module;
    return true;
}

// Replaces the text stored under this module name. The explicit lengths allow NUL bytes, but the
// bytes must be valid UTF-8; otherwise the call fails, the error is cleared and the earlier text
// stays in place.
void Codesense::Parse(const std::string& module, const std::string& source) {
    PyObject* result = PyObject_CallMethod(static_cast<PyObject*>(m_service), "parse", "s#s#", module.data(),
                                           static_cast<Py_ssize_t>(module.size()), source.data(),
                                           static_cast<Py_ssize_t>(source.size()));
    Py_XDECREF(result);
    PyErr_Clear();
}

// Returns the names sorted, one per line, or an empty string when nothing is found or Python
// raises. For a stored text of "import os" followed by "os.", the last line does not parse and is
// cut, the import binds os, and the expression "os." lists the public names of that module. An
// unknown name before the dot gives an empty result.
std::string Codesense::Complete(const std::string& module, const std::string& expression, int line) {
    PyObject* result =
        PyObject_CallMethod(static_cast<PyObject*>(m_service), "complete", "s#s#i", module.data(),
                            static_cast<Py_ssize_t>(module.size()), expression.data(),
                            static_cast<Py_ssize_t>(expression.size()), line);
    // The string is read before the reference is released, since the result owns it.
    std::string names = result ? PythonHelper::PyUnicode_AsString(result) : std::string();
    Py_XDECREF(result);
    // An exception left pending would disturb the next use of the Python API.
    PyErr_Clear();
    return names;
}

} // namespace scriptbench
