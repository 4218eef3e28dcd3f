// Stops that must reach every script: loops whose body is on their own line
// (which give no line event), scripts blocked in a call outside Python (told
// as such), and a result such a script still holds, which a new run must
// neither free nor wait for without a bound.
#include "HolderRequest.h"
#include "RunFixture.h"

#include "corelib/QVLastError.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PythonHelper.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <iterator>

using namespace runtest;

namespace {

class Stops : public Runs {
protected:
    void TargetsNamed(const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(task->AddTargetData(new TestDevice(prefix + std::to_string(i)), true));
    }
    // Waits until `marker` exists: the script is inside its loop or call.
    static bool WaitForFile(const fs::path& marker) {
        for (int i = 0; i < 2500 && !fs::exists(marker); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return fs::exists(marker);
    }
    std::string Marking(const fs::path& marker) {
        return "    open(" + PythonQuote(marker.string()) + ", 'wb').close()\n";
    }
    // A mark in `folder` named after the pool thread: its run has begun.
    std::string MarkingThread(const fs::path& folder) {
        return "    open(" + PythonQuote(folder.string()) +
               " + '/' + str(__import__('threading').get_ident()), 'wb').close()\n";
    }
    static size_t Files(const fs::path& folder) {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
    }
    // Waits up to `bound` until `folder` holds `count` files.
    static bool WaitForFiles(const fs::path& folder, size_t count, std::chrono::milliseconds bound) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (Files(folder) < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return Files(folder) >= count;
    }
    // After a stop: a quick procedure runs to its end on the same threads.
    void ExpectTheEngineRunsOn() {
        task->RemoveAllRunDecorator();
        task->RemoveAllTargetData();
        task->AddRunDecorator(Procedure("After", "def QVMain():\n    raise ValueError('ran')\n"));
        const size_t logs = result->GetAllLogger().size();
        RunToEnd();
        EXPECT_NE(LogText(static_cast<int>(logs) + 1).find("ValueError: ran"), std::string::npos);
    }
    // A new engine, so that its pool threads make new interpreters.
    void NewEngine() {
        QVPyPGlobalSet::Destroy();
        manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
        task = EngineTask();
        ASSERT_NE(task, nullptr);
        task->SetFirstDataFolder("/data/first", true);
        task->SetSecondDataFolder(false, "", false);
        task->SetTaskResult(result.get());
    }
    // Runs that each leave a daemon thread computing in pure Python for
    // `seconds` (their interpreters linger); `spun` gets a file from each
    // thread when it ends.
    void LeaveSpinners(int count, double seconds, const fs::path& spinning, const fs::path& spun) {
        fs::create_directories(spinning);
        fs::create_directories(spun);
        task->RemoveAllRunDecorator();
        task->RemoveAllTargetData();
        task->AddRunDecorator(Procedure(
            "LeavesSpinners", "import threading, time\n"
                              "CDevice = str\n"
                              "def Spin(name):\n"
                              "    end = time.monotonic() + " +
                                  std::to_string(seconds) + "\n    open(" + PythonQuote(spinning.string()) +
                                  " + '/' + name, 'wb').close()\n"
                                  "    for _ in iter(lambda: time.monotonic() > end, True): pass\n"
                                  "    open(" +
                                  PythonQuote(spun.string()) +
                                  " + '/' + name, 'wb').close()\n"
                                  "def QVMain(dev:CDevice):\n"
                                  "    threading.Thread(target=Spin, args=(dev,), daemon=True).start()\n"));
        TargetsNamed("s", count);
        RunToEnd();
        ASSERT_TRUE(WaitForFiles(spinning, static_cast<size_t>(count), std::chrono::seconds(10)));
    }
    // Loops on one line on `count` devices, `threads` pool threads; returns
    // once every pool thread's loop has begun or `bound` has passed.
    bool LoopsBegin(int count, int threads, const fs::path& marks, std::chrono::milliseconds bound) {
        fs::create_directories(marks);
        task->RemoveAllRunDecorator();
        task->RemoveAllTargetData();
        task->SetThreadCount(threads);
        EXPECT_NE(
            task->AddRunDecorator(Procedure("Loops", "CDevice = str\ndef QVMain(dev:CDevice):\n" +
                                                         MarkingThread(marks) + "    while True: pass\n")),
            nullptr);
        TargetsNamed("d", count);
        EXPECT_TRUE(manager->Run(task->GetId()));
        return WaitForFiles(marks, static_cast<size_t>(std::min(count, threads)), bound);
    }
};

} // namespace

TEST_F(Stops, LoopsOnOneLineEndAtTheStop) {
    const char* loops[] = {
        "    while True: pass\n",
        "    while 1: x = 1\n",
        "    for _ in iter(int, 1): pass\n",
        "    while True:\n        pass\n",
        "    x = [0]\n    while x: x[0] += 1\n",
    };
    manager->SetStopTimeout(5000);
    int round = 0;
    for (const char* loop : loops) {
        const fs::path marker = fs::path(result->GetResultPath()) / ("looping" + std::to_string(round));
        task->RemoveAllRunDecorator();
        task->RemoveAllTargetData();
        ASSERT_NE(task->AddRunDecorator(
                      Procedure("Loop" + std::to_string(round),
                                "CDevice = str\ndef QVMain(dev:CDevice):\n" + Marking(marker) + loop)),
                  nullptr);
        TargetsNamed("d", 6);
        ASSERT_TRUE(manager->Run(task->GetId())) << loop;
        ASSERT_TRUE(WaitForFile(marker)) << loop;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_TRUE(manager->Stop());
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500)) << loop;
        EXPECT_EQ(task->GetStrandedRunnerCount(), 0u) << loop;
        EXPECT_FALSE(manager->IsRunning()) << loop;
        ++round;
    }
    manager->SetStopTimeout(60000);
    // The engine runs on: a quick procedure runs to its end on the same threads.
    ExpectTheEngineRunsOn();
}

