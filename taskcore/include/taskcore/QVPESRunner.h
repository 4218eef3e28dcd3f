// One run of one procedure for one set of inputs and one data folder: a pool
// task that runs in its pool thread's Python sub-interpreter, calls the
// procedure's QVMain with the inputs as positional arguments and records
// errors in its log.
#pragma once

#include "taskcore/PESLogEntity.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParamTypeData.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreExport.h"
#include "workpool/Workpool.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace taskcore {
class RunInterpreter;
}

class PESLogger;
class PESTaskResult;
class QVPESRunDecorator;
class QVPESRunTask;
class QVPESRunner;

// What the script-side objects of a running procedure find for their thread.
class TASKCORE_EXPORT QVPESRunnerContext final : public IQVPESRunnerContext {
public:
    explicit QVPESRunnerContext(QVPESRunner* runner) : m_runner(runner) {}
    PESLogger* GetLogger() override;
    std::string GetDataFolder(bool& live) override;
    int GetLiveCacheSeconds() override;

private:
    QVPESRunner* m_runner;
};

class TASKCORE_EXPORT QVPESRunner : public workpool::Task {
public:
    QVPESRunner(QVPESRunTask* task, QVPESRunDecorator* decorator);
    ~QVPESRunner() override;

    void OnBegin() override;
    void OnEnd() override;
    int Run(workpool::PoolStateNotify* notify) override;
    void OnCancel() override;

    // A pool thread has no runner to run now.
    static void OnThreadIdle();
    // The module search folders of a run (the engine's and every anchor's).
    static std::vector<std::string> SearchFolders();
    void SetSearchFolders(std::shared_ptr<const std::vector<std::string>> folders) {
        m_searchFolders = std::move(folders);
    }

    // Takes ownership; a value with an empty name is dropped, one of the same name replaced.
    void AddRunParam(QVPESRunParamData* param);
    const std::map<std::string, QVPESRunParamData*>& GetRunParams() const { return m_params; }
    const QVPESLocation& GetLocation() const { return m_location; }
    // The log to write; the runner holds the log's task result (its read
    // lock) until the log has been handed over.
    void SetLogger(PESLogger* logger);
    PESLogger* GetLogger() const { return m_logger; }
    void SetDataFolder(const std::string& folder, bool live) {
        m_dataFolder = folder;
        m_live = live;
    }
    std::string GetDataFolder(bool& live) const {
        live = m_live;
        return m_dataFolder;
    }
    QVPESRunTask* GetRunTask() const { return m_task; }
    int GetLiveCacheSeconds() const { return m_liveCacheSeconds; }
    // Read by the trace function on the runner's own thread.
    workpool::PoolStateNotify* GetNotify() const { return m_notify.load(); }
    // True from the end of the run until its log is written and its end
    // published (after the pool has let it go): it must not be freed then.
    bool IsFinishing() const { return m_finishing.load(); }

private:
    void CallEntry();
    bool Fail(const char* text);
    void WriteError(const std::string& text, enumQVPESLogLevel level);
    void ReleaseResult();
    void FinishLog();

    QVPESRunTask* m_task;
    QVPESLocation m_location;
    std::string m_moduleName;
    std::string m_scriptFile;
    bool m_fileValid = false;  // the location's file, looked at before the run takes the interpreter
    bool m_sourceRead = false; // the procedure's source, read then too
    std::string m_source;
    std::atomic<workpool::PoolStateNotify*> m_notify{nullptr};
    taskcore::RunInterpreter* m_interp = nullptr;
    bool m_opened = false;
    std::atomic<bool> m_finishing{false};
    std::map<std::string, QVPESRunParamData*> m_params;
    QVPESRunnerContext* m_context;
    QVPESContext* m_runContext;
    std::shared_ptr<const std::vector<std::string>> m_searchFolders;
    PESLogger* m_logger = nullptr;
    PESTaskResult* m_result = nullptr;
    int m_liveCacheSeconds = 300;
    std::string m_dataFolder;
    bool m_live = false;
};
