// The Python helpers of a run interpreter: the procedures by their dotted
// names for the calls of procedure groups, the folder listings read anew at
// the start of a run, the cache of compiled sources and the import of a
// procedure's module from its file.
#include "RunHelpers.h"

#include <frameobject.h>

#include <cstring>

namespace taskcore::runhelpers {

// Helpers that live in every run interpreter, outside sys.modules, besides
// the cache of compiled sources below.
//  - quorvane: the procedures by their dotted names, as the calls of a
//    procedure group name them; calling one runs that procedure's QVMain.
//  - begin_run: the folder listings of the procedure library are read anew,
//    so that a procedure or library file written just now is found.
//  - abc_mark and abc_restore: the registries of the abstract classes;
//    codecs_restore: the codec search functions.
const char* const kHelperSource = R"PY(
import sys, builtins
from importlib import import_module as _import_module

class _ProcedureName:
    __slots__ = ('_name',)
    def __init__(self, name):
        self._name = name
    def __getattr__(self, part):
        if part.startswith('__'):
            raise AttributeError(part)
        return _ProcedureName(self._name + '.' + part)
    def __call__(self, *args, **kwargs):
        return _import_module(self._name).QVMain(*args, **kwargs)
    def __repr__(self):
        return '<procedure %s>' % self._name

builtins.quorvane = _ProcedureName('quorvane')

# A folder that was missing when its finder was looked for (None) is looked
# for again: it may have been made since. The packages that span folders
# (the procedures' "quorvane" over every anchor) look for their folders anew
# too, so an anchor's folder made after their import is found.
from importlib._bootstrap_external import _NamespacePath
def begin_run(roots):
    cache = sys.path_importer_cache
    for path, finder in list(cache.items()):
        if finder is None:
            del cache[path]
        elif path.startswith(roots):
            finder.invalidate_caches()
    _NamespacePath._epoch += 1

# The registries of the abstract classes as the interpreter was made, and
# putting them back after a run that registered a class.
import _abc
_abc_marks = []
def abc_mark(modules):
    seen = set()
    for module in list(modules.values()):
        for value in list(getattr(module, '__dict__', {}).values()):
            if isinstance(value, type) and id(value) not in seen:
                seen.add(id(value))
                try:
                    registry = _abc._get_dump(value)[0]
                except Exception:
                    continue
                _abc_marks.append((value, {r() for r in registry} - {None}))
# Codec search functions a run registers are taken away after it.
import _codecs, codecs
_codecs_register = _codecs.register
codecs_registered = []
def register(search_function):
    _codecs_register(search_function)
    codecs_registered.append(search_function)
_codecs.register = codecs.register = register
def codecs_restore():
    while codecs_registered:
        _codecs.unregister(codecs_registered.pop())

def abc_restore():
    for cls, registered in _abc_marks:
        if {r() for r in _abc._get_dump(cls)[0]} - {None} != registered:
            _abc._reset_registry(cls)
            for sub in registered:
                _abc._abc_register(cls, sub)
        _abc._reset_caches(cls)

)PY";

// Compiled under the import machinery's own file name, so that an error in a
// procedure's source is shown without the machinery's frames, as usual.
const char* const kCodeCacheSource = R"PY(
import builtins
import _frozen_importlib as _bootstrap
_codes = {}
_compile = builtins.compile
def source_to_code(self, data, path, *, _optimize=-1):
    key = (path, _optimize, data)
    code = _codes.get(key)
    if code is None:
        code = _bootstrap._call_with_frames_removed(_compile, data, path, 'exec', dont_inherit=True,
                                                    optimize=_optimize)
        if len(_codes) >= 256:
            _codes.clear()
        _codes[key] = code
    return code

from importlib.util import spec_from_file_location as _spec_from_file, module_from_spec as _module_from_spec
from importlib import import_module as _import_module
import _frozen_importlib_external as _external
import sys as _sys

_ModuleSpec = _bootstrap.ModuleSpec
_SourceFileLoader = _external.SourceFileLoader
_new_module = type(_sys)

# What the import system works out for a procedure's file (its cached-file
# name, its package) is worked out once per name and file; every run still
# gets a module, a spec and a loader of its own, as the import system makes
# them for a plain source file.
_layouts = {}
def _fresh_module(name, path):
    key = (name, path)
    layout = _layouts.get(key)
    if layout is not None:
        cached, parent = layout
        loader = _SourceFileLoader(name, path)
        spec = _ModuleSpec(name, loader, origin=path)
        spec._set_fileattr = True
        spec.cached = cached
        module = _new_module(name)
        module.__loader__ = loader
        module.__package__ = parent
        module.__spec__ = spec
        module.__file__ = path
        module.__cached__ = cached
        return module
    spec = _spec_from_file(name, path)
    module = _module_from_spec(spec)
    if type(spec.loader) is _SourceFileLoader and spec.submodule_search_locations is None and spec.has_location:
        if len(_layouts) >= 256:
            _layouts.clear()
        _layouts[key] = (spec.cached, spec.parent)
    return module

# The procedure's module, imported afresh from its file as the import system
# would (spec, loader, sys.modules, the attribute on its package), with the
# source handed in: no search along sys.path, no file access here.
#
# The packages above it that it imports are recorded as they are right after
# their import (fresh_packages), before the procedure can change them: that
# is what the engine keeps of them for the next runs.
fresh_packages = {}
def load_procedure(name, path, source):
    modules = _sys.modules
    parent, _, child = name.rpartition('.')
    if parent and parent not in modules:
        parts = parent.split('.')
        missing = [n for n in ('.'.join(parts[:i]) for i in range(1, len(parts) + 1)) if n not in modules]
        _import_module(parent)
        for n in missing:
            package = modules.get(n)
            if package is not None:
                fresh_packages[n] = (package, dict(package.__dict__))
    module = _fresh_module(name, path)
    code = source_to_code(None, source, path)
    modules[name] = module
    try:
        exec(code, module.__dict__)
    except BaseException:
        modules.pop(name, None)
        raise
    module = modules[name]
    if parent and parent in modules:
        setattr(modules[parent], child, module)
    return module
)PY";

// Drops the engine's own frames (the import helper's) from the front of the
// pending error's traceback, so that the log shows the script's frames only.
void TrimHelperFrames() {
    PyObject *type, *value, *tb;
    PyErr_Fetch(&type, &value, &tb);
    PyErr_NormalizeException(&type, &value, &tb);
    while (tb && PyTraceBack_Check(tb)) {
        auto* entry = reinterpret_cast<PyTracebackObject*>(tb);
        PyCodeObject* code = PyFrame_GetCode(entry->tb_frame);
        const char* file = code ? PyUnicode_AsUTF8(code->co_filename) : nullptr;
        const bool helper = file && std::strncmp(file, "<frozen importlib", 17) == 0;
        Py_XDECREF(code);
        if (!helper)
            break;
        PyObject* next = reinterpret_cast<PyObject*>(entry->tb_next);
        Py_XINCREF(next);
        Py_DECREF(tb);
        tb = next;
    }
    if (value && tb)
        PyException_SetTraceback(value, tb);
    else if (value)
        PyException_SetTraceback(value, Py_None);
    PyErr_Restore(type, value, tb);
}

bool RunSource(const char* source, const char* file, PyObject* globals) {
    PyObject* code = Py_CompileString(source, file, Py_file_input);
    PyObject* done = code ? PyEval_EvalCode(code, globals, globals) : nullptr;
    Py_XDECREF(code);
    Py_XDECREF(done);
    return done != nullptr;
}

} // namespace taskcore::runhelpers
