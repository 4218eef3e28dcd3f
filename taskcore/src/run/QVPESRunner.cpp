// A runner on a pool thread: the thread's Python sub-interpreter (made for
// the thread's first run, reset between runs), the module search path set as
// list items, the procedure imported afresh, QVMain called with positional
// arguments while the run watch may raise a stop in it, and every failure in
// the log.
#include "taskcore/QVPESRunner.h"

#include "RunFinish.h"
#include "RunInterpreter.h"
#include "RunMaking.h"
#include "RunResultHolds.h"
#include "RunTurn.h"
#include "RunWatch.h"

#include <Python.h>

#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/PythonHelper.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/TaskcoreEvents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace taskcore;

namespace {

const char* kUserCancel = "The user cancel";
// The longest a run's beginning is favoured (a module whose top level
// computes is then one script among others).
constexpr std::chrono::milliseconds kBeginFavour{2000};

// The whole of a procedure's file, in as few calls as it takes.
bool ReadSource(const std::string& file, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    text.clear();
    if (ok)
        text.reserve(static_cast<size_t>(st.st_size) + 1);
    char buffer[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

// The sources this pool thread read last, by file: a file whose times, size
// and node are unchanged is not read again (as compiled files are kept by the
// import system). Any write to the file changes its change time too; and as
// a file system's clock has coarse steps, a text is only kept from a file
// that had been left alone for a while when it was read (a write just after
// the read could otherwise leave the same times behind).
struct SourceStamp {
    std::int64_t modified = 0, changed = 0, size = -1;
    std::uint64_t node = 0;
    bool operator==(const SourceStamp&) const = default;
};
struct KnownSource {
    SourceStamp stamp;
    std::string text;
};
constexpr std::int64_t kQuietNs = 2'000'000'000;

std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

SourceStamp StampOf(const struct stat& st) {
    return {static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
            static_cast<std::int64_t>(st.st_size), static_cast<std::uint64_t>(st.st_ino)};
}

// The procedure's source now on disk; false when `file` is no regular file or
// cannot be read. `isFile` tells whether it is a regular file at all.
bool CurrentSource(const std::string& file, std::string& text, bool& isFile) {
    thread_local std::unordered_map<std::string, KnownSource> known;
    struct stat st {};
    isFile = ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (!isFile)
        return false;
    const SourceStamp stamp = StampOf(st);
    if (auto it = known.find(file); it != known.end() && it->second.stamp == stamp) {
        text = it->second.text;
        return true;
    }
    if (!ReadSource(file, text))
        return false;
    if (known.size() >= 256)
        known.clear();
    if (std::max(stamp.modified, stamp.changed) < NowNs() - kQuietNs)
        known[file] = {stamp, text};
    else
        known.erase(file);
    return true;
}

// The pool's notify of the run this pool thread ends (Run to OnEnd).
thread_local workpool::PoolStateNotify* t_endingNotify = nullptr;

std::string NoTrailingSlash(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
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
    return m_runner ? m_runner->GetLiveCacheSeconds() : 300;
}

// --- runner ------------------------------------------------------------------------

QVPESRunner::QVPESRunner(QVPESRunTask* task, QVPESRunDecorator* decorator)
    : workpool::Task(false), m_task(task), m_context(new QVPESRunnerContext(this)),
      m_runContext(QVPyPGlobalSet::Instance()->GetQVPESContext()) {
    if (decorator)
        m_location = decorator->GetLocation();
    m_moduleName = m_location.GetFullNameFromAnchor('.');
    QVPESLocation script = m_location; // a group runs the script generated beside it
    script.SetType(enumQVPESTypeProcedure);
    m_scriptFile = script.GetFilePath();
    if (task)
        m_liveCacheSeconds = task->GetLiveCacheSeconds();
}

QVPESRunner::~QVPESRunner() {
    ReleaseResult();
    delete m_context;
    for (auto& [name, p] : m_params)
        delete p;
}

void QVPESRunner::SetLogger(PESLogger* logger) {
    ReleaseResult();
    m_logger = logger;
    // The runner holds its result until its log has been handed over: a
    // result is not freed under a runner that ends late.
    m_result = logger ? logger->GetOwner() : nullptr;
    RunResultHolds::Instance().Take(m_result);
}

void QVPESRunner::ReleaseResult() {
    PESTaskResult* result = std::exchange(m_result, nullptr);
    // The last runner of a stopped run tells the result's end, after its own
    // log and before the result may go.
    RunResultHolds::Instance().Let(result, [result] {
        if (IPESWriteLogCallBack* cb = result->GetCallBack())
            cb->OnTaskEnd(result);
    });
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

std::vector<std::string> QVPESRunner::SearchFolders() {
    // The shipped Python library first (what the process environment would
    // name), then the engine's own folders and those of every anchor.
    std::vector<std::string> folders = {
        NoTrailingSlash((QVFileSystem::GetSystemRootFolder() / "resource" / "Lib").string()),
        NoTrailingSlash((QVFileSystem::GetSystemResourceFolder() / "python" / "qvlib").string()),
        NoTrailingSlash(QVFileSystem::GetSystemBinFolder().string())};
    if (QVPESAnchorManager* anchors = QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()) {
        for (const QVPESAnchor* anchor : anchors->GetAllAnchors()) {
            if (!anchor)
                continue;
            for (const std::string& folder : {anchor->GetFullPath(false), anchor->GetProcedureFullPath(false),
                                              anchor->GetLibFullPath(false)})
                if (!folder.empty())
                    folders.push_back(NoTrailingSlash(folder));
        }
    }
    return folders;
}

void QVPESRunner::OnThreadIdle() {
    taskcore::RunInterpreter::ReleaseKeptLock();
    // The logs of the runs just ended are written sooner with its help.
    taskcore::Turn().HelpWithTails();
}

void QVPESRunner::OnBegin() {
    if (m_opened)
        return;
    EventPublisher(this).DoAfter(kEventRunner, kCodeRunnerBegin, &m_location, nullptr);
    m_runContext->SetValue(m_context);
    // The files are read before the interpreter lock is taken, beside the
    // Python of the other pool threads; the run still imports what is on disk now.
    bool scriptIsFile = false;
    m_sourceRead = CurrentSource(m_scriptFile, m_source, scriptIsFile);
    m_fileValid = m_location.GetType() == enumQVPESTypeProcedure ? scriptIsFile : m_location.FileIsValid();
    m_sourceRead = m_fileValid && m_sourceRead;
    PythonHelper::InitializePython();
    // Until its procedure's call the run only begins (its interpreter made or
    // reset, its module imported): it gets the lock ahead of scripts that
    // compute, which would otherwise keep it a switch interval at each file
    // it reads (Run ends the favour).
    taskcore::RunWatch::Instance().FavourBegins(kBeginFavour);
    m_interp = taskcore::RunInterpreter::Enter(m_searchFolders ? *m_searchFolders : SearchFolders());
    m_opened = true;
}

void QVPESRunner::WriteError(const std::string& text, enumQVPESLogLevel level) {
    QVLastError::Instance()->SetQVError(text, -1);
    if (m_logger)
        m_logger->WriteSysTextLog(text.c_str(), level, true);
}

int QVPESRunner::Run(workpool::PoolStateNotify* notify) {
    struct EndFavour {
        ~EndFavour() { taskcore::RunWatch::Instance().FavourEnds(); }
    } endFavour;
    if (!m_interp) {
        WriteError("Failed to create the Python interpreter", enumQVPESLogLevelError);
        return 0;
    }
    m_notify = notify;
    try {
        if (!(notify && notify->IsWorkpoolShutDown()))
            CallEntry();
        std::string text;
        if (notify && notify->IsWorkpoolShutDown()) {
            WriteError(kUserCancel, enumQVPESLogLevelWarning);
        } else if (PythonHelper::PyErr_GetInfo(text)) {
            WriteError(text, enumQVPESLogLevelError);
        }
    } catch (...) {
        taskcore::RunWatch::Instance().Disarm(this);
        std::string text;
        if (!PythonHelper::PyErr_GetInfo(text) || text.empty())
            text = "Unknown error";
        WriteError(text, enumQVPESLogLevelError);
    }
    PyErr_Clear();
    m_notify = nullptr;
    t_endingNotify = notify;
    return 0;
}

bool QVPESRunner::Fail(const char* text) {
    // What failed goes to the log; a Python error behind it follows as its own entry.
    std::string pending;
    const bool python = PythonHelper::PyErr_GetInfo(pending);
    PyErr_Clear();
    WriteError(text, enumQVPESLogLevelError);
    if (python && !pending.empty())
        WriteError(pending, enumQVPESLogLevelError);
    return false;
}

void QVPESRunner::CallEntry() {
    if (!m_fileValid) {
        Fail("The procedure location is error");
        return;
    }
    // A stop during the import of the procedure gives its top level a grace
    // to finish; the call is then skipped.
    taskcore::RunWatch& watch = taskcore::RunWatch::Instance();
    workpool::PoolStateNotify* stopNotify = m_notify;
    taskcore::Making().WaitWhileMaking(
        taskcore::RunMaking::kBound, [stopNotify] { return stopNotify && stopNotify->IsWorkpoolShutDown(); });
    if (stopNotify && stopNotify->IsWorkpoolShutDown())
        return;
    watch.Arm(this, PyThreadState_Get(), m_notify, true);
    PyObject* module =
        m_interp->ImportProcedure(m_moduleName, m_scriptFile, m_sourceRead ? &m_source : nullptr);
    watch.Disarm(this);
    if (!module) {
        if (workpool::PoolStateNotify* notify = m_notify; notify && notify->IsWorkpoolShutDown())
            PyErr_Clear(); // stopped: the log says so
        else
            Fail("Failed to import the procedure module");
        return;
    }
    PyObject* dict = PyModule_GetDict(module);                               // borrowed
    PyObject* entry = dict ? PyDict_GetItemString(dict, "QVMain") : nullptr; // borrowed
    if (!dict) {
        Py_DECREF(module);
        Fail("Failed to find dict of the procedure");
        return;
    }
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
            obj = Py_NewRef(Py_None);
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
    workpool::PoolStateNotify* notify = m_notify;
    if (!(notify && notify->IsWorkpoolShutDown())) {
        watch.FavourEnds(); // the run has begun
        watch.Arm(this, PyThreadState_Get(), notify, false);
        PyObject* result = PyObject_CallObject(entry, tuple);
        watch.Disarm(this);
        Py_XDECREF(result);
    }
    Py_XDECREF(tuple);
    Py_DECREF(module);
}

void QVPESRunner::OnEnd() {
    if (!m_opened)
        return;
    m_runContext->SetValue(nullptr);
    if (m_interp) {
        PyErr_Clear();
        // Threads the script left are waited for only until the run is stopped.
        workpool::PoolStateNotify* notify = t_endingNotify;
        EndingRunStopped() = [notify] { return notify && notify->IsWorkpoolShutDown(); };
        std::exchange(m_interp, nullptr)->Leave(m_moduleName, m_logger);
        EndingRunStopped() = nullptr;
    }
    t_endingNotify = nullptr;
    m_opened = false;
    m_source.clear();
    // The log is written beside the next run; the runner is not freed before.
    m_finishing = true;
    taskcore::Turn().AddTail([this] {
        FinishLog();
        m_finishing = false;
    });
}

void QVPESRunner::FinishLog() {
    // Even a runner whose interpreter could not be made leaves its log, so the
    // run shows why it did nothing.
    if (m_logger && m_logger->GetOwner())
        m_logger->GetOwner()->OnLoggerEnd(m_logger);
    // A runner that outlived its run's end (stranded by a stop) moves the
    // result's finish time on to its own end; it still holds the result.
    if (m_result && m_task && (!m_task->IsRunning() || m_task->GetPESTaskResult() != m_result))
        SaveFinishTime(*m_result);
    EventPublisher(this).DoAfter(kEventRunner, kCodeRunnerEnd, &m_location, nullptr);
    ReleaseResult();
}

void QVPESRunner::OnCancel() {
    // Taken off the queue by a stop before it began: its log says so.
    QVLastError::Instance()->SetQVError(kUserCancel, -1);
    // Its log is written as a tail too: the run's end waits for it.
    m_finishing = true;
    taskcore::Turn().AddTail([this] {
        if (m_logger) {
            m_logger->WriteSysTextLog(kUserCancel, enumQVPESLogLevelWarning, true);
            if (m_logger->GetOwner())
                m_logger->GetOwner()->OnLoggerEnd(m_logger);
        }
        ReleaseResult();
        m_finishing = false;
    });
}
