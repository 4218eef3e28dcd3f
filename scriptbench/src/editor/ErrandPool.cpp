// The errand pool: one long-lived task on a one-thread Workpool takes the
// errands from a queue the owner shares with it. Closing drops what has not
// begun; an errand still waiting for the interpreter lock is not waited for.
#include "scriptbench/ErrandPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace scriptbench {

struct ErrandPool::Queue {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<int, Errand>> errands;
    bool running = false;
    bool closed = false;
};

namespace {

// How long a closing owner gives an errand that runs before it leaves the
// pool to it.
constexpr int kCloseWaitMs = 200;

class ErrandLoop : public workpool::Task {
public:
    explicit ErrandLoop(std::shared_ptr<ErrandPool::Queue> queue)
        : workpool::Task(true), m_queue(std::move(queue)) {}

    int Run(workpool::PoolStateNotify*) override {
        std::unique_lock lock(m_queue->mutex);
        for (;;) {
            m_queue->changed.wait(lock, [this] { return m_queue->closed || !m_queue->errands.empty(); });
            if (m_queue->closed)
                return 0;
            ErrandPool::Errand errand = std::move(m_queue->errands.front().second);
            m_queue->errands.pop_front();
            m_queue->running = true;
            lock.unlock();
            errand();
            errand = nullptr; // what it holds goes before the next one begins
            lock.lock();
            m_queue->running = false;
        }
    }

private:
    std::shared_ptr<ErrandPool::Queue> m_queue;
};

} // namespace

ErrandPool::ErrandPool() : m_queue(std::make_shared<Queue>()) {}

ErrandPool::~ErrandPool() {
    {
        std::lock_guard lock(m_queue->mutex);
        m_queue->closed = true;
        m_queue->errands.clear();
    }
    m_queue->changed.notify_all();
    // An errand blocked on the interpreter lock keeps its thread: the pool
    // stays with it rather than the window waiting.
    if (m_pool && m_pool->Stop(false, kCloseWaitMs))
        workpool::DeleteWorkpool(m_pool);
    m_pool = nullptr;
}

void ErrandPool::Post(Errand errand, int key) {
    // The thread comes with the first errand: most views never send one.
    if (!m_pool) {
        m_pool = new workpool::Workpool(1);
        m_pool->Queue(new ErrandLoop(m_queue));
        m_pool->Start(1);
    }
    {
        std::lock_guard lock(m_queue->mutex);
        if (m_queue->closed)
            return;
        bool replaced = false;
        if (key != 0)
            for (auto& waiting : m_queue->errands)
                if (waiting.first == key && !replaced) {
                    waiting.second = std::move(errand);
                    replaced = true;
                }
        if (!replaced)
            m_queue->errands.emplace_back(key, std::move(errand));
    }
    m_queue->changed.notify_all();
}

bool ErrandPool::Busy() const {
    std::lock_guard lock(m_queue->mutex);
    return m_queue->running || !m_queue->errands.empty();
}

} // namespace scriptbench
