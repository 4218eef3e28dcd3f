// Document-node registries of the document model (stand-in).
#pragma once

#include "outside/CallLog.h"

class NodeFactoryRegistry {
public:
    static void Cleanup() { OUTSIDE_RECORD("NodeFactoryRegistry::Cleanup"); }
};

class NodeIndexManager {
public:
    static void Destroy() { OUTSIDE_RECORD("NodeIndexManager::Destroy"); }
};
