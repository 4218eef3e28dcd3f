// The run manager, its run tasks and their decorators: a run turns every
// procedure and target object into runners (one per pass), queues them on the
// pool and ends once the pool is done or the user stops it.
#include "taskcore/QVPESRunManager.h"

#include "RunFinish.h"
#include "RunResultHolds.h"
#include "RunSweeper.h"
#include "RunTurn.h"
#include "RunWatch.h"

#include "corelib/QVLastError.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESBase.h"
#include "taskcore/QVPESRunner.h"
#include "taskcore/QVPESSingle.h"
#include "taskcore/TaskcoreEvents.h"

#include <log4cpp/Category.hh>

#include <ctime>

using namespace taskcore;

namespace {

log4cpp::Category& Log() {
    return log4cpp::Category::getInstance("taskcore");
}

// How long the engine's close waits for the runs to stop (as the Run dialog's Stop).
constexpr int kCloseStopMs = 2000;

// The document of a procedure as a run needs it. A group's file names its
// inputs but not their types; they come from the script generated beside it
// when the group was saved, so that the script built for the run declares them
// again (and the group runs on the targets like any procedure).
QVPESBase* LoadForRun(const QVPESLocation& location) {
    QVPESBase* doc = DynCreateClassFactory<QVPESBase>::Instance()->CreateClass(location.GetType());
    if (!doc)
        return nullptr;
    if (location.GetType() == enumQVPESTypeComponent) {
        QVPESLocation script = location;
        script.SetType(enumQVPESTypeProcedure);
        QVPESSingle generated;
        if (generated.Load(script))
            doc->SetInputs(generated.GetInputs());
    }
    if (!doc->Load(location)) {
        doc->Release();
        return nullptr;
    }
    return doc;
}

bool IsTargetValue(const QVPESRunParamTypeDataBase* value) {
    const QVPESRunParamType* type = value ? value->GetParamTypeObj() : nullptr;
    return type && type->IsTarget();
}
} // namespace

// --- pool notify ---------------------------------------------------------------

void CPoolStateNotify::OnPoolComplete() {
    if (m_manager && m_manager->GetPool())
        m_manager->NotifyComplete();
}

// --- decorator -----------------------------------------------------------------

bool QVPESRunDecorator::SetRunParam(QVPESRunParamData* param) {
    if (!param || param->GetName().empty())
        return false;
    auto& slot = m_params[param->GetName()];
    if (slot != param)
        delete slot;
    slot = param;
    return true;
}

QVPESRunParamData* QVPESRunDecorator::GetRunParam(int index) const {
    if (index < 0 || index >= static_cast<int>(m_params.size()))
        return nullptr;
    auto it = m_params.begin();
    std::advance(it, index);
    return it->second;
}

QVPESRunParamData* QVPESRunDecorator::GetRunParam(const std::string& name) const {
    auto it = m_params.find(name);
    return it == m_params.end() ? nullptr : it->second;
}

void QVPESRunDecorator::ClearParams() {
    for (auto& [name, p] : m_params)
        delete p;
    m_params.clear();
}

// --- subscriber ----------------------------------------------------------------

int QVPESRunTaskSubscriber::IsDoable(PublishData data) {
    const bool save = data.nPublisherID == kEventProcedureFile && data.nCode == kCodeSave;
    const bool remove = data.nPublisherID == kEventProcedureDelete && data.nCode == kCodeRemove;
    if ((save || remove) && m_task && m_task->IsRunning()) {
        QVLastError::Instance()->SetQVError("The Procedure is running, Please try later!", -1);
        return 0;
    }
    return 1;
}

// --- run task ------------------------------------------------------------------

QVPESRunTask::QVPESRunTask(int id) : m_id(id), m_subscriber(new QVPESRunTaskSubscriber(this)) {
    auto* d = EventDispatcher::Instance();
    for (int e : {kEventProcedureFile, kEventProcedureDelete, kEventCatalogRename, kEventSubCatalog})
        d->Register(e, m_subscriber);
}

