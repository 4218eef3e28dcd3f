// Uploading map files to the workspace server (stand-in): only a shared
// server workspace offers it, and those are not available on this platform:
// it says so once and fails.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <set>
#include <string>

namespace outside {

class MapUpload {
public:
    static constexpr const char* kFeature = "Uploading maps to the server";
    // Sends the files to the server; true when all arrived.
    static bool UploadMapFiles(const std::set<std::string>& paths) {
        OUTSIDE_RECORD("MapUpload::UploadMapFiles");
        return TellNotAvailable(kFeature);
    }
};

} // namespace outside
