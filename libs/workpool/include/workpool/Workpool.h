// Workpool: a fixed set of worker threads that runs queued tasks in order.
// The pool tells its notify object when the queue has drained and lets tasks
// ask, through the same object, whether the pool is being stopped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace workpool {

class Workpool;

// The pool's view to the outside: completion is announced here and the stop
// request is read here by the tasks that run on the pool.
class PoolStateNotify {
public:
    PoolStateNotify() = default;
    virtual ~PoolStateNotify() = default;
    PoolStateNotify(const PoolStateNotify&) = delete;
    PoolStateNotify& operator=(const PoolStateNotify&) = delete;

    // Called on a pool thread once every queued task has ended.
    virtual void OnPoolComplete() {}

    bool IsWorkpoolShutDown() const { return m_shutdown.load(std::memory_order_acquire); }

private:
    friend class Workpool;
    std::atomic<bool> m_shutdown{false};
};

// One unit of work. The pool calls OnBegin, Run and OnEnd on one pool thread;
// a task made with autoDelete true is handed to OnAutoDelete afterwards.
class Task {
public:
    explicit Task(bool autoDelete) : m_autoDelete(autoDelete) {}
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual void OnBegin() {}
    virtual void OnEnd() {}
    virtual void OnAutoDelete() { delete this; }
    virtual int Run(PoolStateNotify* notify) = 0;
    // Called instead of the three steps for a task that a stop took off the
    // queue before it began (on the stopping thread).
    virtual void OnCancel() {}

    bool IsAutoDelete() const { return m_autoDelete; }
    // True while the task waits in a queue or runs: its owner must not free it then.
    bool IsBusy() const { return m_busy.load(std::memory_order_acquire); }

private:
    friend class Workpool;
    bool m_autoDelete;
    std::atomic<bool> m_busy{false};
};

// Worker threads are made by Start as needed and then stay, idle between
// runs, until the pool is deleted: whatever a task keeps per thread (an
// interpreter, a cache) serves the next run on that thread too.
class Workpool {
public:
    explicit Workpool(int maxThreads);
    ~Workpool();
    Workpool(const Workpool&) = delete;
    Workpool& operator=(const Workpool&) = delete;

    void SetStateNotify(PoolStateNotify* notify);
    PoolStateNotify* GetStateNotify() const { return m_notify; }

    // Queues a task for the next Start (or the running pool). False for null
    // or a task that is queued or running already.
    bool Queue(Task* task);
    // Lets threadCount workers (at least 1) take tasks from the queue; clears
    // the stop request. False while the pool is running or with an empty queue.
    bool Start(int threadCount);
    // True from Start until the last queued task has ended and completion
    // has been announced.
    bool IsRunning() const;
    // Marks the pool as stopping (tasks see IsWorkpoolShutDown) and waits up
    // to timeoutMs for the running tasks to end. With abort, tasks still
    // queued are dropped at once (each told OnCancel) and never begin. False
    // when tasks are still running at the time limit; they keep running and
    // end later.
    bool Stop(bool abort, int timeoutMs);
    size_t QueuedCount() const;
    // Called on a worker thread each time it finds no task to take, before it
    // waits: what a thread holds only while it has work goes back there.
    void SetIdleHook(void (*hook)()) { m_idleHook = hook; }
    // Worker threads made so far (idle ones included).
    size_t ThreadCount() const;

private:
    void WorkerLoop(int index);
    void DropQueue(std::unique_lock<std::mutex>& lock);

    PoolStateNotify* m_notify = nullptr;
    PoolStateNotify m_ownNotify; // carries the stop flag while no notify object is set
    int m_maxThreads;
    mutable std::mutex m_mutex;
    std::condition_variable m_workCv; // a task was queued, the pool started or is closing
    std::condition_variable m_idleCv; // a task or an announcement ended
    std::deque<Task*> m_queue;
    std::vector<std::thread> m_threads;
    int m_allowed = 0; // workers with a lower index take tasks
    int m_busy = 0;    // tasks between OnBegin and the end of OnEnd, and announcements
    bool m_running = false;
    bool m_closing = false;
    void (*m_idleHook)() = nullptr;
};

// The engine creates and releases its pool through these two calls.
Workpool* CreateWorkpool(bool startStopped, int maxThreads);
// False when the pool had to be left alive: a task still runs on it.
bool DeleteWorkpool(Workpool* pool);

} // namespace workpool
