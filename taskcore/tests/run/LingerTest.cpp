// Interpreters kept by threads that runs left behind: they end soon after
// their threads do, with no run after them; runs and stops beside the ending
// are not harmed; and the program exits cleanly with such threads alive.
// Each case runs in a process of its own (this test program again, with that
// one test), where no interpreter of another test lingers beside it.
#include "RunFixture.h"

#include "../../src/run/RunInterpreter.h"
#include "../../src/run/RunSweeper.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

using namespace runtest;

namespace {

constexpr const char* kAlone = "TASKRUN_LINGER_ALONE";

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

// Runs the test LingerAlone.`name` in a child process, within `bound`;
// its exit status (-1 when it hung and was killed) and its output.
int RunAlone(const std::string& name, std::string& output, std::chrono::seconds bound) {
    const fs::path out = FreshDir("alone-" + name) / "output.txt";
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=LingerAlone." + name;
    char* argv[] = {exe.data(), filter.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(kAlone) + "=1");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &files, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return -2;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + bound;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    output = ReadFile(out);
    if (done == 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ExpectPassesAlone(const std::string& name) {
    std::string output;
    const int status = RunAlone(name, output, std::chrono::seconds(120));
    EXPECT_EQ(status, 0) << (status == -1 ? "hung; " : "") << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

class LingerAlone : public Runs {
protected:
    void SetUp() override {
        if (!std::getenv(kAlone))
            GTEST_SKIP() << "run in a process of its own by its Linger test";
        Runs::SetUp();
        folder = fs::path(result->GetResultPath());
    }
    void TearDown() override {
        if (std::getenv(kAlone))
            Runs::TearDown();
    }

    // A procedure whose run leaves a daemon thread running `body` (lines of
    // Python at one indent) and whose interpreter's end writes "ended-<dev>".
    QVPESLocation Leaver(const std::string& name, const std::string& body, const std::string& atEnd = "") {
        return Procedure(name, "import atexit, os, threading, time\nCDevice = str\n"
                               "def QVMain(dev:CDevice):\n"
                               "    def left():\n" +
                                   body +
                                   "    threading.Thread(target=left, daemon=True).start()\n"
                                   "    def ended():\n" +
                                   atEnd + "        open(os.path.join(" + PythonQuote(folder.string()) +
                                   ", 'ended-' + dev), 'wb').close()\n"
                                   "    atexit.register(ended)\n");
    }
    // Python lines of the thread: it waits for the file "go", then `then`.
    std::string UntilGo(const std::string& then = "        time.sleep(0.2)\n") const {
        return "        while not os.path.exists(" + PythonQuote((folder / "go").string()) +
               "):\n            time.sleep(0.01)\n" + then;
    }
    void Devices(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(task->AddTargetData(new TestDevice("d" + std::to_string(i)), true));
    }
    int Ended(int count) const {
        int n = 0;
        for (int i = 0; i < count; ++i)
            n += fs::exists(folder / ("ended-d" + std::to_string(i))) ? 1 : 0;
        return n;
    }
    void Go() const { WriteFile(folder / "go", ""); }
    void NewProcedure(const QVPESLocation& location) {
        task->RemoveAllRunDecorator();
        task->RemoveAllTargetData();
        task->AddRunDecorator(location);
    }

    fs::path folder;
};

} // namespace

TEST(Linger, InterpretersEndWithTheirThreadsWithNoRunAfter) {
    ExpectPassesAlone("EndWithTheirThreadsWithNoRunAfter");
}
TEST(Linger, RunsAndStopsBesideTheEndingAreNotHarmed) {
    ExpectPassesAlone("RunsAndStopsBesideTheEnding");
}
TEST(Linger, ExitWithThreadsStillRunningNeitherCrashesNorHangs) {
    ExpectPassesAlone("ExitWithThreadsStillRunning");
}
TEST(Linger, ASecondStopOfTheSweeperAfterOneThatRanOutOfTimeIsSafe) {
    ExpectPassesAlone("SecondSweeperStop");
}

// Threads that end 200 ms after "go", and then no run at all.
TEST_F(LingerAlone, EndWithTheirThreadsWithNoRunAfter) {
    NewProcedure(Leaver("Leaver", UntilGo()));
    Devices(3);
    task->SetThreadCount(1);
    RunToEnd();
    ASSERT_EQ(RunInterpreter::LingeringCount(), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(RunInterpreter::LingeringCount(), 3) << "their threads still run";
    EXPECT_EQ(Ended(3), 0);
    Go();
    EXPECT_TRUE(WaitUntil([] { return RunInterpreter::LingeringCount() == 0; }))
        << RunInterpreter::LingeringCount() << " still linger";
    EXPECT_EQ(Ended(3), 3) << "each interpreter was ended, its exit handlers run";
}

// While the sweeper ends interpreters (whose exit handlers give the lock up
// for a while), runs on several pool threads start and end, and one is stopped.
TEST_F(LingerAlone, RunsAndStopsBesideTheEnding) {
    const int left = RunInterpreter::kMaxLingering;
    NewProcedure(
        Leaver("Leaver", UntilGo("        time.sleep(0.01 * int(dev[1:]))\n"), "        time.sleep(0.1)\n"));
    Devices(left);
    task->SetThreadCount(4);
    RunToEnd();
    ASSERT_EQ(RunInterpreter::LingeringCount(), left);
    int logs = static_cast<int>(result->GetAllLogger().size());

    Go();
    NewProcedure(Procedure("Summer", "CDevice = str\ndef QVMain(dev:CDevice):\n"
                                     "    raise RuntimeError('%s=%d' % (dev, sum(range(100000))))\n"));
    Devices(4);
    for (int round = 0; round < 15; ++round) {
        RunToEnd();
        for (int id = logs + 1; id <= logs + 4; ++id) {
            const std::string text = LogText(id);
            EXPECT_EQ(Count(text, "RuntimeError: d"), 1u) << round << ": " << text;
            EXPECT_NE(text.find("=4999950000"), std::string::npos) << round << ": " << text;
        }
        logs += 4;
    }

    // A stop raised while interpreters are still being ended reaches its run.
    const fs::path looping = folder / "looping";
    NewProcedure(Procedure("Looper", "CDevice = str\ndef QVMain(dev:CDevice):\n    open(" +
                                         PythonQuote(looping.string()) +
                                         ", 'wb').close()\n"
                                         "    while True: pass\n"));
    Devices(2);
    ASSERT_TRUE(manager->Run(task->GetId()));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(looping); }));
    EXPECT_TRUE(manager->Stop());
    EXPECT_FALSE(manager->IsRunning());
    for (int id = logs + 1; id <= logs + 2; ++id)
        EXPECT_NE(LogText(id).find("The user cancel"), std::string::npos) << LogText(id);

    EXPECT_TRUE(WaitUntil([] { return RunInterpreter::LingeringCount() == 0; }))
        << RunInterpreter::LingeringCount() << " still linger";
    EXPECT_EQ(Ended(left), left);
}

// The program ends (the engine first, as the main frame's close does) while
// threads left behind sleep, compute, and end with their interpreter's end
// under way.
TEST_F(LingerAlone, ExitWithThreadsStillRunning) {
    NewProcedure(Leaver("Sleeper", "        while True:\n            time.sleep(0.05)\n"));
    Devices(2);
    task->SetThreadCount(2);
    RunToEnd();
    NewProcedure(Leaver("Spinner", "        x = 0\n        while True:\n            x += 1\n"));
    Devices(1);
    RunToEnd();
    NewProcedure(Leaver("Ender", UntilGo("        pass\n"), "        time.sleep(0.3)\n"));
    Devices(2);
    RunToEnd();
    ASSERT_EQ(RunInterpreter::LingeringCount(), 5);
    Go();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QVPyPGlobalSet::Destroy();
    manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
    task = EngineTask();
    task->SetTaskResult(nullptr);
    EXPECT_EQ(RunInterpreter::LingeringCount(), 3) << "those whose threads ended went with the engine";
    // The test program then exits with three interpreters whose threads run.
}

// An interpreter's exit handler keeps the sweeper's look going past the
// engine's wait: that Stop leaves the look to finish, and the next Stop (the
// next engine's end) waits for it again without a thread to join.
TEST_F(LingerAlone, SecondSweeperStop) {
    const fs::path ending = folder / "ending";
    NewProcedure(Leaver("Slow", UntilGo("        pass\n"),
                        "        open(" + PythonQuote(ending.string()) +
                            ", 'wb').close()\n        time.sleep(" +
                            std::to_string(RunSweeper::kStopWait.count() / 1000.0 + 2) + ")\n"));
    Devices(1);
    RunToEnd();
    ASSERT_EQ(RunInterpreter::LingeringCount(), 1);
    Go();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(ending); })) << "the sweeper ends the interpreter";
    const auto t0 = std::chrono::steady_clock::now();
    RunSweeper::Instance().Stop();
    EXPECT_GE(std::chrono::steady_clock::now() - t0, RunSweeper::kStopWait) << "the look was still under way";
    EXPECT_NO_THROW(RunSweeper::Instance().Stop());
    EXPECT_TRUE(WaitUntil([] { return RunInterpreter::LingeringCount() == 0; }));
    EXPECT_EQ(Ended(1), 1);
}
