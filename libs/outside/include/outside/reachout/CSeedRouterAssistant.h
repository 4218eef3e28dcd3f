// Discovery's seed-router assistant (stand-in).
#pragma once

#include "outside/CallLog.h"

class CSeedRouterAssistant {
public:
    static CSeedRouterAssistant* Instance() {
        // Built on the first call and shared afterwards, so callers must not delete it.
        static CSeedRouterAssistant instance;
        return &instance;
    }
    // The shared instance stays usable afterwards.
    static void CleanUp() { OUTSIDE_RECORD("CSeedRouterAssistant::CleanUp"); }
};
