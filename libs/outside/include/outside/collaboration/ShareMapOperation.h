// Shared maps of a shared server workspace (stand-in): fetching a shared map
// that is missing locally and putting a saved one back on the server. Shared
// server workspaces are not available on this platform: each says so once
// and fails.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class CWnd;

class CShareMapOperation {
public:
    static constexpr const char* kSharedMaps = "Shared maps of a server workspace";
    // Makes a shared map that is missing locally available; true when it is.
    static bool CheckShareMapSilent(const std::string& path) {
        OUTSIDE_RECORD("CShareMapOperation::CheckShareMapSilent");
        return outside::TellNotAvailable(kSharedMaps);
    }
    // Puts a saved shared map on the server (flag, parent window).
    static bool CheckShareMapSave(const std::string& path, bool flag, CWnd* parent) {
        OUTSIDE_RECORD("CShareMapOperation::CheckShareMapSave");
        return outside::TellNotAvailable(kSharedMaps);
    }
    // Sends a map of the workspace's shared-maps folder to the server.
    static bool UpdateSharedMapFile(const std::string& path, bool flag) {
        OUTSIDE_RECORD("CShareMapOperation::UpdateSharedMapFile");
        return outside::TellNotAvailable(kSharedMaps);
    }
};
