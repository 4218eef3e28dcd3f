// Workpool: every queued task runs once through its three steps, completion is
// announced once, and a stop is seen by running tasks and waited for.
#include "workpool/Workpool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

using namespace workpool;

namespace {

// Callbacks come from the pool's threads while the test thread waits, so the count is atomic and
// the first completion is handed over through a promise.
struct CountingNotify : PoolStateNotify {
    std::atomic<int> completions{0};
    std::promise<void> done;
    void OnPoolComplete() override {
        // fetch_add returns the value before the addition: the first call gets 0 and fulfils the
        // promise, a second gets 1 and only raises the count to 2. A promise can be fulfilled
        // once, so without this test a repeated completion would throw here instead of failing the
        // count check.
        if (completions.fetch_add(1) == 0)
            done.set_value();
    }
};

// Records its own steps as letters, "bre" for a full run. The vector and the mutex are borrowed
// and must outlive the task.
struct StepTask : Task {
    std::vector<int>* order;
    std::mutex* m;
    int id;
    std::string steps;
    StepTask(std::vector<int>* o, std::mutex* mm, int i) : Task(false), order(o), m(mm), id(i) {}
    void OnBegin() override { steps += "b"; }
    int Run(PoolStateNotify*) override {
        steps += "r";
        // Several workers may push at once, so the shared vector needs the lock; steps belongs to
        // this task alone and is written without it.
        std::lock_guard l(*m);
        order->push_back(id);
        return 0;
    }
    void OnEnd() override { steps += "e"; }
};

// Spins until the pool is stopped; never blocks, so a stop always catches it.
struct SpinTask : Task {
    std::atomic<bool> sawStop{false};
    // Lets a test wait until Run has been entered before it stops the pool.
    std::atomic<bool> started{false};
    SpinTask() : Task(false) {}
    int Run(PoolStateNotify* n) override {
        started = true;
        while (!n->IsWorkpoolShutDown())
            std::this_thread::yield();
        sawStop = true;
        return 0;
    }
};

} // namespace

