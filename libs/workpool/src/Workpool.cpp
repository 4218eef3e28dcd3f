// Workpool: worker threads over one queue. The worker that ends the last task
// of a run announces completion; a stop marks the pool as stopping, drops what
// has not begun and waits for the tasks that run, never for the thread that
// is asking (the completion handler may itself stop the pool). Workers stay
// between runs and leave only when the pool is deleted.
#include "workpool/Workpool.h"

#include <algorithm>
#include <chrono>

namespace workpool {

namespace {
// The pool whose task or announcement the calling thread is inside.
thread_local const Workpool* tl_busyIn = nullptr;
} // namespace

Workpool::Workpool(int maxThreads) : m_maxThreads(std::max(1, maxThreads)) {}

Workpool::~Workpool() {
    Stop(true, 60000);
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        threads.swap(m_threads);
    }
    m_workCv.notify_all();
    for (auto& t : threads) {
        if (t.get_id() == std::this_thread::get_id())
            t.detach();
        else if (t.joinable())
            t.join();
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
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(task);
    }
    m_workCv.notify_one();
    return true;
}

bool Workpool::Start(int threadCount) {
    {
        std::lock_guard lock(m_mutex);
        if (m_running || m_busy > 0 || m_queue.empty() || m_closing)
            return false;
        m_ownNotify.m_shutdown = false;
        if (m_notify)
            m_notify->m_shutdown = false;
        m_running = true;
        m_allowed = threadCount > 0 ? threadCount : m_maxThreads;
        const int wanted = std::min<int>(m_allowed, static_cast<int>(m_queue.size()));
        for (int i = static_cast<int>(m_threads.size()); i < wanted; ++i)
            m_threads.emplace_back([this, i] { WorkerLoop(i); });
    }
    m_workCv.notify_all();
    return true;
}

bool Workpool::IsRunning() const {
    std::lock_guard lock(m_mutex);
    // A pool whose last worker is still announcing completion counts as
    // running, so that a new run cannot be ended by the old announcement.
    return m_running || m_busy > 0;
}

size_t Workpool::QueuedCount() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

size_t Workpool::ThreadCount() const {
    std::lock_guard lock(m_mutex);
    return m_threads.size();
}

void Workpool::DropQueue(std::unique_lock<std::mutex>& lock) {
    std::deque<Task*> dropped;
    dropped.swap(m_queue);
    lock.unlock();
    for (Task* t : dropped) {
        t->OnCancel();
        const bool autoDelete = t->IsAutoDelete();
        t->m_busy = false;
        if (autoDelete)
            t->OnAutoDelete();
    }
    lock.lock();
}

bool Workpool::Stop(bool abort, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (abort) {
        m_ownNotify.m_shutdown = true; // kept so that a notify object set later starts stopped too
        if (m_notify)
            m_notify->m_shutdown = true;
    }
    // A stopped run begins nothing more: what is still queued is dropped here,
    // so that the stop waits only for the tasks already running.
    if (abort || m_busy == 0)
        DropQueue(lock);
    const int self = (tl_busyIn == this) ? 1 : 0;
    const bool done = m_idleCv.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                                        [&] { return m_busy - self <= 0; });
    if (done && m_queue.empty() && m_busy - self <= 0)
        m_running = false;
    return done;
}

void Workpool::WorkerLoop(int index) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto ready = [&] { return m_closing || (m_running && !m_queue.empty() && index < m_allowed); };
        if (!ready() && m_idleHook) {
            lock.unlock();
            m_idleHook();
            lock.lock();
        }
        m_workCv.wait(lock, ready);
        if (m_closing)
            return;
        Task* task = m_queue.front();
        m_queue.pop_front();
        ++m_busy;
        PoolStateNotify* notify = m_notify ? m_notify : &m_ownNotify;
        lock.unlock();

        tl_busyIn = this;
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

        lock.lock();
        PoolStateNotify* announce = nullptr;
        // The last task of the run: this worker announces, still counted busy,
        // so that a stop or a new start waits for the announcement.
        if (m_running && m_busy == 1 && m_queue.empty()) {
            m_running = false;
            announce = m_notify;
        }
        if (announce) {
            lock.unlock();
            // The run is over for this thread too: what it holds only while
            // it has work goes back before the completion handler runs.
            if (m_idleHook)
                m_idleHook();
            announce->OnPoolComplete();
            lock.lock();
        }
        tl_busyIn = nullptr;
        --m_busy;
        m_idleCv.notify_all();
    }
}

Workpool* CreateWorkpool(bool startStopped, int maxThreads) {
    auto* pool = new Workpool(maxThreads);
    if (startStopped)
        pool->Stop(true, 0);
    return pool;
}

bool DeleteWorkpool(Workpool* pool) {
    if (!pool)
        return true;
    // A task that never ends (a script blocked in C) still runs on a worker
    // that uses the pool: the pool is then left alive rather than freed under it.
    if (!pool->Stop(true, 60000))
        return false;
    delete pool;
    return true;
}

} // namespace workpool
