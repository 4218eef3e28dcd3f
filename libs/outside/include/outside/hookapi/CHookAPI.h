// The system-call hooks of the network primitives (stand-in): the platform
// needs no hooks installed, so start-up's call is only recorded.
#pragma once

#include "outside/CallLog.h"

class CHookAPI {
public:
    static void InitHook() { OUTSIDE_RECORD("CHookAPI::InitHook"); }
};
