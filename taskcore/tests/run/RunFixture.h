// The run tests' shared fixture: a device target whose Python form is its
// name, a recorder of run events, and a run task with a fresh result folder.
#pragma once

#include "RunEnv.h"

#include "corelib/CMarkup.h"
#include "corelib/EventDispatcher.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreEvents.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <sys/syscall.h>

namespace runtest {

using namespace taskcore;
namespace fs = std::filesystem;

// A device target as the map side would give it; its Python form is its name.
class TestDevice : public QVPESRunParamTypeDataBase {
public:
    explicit TestDevice(std::string name = "") : m_name(std::move(name)) {}
    int GetType() const override { return 9001; }
    const char* GetTypeName() override { return "TestDevice"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new TestDevice; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override {
        auto* o = dynamic_cast<TestDevice*>(other);
        if (!o)
            return false;
        o->m_name = m_name;
        return true;
    }
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeDevice; }
    bool GetPyObj(PyObject*& obj) override {
        obj = PyUnicode_FromString(m_name.c_str());
        return obj != nullptr;
    }
    int Compare(const QVPESRunParamTypeDataBase* other) const override {
        auto* o = dynamic_cast<const TestDevice*>(other);
        return o ? m_name.compare(o->m_name) : 1;
    }
    std::string GetShowName() const override { return m_name; }

private:
    std::string m_name;
};

// Records the run events in order and lets a test wait for one.
struct Recorder : EventSubscriber {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::pair<int, int>> events;
    Recorder() {
        EventDispatcher::Instance()->Register(kEventRunTask, this);
        EventDispatcher::Instance()->Register(kEventRunner, this);
    }
    ~Recorder() override { EventDispatcher::Instance()->UnRegister(this); }
    void OnPublishAfter(PublishData d) override {
        std::lock_guard l(m);
        events.emplace_back(d.nPublisherID, d.nCode);
        cv.notify_all();
    }
    int Count(int id, int code) {
        std::lock_guard l(m);
        return static_cast<int>(std::count(events.begin(), events.end(), std::make_pair(id, code)));
    }
    bool WaitFor(int id, int code, int times = 1,
                 std::chrono::milliseconds bound = std::chrono::milliseconds(60000)) {
        std::unique_lock l(m);
        return cv.wait_for(l, bound, [&] {
            return std::count(events.begin(), events.end(), std::make_pair(id, code)) >= times;
        });
    }
};

// The engine's one run task. Its id is 0 in a fresh process; an engine made
// anew (after QVPyPGlobalSet::Destroy) numbers on.
inline QVPESRunTask* EngineTask() {
    QVPESRunManager* manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
    for (int id = 0; id < 1000; ++id)
        if (QVPESRunTask* task = manager->GetRunTask(id))
            return task;
    return nullptr;
}

class Runs : public ::testing::Test {
protected:
    void SetUp() override {
        manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
        ASSERT_NE(manager, nullptr);
        task = EngineTask();
        ASSERT_NE(task, nullptr);
        task->ClearAll();
        task->SetFirstDataFolder("/data/first", true);
        task->SetSecondDataFolder(false, "/data/second", false);
        task->SetThreadCount(4);
        result = std::make_unique<PESTaskResult>();
        result->SetResultPath(
            runtest::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()).string());
        task->SetTaskResult(result.get());
    }
    void TearDown() override {
        manager->Stop();
        task->ClearAll();
        task->SetTaskResult(nullptr);
    }

    QVPESLocation Procedure(const std::string& name, const std::string& script) {
        QVPESLocation location;
        location.SetAnchorId(2);
        location.SetCatalogName(QVPESCatalogName("\\Lab"));
        location.SetName(QVPESName(name));
        location.SetType(enumQVPESTypeProcedure);
        runtest::WriteFile(location.GetFilePath(), script);
        return location;
    }

    void Targets(std::initializer_list<const char*> names) {
        for (const char* n : names)
            ASSERT_TRUE(task->AddTargetData(new TestDevice(n), true));
    }

    // Runs the task and waits for its end.
    void RunToEnd() {
        const int ends = recorder.Count(kEventRunTask, kCodeRunEnd);
        ASSERT_TRUE(manager->Run(task->GetId()));
        ASSERT_TRUE(recorder.WaitFor(kEventRunTask, kCodeRunEnd, ends + 1));
        for (int i = 0; i < 6000 && manager->IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(manager->IsRunning());
    }

    // The saved run log of log id `id`.
    CMarkup Log(int id) {
        CMarkup xml;
        EXPECT_TRUE(xml.Load(fs::path(result->GetResultPath()) / (std::to_string(id) + ".xml"))) << id;
        return xml;
    }

    static std::string AllText(const PESLogger& logger) {
        std::string all;
        for (auto* e : logger.GetAllEntities())
            if (auto* t = dynamic_cast<PESLogEntityText*>(e))
                all += std::to_string(t->GetLevel()) + ":" + t->GetText() + "\n";
        return all;
    }

    std::string LogText(int id) {
        PESLogger logger(id, nullptr);
        EXPECT_TRUE(logger.LoadFromFile(result->GetResultPath(), true));
        return AllText(logger);
    }

    QVPESRunManager* manager = nullptr;
    QVPESRunTask* task = nullptr;
    std::unique_ptr<PESTaskResult> result;
    Recorder recorder;
};

// A Python string literal of `text`.
inline std::string PythonQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out + "'";
}

// A procedure that writes its thread's id into `marker` and then sleeps for
// `seconds`, with WaitUntilAsleep: a stop is known to meet the script inside
// its sleep, not on the steps between the marker and the call.
inline std::string SleeperAfterMarking(const std::string& marker, const std::string& seconds) {
    return "import threading, time\ndef QVMain():\n"
           "    with open(" +
           PythonQuote(marker) +
           ", 'w') as f:\n"
           "        f.write(str(threading.get_native_id()))\n"
           "    time.sleep(" +
           seconds + ")\n";
}

// Waits until the thread whose id `marker` holds is blocked in the kernel's
// sleep (what /proc says it is calling).
inline bool WaitUntilAsleep(const std::string& marker,
                            std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + bound;
    const std::string sleeping = std::to_string(SYS_clock_nanosleep) + " ";
    while (std::chrono::steady_clock::now() < until) {
        std::string tid;
        if (std::ifstream in(marker); in && std::getline(in, tid) && !tid.empty()) {
            std::string call;
            std::ifstream syscall("/proc/self/task/" + tid + "/syscall");
            if (std::getline(syscall, call) && call.rfind(sleeping, 0) == 0)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace runtest
