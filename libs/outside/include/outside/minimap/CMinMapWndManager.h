// Mini-map windows (stand-in): small read-only views of map files beside the
// main window. They are not available on this platform.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class CMinMapWndManager {
public:
    static constexpr const char* kMiniMaps = "Mini-map windows";
    // The single preview mini-map on a map file (path, true): not available here.
    static bool ShowPreviewMap(const std::string& path, bool show) {
        OUTSIDE_RECORD("CMinMapWndManager::ShowPreviewMap " + path);
        return outside::TellNotAvailable(kMiniMaps);
    }
};
