// What a run costs: a procedure whose body only returns, over 1,000 device
// targets, one pass, with its logs and index written, on 1 and on 4 pool
// threads; beside it, in the same run, the floor (the same body called 1,000
// times in one python3 process, start-up included) and one python3 -c process
// per device, 4 at a time. Then how long 39 trivial runs take beside one run
// that computes for a second, and how long a thread of the main interpreter
// waits for the interpreter lock meanwhile, against the same alone. Last, how
// long a stop takes with 10,000 runs queued, and how long the 8 pool threads
// of a new engine take to begin their runs beside a loop that computes
// (against the same runs that only return).
#include "BenchTargets.h"
#include "corelib/EventDispatcher.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreEvents.h"

#include <Python.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using taskrunbench::BenchDevice;
using taskrunbench::EndWatcher;

namespace {

constexpr int kTargets = 1000;
constexpr int kStopTargets = 10000;
const char* kBody = "def QVMain(dev:CDevice):\n    return\n";

// One run computes for a second (the target "dev0"); every other returns.
const char* kBusyBody = "import time\n"
                        "def QVMain(dev:CDevice):\n"
                        "    if dev == 'dev0':\n"
                        "        end = time.monotonic() + 1.0\n"
                        "        while time.monotonic() < end: pass\n";
constexpr int kBeside = 39;

struct BesideFigures {
    double trivial = 0;  // seconds until the 39 trivial runs ended
    double mainWait = 0; // seconds a thread of the main interpreter waited for the lock
};

fs::path Root() {
    static const fs::path root = taskrunbench::ScratchRoot("taskrun-bench");
    return root;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

class EngineBench {
public:
    EngineBench() {
        Root();
        m_manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
        m_task = m_manager->GetRunTask(0);
        m_location.SetAnchorId(2);
        m_location.SetCatalogName(QVPESCatalogName("\\Bench"));
        m_location.SetName(QVPESName("Empty"));
        fs::create_directories(fs::path(m_location.GetFilePath()).parent_path());
        std::ofstream(m_location.GetFilePath()) << "CDevice = str\n" << kBody;
    }

    // Seconds from Run to the end of the run, logs and index written; 0 when it failed.
    double Run(int threads, int targets) {
        PESTaskResult result;
        const fs::path folder = Prepare(result, threads, targets);
        const int before = m_watcher.ends;
        const auto t0 = Clock::now();
        if (!m_manager->Run(0))
            return 0;
        while (m_watcher.ends == before || m_manager->IsRunning())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        const double s = Seconds(Clock::now() - t0);
        const bool complete = result.GetAllLogger().size() == static_cast<size_t>(targets) &&
                              fs::exists(folder / (std::to_string(targets) + ".xml"));
        Finish(folder);
        return complete ? s : 0;
    }

    // The 39 trivial runs on 4 threads, beside the busy run or alone.
    BesideFigures Beside(bool withBusy) {
        PESTaskResult result;
        const fs::path folder = Prepare(result, 4, 0);
        QVPESLocation busy = m_location;
        busy.SetName(QVPESName("Busy"));
        std::ofstream(busy.GetFilePath()) << "CDevice = str\n" << kBusyBody;
        m_task->RemoveAllRunDecorator();
        m_task->AddRunDecorator(busy);
        for (int i = withBusy ? 0 : 1; i <= kBeside; ++i)
            m_task->AddTargetData(new BenchDevice("dev" + std::to_string(i)), true);
        const int before = m_watcher.ends, runnersBefore = m_watcher.runnerEnds;
        BesideFigures f;
        const auto t0 = Clock::now();
        if (!m_manager->Run(0))
            return f;
        while (m_watcher.runnerEnds - runnersBefore < kBeside && Clock::now() - t0 < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        f.trivial = Seconds(Clock::now() - t0);
        const auto w0 = Clock::now();
        PyGILState_STATE gil = PyGILState_Ensure();
        f.mainWait = Seconds(Clock::now() - w0);
        PyGILState_Release(gil);
        while (m_watcher.ends == before || m_manager->IsRunning())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        Finish(folder);
        return f;
    }

    // Seconds that Stop takes with `targets` runs queued on 4 threads.
    double Stop(int targets) {
        PESTaskResult result;
        const fs::path folder = Prepare(result, 4, targets);
        if (!m_manager->Run(0))
            return 0;
        const auto t0 = Clock::now();
        m_manager->Stop();
        const double s = Seconds(Clock::now() - t0);
        Finish(folder);
        return s;
    }

private:
    fs::path Prepare(PESTaskResult& result, int threads, int targets) {
        m_task->ClearAll();
        const fs::path folder = Root() / ("result" + std::to_string(m_round++));
        fs::create_directories(folder);
        result.SetResultPath(folder.string());
        m_task->SetTaskResult(&result);
        m_task->SetFirstDataFolder("/bench", false);
        m_task->SetSecondDataFolder(false, "", false);
        m_task->SetThreadCount(threads);
        m_task->AddRunDecorator(m_location);
        for (int i = 0; i < targets; ++i)
            m_task->AddTargetData(new BenchDevice("dev" + std::to_string(i)), true);
        return folder;
    }
    void Finish(const fs::path& folder) {
        m_task->SetTaskResult(nullptr);
        m_task->ClearAll();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    QVPESRunManager* m_manager;
    QVPESRunTask* m_task;
    QVPESLocation m_location;
    EndWatcher m_watcher;
    int m_round = 0;
};

// A new engine (its pool threads make new interpreters): seconds until each
// of its 8 pool threads has begun a run, the runs looping when `busy` (the
// first that begins keeps the lock from the others), else only returning.
double BeginOnEveryThread(bool busy) {
    QVPyPGlobalSet::Destroy();
    QVPESRunManager* manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
    QVPESRunTask* task = nullptr;
    for (int id = 0; id < 1000 && !task; ++id)
        task = manager->GetRunTask(id);
    if (!task)
        return 0;
    const fs::path marks = Root() / (busy ? "begun-busy" : "begun-alone");
    fs::remove_all(marks); // a sample before left its marks
    fs::create_directories(marks);
    QVPESLocation location;
    location.SetAnchorId(2);
    location.SetCatalogName(QVPESCatalogName("\\Bench"));
    location.SetName(QVPESName(busy ? "BeginLoop" : "BeginReturn"));
    std::ofstream(location.GetFilePath())
        << "CDevice = str\ndef QVMain(dev:CDevice):\n    open('" << marks.string()
        << "/' + str(__import__('threading').get_ident()), 'wb').close()\n"
        << (busy ? "    while True: pass\n" : "");
    PESTaskResult result;
    const fs::path folder = Root() / (busy ? "begin-busy" : "begin-alone");
    fs::create_directories(folder);
    result.SetResultPath(folder.string());
    task->SetTaskResult(&result);
    task->SetFirstDataFolder("/bench", false);
    task->SetSecondDataFolder(false, "", false);
    task->SetThreadCount(8);
    task->AddRunDecorator(location);
    for (int i = 0; i < 16; ++i)
        task->AddTargetData(new BenchDevice("dev" + std::to_string(i)), true);
    const auto count = [&] { return std::distance(fs::directory_iterator(marks), fs::directory_iterator{}); };
    const auto t0 = Clock::now();
    if (!manager->Run(task->GetId()))
        return 0;
    while (count() < 8 && Clock::now() - t0 < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double s = count() >= 8 ? Seconds(Clock::now() - t0) : 0;
    manager->Stop();
    task->SetTaskResult(nullptr);
    task->ClearAll();
    return s;
}

// The python3 that matches the embedded interpreter (a wrapper on the path,
// such as a version manager's shim, would add its own start-up to every figure).
std::string Python3() {
    if (const char* chosen = std::getenv("MAPDESK_BENCH_PYTHON"))
        return chosen;
    const std::string same =
        "/usr/bin/python" + std::to_string(PY_MAJOR_VERSION) + "." + std::to_string(PY_MINOR_VERSION);
    return access(same.c_str(), X_OK) == 0 ? same : "python3";
}

pid_t Spawn(const std::string& code) {
    static const std::string python = Python3();
    std::string program = python, dashC = "-c", text = code;
    char* argv[] = {program.data(), dashC.data(), text.data(), nullptr};
    pid_t pid = 0;
    return posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

bool Wait(pid_t pid) {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string BodyScript() {
    return std::string("CDevice = str\n") + kBody;
}

// The floor: one python3 process that calls the body once per device.
double OneProcess() {
    const auto t0 = Clock::now();
    const bool ok = Wait(
        Spawn(BodyScript() + "for i in range(" + std::to_string(kTargets) + "):\n    QVMain('dev%d' % i)\n"));
    return ok ? Seconds(Clock::now() - t0) : 0;
}

// One python3 -c per device, `parallel` at a time.
double ProcessPerDevice(int parallel) {
    const auto t0 = Clock::now();
    std::vector<pid_t> running;
    bool ok = true;
    for (int i = 0; i < kTargets; ++i) {
        if (static_cast<int>(running.size()) == parallel) {
            int status = 0;
            const pid_t done = wait(&status);
            ok = ok && done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            running.erase(std::remove(running.begin(), running.end(), done), running.end());
        }
        running.push_back(Spawn(BodyScript() + "QVMain('dev" + std::to_string(i) + "')\n"));
    }
    for (pid_t p : running)
        ok = Wait(p) && ok;
    return ok ? Seconds(Clock::now() - t0) : 0;
}

// The shortest of `times` measurements (and `best` so far); 0 when all failed.
double Best(int times, const auto& measure, double best = 0) {
    for (int i = 0; i < times; ++i) {
        const double s = measure();
        if (s > 0 && (best == 0 || s < best))
            best = s;
    }
    return best;
}

double Rate(double seconds, int runs = kTargets) {
    return seconds > 0 ? runs / seconds : 0;
}

void Row(const char* what, double seconds) {
    std::printf("  %-52s %9.1f ms %10.0f runs/s\n", what, seconds * 1000, Rate(seconds));
}

} // namespace

int main(int argc, char** argv) {
    // With "--threads N" only the engine runs, on N threads (for profiling).
    if (argc == 3 && std::string(argv[1]) == "--threads") {
        EngineBench engine;
        const int threads = std::atoi(argv[2]);
        engine.Run(threads, kTargets);
        Row("engine", Best(5, [&] { return engine.Run(threads, kTargets); }));
        QVPyPGlobalSet::Destroy();
        return 0;
    }
    // With "--beside N" only the trivial runs beside a busy one, N samples,
    // each with its own floor (the same runs alone): the spread of the ratio.
    if (argc == 3 && std::string(argv[1]) == "--beside") {
        EngineBench engine;
        engine.Beside(false);
        std::vector<double> ratios;
        for (int i = 0; i < std::atoi(argv[2]); ++i) {
            const BesideFigures a = engine.Beside(false), b = engine.Beside(true);
            ratios.push_back(a.trivial > 0 ? b.trivial / a.trivial : 0);
            std::printf("  sample %2d: %6.1f / %6.1f ms, ratio %6.2f\n", i + 1, a.trivial * 1000,
                        b.trivial * 1000, ratios.back());
        }
        std::sort(ratios.begin(), ratios.end());
        if (!ratios.empty())
            std::printf("  ratio min / median / max: %6.2f / %6.2f / %6.2f  (target: at most 10)\n",
                        ratios.front(), ratios[ratios.size() / 2], ratios.back());
        QVPyPGlobalSet::Destroy();
        return 0;
    }
    // With "--begin N" only the first runs of 8 new pool threads, N samples
    // each alone and beside the loops that begin first.
    if (argc == 3 && std::string(argv[1]) == "--begin") {
        { EngineBench engine; } // the scratch system and the bench catalog
        for (int i = 0; i < std::atoi(argv[2]); ++i) {
            const double a = BeginOnEveryThread(false), b = BeginOnEveryThread(true);
            std::printf("  sample %2d: begun alone / beside loops %6.1f / %6.1f ms\n", i + 1, a * 1000,
                        b * 1000);
        }
        QVPyPGlobalSet::Destroy();
        return 0;
    }
    int failures = 0;
    double first1 = 0, engine1 = 0, engine4 = 0, stop = 0;
    BesideFigures alone, beside;
    {
        EngineBench engine;
        first1 = engine.Run(1, kTargets); // includes making the thread's interpreter
        engine.Run(4, kTargets);          // and those of the other three threads
        // Alternated, so that a change in the machine's load meets both alike.
        for (int i = 0; i < 11; ++i) {
            engine1 = Best(
                1, [&] { return engine.Run(1, kTargets); }, engine1);
            engine4 = Best(
                1, [&] { return engine.Run(4, kTargets); }, engine4);
        }
        engine.Beside(false);
        alone = engine.Beside(false);
        beside = engine.Beside(true);
        stop = engine.Stop(kStopTargets);
    }
    const double begunAlone = BeginOnEveryThread(false), begunBusy = BeginOnEveryThread(true);
    const double floor = Best(5, OneProcess);
    const double perDevice = ProcessPerDevice(4);

    std::printf("taskrun: a procedure whose body only returns, %d device targets, one pass, logs on"
                " (python3: %s)\n",
                kTargets, Python3().c_str());
    Row("engine, 1 pool thread", engine1);
    Row("engine, 4 pool threads", engine4);
    Row("engine, 1 pool thread, first run (interpreter made)", first1);
    Row("floor: one python3, the body called 1,000 times", floor);
    Row("one python3 -c per device, 4 at a time", perDevice);
    const double ratio1 = engine1 > 0 ? Rate(floor) / Rate(engine1) : 0;
    const double ratio4 = engine4 > 0 && engine1 > 0 ? Rate(engine4) / Rate(engine1) : 0;
    std::printf("  floor / engine on 1 thread (runs per second):   %6.2f  (target: at most 5)\n", ratio1);
    std::printf("  engine 4 threads / 1 thread (runs per second):  %6.2f  (target: at least 1)\n", ratio4);
    std::printf("  %d trivial runs alone / beside a run busy for 1 s: %6.1f / %6.1f ms, ratio %6.2f"
                "  (target: at most 10)\n",
                kBeside, alone.trivial * 1000, beside.trivial * 1000,
                alone.trivial > 0 ? beside.trivial / alone.trivial : 0);
    std::printf("  main interpreter's wait for the lock idle / beside it: %6.2f / %6.2f ms"
                "  (target: beside under 50 ms)\n",
                alone.mainWait * 1000, beside.mainWait * 1000);
    std::printf("  stop with %d runs queued:                   %6.1f ms (target: under 1000 ms)\n",
                kStopTargets, stop * 1000);
    std::printf("  8 pool threads' first runs begun, alone / beside a loop: %6.1f / %6.1f ms, ratio %6.2f"
                "  (target: at most 10, beside under 1000 ms)\n",
                begunAlone * 1000, begunBusy * 1000, begunAlone > 0 ? begunBusy / begunAlone : 0);
    if (begunAlone <= 0 || begunBusy <= 0)
        ++failures;
    if (engine1 <= 0 || engine4 <= 0 || floor <= 0 || perDevice <= 0) {
        std::printf("  a measurement failed (a run did not complete or python3 did not run)\n");
        ++failures;
    }

    QVPyPGlobalSet::Destroy();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return failures;
}