QVPESRunTask::~QVPESRunTask() {
    auto* d = EventDispatcher::Instance();
    for (int e : {kEventProcedureFile, kEventProcedureDelete, kEventCatalogRename, kEventSubCatalog})
        d->UnRegister(e, m_subscriber);
    delete m_subscriber;
    DeleteRunners();
    for (auto* r : m_stranded)
        if (r->IsBusy())
            Log().error("A procedure runner is still running at exit and is left alone: %s",
                        r->GetLocation().GetFullNameFromCatalog().c_str());
    RemoveAllTargetData();
    for (auto* d2 : m_decorators)
        delete d2;
}

bool QVPESRunTask::SetThreadCount(int count) {
    if (m_running || count < 1 || count > 100)
        return false;
    m_threadCount = count;
    return true;
}

std::list<QVPESRunner*> QVPESRunTask::GetRunners() const {
    std::lock_guard lock(m_runnersLock);
    return m_runners;
}

size_t QVPESRunTask::GetStrandedRunnerCount() const {
    std::lock_guard lock(m_runnersLock);
    return m_stranded.size();
}

bool QVPESRunTask::IsRunning(const QVPESLocation& location) const {
    if (!m_running)
        return false;
    std::lock_guard lock(m_runnersLock);
    for (auto* r : m_runners)
        if (r->GetLocation() == location)
            return true;
    return false;
}

QVPESRunDecorator* QVPESRunTask::AddRunDecorator(const QVPESLocation& location) {
    if (m_running || !location.FileIsValid())
        return nullptr;
    if (QVPESRunDecorator* existing = GetRunDecorator(location))
        return existing;
    auto* decorator = new QVPESRunDecorator(location);
    m_decorators.push_back(decorator);
    m_publisher.DoAfter(kEventRunTask, kCodeCreate, this,
                        const_cast<QVPESLocation*>(&decorator->GetLocation()));
    return decorator;
}

bool QVPESRunTask::RemoveRunDecorator(const QVPESLocation& location) {
    if (m_running)
        return false;
    for (auto it = m_decorators.begin(); it != m_decorators.end(); ++it) {
        if ((*it)->GetLocation() == location) {
            QVPESLocation copy = (*it)->GetLocation();
            delete *it;
            m_decorators.erase(it);
            m_publisher.DoAfter(kEventRunTask, kCodeDecoratorRemoved, this, &copy);
            return true;
        }
    }
    return false;
}

bool QVPESRunTask::RemoveAllRunDecorator() {
    if (m_running)
        return false;
    for (auto* d : m_decorators)
        delete d;
    m_decorators.clear();
    m_publisher.DoAfter(kEventRunTask, kCodeAllRemoved, this, nullptr);
    return true;
}

QVPESRunDecorator* QVPESRunTask::GetRunDecorator(const QVPESLocation& location) const {
    for (auto* d : m_decorators)
        if (d->GetLocation() == location)
            return d;
    return nullptr;
}

bool QVPESRunTask::SetTargetDatas(const std::vector<QVPESRunParamTypeDataBase*>& values, bool owner) {
    if (m_running)
        return false;
    for (auto* v : values)
        if (!IsTargetValue(v))
            return false;
    RemoveAllTargetData();
    for (auto* v : values)
        if (m_targetSet.insert(v).second)
            m_targets.emplace_back(v, owner);
    return true;
}

bool QVPESRunTask::AddTargetData(QVPESRunParamTypeDataBase* value, bool owner) {
    if (m_running || !value || !IsTargetValue(value))
        return false;
    // A value already there stays where it is; the set spares a walk over
    // thousands of targets for each one added.
    if (!m_targetSet.insert(value).second)
        return true;
    m_targets.emplace_back(value, owner);
    return true;
}