// A script's audit hook that gives the lock up when the stop's trace is set
// (the script loops on a failing import, so that the stop meets it inside the
// import machinery) neither wedges the courier behind the bare loops of the
// other runs nor keeps the stop from returning.
TEST_F(Stops, AnAuditHookThatGivesTheLockUpNeverWedgesTheStop) {
    const fs::path marks = fs::path(result->GetResultPath()) / "begun";
    fs::create_directories(marks);
    task->SetThreadCount(3);
    ASSERT_NE(
        task->AddRunDecorator(Procedure(
            "Hooked", "import sys, time\nCDevice = str\ndef QVMain(dev:CDevice):\n" + MarkingThread(marks) +
                          "    if dev == 'd0':\n"
                          "        sys.addaudithook(lambda ev, a: ev == 'sys.settrace' and time.sleep(0.3))\n"
                          "        while True:\n"
                          "            try:\n"
                          "                __import__('no_such_module_xyz')\n"
                          "            except ImportError:\n"
                          "                pass\n"
                          "    while True: pass\n")),
        nullptr);
    TargetsNamed("d", 3);
    ASSERT_TRUE(manager->Run(task->GetId()));
    ASSERT_TRUE(WaitForFiles(marks, 3, std::chrono::seconds(10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    manager->SetStopTimeout(2000);
    // On a thread of its own: a wedged stop fails the test instead of hanging
    // it (the engine cannot be closed behind it, so the program ends here).
    auto stop = std::async(std::launch::async, [&] { return manager->Stop(); });
    if (stop.wait_for(std::chrono::seconds(15)) != std::future_status::ready) {
        ADD_FAILURE() << "the stop is wedged behind the audit hook";
        std::fflush(stdout);
        std::_Exit(1);
    }
    EXPECT_TRUE(stop.get());
    manager->SetStopTimeout(60000);
    EXPECT_EQ(task->GetStrandedRunnerCount(), 0u);
    EXPECT_FALSE(manager->IsRunning());
    // The engine runs on.
    ExpectTheEngineRunsOn();
}

// Beside a script that computes, the other pool threads of the batch make
// their interpreters and begin their runs too (each making gives the lock up
// at thousands of file reads, and must get it back at once each time).
TEST_F(Stops, EveryPoolThreadBeginsItsRunBesideABusyOne) {
    NewEngine();
    const fs::path marks = fs::path(result->GetResultPath()) / "looping";
    const auto t0 = std::chrono::steady_clock::now();
    // Without the favour the last of them began after some 6 s.
    EXPECT_TRUE(LoopsBegin(16, 8, marks, std::chrono::milliseconds(3000)))
        << Files(marks) << " of 8 pool threads began their run";
    std::printf("[ begin ] %zu pool threads looping after %.0f ms\n", Files(marks),
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    manager->SetStopTimeout(5000);
    EXPECT_TRUE(manager->Stop());
    EXPECT_EQ(task->GetStrandedRunnerCount(), 0u);
}

// Threads that earlier runs left computing in pure Python (their interpreters
// linger) neither keep the stop from the runs (looping, or still beginning)
// within the run dialog's wait nor make them be told as blocked: the stopped
// and the beginning scripts get the lock ahead of those threads.
TEST_F(Stops, AStopReachesEveryLoopBesideThreadsEarlierRunsLeftComputing) {
    NewEngine();
    const fs::path base = fs::path(result->GetResultPath());
    LeaveSpinners(2, 6.0, base / "spinning", base / "spun");
    // Stopped as soon as one loop runs: the others are still beginning, or looping.
    LoopsBegin(24, 8, base / "looping", std::chrono::milliseconds(0));
    ASSERT_TRUE(WaitForFiles(base / "looping", 1, std::chrono::seconds(10)));
    QVLastError::Instance()->SetQVError("", 0);
    manager->SetStopTimeout(2000); // the run dialog's wait
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(manager->Stop());
    std::printf("[ stop ] beside 2 computing threads: %.0f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    manager->SetStopTimeout(60000);
    EXPECT_EQ(task->GetStrandedRunnerCount(), 0u);
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText().find("did not stop"), std::string::npos)
        << QVLastError::Instance()->GetLastErrorText();
    // The engine runs on once the threads have ended.
    ASSERT_TRUE(WaitForFiles(base / "spun", 2, std::chrono::seconds(20)));
    ExpectTheEngineRunsOn();
}

// A script inside a call that never looks at the interpreter (a sleep) cannot
// be ended: the message says where it is.
// The result's saved finish time is that of the script's end, not the stop's.
TEST_F(Stops, AScriptBlockedInCIsToldAsSuch) {
    const fs::path marker = fs::path(result->GetResultPath()) / "asleep";
    task->AddRunDecorator(Procedure("Sleeper", SleeperAfterMarking(marker.string(), "2.2")));
    manager->SetStopTimeout(200);
    ASSERT_TRUE(manager->Run(task->GetId()));
    ASSERT_TRUE(WaitUntilAsleep(marker.string()));
    const std::int64_t stopped = time(nullptr);
    EXPECT_TRUE(manager->Stop());
    manager->SetStopTimeout(60000);
    EXPECT_NE(
        QVLastError::Instance()->GetLastErrorText().find(
            "did not stop and is still running: it is blocked in a call outside Python or catches the stop"),
        std::string::npos)
        << QVLastError::Instance()->GetLastErrorText();
    ASSERT_TRUE(recorder.WaitFor(kEventRunner, kCodeRunnerEnd)) << "the script ends when the call returns";
    EXPECT_NE(LogText(1).find("1:The user cancel"), std::string::npos) << LogText(1);
    PESTaskResult saved;
    ASSERT_TRUE(saved.Load(result->GetResultPath(), false));
    EXPECT_GE(saved.GetFinishTime(), stopped + 2) << "the script slept 2.2 s past the stop";
    EXPECT_LE(saved.GetFinishTime(), static_cast<std::int64_t>(time(nullptr)));
}

// A thread that computes outside the runs (a daemon thread a run left behind,
// a thread of the main interpreter such as the shell's) holds the lock in an
// interpreter no run is in: it must hand it on all the same, to the main
// interpreter, to the next run and to the stop's courier, long before it ends.
TEST_F(Stops, AThreadComputingOutsideTheRunsHandsTheLockOn) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kBound = std::chrono::milliseconds(1500); // the threads compute 4 s
    const fs::path spinning = fs::path(result->GetResultPath()) / "spinning";
    const fs::path spun = fs::path(result->GetResultPath()) / "spun";
    task->AddRunDecorator(
        Procedure("LeavesASpinner", "import threading, time\n"
                                    "def Spin():\n"
                                    "    end = time.monotonic() + 4\n"
                                    "    open(" +
                                        PythonQuote(spinning.string()) +
                                        ", 'wb').close()\n"
                                        "    for _ in iter(lambda: time.monotonic() > end, True): pass\n"
                                        "    open(" +
                                        PythonQuote(spun.string()) +
                                        ", 'wb').close()\n"
                                        "def QVMain():\n"
                                        "    threading.Thread(target=Spin, daemon=True).start()\n"));
    RunToEnd();
    ASSERT_TRUE(WaitForFile(spinning));

    auto t0 = Clock::now();
    { PythonHelper::GilLock lock; }
    EXPECT_LT(Clock::now() - t0, kBound) << "the main interpreter waited for the spinner";
    t0 = Clock::now();
    task->RemoveAllRunDecorator();
    task->AddRunDecorator(Procedure("Quick", "def QVMain():\n    return 1\n"));
    RunToEnd();
    EXPECT_LT(Clock::now() - t0, kBound) << "the next run waited for the spinner";

    const fs::path looping = fs::path(result->GetResultPath()) / "looping";
    task->RemoveAllRunDecorator();
    task->AddRunDecorator(Procedure("Loop", "CDevice = str\ndef QVMain(dev:CDevice):\n" + Marking(looping) +
                                                "    while True: pass\n"));
    TargetsNamed("d", 2);
    ASSERT_TRUE(manager->Run(task->GetId()));
    ASSERT_TRUE(WaitForFile(looping));
    t0 = Clock::now();
    EXPECT_TRUE(manager->Stop());
    EXPECT_LT(Clock::now() - t0, kBound) << "the stop's courier waited for the spinner";
    EXPECT_EQ(task->GetStrandedRunnerCount(), 0u);
    ASSERT_TRUE(WaitForFile(spun));

    // The same from a thread of the main interpreter computing on one line.
    std::atomic<bool> computing{false};
    std::thread shell([&] {
        PythonHelper::GilLock lock;
        computing = true;
        PyRun_SimpleString("import time\nend = time.monotonic() + 4\nwhile time.monotonic() < end: pass\n");
    });
    while (!computing)
        std::this_thread::yield();
    task->RemoveAllRunDecorator();
    task->RemoveAllTargetData();
    task->AddRunDecorator(Procedure("Quick", "def QVMain():\n    return 1\n"));
    t0 = Clock::now();
    RunToEnd();
    EXPECT_LT(Clock::now() - t0, kBound) << "the run waited for the main interpreter's thread";
    shell.join();
}

// A thread of the holder's interpreter may recompute its breaker from a
// request read just before the hand-over set it: the request then stands
// with the breaker unset, and a script that loops never looks. The stop
// reaches it all the same (before the mend it waited its whole limit).
TEST_F(Stops, AStopReachesALoopWhoseBreakerWasRecomputedAway) {
    const fs::path looping = fs::path(result->GetResultPath()) / "looping";
    task->AddRunDecorator(Procedure("Loop", "CDevice = str\ndef QVMain(dev:CDevice):\n" + Marking(looping) +
                                                "    while True: pass\n"));
    TargetsNamed("d", 1);
    ASSERT_TRUE(manager->Run(task->GetId()));
    ASSERT_TRUE(WaitForFile(looping));
    // The loop holds the lock from its next step on; nothing else waits for it.
    bool lost = false;
    for (int i = 0; i < 100 && !lost; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lost = SetHoldersRequest(true, false);
    }
    ASSERT_TRUE(lost) << "the loop's interpreter was not found holding the lock";
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(manager->Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1500));
    EXPECT_EQ(task->GetStrandedRunnerCount(), 0u);
    ExpectTheEngineRunsOn();
}

// A waiter of the holder's own interpreter that asked for the lock and went
// away leaves the holder giving it up and waiting for a taker that never
// comes: it goes on all the same (before the mend it waited until some other
// thread happened to want the lock).
TEST_F(Stops, AHolderAskedByAWaiterThatWentAwayGoesOn) {
    const fs::path computing = fs::path(result->GetResultPath()) / "computing";
    task->AddRunDecorator(Procedure("Compute", "import time\ndef QVMain():\n" + Marking(computing) +
                                                   "    end = time.monotonic() + 0.5\n"
                                                   "    while time.monotonic() < end: pass\n"));
    const int ends = recorder.Count(kEventRunTask, kCodeRunEnd);
    ASSERT_TRUE(manager->Run(task->GetId()));
    ASSERT_TRUE(WaitForFile(computing));
    bool asked = false;
    for (int i = 0; i < 100 && !asked; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        asked = SetHoldersRequest(true, true);
    }
    ASSERT_TRUE(asked) << "the run's interpreter was not found holding the lock";
    EXPECT_TRUE(recorder.WaitFor(kEventRunTask, kCodeRunEnd, ends + 1, std::chrono::milliseconds(5000)))
        << "the run did not go on";
    manager->Stop();
}

// A new temporary result of the same name, asked for while a stranded runner
// still writes into the old one, is refused within the bound; the old one is
// kept whole, and once the runner has gone the new one is made.
TEST_F(Stops, ANewResultIsRefusedWithinABoundWhileAStrandedRunnerHoldsTheOld) {
    PESResultManager* results = PESResultManager::Instance();
    PESTaskResult* old = results->CreateTempTaskResult("held");
    ASSERT_NE(old, nullptr);
    task->SetTaskResult(old);
    const fs::path marker = fs::path(old->GetResultPath()) / "asleep";
    task->AddRunDecorator(Procedure("Sleeper", SleeperAfterMarking(marker.string(), "2.5")));
    manager->SetStopTimeout(20);
    ASSERT_TRUE(manager->Run(task->GetId()));
    ASSERT_TRUE(WaitUntilAsleep(marker.string()));
    EXPECT_TRUE(manager->Stop());
    manager->SetStopTimeout(60000);
    ASSERT_EQ(task->GetStrandedRunnerCount(), 1u);

    const auto t0 = std::chrono::steady_clock::now();
    // Asked on a thread of its own, so that a wait without a bound fails the
    // test rather than hanging it (the error text is kept per thread).
    auto refused = std::async(std::launch::async, [&] {
        PESTaskResult* made = results->CreateTempTaskResult("held");
        return std::make_pair(made, QVLastError::Instance()->GetLastErrorText());
    });
    ASSERT_EQ(refused.wait_for(std::chrono::milliseconds(2000)), std::future_status::ready)
        << "the window would freeze";
    const auto waited = std::chrono::steady_clock::now() - t0;
    const auto [made, error] = refused.get();
    EXPECT_EQ(made, nullptr);
    EXPECT_GE(waited, PESResultManager::kCloseWait - std::chrono::milliseconds(5));
    EXPECT_EQ(error, "The procedure is running, please try later.");
    EXPECT_EQ(results->GetTempTaskResult("held"), old) << "the old result is kept";
    EXPECT_TRUE(fs::exists(marker)) << "and its folder is not emptied";

    ASSERT_TRUE(recorder.WaitFor(kEventRunner, kCodeRunnerEnd)) << "the script ends when its sleep does";
    EXPECT_EQ(old->GetAllLogger().size(), 1u) << "its log went to the old result";
    PESTaskResult* fresh = results->CreateTempTaskResult("held");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fs::exists(fs::path(fresh->GetResultPath()) / "asleep"));
    task->SetTaskResult(result.get());
    EXPECT_TRUE(results->CloseTempTaskResult("held"));
}

// The write side within a bound: nothing is taken when it passes, and a read
// lock taken on one thread may be given back on another.
TEST(ResultLock, AWriterWaitsForReadersWithinItsBound) {
    CReadWriteSync sync;
    std::thread([&] { sync.LockRead(); }).join();
    EXPECT_FALSE(sync.TryLockWrite(std::chrono::milliseconds(30)));
    auto reader = std::async(std::launch::async, [&] {
        sync.LockRead(); // not kept out by a writer that gave up
        sync.UnloadRead();
    });
    EXPECT_EQ(reader.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    auto writer = std::async(std::launch::async, [&] { return sync.TryLockWrite(std::chrono::seconds(5)); });
    EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout)
        << "kept out while the read lock is held";
    std::thread([&] { sync.UnloadRead(); }).join();
    ASSERT_EQ(writer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(writer.get());
    EXPECT_FALSE(sync.TryLockWrite(std::chrono::milliseconds(10))) << "one writer at a time";
    sync.UnloadWrite();
}
