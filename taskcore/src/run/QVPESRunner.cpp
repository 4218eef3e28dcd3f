// A runner on a pool thread: its own Python sub-interpreter, the module search
// path set as list items, QVMain called with positional arguments, a trace
// function that ends the script when the pool is stopped, and errors in the log.
#include "taskcore/QVPESRunner.h"

#include <Python.h>
#include <frameobject.h>

#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/PythonHelper.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/TaskcoreEvents.h"

#include <string>
#include <vector>

using namespace taskcore;

namespace {

const char* kUserCancel = "The user cancel";

int RunnerTraceCallback(PyObject* obj, PyFrameObject*, int, PyObject*) {
    auto* runner = static_cast<QVPESRunner*>(PyLong_AsVoidPtr(obj));
    workpool::PoolStateNotify* notify = runner ? runner->GetNotify() : nullptr;
    if (notify && notify->IsWorkpoolShutDown()) {
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_KeyboardInterrupt, kUserCancel);
        return -1;
    }
    return 0;
}

std::string NoTrailingSlash(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// Folders go into sys.path as list items: no folder name ever becomes Python source.
void AppendSysPath(const std::string& folder) {
    if (folder.empty())
        return;
    PyObject* path = PySys_GetObject("path"); // borrowed
    PyObject* item = PyUnicode_DecodeFSDefault(NoTrailingSlash(folder).c_str());
    if (path && PyList_Check(path) && item)
        PyList_Append(path, item);
    Py_XDECREF(item);
    PyErr_Clear();
}

bool Fail(const char* text) {
    QVLastError::Instance()->SetQVError(text, -1);
    return false;
}

} // namespace

// --- runner context --------------------------------------------------------------

PESLogger* QVPESRunnerContext::GetLogger() {
    return m_runner ? m_runner->GetLogger() : nullptr;
}

std::string QVPESRunnerContext::GetDataFolder(bool& live) {
    live = false;
    return m_runner ? m_runner->GetDataFolder(live) : std::string();
}

int QVPESRunnerContext::GetLiveCacheSeconds() {
    return m_runner && m_runner->GetRunTask() ? m_runner->GetRunTask()->GetLiveCacheSeconds() : 300;
}

// --- runner ------------------------------------------------------------------------

QVPESRunner::QVPESRunner(QVPESRunTask* task, QVPESRunDecorator* decorator)
    : workpool::Task(false), m_task(task), m_context(new QVPESRunnerContext(this)) {
    if (decorator)
        m_location = decorator->GetLocation();
}

QVPESRunner::~QVPESRunner() {
    delete m_context;
    for (auto& [name, p] : m_params)
        delete p;
}

void QVPESRunner::AddRunParam(QVPESRunParamData* param) {
    if (!param)
        return;
    if (param->GetName().empty()) {
        delete param;
        return;
    }
    auto& slot = m_params[param->GetName()];
    if (slot != param)
        delete slot;
    slot = param;
}

void QVPESRunner::OnBegin() {
    if (m_opened)
        return;
    EventPublisher(this).DoAfter(kEventRunner, kCodeRunnerBegin, &m_location, nullptr);
    QVPyPGlobalSet::Instance()->GetQVPESContext()->SetValue(m_context);
    // The process environment stays untouched: the search path is set per
    // interpreter in Run.
    PythonHelper::InitializePython();
    m_gilState = static_cast<int>(PyGILState_Ensure());
    m_outer = PyThreadState_Get();
    m_interp = Py_NewInterpreter();
    m_opened = true;
    if (!m_interp) {
        // No interpreter: give the lock back at once so the other runners go on.
        PyThreadState_Swap(m_outer);
        PyGILState_Release(static_cast<PyGILState_STATE>(m_gilState));
        m_outer = nullptr;
    }
}

void QVPESRunner::SetupSysPath() {
    PyObject* sys = PyImport_ImportModule("sys");
    Py_XDECREF(sys);
    PyErr_Clear();
    // The shipped Python library first (what the process environment would name),
    // then the engine's own folders.
    AppendSysPath((QVFileSystem::GetSystemRootFolder() / "resource" / "Lib").string());
    AppendSysPath((QVFileSystem::GetSystemResourceFolder() / "python" / "qvlib").string());
    AppendSysPath(QVFileSystem::GetSystemBinFolder().string());
    if (QVPESAnchorManager* anchors = QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()) {
        for (const QVPESAnchor* anchor : anchors->GetAllAnchors()) {
            if (!anchor)
                continue;
            AppendSysPath(anchor->GetFullPath(false));
            AppendSysPath(anchor->GetProcedureFullPath(false));
            AppendSysPath(anchor->GetLibFullPath(false));
        }
    }
    // Interleave the runners' scripts finely (the switch interval is process-wide),
    // and keep the library folders free of compiled files written by concurrent runs.
    PySys_SetObject("dont_write_bytecode", Py_True);
    if (PyRun_SimpleString("import sys\nsys.setswitchinterval(0.001)\n") != 0)
        PyErr_Clear();
}

