// The head rewrite of a single procedure: the script is read (inputs and
// header from QVMain), and the head written again around the user's code. A
// script that compiles must still compile after the rewrite. Nothing is run.
// Seeds: samples/procedures/quorvane/workspace/procedure/Samples (*.py).
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "FuzzEnv.h"

#include "taskcore/PythonHelper.h"
#include "taskcore/QVPESSingle.h"

#include <cstdlib>

namespace {
// Whether `text` compiles as a module (it is not run).
bool Compiles(const std::string& text) {
    PythonHelper::GilLock lock;
    PyObject* code = Py_CompileString(text.c_str(), "<fuzz>", Py_file_input);
    const bool ok = code != nullptr;
    Py_XDECREF(code);
    PyErr_Clear();
    return ok;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::StartEngine();
    std::string script(reinterpret_cast<const char*>(data), size);
    QVPESSingle doc;
    doc.ParserFromScript(script);
    std::string out;
    if (!doc.ScriptFromProperty(out, script))
        return 0;
    if (script.find('\0') == std::string::npos && script.find('\r') == std::string::npos &&
        Compiles(script) && !Compiles(out)) {
        fprintf(stderr, "rewrite broke the script:\n%s\n", out.c_str());
        abort();
    }
    return 0;
}
