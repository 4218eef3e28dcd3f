// Worker threads: stop requests reach a waiting body at once, and a timer
// ends when its action says so.
#include "corelib/QVLastError.h"
#include "corelib/TimerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {
struct Waiter : Threader {
    std::promise<void> started;
    std::atomic<int> rounds{0};
    // The stop has to happen in this destructor: ThreadProc uses started and rounds, which are
    // gone by the time the base destructor runs.
    ~Waiter() override { Stop(); }
    void ThreadProc() override {
        // A promise can be fulfilled once, so a second run of the same Waiter would throw here.
        started.set_value();
        while (!IsRequestStop(kInfinite))
            ++rounds;
    }
};
} // namespace

TEST(Threader, StopWakesABodyWaitingForIt) {
    Waiter w;
    auto started = w.started.get_future();
    ASSERT_TRUE(w.Run());
    EXPECT_FALSE(w.Run()) << "already running";
    // Without this wait, Stop could come before the body has begun, and the test would not show
    // that a waiting body is woken.
    started.wait();
    EXPECT_TRUE(w.IsRunning());
    EXPECT_TRUE(w.Stop(Threader::kInfinite));
    EXPECT_FALSE(w.IsRunning());
    // IsRequestStop returned once, with true; a wake-up without a stop request would have raised
    // the count.
    EXPECT_EQ(w.rounds, 0);
    EXPECT_TRUE(w.Stop()) << "stopping a stopped thread is harmless";
}

TEST(TimerThread, ActionEndsTheTimer) {
    struct Counter : ITimerThreadAction {
        std::atomic<int> n{0};
        std::promise<void> done;
        bool OnTimer() override {
            if (++n == 3) {
                done.set_value();
                return false;
            }
            return true;
        }
    } action;
    TimerThread timer;
    timer.SetITimerThreadAction(&action);
    timer.SetInterval(1);
    auto done = action.done.get_future();
    ASSERT_TRUE(timer.Run());
    done.wait();
    EXPECT_TRUE(timer.Stop());
    EXPECT_EQ(action.n, 3);
    // It can be started again.
    action.n = 10;
    // The count now stands past 3, so OnTimer does not fulfil the promise a second time, which
    // would throw, and this run ends through Stop.
    ASSERT_TRUE(timer.Run());
    EXPECT_TRUE(timer.Stop());
}

TEST(QVLastError, EachThreadHasItsOwn) {
    QVLastError::Instance()->SetQVError("main failed", -1);
    std::string other = "unset";
    std::thread([&] {
        other = QVLastError::Instance()->GetLastErrorText();
        QVLastError::Instance()->SetQVError("worker failed", 7);
    }).join();
    // The worker reads before it sets its own error, so "main failed" here would mean that the
    // threads share one record, and "unset" that the read never took place.
    EXPECT_EQ(other, "");
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), "main failed");
    EXPECT_EQ(QVLastError::Instance()->GetQVError().GetCode(), -1);
}
