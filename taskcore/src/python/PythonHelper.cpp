// Helpers around the embedded interpreter. The main interpreter is started once
// for the process and its lock released at once, so that any thread (the GUI
// thread for parsing, pool threads for runs) can take it when it needs it.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "taskcore/PythonHelper.h"

#include "corelib/StrFormat.h"

#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Starts the embedded interpreter on demand and offers helpers for its lock, its errors and Python
// source text. Built-in modules are queued first and enter the interpreter's table just before the
// start, after which no more are accepted. One mutex guards both the queue and the start. Code
// that touches Python objects takes the interpreter lock through GilLock, which also starts the
// interpreter, or through WithLock, which can give up after a time limit. The text helpers work on
// plain strings and need no lock.
std::mutex g_initLock;
// Built on first use, so a module can be queued while other globals are still being initialised.
// Callers hold g_initLock.
std::vector<std::pair<std::string, PyObject* (*)()>>& PendingModules() {
    static std::vector<std::pair<std::string, PyObject* (*)()>> modules;
    return modules;
}

// ASCII letters only: the bytes of a non-ASCII letter count as neither start nor part of a name.
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

} // namespace

// Can be called repeatedly and from several threads: the mutex lets one caller do the start, and
// later ones return at once.
bool PythonHelper::InitializePython() {
    std::lock_guard<std::mutex> guard(g_initLock);
    if (Py_IsInitialized()) {
        return true;
    }
    for (auto& module : PendingModules()) {
        // The name must outlive the interpreter: the inittab keeps the pointer.
        PyImport_AppendInittab(strdup(module.first.c_str()), module.second);
    }
    // The queue has to be emptied into the table before the start, because Python reads the table
    // while initialising.
    PendingModules().clear();
    // The 0 keeps Python from installing its signal handlers, so the host program's own stay in
    // force.
    Py_InitializeEx(0);
    if (!Py_IsInitialized()) {
        return false;
    }
    // Give the lock away: every user takes it with PyGILState_Ensure or
    // through a sub-interpreter of its own.
    PyEval_SaveThread();
    return true;
}

// Returns false once the interpreter runs, so modules have to be added before the first GilLock or
// WithLock.
bool PythonHelper::AddBuiltinModule(const char* name, PyObject* (*initFunc)()) {
    std::lock_guard<std::mutex> guard(g_initLock);
    if (Py_IsInitialized() || name == nullptr || initFunc == nullptr) {
        return false;
    }
    PendingModules().emplace_back(name, initFunc);
    return true;
}

// Calls may nest on one thread, since PyGILState_Ensure counts them. The saved state must be
// handed back by the same thread, in reverse order.
PythonHelper::GilLock::GilLock() {
    InitializePython();
    m_state = static_cast<int>(PyGILState_Ensure());
}

PythonHelper::GilLock::~GilLock() {
    PyGILState_Release(static_cast<PyGILState_STATE>(m_state));
}

// Empty text stands for null, a non-string and a failed conversion alike. A lone surrogate, for
// example, has no UTF-8 form; the error that raises is cleared so that it does not surface in a
// later call.
std::string PythonHelper::PyUnicode_AsString(PyObject* obj) {
    if (obj == nullptr || !PyUnicode_Check(obj)) {
        return {};
    }
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(obj, &size);
    if (text == nullptr) {
        PyErr_Clear();
        return {};
    }
    return std::string(text, static_cast<std::size_t>(size));
}

// Renders the pending exception as Python would print it and leaves it pending. False means there
// is nothing to report, which includes SystemExit. If the full text cannot be made, info falls
// back to the repr of the exception type.
bool PythonHelper::PyErr_GetInfo(std::string& info) {
    info.clear();
    if (PyErr_Occurred() == nullptr || PyErr_ExceptionMatches(PyExc_SystemExit)) {
        return false;
    }
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    // Fetching clears the error indicator and passes the three references to this function. The
    // Python calls below need it clear, and each way out returns the references through
    // PyErr_Restore.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (type == nullptr) {
        PyErr_Restore(type, value, traceback);
        return true;
    }
    if (PyObject* repr = PyObject_Repr(type)) {
        info = PyUnicode_AsString(repr);
        Py_DECREF(repr);
    } else {
        PyErr_Clear();
    }
    if (value != nullptr && traceback != nullptr) {
        PyException_SetTraceback(value, traceback);
    }

    PyObject* io = PyImport_ImportModule("io");
    PyObject* stringIoClass = io ? PyObject_GetAttrString(io, "StringIO") : nullptr;
    PyObject* buffer = stringIoClass ? PyObject_CallNoArgs(stringIoClass) : nullptr;
    Py_XDECREF(stringIoClass);
    Py_XDECREF(io);
    if (buffer == nullptr) {
        PyErr_Clear();
        PyErr_Restore(type, value, traceback);
        return true;
    }

    PyObject* oldStderr = PySys_GetObject("stderr");
    PyObject* oldDunderStderr = PySys_GetObject("__stderr__");
    // PySys_GetObject lends its result, and replacing the entry may drop the last other reference,
    // so both streams are held until they are back in place.
    Py_XINCREF(oldStderr);
    Py_XINCREF(oldDunderStderr);
    PySys_SetObject("stderr", buffer);
    PySys_SetObject("__stderr__", buffer);
    PyErr_Display(type, value, traceback ? traceback : Py_None);
    // If there was no stream before, the null passed here removes the entry again.
    PySys_SetObject("stderr", oldStderr);
    PySys_SetObject("__stderr__", oldDunderStderr);
    Py_XDECREF(oldStderr);
    Py_XDECREF(oldDunderStderr);

    // Read the printed text before the exception goes back: no Python call may
    // run while an exception is pending.
    if (PyObject* text = PyObject_CallMethod(buffer, "getvalue", nullptr)) {
        info = PyUnicode_AsString(text);
        Py_DECREF(text);
    } else {
        PyErr_Clear();
    }
    Py_DECREF(buffer);
    PyErr_Restore(type, value, traceback);
    return true;
}