bool QVPESRunTask::RemoveTargetData(QVPESRunParamTypeDataBase* value) {
    if (m_targetSet.erase(value) == 0)
        return false;
    for (auto it = m_targets.begin(); it != m_targets.end(); ++it) {
        if (it->first == value) {
            if (it->second)
                delete it->first;
            m_targets.erase(it);
            return true;
        }
    }
    return false;
}

bool QVPESRunTask::RemoveAllTargetData() {
    for (auto& [v, owner] : m_targets)
        if (owner)
            delete v;
    m_targets.clear();
    m_targetSet.clear();
    return true;
}

std::list<QVPESRunParamTypeDataBase*> QVPESRunTask::GetTargetDatas() const {
    std::list<QVPESRunParamTypeDataBase*> values;
    for (const auto& [v, owner] : m_targets)
        values.push_back(v);
    return values;
}

void QVPESRunTask::DeleteRunners() {
    // Logs still being written are finished first (outside the lock, which
    // a subscriber to a runner's end may take).
    taskcore::Turn().Drain();
    std::lock_guard lock(m_runnersLock);
    // A runner the pool still holds (a stop that ran out of time) is kept
    // until it has finished; freeing it under the running script would crash.
    for (auto it = m_stranded.begin(); it != m_stranded.end();) {
        if ((*it)->IsBusy() || (*it)->IsFinishing()) {
            ++it;
        } else {
            delete *it;
            it = m_stranded.erase(it);
        }
    }
    std::string stillRunning;
    for (auto* r : m_runners) {
        if (r->IsBusy()) {
            // The stop is raised in a script that executes bytecode: one that
            // still runs is in a call outside Python, or caught the stop.
            std::string name = r->GetLocation().GetFullNameFromCatalog();
            for (const auto& [param, value] : r->GetRunParams())
                if (value && value->IsTarget() && !value->GetDataName().empty()) {
                    name += " on " + value->GetDataName();
                    break;
                }
            stillRunning += (stillRunning.empty() ? "" : ", ") + name;
            Log().error("Runner of %s did not stop in time; kept until it ends", name.c_str());
            m_stranded.push_back(r);
        } else if (r->IsFinishing()) {
            m_stranded.push_back(r); // its log is still being written
        } else {
            delete r;
        }
    }
    if (!stillRunning.empty())
        QVLastError::Instance()->SetQVError("The run is stopped, but " + stillRunning +
                                                " did not stop and is still running: it is blocked in a call "
                                                "outside Python or catches the stop, and ends when that call "
                                                "returns.",
                                            -1);
    m_runners.clear();
}

void QVPESRunTask::MakeRunner(QVPESRunDecorator* decorator, bool secondPass, const QVPESRunParam* firstInput,
                              QVPESRunParamTypeDataBase* target) {
    auto* runner = new QVPESRunner(this, decorator);
    if (firstInput && target) {
        auto* named = new QVPESRunParamData(firstInput->GetName(), true);
        named->SetData(target->Clone(), true);
        runner->AddRunParam(named);
    }
    for (const auto& [name, p] : decorator->GetRunParams())
        runner->AddRunParam(new QVPESRunParamData(*p));
    if (secondPass)
        runner->SetDataFolder(m_secondDataFolder, m_secondLive);
    else
        runner->SetDataFolder(m_firstDataFolder, m_firstLive);
    std::lock_guard lock(m_runnersLock);
    m_runners.push_back(runner);
}

