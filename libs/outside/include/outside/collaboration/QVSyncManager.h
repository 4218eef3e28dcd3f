// The synchronisation manager of shared workspaces (stand-in): shared server
// workspaces are not available on this platform; it only records.
#pragma once

#include "outside/CallLog.h"

#include <string>

class QVSyncManager {
public:
    static QVSyncManager* Instance() {
        static QVSyncManager manager;
        return &manager;
    }
    void OnSyncNotice(int value) { OUTSIDE_RECORD("QVSyncManager::OnSyncNotice " + std::to_string(value)); }
};