// Each unescaped quote up to and including pos flips the state, so an opening quote counts as
// inside and a closing one as outside. In a = 'x' positions 4 and 5 are inside and 6 is not.
bool PythonHelper::IsInString(const std::string& text, std::size_t pos) {
    if (pos >= text.size()) {
        return false;
    }
    bool inside = false;
    bool escaped = false;
    for (std::size_t i = 0; i <= pos; ++i) {
        const char c = text[i];
        if (escaped) {
            escaped = false;
            continue;
        }
        if (c == '\\') {
            escaped = true;
            continue;
        }
        if (c == '\'' || c == '"') {
            inside = !inside;
        }
    }
    return inside;
}

// Replaces whole names outside strings. With name x and replacement y2, x + xs + 'x' becomes y2 +
// xs + 'x': the second match is part of a longer name and the third is quoted.
void PythonHelper::ReplaceName(std::string& text, const std::string& name, const std::string& replacement) {
    // An empty name would match at the same position forever.
    if (name.empty()) {
        return;
    }
    std::string out;
    std::size_t copied = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(name, from);
        if (at == std::string::npos) {
            break;
        }
        const std::size_t end = at + name.size();
        const bool partOfLonger =
            (at > 0 && IsIdentChar(text[at - 1])) || (end < text.size() && IsIdentChar(text[end]));
        if (partOfLonger || IsInString(text, at)) {
            // Only the search moves on; copied stays, so the skipped text goes out with the next
            // append.
            from = at + 1;
            continue;
        }
        out.append(text, copied, at - copied);
        out += replacement;
        copied = end;
        // The search runs on in the original text, so a replacement that contains the name is not
        // replaced again.
        from = end;
    }
    out.append(text, copied, std::string::npos);
    text = std::move(out);
}

// Accepts ASCII names that are not reserved words. Words reserved only in some contexts, such as
// match, are not in the list and pass.
bool PythonHelper::IsIdentifier(const std::string& name) {
    static const char* const kKeywords[] = {
        "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
        "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
        "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
        "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};
    if (name.empty() || !IsIdentStart(name[0])) {
        return false;
    }
    for (char c : name) {
        if (!IsIdentChar(c)) {
            return false;
        }
    }
    for (const char* keyword : kKeywords) {
        if (name == keyword) {
            return false;
        }
    }
    return true;
}

// Builds a single-quoted Python literal, so it's becomes 'it\'s'. The loop uses unsigned char
// because a signed one would make UTF-8 bytes negative and send them into the control-character
// branch.
std::string PythonHelper::QuoteString(const std::string& text) {
    std::string out = "'";
    for (unsigned char c : text) {
        if (c == '\'') {
            out += "\\'";
        } else if (const char* escaped = StlHelper::backslashEscape(static_cast<char>(c))) {
            out += escaped;
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x" + StlHelper::toHex(&c, 1);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += "'";
    return out;
}

#include "python/PyScriptTools.h"

// On success written holds the expression in a form that fits on one line; on failure only error
// is set. The expression is parsed, never evaluated.
bool PythonHelper::CheckExpression(const std::string& expr, std::string& written, std::string& error) {
    struct Answer {
        std::string expr;
        bool valid = false;
        std::string written;
    };
    // Shared with the work because WithLock may give up while the errand is still queued or
    // running. The errand then writes to this object, not to the stack of a call that has ended.
    auto answer = std::make_shared<Answer>();
    answer->expr = expr;
    const bool asked = WithLock([answer] {
        PyObject* check = taskcore::detail::ScriptTool("check_expression");
        PyObject* result = check ? PyObject_CallFunction(check, "s#", answer->expr.data(),
                                                         static_cast<Py_ssize_t>(answer->expr.size()))
                                 : nullptr;
        // Covers a missing tool function as well as a syntax error. The exception is cleared here,
        // while the lock is still held.
        if (result == nullptr) {
            PyErr_Clear();
            return;
        }
        answer->written = PyUnicode_AsString(result);
        answer->valid = true;
        Py_DECREF(result);
    });
    // Not asked means the time limit ran out, which says nothing about the expression, so the
    // message differs from the one for invalid text.
    if (!asked) {
        error =
            "The expression \"" + expr + "\" could not be checked: Python is busy with a running statement.";
        return false;
    }
    if (!answer->valid) {
        error = "\"" + expr + "\" is not a Python expression.";
        return false;
    }
    written = answer->written;
    return true;
}