bool QVPESRunTask::OnBeginRun() {
    DeleteRunners();
    if (!m_result)
        return false;
    m_result->SetDataFolders(*this);

    std::vector<SkippedProcedure> skipped;
    // The engineer is told which procedures did not run and why: the error
    // text the load or the script generation left, or a plain reason.
    auto skip = [&](const QVPESLocation& location, const char* fallback) {
        std::string reason = QVLastError::Instance()->GetLastErrorText();
        skipped.push_back({location.GetFullNameFromCatalog(), reason.empty() ? fallback : reason});
    };
    for (auto* decorator : m_decorators) {
        QVLastError::Instance()->SetQVError("", 0);
        QVPESBase* doc = LoadForRun(decorator->GetLocation());
        if (!doc) {
            skip(decorator->GetLocation(), "The procedure could not be loaded.");
            continue;
        }
        if (!doc->BuildScript(decorator->GetLocation())) {
            skip(decorator->GetLocation(), "The script of the procedure could not be generated.");
            delete doc;
            continue;
        }
        auto make = [&](const QVPESRunParam* input, QVPESRunParamTypeDataBase* target) {
            MakeRunner(decorator, false, input, target);
            if (m_useSecond)
                MakeRunner(decorator, true, input, target);
        };
        const auto& inputs = doc->GetInputs();
        const QVPESRunParamType* firstType = inputs.empty() ? nullptr : inputs.front().GetTypeObj();
        if (!m_targets.empty() && firstType && firstType->IsTarget()) {
            const QVPESRunParam& first = inputs.front();
            for (auto& [target, owner] : m_targets) {
                if (target->GetParamType() == first.GetType()) {
                    make(&first, target);
                    continue;
                }
                // A container (a map, a path) runs the procedure on each contained value;
                // the contained values are ours to free.
                std::vector<QVPESRunParamTypeDataBase*> subs;
                if (!target->GetSubs(first.GetType(), subs))
                    continue;
                for (auto* sub : subs) {
                    make(&first, sub);
                    delete sub;
                }
            }
        } else {
            make(nullptr, nullptr);
        }
        delete doc;
    }
    {
        std::lock_guard lock(m_runnersLock);
        m_skipped = std::move(skipped);
    }
    // A run that made no runner still begins (and its caller ends it at once),
    // so that the end of the run tells the engineer what was left out.
    GiveRunnersTheirLogs();
    m_publisher.DoAfter(kEventRunTask, kCodeRunBegin, this, nullptr);
    m_running = true;
    return true;
}

std::vector<QVPESRunTask::SkippedProcedure> QVPESRunTask::GetSkippedProcedures() const {
    std::lock_guard lock(m_runnersLock);
    return m_skipped;
}

bool QVPESRunTask::GiveRunnersTheirLogs() {
    std::lock_guard lock(m_runnersLock);
    if (m_runners.empty())
        return false;
    auto folders = std::make_shared<const std::vector<std::string>>(QVPESRunner::SearchFolders());
    for (auto it = m_runners.begin(); it != m_runners.end();) {
        std::vector<QVPESRunParamData> params;
        for (const auto& [name, p] : (*it)->GetRunParams())
            params.push_back(*p);
        bool live = false;
        const std::string folder = (*it)->GetDataFolder(live);
        PESLogger* logger = m_result->CreateNewLogger((*it)->GetLocation(), params, folder);
        if (logger) {
            (*it)->SetLogger(logger);
            (*it)->SetSearchFolders(folders);
            ++it;
        } else {
            delete *it;
            it = m_runners.erase(it);
        }
    }
    return !m_runners.empty();
}

void QVPESRunTask::OnEndRun() {
    // The logs of the ended runs are all written before the run ends.
    DeleteRunners();
    m_running = false;
    if (m_result) {
        // A runner still running (stranded) saves the time again when it ends.
        if (!SaveFinishTime(*m_result))
            Log().warn("The task result could not be saved to %s", m_result->GetResultPath().c_str());
        // Runners still running (a stop that ran out of time) tell the end
        // when the last of them has handed its log over.
        if (!RunResultHolds::Instance().EndWhenLet(m_result))
            if (IPESWriteLogCallBack* cb = m_result->GetCallBack())
                cb->OnTaskEnd(m_result);
    }
    m_publisher.DoAfter(kEventRunTask, kCodeRunEnd, this, nullptr);
}

bool QVPESRunTask::ClearAll() {
    DeleteRunners();
    RemoveAllTargetData();
    RemoveAllRunDecorator();
    return true;
}

// --- run manager ---------------------------------------------------------------