TEST(Workpool, RunsEveryTaskOnceAndAnnouncesCompletionOnce) {
    std::unique_ptr<Workpool, bool (*)(Workpool*)> pool(CreateWorkpool(true, 4), DeleteWorkpool);
    CountingNotify notify;
    pool->SetStateNotify(&notify);
    // The notifier reports a shutdown until a Start succeeds, although no Stop was ever called.
    EXPECT_TRUE(notify.IsWorkpoolShutDown()) << "created stopped";
    EXPECT_FALSE(pool->Start(4)) << "nothing queued";

    std::vector<int> order;
    std::mutex m;
    std::vector<std::unique_ptr<StepTask>> tasks;
    for (int i = 0; i < 20; ++i) {
        tasks.push_back(std::make_unique<StepTask>(&order, &m, i));
        // The pool gets a plain pointer and the vector keeps ownership. Growing the vector moves
        // the unique_ptrs, not the tasks, so queued addresses stay valid.
        ASSERT_TRUE(pool->Queue(tasks.back().get()));
    }
    // Nothing has started yet, so the first task is certain to be still queued here.
    EXPECT_FALSE(pool->Queue(tasks.front().get())) << "a queued task is not queued twice";
    ASSERT_TRUE(pool->Start(3));
    // Three workers may have finished all 20 tasks by now, so this also requires that completion
    // alone does not count as a shutdown.
    EXPECT_FALSE(notify.IsWorkpoolShutDown());
    ASSERT_EQ(notify.done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Waiting here ends the workers' use of the tasks before the plain reads of order and steps
    // below, which take no lock.
    EXPECT_TRUE(pool->Stop(true, 10000));
    EXPECT_FALSE(pool->IsRunning());
    EXPECT_EQ(notify.completions.load(), 1);
    ASSERT_EQ(order.size(), 20u);
    for (auto& t : tasks) {
        // The size check above gives only the total; this shows that each task ran exactly once
        // and in the order begin, run, end.
        EXPECT_EQ(t->steps, "bre");
        EXPECT_FALSE(t->IsBusy());
    }
}

TEST(Workpool, StopIsSeenByRunningTasksAndDropsTheQueuedOnes) {
    std::unique_ptr<Workpool, bool (*)(Workpool*)> pool(CreateWorkpool(true, 1), DeleteWorkpool);
    CountingNotify notify;
    pool->SetStateNotify(&notify);
    SpinTask spin;
    std::vector<int> order;
    std::mutex m;
    // Tells a dropped task from one that ran: "c" alone means cancelled before OnBegin, while a
    // task that had begun would start with "b".
    struct CancelTask : StepTask {
        using StepTask::StepTask;
        void OnCancel() override { steps += "c"; }
    };
    std::vector<std::unique_ptr<CancelTask>> later;
    // Queued first and run by the single worker that Start(1) asks for, the spinning task keeps
    // the 500 others waiting.
    pool->Queue(&spin);
    for (int i = 0; i < 500; ++i) {
        later.push_back(std::make_unique<CancelTask>(&order, &m, i));
        pool->Queue(later.back().get());
    }
    ASSERT_TRUE(pool->Start(1));
    // A stop before this point could find the spinning task still queued, and sawStop would then
    // stay false.
    while (!spin.started)
        std::this_thread::yield();
    EXPECT_TRUE(pool->IsRunning());
    EXPECT_TRUE(pool->Stop(true, 10000));
    EXPECT_TRUE(spin.sawStop);
    for (const auto& t : later) {
        EXPECT_EQ(t->steps, "c") << "a task queued behind the stop never begins";
        EXPECT_FALSE(t->IsBusy());
    }
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(pool->IsRunning());
}

TEST(Workpool, StopAtTheTimeLimitReportsTasksStillRunning) {
    std::unique_ptr<Workpool, bool (*)(Workpool*)> pool(CreateWorkpool(true, 1), DeleteWorkpool);
    struct GateTask : Task {
        std::promise<void> release;
        // Built from release by its initialiser, so release must stay declared above it.
        std::shared_future<void> gate{release.get_future().share()};
        std::atomic<bool> started{false};
        GateTask() : Task(false) {}
        int Run(PoolStateNotify*) override {
            started = true;
            gate.wait(); // blocked outside the pool's reach
            return 0;
        }
    } gated;
    pool->Queue(&gated);
    ASSERT_TRUE(pool->Start(1));
    while (!gated.started)
        std::this_thread::yield();
    // The task ignores the shutdown flag and its gate is closed, so the limit of 20 must run out.
    // These checks are EXPECTs: an ASSERT would leave the test before the gate opens and destroy
    // the task while Run still uses it.
    EXPECT_FALSE(pool->Stop(true, 20));
    EXPECT_TRUE(gated.IsBusy()) << "the owner must not free it yet";
    EXPECT_TRUE(pool->IsRunning());
    gated.release.set_value();
    // With the gate open Run can return, so the same call now succeeds, and gated may go out of
    // scope.
    EXPECT_TRUE(pool->Stop(true, 10000));
    EXPECT_FALSE(gated.IsBusy());
}

TEST(Workpool, CompletionHandlerMayStopThePoolFromItsOwnThread) {
    std::unique_ptr<Workpool, bool (*)(Workpool*)> pool(CreateWorkpool(true, 2), DeleteWorkpool);
    struct StoppingNotify : PoolStateNotify {
        Workpool* pool = nullptr;
        std::promise<bool> stopped;
        // Stop is called here by the very thread that announces completion. If it waited for that
        // thread too, the wait could not end before its limit; the promise carries the result to
        // the test thread.
        void OnPoolComplete() override { stopped.set_value(pool->Stop(true, 5000)); }
    } notify;
    // Must be set before Start, since the handler uses the pointer as soon as the tasks are done.
    notify.pool = pool.get();
    pool->SetStateNotify(&notify);
    std::vector<int> order;
    std::mutex m;
    StepTask a(&order, &m, 1), b(&order, &m, 2);
    pool->Queue(&a);
    pool->Queue(&b);
    ASSERT_TRUE(pool->Start(2));
    auto f = notify.stopped.get_future();
    ASSERT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(f.get());
    // A further Stop from outside, after the handler's own, must succeed as well.
    EXPECT_TRUE(pool->Stop(true, 10000));
    // The pool can run again after a stop.
    StepTask c(&order, &m, 3);
    pool->Queue(&c);
    // The second run needs a new notifier, because the promise in the first is already fulfilled
    // and setting it again would throw.
    StoppingNotify again;
    again.pool = pool.get();
    pool->SetStateNotify(&again);
    ASSERT_TRUE(pool->Start(1));
    auto g = again.stopped.get_future();
    ASSERT_EQ(g.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(c.steps, "bre");
}
