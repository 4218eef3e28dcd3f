// What the run benchmarks share: a scratch system and home folder, a device
// target that is only a name (as the scripts see it) and a watcher of the
// ends of runs and runners.
#pragma once

#include <Python.h>

#include "corelib/EventDispatcher.h"
#include "taskcore/QVPESRunParamTypeData.h"
#include "taskcore/TaskcoreEvents.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace taskrunbench {

// A new folder `<name>-XXXXXX` under the temporary folder with the system
// and home folders the engine reads (named in the environment), and the
// result page templates copied in when `templates` names them.
inline std::filesystem::path ScratchRoot(const char* name, const char* templates = nullptr) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    const char* made = mkdtemp(pattern.data());
    const fs::path r(made ? made : pattern);
    fs::create_directories(r / "system" / "resource");
    fs::create_directories(r / "home");
    if (templates) {
        fs::create_directories(r / "system" / "taskcore");
        std::error_code ec;
        fs::copy(templates, r / "system" / "taskcore" / "ProcedureResultTemplate",
                 fs::copy_options::recursive, ec);
    }
    setenv("MAPDESK_SYSTEM_DIR", (r / "system").c_str(), 1);
    setenv("MAPDESK_HOME", (r / "home").c_str(), 1);
    return r;
}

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
    // An order, as the task result keys its target pages by value.
    int Compare(const QVPESRunParamTypeDataBase* other) const override {
        auto* o = dynamic_cast<const BenchDevice*>(other);
        return o ? m_name.compare(o->m_name) : GetType() - other->GetType();
    }
    std::string GetShowName() const override { return m_name; }

private:
    std::string m_name;
};

struct EndWatcher : EventSubscriber {
    std::atomic<int> ends{0};
    std::atomic<int> runnerEnds{0};
    EndWatcher() {
        EventDispatcher::Instance()->Register(taskcore::kEventRunTask, this);
        EventDispatcher::Instance()->Register(taskcore::kEventRunner, this);
    }
    ~EndWatcher() override { EventDispatcher::Instance()->UnRegister(this); }
    void OnPublishAfter(PublishData d) override {
        if (d.nPublisherID == taskcore::kEventRunTask && d.nCode == taskcore::kCodeRunEnd)
            ++ends;
        if (d.nPublisherID == taskcore::kEventRunner && d.nCode == taskcore::kCodeRunnerEnd)
            ++runnerEnds;
    }
};

} // namespace taskrunbench
