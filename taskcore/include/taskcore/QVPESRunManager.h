// Runs of procedures: the run manager with its thread pool, the run task that
// turns procedures (decorators) and target objects into runners, and the
// subscriber that refuses to save a procedure file while a run is active.
#pragma once

#include "corelib/EventDispatcher.h"
#include "taskcore/PESDataFolders.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParamTypeData.h"
#include "taskcore/TaskcoreExport.h"
#include "workpool/Workpool.h"

#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class PESTaskResult;
class QVPESRunManager;
class QVPESRunTask;
class QVPESRunner;

class TASKCORE_EXPORT CPoolStateNotify : public workpool::PoolStateNotify {
public:
    explicit CPoolStateNotify(QVPESRunManager* manager) : m_manager(manager) {}
    ~CPoolStateNotify() override = default;
    void OnPoolComplete() override;

private:
    QVPESRunManager* m_manager;
};

// One procedure to run with the values of its non-target inputs.
class TASKCORE_EXPORT QVPESRunDecorator {
public:
    explicit QVPESRunDecorator(const QVPESLocation& location) : m_location(location) {}
    ~QVPESRunDecorator() { ClearParams(); }
    QVPESRunDecorator(const QVPESRunDecorator&) = delete;
    QVPESRunDecorator& operator=(const QVPESRunDecorator&) = delete;

    const QVPESLocation& GetLocation() const { return m_location; }
    // Takes ownership; false (not taken) for null or an empty name.
    bool SetRunParam(QVPESRunParamData* param);
    QVPESRunParamData* GetRunParam(int index) const;
    QVPESRunParamData* GetRunParam(const std::string& name) const;
    const std::map<std::string, QVPESRunParamData*>& GetRunParams() const { return m_params; }
    void ClearParams();

private:
    QVPESLocation m_location;
    std::map<std::string, QVPESRunParamData*> m_params;
};

class TASKCORE_EXPORT QVPESRunTaskSubscriber : public EventSubscriber {
public:
    explicit QVPESRunTaskSubscriber(QVPESRunTask* task) : m_task(task) {}
    ~QVPESRunTaskSubscriber() override = default;
    int IsDoable(PublishData data) override;

private:
    QVPESRunTask* m_task;
};

class TASKCORE_EXPORT QVPESRunTask : public PESDataFolders {
public:
    explicit QVPESRunTask(int id);
    ~QVPESRunTask();
    QVPESRunTask(const QVPESRunTask&) = delete;
    QVPESRunTask& operator=(const QVPESRunTask&) = delete;

    int GetId() const { return m_id; }
    const EventPublisher& GetPublisher() const { return m_publisher; }

    bool SetThreadCount(int count);
    int GetThreadCount() const { return m_threadCount; }
    void SetTaskResult(PESTaskResult* result) { m_result = result; }
    PESTaskResult* GetPESTaskResult() const { return m_result; }

    bool IsRunning() const { return m_running.load(); }
    bool IsRunning(const QVPESLocation& location) const;

    QVPESRunDecorator* AddRunDecorator(const QVPESLocation& location);
    bool RemoveRunDecorator(const QVPESLocation& location);
    bool RemoveAllRunDecorator();
    QVPESRunDecorator* GetRunDecorator(const QVPESLocation& location) const;
    std::list<QVPESRunDecorator*> GetRunDecorators() const { return m_decorators; }

    bool SetTargetDatas(const std::vector<QVPESRunParamTypeDataBase*>& values, bool owner);
    bool AddTargetData(QVPESRunParamTypeDataBase* value, bool owner);
    bool RemoveTargetData(QVPESRunParamTypeDataBase* value);
    bool RemoveAllTargetData();
    std::list<QVPESRunParamTypeDataBase*> GetTargetDatas() const;

    // The runners of the active run (a copy: the run may end on a pool thread meanwhile).
    std::list<QVPESRunner*> GetRunners() const;
    // Runners that were still running when their run was ended after the stop
    // time limit; they are freed once they have finished.
    size_t GetStrandedRunnerCount() const;

    bool OnBeginRun();
    void OnEndRun();
    bool ClearAll();

    // A procedure the last begun run left out, and why (the load's or the
    // script generation's error text), for the engineer to be told.
    struct SkippedProcedure {
        std::string name; // catalog path and name, as \Catalog\Name
        std::string reason;
    };
    std::vector<SkippedProcedure> GetSkippedProcedures() const;

private:
    void DeleteRunners();
    // Creates the run log of every runner; a runner without one is dropped.
    bool GiveRunnersTheirLogs();
    void MakeRunner(QVPESRunDecorator* decorator, bool secondPass, const QVPESRunParam* firstInput,
                    QVPESRunParamTypeDataBase* target);

    int m_id;
    EventPublisher m_publisher{this};
    QVPESRunTaskSubscriber* m_subscriber;
    std::list<QVPESRunDecorator*> m_decorators;
    mutable std::mutex m_runnersLock; // the run's end comes on a pool thread
    std::list<QVPESRunner*> m_runners;
    std::list<QVPESRunner*> m_stranded;
    std::vector<SkippedProcedure> m_skipped; // guarded by m_runnersLock
    std::atomic<bool> m_running{false};
    PESTaskResult* m_result = nullptr;
    std::list<std::pair<QVPESRunParamTypeDataBase*, bool>> m_targets; // in the order added
    std::unordered_set<const QVPESRunParamTypeDataBase*> m_targetSet; // the same values, to look up
    int m_threadCount = 4;
};

class TASKCORE_EXPORT QVPESRunManager {
public:
    QVPESRunManager();
    ~QVPESRunManager();
    QVPESRunManager(const QVPESRunManager&) = delete;
    QVPESRunManager& operator=(const QVPESRunManager&) = delete;

    QVPESRunTask* GetRunTask(int id) const;
    bool Run(int taskId);
    bool Stop();
    // Stop with a wait of its own for the running scripts (the window thread
    // waits briefly; runners still running after it are kept until they end,
    // and the last error names them).
    bool StopWithin(int waitMs);
    bool IsRunning() const;
    void NotifyComplete();
    void Destroy();

    workpool::Workpool* GetPool() const { return m_pool; }
    // How long a stop waits for running scripts, in milliseconds.
    void SetStopTimeout(int ms) { m_stopTimeoutMs = ms; }

private:
    QVPESRunTask* m_current = nullptr;
    std::map<int, QVPESRunTask*> m_tasks;
    workpool::Workpool* m_pool = nullptr;
    CPoolStateNotify* m_notify = nullptr;
    std::recursive_mutex m_endSection;
    int m_stopTimeoutMs = 60000;
};
