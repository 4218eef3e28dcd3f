// Workpool: worker threads over one queue. The last worker to find the queue
// empty announces completion; a stop marks the pool as stopping and waits for
// the workers, never for the thread that is asking (the completion handler may
// itself stop the pool).
#include "workpool/Workpool.h"

#include <algorithm>
#include <chrono>

namespace workpool {

namespace {
thread_local const Workpool* tl_workerOf = nullptr;
}

Workpool::Workpool(int maxThreads) : m_maxThreads(std::max(1, maxThreads)) {}

Workpool::~Workpool() {
    Stop(true, 60000);
    std::lock_guard lock(m_mutex);
    for (auto& t : m_threads) {
        if (t.joinable() && t.get_id() != std::this_thread::get_id() && m_workers == 0)
            t.join();
        else if (t.joinable())
            t.detach();
    }
}

void Workpool::SetStateNotify(PoolStateNotify* notify) {
    std::lock_guard lock(m_mutex);
    m_notify = notify;
    if (m_notify)
        m_notify->m_shutdown = m_ownNotify.m_shutdown.load();
}

bool Workpool::Queue(Task* task) {
    if (!task)
        return false;
    bool expected = false;
    if (!task->m_busy.compare_exchange_strong(expected, true))
        return false;
    std::lock_guard lock(m_mutex);
    m_queue.push_back(task);
    return true;
}

void Workpool::JoinFinishedThreads() {
    // Called with m_mutex held and m_workers == 0: every worker has left its loop.
    std::vector<std::thread> keep;
    for (auto& t : m_threads) {
        if (!t.joinable())
            continue;
        if (t.get_id() == std::this_thread::get_id())
            keep.push_back(std::move(t));
        else
            t.join();
    }
    m_threads = std::move(keep);
}

bool Workpool::Start(int threadCount) {
    std::lock_guard lock(m_mutex);
    if (m_running || m_workers > 0 || m_queue.empty())
        return false;
    JoinFinishedThreads();
    m_ownNotify.m_shutdown = false;
    if (m_notify)
        m_notify->m_shutdown = false;
    m_running = true;
    int n = threadCount > 0 ? threadCount : m_maxThreads;
    n = std::min<int>(n, static_cast<int>(m_queue.size()));
    for (int i = 0; i < n; ++i) {
        ++m_workers;
        m_threads.emplace_back([this] { WorkerLoop(); });
    }
    return true;
}

bool Workpool::IsRunning() const {
    std::lock_guard lock(m_mutex);
    // A pool whose last worker is still announcing completion counts as
    // running, so that a new run cannot be ended by the old announcement.
    return m_running || m_workers > 0;
}

size_t Workpool::QueuedCount() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

bool Workpool::Stop(bool abort, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (abort) {
        m_ownNotify.m_shutdown = true; // kept so that a notify object set later starts stopped too
        if (m_notify)
            m_notify->m_shutdown = true;
    }
    if (m_workers == 0) {
        // Nobody will ever run what is still queued.
        std::deque<Task*> dropped;
        dropped.swap(m_queue);
        lock.unlock();
        for (Task* t : dropped) {
            const bool autoDelete = t->IsAutoDelete();
            t->m_busy = false;
            if (autoDelete)
                t->OnAutoDelete();
        }
        lock.lock();
    }
    const int self = (tl_workerOf == this) ? 1 : 0;
    const bool done = m_idleCv.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                                        [&] { return m_workers - self <= 0; });
    if (done && self == 0)
        JoinFinishedThreads();
    return done;
}

void Workpool::WorkerLoop() {
    tl_workerOf = this;
    for (;;) {
        Task* task = nullptr;
        PoolStateNotify* notify = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                break;
            task = m_queue.front();
            m_queue.pop_front();
            ++m_active;
            notify = m_notify ? m_notify : &m_ownNotify;
        }
        task->OnBegin();
        task->Run(notify);
        task->OnEnd();
        if (task->IsAutoDelete()) {
            task->m_busy = false;
            task->OnAutoDelete();
        } else {
            // From here on the owner may free the task.
            task->m_busy = false;
        }
        std::lock_guard lock(m_mutex);
        --m_active;
    }
    PoolStateNotify* announce = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (m_running && m_active == 0 && m_queue.empty()) {
            m_running = false;
            announce = m_notify;
        }
    }
    if (announce)
        announce->OnPoolComplete();
    std::lock_guard lock(m_mutex);
    --m_workers;
    m_idleCv.notify_all();
}

Workpool* CreateWorkpool(bool startStopped, int maxThreads) {
    auto* pool = new Workpool(maxThreads);
    if (startStopped)
        pool->Stop(true, 0);
    return pool;
}

void DeleteWorkpool(Workpool* pool) {
    if (!pool)
        return;
    // A task that never ends (a script blocked in C) still runs on a worker
    // that uses the pool: the pool is then left alive rather than freed under it.
    if (!pool->Stop(true, 60000))
        return;
    delete pool;
}

} // namespace workpool
