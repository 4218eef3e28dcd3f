// Making and ending the studio's sub-interpreters.
#include "scriptbench/StudioInterpreter.h"

#include "corelib/QVFileSystem.h"
#include "taskcore/PythonHelper.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <Python.h>

#include <cstdlib>

namespace scriptbench {

namespace {
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

int OtherThreads(PyThreadState* own) {
    int n = 0;
    for (PyThreadState* t = PyInterpreterState_ThreadHead(PyThreadState_GetInterpreter(own)); t;
         t = PyThreadState_Next(t))
        if (t != own)
            ++n;
    return n;
}
} // namespace

bool StudioInterpreter::Begin() {
    if (m_interp)
        return true;
    const std::string lib = (QVFileSystem::GetSystemRootFolder() / "resource" / "Lib").string();
    setenv("PYTHONPATH", lib.c_str(), 1);
    if (!PythonHelper::InitializePython())
        return false;
    m_gilState = static_cast<int>(PyGILState_Ensure());
    m_lockTakenAt = std::chrono::steady_clock::now();
    m_outer = PyThreadState_Get();
    m_interp = Py_NewInterpreter();
    if (!m_interp) {
        PyThreadState_Swap(m_outer);
        PyGILState_Release(static_cast<PyGILState_STATE>(m_gilState));
        m_outer = nullptr;
        return false;
    }
    return true;
}

void StudioInterpreter::End() {
    if (!m_interp)
        return;
    PyErr_Clear();
    if (OtherThreads(m_interp) > 0) {
        // Threads that are no daemons are waited for, as at any interpreter's end.
        PyObject* name = PyUnicode_FromString("threading");
        if (PyObject* threading = name ? PyImport_GetModule(name) : nullptr) {
            Py_XDECREF(PyObject_CallMethod(threading, "_shutdown", nullptr));
            Py_DECREF(threading);
        }
        Py_XDECREF(name);
        PyErr_Clear();
    }
    if (OtherThreads(m_interp) == 0)
        Py_EndInterpreter(m_interp);
    // Otherwise daemon threads still run in it: ending it now would abort
    // the process, so it stays theirs.
    m_interp = nullptr;
    PyThreadState_Swap(m_outer);
    PyGILState_Release(static_cast<PyGILState_STATE>(m_gilState));
    m_outer = nullptr;
}

std::vector<std::string> StudioInterpreter::ModuleFolders() {
    std::vector<std::string> folders{(QVFileSystem::GetSystemResourceFolder() / "python" / "qvlib").string(),
                                     WithoutTrailingSeparator(QVFileSystem::GetSystemBinFolder().string())};
    for (const QVPESAnchor* anchor : QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->GetAllAnchors()) {
        if (!anchor)
            continue;
        folders.push_back(anchor->GetFullPath(false));
        folders.push_back(anchor->GetProcedureFullPath(false));
        folders.push_back(anchor->GetLibFullPath(false));
    }
    return folders;
}

void StudioInterpreter::AppendModuleFolders() {
    PyRun_SimpleString("import sys");
    for (const std::string& folder : ModuleFolders())
        PyRun_SimpleString(("sys.path.append(" + PythonHelper::QuoteString(folder) + ")").c_str());
    // The old check-interval call is gone; the switch interval is its
    // present form (how often the lock is handed over).
    PyRun_SimpleString("sys.setswitchinterval(0.001)");
}

} // namespace scriptbench