int QVPESRunner::Run(workpool::PoolStateNotify* notify) {
    if (!m_interp) {
        QVLastError::Instance()->SetQVError("Failed to create the Python interpreter", -1);
        if (m_logger)
            m_logger->WriteSysTextLog("Failed to create the Python interpreter", enumQVPESLogLevelError,
                                      true);
        return 0;
    }
    try {
        SetupSysPath();
        PyObject* self = PyLong_FromVoidPtr(this);
        PyEval_SetTrace(RunnerTraceCallback, self);
        Py_XDECREF(self);
        m_notify = notify;
        if (!(notify && notify->IsWorkpoolShutDown()))
            CallEntry();
        PyEval_SetTrace(nullptr, nullptr);

        std::string text;
        if (notify && notify->IsWorkpoolShutDown()) {
            QVLastError::Instance()->SetQVError(kUserCancel, -1);
            if (m_logger)
                m_logger->WriteSysTextLog(kUserCancel, enumQVPESLogLevelWarning, true);
        } else if (PythonHelper::PyErr_GetInfo(text)) {
            QVLastError::Instance()->SetQVError(text, -1);
            if (m_logger)
                m_logger->WriteSysTextLog(text.c_str(), enumQVPESLogLevelError, true);
        }
    } catch (...) {
        std::string text;
        if (!PythonHelper::PyErr_GetInfo(text) || text.empty())
            text = "Unknown error";
        QVLastError::Instance()->SetQVError(text, -1);
        if (m_logger)
            m_logger->WriteSysTextLog(text.c_str(), enumQVPESLogLevelError, true);
        PyEval_SetTrace(nullptr, nullptr);
    }
    // The interpreter must never be ended with an exception pending.
    PyErr_Clear();
    m_notify = nullptr;
    return 0;
}

void QVPESRunner::CallEntry() {
    workpool::PoolStateNotify* notify = m_notify;
    if (notify && notify->IsWorkpoolShutDown())
        return;
    if (!m_location.FileIsValid()) {
        Fail("The procedure location is error");
        return;
    }
    const std::string moduleName = m_location.GetFullNameFromAnchor('.');
    PyObject* module = PyImport_ImportModule(moduleName.c_str());
    if (!module) {
        Fail("Failed to import the procedure module");
        return;
    }
    PyObject* dict = PyModule_GetDict(module); // borrowed
    if (!dict) {
        Py_DECREF(module);
        Fail("Failed to find dict of the procedure");
        return;
    }
    PyObject* entry = PyDict_GetItemString(dict, "QVMain"); // borrowed
    if (!entry) {
        Py_DECREF(module);
        Fail("Failed to find the QVMain");
        return;
    }
    PyObject* code = PyFunction_Check(entry) ? PyFunction_GetCode(entry) : nullptr; // borrowed
    if (!code) {
        Py_DECREF(module);
        Fail("Failed to get code of the QVMain");
        return;
    }
    PyObject* argCount = PyObject_GetAttrString(code, "co_argcount");
    PyObject* varNames = argCount ? PyObject_GetAttrString(code, "co_varnames") : nullptr;
    if (!argCount || !varNames || !PyTuple_Check(varNames)) {
        Py_XDECREF(argCount);
        Py_XDECREF(varNames);
        Py_DECREF(module);
        PyErr_Clear();
        Fail("Failed to get arg attribute of the QVMain funciton");
        return;
    }
    const long count = PyLong_AsLong(argCount);
    Py_DECREF(argCount);

    // Positional arguments in signature order, up to the first input without a
    // value: the parameters after it keep the script's defaults.
    std::vector<PyObject*> args;
    for (long i = 0; i < count && i < PyTuple_Size(varNames); ++i) {
        const std::string name = PythonHelper::PyUnicode_AsString(PyTuple_GetItem(varNames, i));
        auto it = m_params.find(name);
        if (it == m_params.end())
            break;
        QVPESRunParamTypeDataBase* value = it->second->GetData();
        PyObject* obj = nullptr;
        if (!value) {
            Py_INCREF(Py_None);
            obj = Py_None;
        } else if (!value->GetPyObj(obj) || !obj) {
            PyErr_Clear();
            break;
        }
        args.push_back(obj);
    }
    Py_DECREF(varNames);

    PyObject* tuple = nullptr;
    if (!args.empty()) {
        tuple = PyTuple_New(static_cast<Py_ssize_t>(args.size()));
        for (size_t i = 0; i < args.size(); ++i)
            PyTuple_SetItem(tuple, static_cast<Py_ssize_t>(i), args[i]); // steals
    }
    PyObject* result = PyObject_CallObject(entry, tuple);
    Py_XDECREF(result);
    Py_XDECREF(tuple);
    Py_DECREF(module);
}

void QVPESRunner::OnEnd() {
    if (!m_opened)
        return;
    QVPyPGlobalSet::Instance()->GetQVPESContext()->SetValue(nullptr);
    if (m_interp) {
        PyErr_Clear();
        Py_EndInterpreter(m_interp);
        m_interp = nullptr;
        PyThreadState_Swap(m_outer);
        PyGILState_Release(static_cast<PyGILState_STATE>(m_gilState));
        m_outer = nullptr;
    }
    m_opened = false;
    // Even a runner whose interpreter could not be made leaves its log, so the
    // run shows why it did nothing.
    if (m_logger && m_logger->GetOwner())
        m_logger->GetOwner()->OnLoggerEnd(m_logger);
    EventPublisher(this).DoAfter(kEventRunner, kCodeRunnerEnd, &m_location, nullptr);
}
