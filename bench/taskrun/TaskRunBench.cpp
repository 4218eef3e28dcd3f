// What a run costs: a procedure whose body only returns, over 1,000 device
// targets, one pass, 4 threads, with its logs and index written; beside it the
// same body called 1,000 times in one plain interpreter. The ratio of the two
// rates is the engine's overhead per run (sub-interpreter, import, log).
#include <Python.h>

#include "corelib/EventDispatcher.h"
#include "corelib/QVFileSystem.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/PythonHelper.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreEvents.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kTargets = 1000;
const char* kBody = "def QVMain(dev:CDevice):\n    return\n";

class BenchDevice : public QVPESRunParamTypeDataBase {
public:
    explicit BenchDevice(std::string name = "") : m_name(std::move(name)) {}
    int GetType() const override { return 9100; }
    const char* GetTypeName() override { return "BenchDevice"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new BenchDevice; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override {
        auto* o = dynamic_cast<BenchDevice*>(other);
        return o ? (o->m_name = m_name, true) : false;
    }
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeDevice; }
    bool GetPyObj(PyObject*& obj) override {
        obj = PyUnicode_FromString(m_name.c_str());
        return obj != nullptr;
    }
    int Compare(const QVPESRunParamTypeDataBase* other) const override { return other == this ? 0 : 1; }

private:
    std::string m_name;
};

struct EndWatcher : EventSubscriber {
    std::atomic<bool> ended{false};
    EndWatcher() { EventDispatcher::Instance()->Register(taskcore::kEventRunTask, this); }
    ~EndWatcher() override { EventDispatcher::Instance()->UnRegister(this); }
    void OnPublishAfter(PublishData d) override {
        if (d.nCode == taskcore::kCodeRunEnd)
            ended = true;
    }
};

fs::path Root() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "taskrun-bench-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        const fs::path r(made ? made : pattern);
        fs::create_directories(r / "system" / "resource");
        fs::create_directories(r / "home");
        setenv("MAPDESK_SYSTEM_DIR", (r / "system").c_str(), 1);
        setenv("MAPDESK_HOME", (r / "home").c_str(), 1);
        return r;
    }();
    return root;
}

void BM_EngineRuns(benchmark::State& state) {
    Root();
    QVPESRunManager* manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
    QVPESRunTask* task = manager->GetRunTask(0);
    QVPESLocation location;
    location.SetAnchorId(2);
    location.SetCatalogName(QVPESCatalogName("\\Bench"));
    location.SetName(QVPESName("Empty"));
    fs::create_directories(fs::path(location.GetFilePath()).parent_path());
    std::ofstream(location.GetFilePath()) << "CDevice = str\n" << kBody;

    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        task->ClearAll();
        PESTaskResult result;
        const fs::path folder = Root() / ("result" + std::to_string(round++));
        fs::create_directories(folder);
        result.SetResultPath(folder.string());
        task->SetTaskResult(&result);
        task->SetFirstDataFolder("/bench", false);
        task->SetSecondDataFolder(false, "", false);
        task->SetThreadCount(4);
        task->AddRunDecorator(location);
        for (int i = 0; i < kTargets; ++i)
            task->AddTargetData(new BenchDevice("dev" + std::to_string(i)), true);
        EndWatcher watcher;
        state.ResumeTiming();

        if (!manager->Run(0)) {
            state.SkipWithError("the run did not start");
            break;
        }
        while (!watcher.ended || manager->IsRunning())
            std::this_thread::sleep_for(std::chrono::microseconds(200));

        state.PauseTiming();
        task->SetTaskResult(nullptr);
        task->ClearAll();
        fs::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTargets);
    state.counters["runs_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kTargets), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PlainPythonCalls(benchmark::State& state) {
    Root();
    QVPyPGlobalSet::Instance();
    PythonHelper::GilLock lock;
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* done = PyRun_String((std::string("CDevice = str\n") + kBody).c_str(), Py_file_input, globals, globals);
    Py_XDECREF(done);
    PyObject* entry = PyDict_GetItemString(globals, "QVMain");
    for (auto _ : state) {
        for (int i = 0; i < kTargets; ++i) {
            PyObject* arg = PyUnicode_FromString("dev");
            PyObject* r = PyObject_CallOneArg(entry, arg);
            Py_XDECREF(r);
            Py_DECREF(arg);
        }
    }
    Py_DECREF(globals);
    state.SetItemsProcessed(state.iterations() * kTargets);
    state.counters["runs_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kTargets), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainPythonCalls)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QVPyPGlobalSet::Destroy();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
