// Runs that have begun hold their procedures back while pool threads make
// interpreters, and not longer: not past the making, the stop or the bound.
#include "RunMaking.h"

#include "taskcore/PythonHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Milliseconds that WaitWhileMaking took on a thread holding the lock.
double Waited(taskcore::RunMaking& making, milliseconds bound, const std::function<bool()>& stopped) {
    PythonHelper::GilLock lock;
    const auto t0 = Clock::now();
    making.WaitWhileMaking(bound, stopped);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

} // namespace

TEST(RunMaking, ARunWaitsForTheMakingAndNoLonger) {
    PythonHelper::InitializePython();
    taskcore::RunMaking making;
    EXPECT_LT(Waited(making, milliseconds(5000), nullptr), 50) << "nothing is being made";

    // The making ends after 300 ms: the wait ends with it, and the lock was
    // free meanwhile (the making needs it).
    making.Begins();
    std::thread maker([&] {
        std::this_thread::sleep_for(milliseconds(150));
        { PythonHelper::GilLock lock; }
        std::this_thread::sleep_for(milliseconds(150));
        making.Ends();
    });
    const double waited = Waited(making, milliseconds(5000), nullptr);
    maker.join();
    EXPECT_GT(waited, 250);
    EXPECT_LT(waited, 2000);

    // A making that does not end: the stop, then the bound, end the wait.
    making.Begins();
    const auto stopAt = Clock::now() + milliseconds(200);
    const double stopped = Waited(making, milliseconds(5000), [&] { return Clock::now() >= stopAt; });
    EXPECT_GT(stopped, 150);
    EXPECT_LT(stopped, 1500);
    const double bounded = Waited(making, milliseconds(300), nullptr);
    EXPECT_GT(bounded, 250);
    EXPECT_LT(bounded, 2000);
    making.Ends();
}
