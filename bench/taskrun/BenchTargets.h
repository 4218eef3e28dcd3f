// What the run benchmarks share: a device target that is only a name (as
// the scripts see it) and a watcher of the ends of runs and runners.
#pragma once

#include <Python.h>

#include "corelib/EventDispatcher.h"
#include "taskcore/QVPESRunParamTypeData.h"
#include "taskcore/TaskcoreEvents.h"

#include <atomic>
#include <string>
#include <utility>

namespace taskrunbench {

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
