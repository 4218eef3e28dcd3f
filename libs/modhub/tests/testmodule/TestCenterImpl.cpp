// The test module's centre: one object, created on first use, registered from
// a static initialiser when the module is loaded.
#include "TestCenter.h"

namespace {
class TestCenterImpl : public TestCenter {
public:
    static TestCenterImpl* GetInstance() {
        static TestCenterImpl instance;
        return &instance;
    }
    ~TestCenterImpl() override {
        if (m_counter)
            ++*m_counter;
    }
    int Answer() override { return 42; }
    void WatchDestruction(int* counter) override { m_counter = counter; }
    int OnDestroyCalls() override { return m_onDestroy; }
    void OnDestroy() override { ++m_onDestroy; }

private:
    int* m_counter = nullptr;
    int m_onDestroy = 0;
};
} // namespace

MODHUB_REGISTER_FACTORY(TestCenter, &TestCenterImpl::GetInstance)
