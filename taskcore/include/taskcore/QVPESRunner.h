// One run of one procedure for one set of inputs and one data folder: a pool
// task that opens its own Python sub-interpreter, calls the procedure's
// QVMain with the inputs as positional arguments and records errors in its log.
#pragma once

#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParamTypeData.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreExport.h"
#include "workpool/Workpool.h"

#include <atomic>
#include <map>
#include <string>

struct _ts;
typedef struct _ts PyThreadState;

class PESLogger;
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

    // Takes ownership; a value with an empty name is dropped, one of the same name replaced.
    void AddRunParam(QVPESRunParamData* param);
    const std::map<std::string, QVPESRunParamData*>& GetRunParams() const { return m_params; }
    const QVPESLocation& GetLocation() const { return m_location; }
    void SetLogger(PESLogger* logger) { m_logger = logger; }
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
    // Read by the trace function on the runner's own thread.
    workpool::PoolStateNotify* GetNotify() const { return m_notify.load(); }

private:
    void CallEntry();
    void SetupSysPath();

    QVPESRunTask* m_task;
    QVPESLocation m_location;
    std::atomic<workpool::PoolStateNotify*> m_notify{nullptr};
    PyThreadState* m_interp = nullptr;
    PyThreadState* m_outer = nullptr; // the thread's own state, restored after the sub-interpreter
    int m_gilState = 0;
    bool m_opened = false;
    std::map<std::string, QVPESRunParamData*> m_params;
    QVPESRunnerContext* m_context;
    PESLogger* m_logger = nullptr;
    std::string m_dataFolder;
    bool m_live = false;
};
