// Compiles the script-tool functions once per process and hands them out.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "python/PyScriptTools.h"

namespace {

// Keeps a Python source text and runs it on first request, then serves its functions by name from
// the resulting namespace. The signature function returns a tuple of eight items, or None without
// a usable entry function; the C++ reader checks that size, so both sides must change together.
// Its positions are UTF-8 byte offsets, with -1 for a missing docstring. The expression check
// returns the text itself, or a rewritten form if it holds a line break or a hash sign. Syntax
// errors reach the caller as pending exceptions.
const char* const kToolSource = R"PY(
import ast, io, tokenize

def _byte_starts(data):
    starts = [0]
    for line in data.split(b'\n'):
        starts.append(starts[-1] + len(line) + 1)
    return starts

def _annotation(node):
    return node.id if isinstance(node, ast.Name) else 'str'

def _default(text, node):
    if node is None:
        return (0, '')
    value = node
    sign = ''
    if (isinstance(value, ast.UnaryOp) and isinstance(value.op, (ast.USub, ast.UAdd))
            and isinstance(value.operand, ast.Constant)
            and type(value.operand.value) in (int, float)):
        sign = '-' if isinstance(value.op, ast.USub) else ''
        value = value.operand
    if isinstance(value, ast.Constant):
        v = value.value
        if type(v) is bool and not sign:
            return (5, '1' if v else '0')
        if type(v) is int:
            return (2, sign + '%d' % v)
        if type(v) is float:
            return (3, sign + '%.8f' % v)
        if type(v) is str and not sign:
            return (4, v)
    # Other expressions keep their source so that a rewrite does not drop them.
    return (1, ast.get_source_segment(text, node) or '')

def read_signature(text, entry):
    tree = ast.parse(text, '<std::string>', 'exec')
    fn = None
    for st in tree.body:
        if isinstance(st, ast.FunctionDef) and st.col_offset == 0 and st.name == entry:
            fn = st
            break
    if fn is None or fn.decorator_list:
        return None
    data = text.encode('utf-8', 'surrogateescape')
    starts = _byte_starts(data)
    lines = text.split('\n')
    def at(line, col_bytes):
        return starts[line - 1] + col_bytes
    def at_chars(line, col):
        return starts[line - 1] + len(lines[line - 1][:col].encode('utf-8', 'surrogateescape'))
    colon = -1
    depth = 0
    started = False
    for tok in tokenize.generate_tokens(io.StringIO(text).readline):
        if not started:
            if tok.type == tokenize.NAME and tok.string == 'def' and tok.start[0] == fn.lineno:
                started = True
            continue
        if tok.type == tokenize.OP:
            if tok.string in '([{':
                depth += 1
            elif tok.string in ')]}':
                depth -= 1
            elif tok.string == ':' and depth == 0:
                colon = at_chars(tok.end[0], tok.end[1])
                break
    if colon < 0:
        return None
    doc_end = -1
    first = fn.body[0]
    if (isinstance(first, ast.Expr) and isinstance(first.value, ast.Constant)
            and isinstance(first.value.value, str)):
        doc_end = at(first.end_lineno, first.end_col_offset)
    a = fn.args
    positional = list(a.posonlyargs) + list(a.args)
    defaults = [None] * (len(positional) - len(a.defaults)) + list(a.defaults)
    params = [(p.arg, _annotation(p.annotation)) + _default(text, d) for p, d in zip(positional, defaults)]
    kwonly = [(p.arg, _annotation(p.annotation)) + _default(text, d) for p, d in zip(a.kwonlyargs, a.kw_defaults)]
    vararg = (a.vararg.arg, _annotation(a.vararg.annotation)) if a.vararg else None
    kwarg = (a.kwarg.arg, _annotation(a.kwarg.annotation)) if a.kwarg else None
    return (at(fn.lineno, fn.col_offset), colon, doc_end, at(fn.end_lineno, fn.end_col_offset),
            params, vararg, kwonly, kwarg)

def check_expression(expr):
    tree = ast.parse(expr, '<expression>', 'eval')
    if '\n' in expr or '\r' in expr or '#' in expr:
        return ast.unparse(tree)
    return expr
)PY";

// Set only after the source has run to its end, so a failed start leaves it null and the next
// request tries again. The interpreter lock is its only guard.
PyObject* g_tools = nullptr; // the helper module's namespace, kept for the process

} // namespace

namespace taskcore::detail {

// The namespace keeps the function alive, so callers must not release the result. On null they
// have to clear or report the pending exception.
PyObject* ScriptTool(const char* name) {
    if (g_tools == nullptr) {
        PyObject* globals = PyDict_New();
        if (globals == nullptr) {
            return nullptr;
        }
        // The source uses import and built-ins such as len and zip, which are looked up through
        // this entry.
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        // One dictionary serves as globals and locals, so imports and functions land where the
        // functions later look them up; read_signature could not find _default otherwise.
        PyObject* result = PyRun_String(kToolSource, Py_file_input, globals, globals);
        if (result == nullptr) {
            Py_DECREF(globals);
            return nullptr;
        }
        // Running a file-style source yields only None. The reference to globals is kept instead
        // and moves to g_tools.
        Py_DECREF(result);
        g_tools = globals;
    }
    PyObject* fn = PyDict_GetItemString(g_tools, name);
    if (fn == nullptr) {
        // PyDict_GetItemString reports a missing key without setting an exception, so one is
        // raised here to keep the rule that null comes with a pending error.
        PyErr_Format(PyExc_KeyError, "%s", name);
    }
    return fn;
}

} // namespace taskcore::detail
