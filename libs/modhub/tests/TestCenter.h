// A centre implemented by a module that nothing links: its first Instance
// loads libmodhub_testmodule.so.
#pragma once

#include "modhub/CModhubBase.h"

class TestCenter : public CModhubBase {
    MODHUB_CENTRE(TestCenter, "TestCenter", "modhub_testmodule")
public:
    ~TestCenter() override = default;
    virtual int Answer() { return 0; }
    // The implementation counts its own destruction here.
    virtual void WatchDestruction(int* counter) {}
    virtual int OnDestroyCalls() { return 0; }
};