QVPESRunManager::QVPESRunManager() {
    const int id = 0; // the studio's Run Procedure dialog always works on task 0
    m_tasks[id] = new QVPESRunTask(id);
    m_notify = new CPoolStateNotify(this);
    m_pool = workpool::CreateWorkpool(true, 4);
    m_pool->SetStateNotify(m_notify);
    // A pool thread that runs out of runners gives the interpreter lock back.
    m_pool->SetIdleHook(&QVPESRunner::OnThreadIdle);
    m_pool->Stop(true, m_stopTimeoutMs);
}

QVPESRunManager::~QVPESRunManager() {
    Destroy();
    workpool::Workpool* pool = m_pool;
    m_pool = nullptr;
    // A pool still running a script that never ends stays alive, and with it
    // the notify object that script reads.
    if (workpool::DeleteWorkpool(pool))
        delete m_notify;
    // What the pool threads left lingering is swept once more, and the
    // sweeper stops before the program goes on to its exit.
    RunSweeper::Instance().Stop();
}

QVPESRunTask* QVPESRunManager::GetRunTask(int id) const {
    auto it = m_tasks.find(id);
    return it == m_tasks.end() ? nullptr : it->second;
}

bool QVPESRunManager::IsRunning() const {
    // Free means free: no runner still holds a result (its log not yet
    // handed over), so that a new run may take the place of the old result.
    return (m_pool && m_pool->IsRunning()) || RunResultHolds::Instance().AnyHeld();
}

bool QVPESRunManager::Run(int taskId) {
    if (!m_pool || m_pool->IsRunning())
        return false;
    QVPESRunTask* task = GetRunTask(taskId);
    if (!task || task->GetRunDecorators().empty())
        return false;
    {
        std::lock_guard lock(m_endSection);
        m_current = task;
    }
    if (!task->OnBeginRun()) {
        // Without a result to write to nothing began: the end is published
        // for watchers, and the caller learns that the run failed.
        NotifyComplete();
        return false;
    }
    const std::list<QVPESRunner*> runners = task->GetRunners();
    if (runners.empty()) {
        // Nothing to run (every procedure was left out): the run ends at once
        // and its end, not a failure, tells what was left out.
        NotifyComplete();
        return true;
    }
    int queued = 0;
    for (auto* runner : runners)
        if (m_pool->Queue(runner))
            ++queued;
    if (queued > 0 && m_pool->Start(task->GetThreadCount()))
        return true;
    NotifyComplete();
    return false;
}

void QVPESRunManager::NotifyComplete() {
    std::lock_guard lock(m_endSection);
    if (!m_current)
        return;
    m_pool->Stop(true, m_stopTimeoutMs);
    m_current->OnEndRun();
    m_current = nullptr;
}

bool QVPESRunManager::Stop() {
    return StopWithin(m_stopTimeoutMs);
}

bool QVPESRunManager::StopWithin(int waitMs) {
    if (!m_pool)
        return true;
    // The pool is marked as stopping first (nothing queued begins), then the
    // run watch raises the stop in the running scripts. When one does not end
    // in time (blocked in C), the run still ends; its runner is kept until it
    // finishes.
    m_pool->Stop(true, 0);
    RunWatch::Instance().StopAsked();
    m_pool->Stop(true, waitMs);
    std::lock_guard lock(m_endSection);
    if (m_current) {
        m_current->OnEndRun();
        m_current = nullptr;
    }
    return true;
}

void QVPESRunManager::Destroy() {
    // The program's close waits for the runs as the Run dialog's Stop does,
    // not for the whole stop limit: a script blocked in a call is left to run
    // until the process ends.
    StopWithin(kCloseStopMs);
    if (IsRunning()) {
        // The runners still running read their task (its targets, its
        // procedures, its result): it stays.
        Log().error("The engine closes with procedures still running; they end with the program");
        return;
    }
    for (auto& [id, task] : m_tasks)
        delete task;
    m_tasks.clear();
}
