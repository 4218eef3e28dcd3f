// The workspace topology ("workspace.db"): any file is opened or refused
// with a message, and a file that opens gives its topology, without a crash.
#pragma once

#include "Scratch.h"

#include "devstock/GlobalDevstock.h"
#include "topostore/WorkspaceDb.h"

#include <string>

namespace fuzzreaders {

inline std::string CheckTopology(const std::string& bytes) {
    if (bytes.size() > (4u << 20))
        return {};
    const std::string file = (Fresh("topology") / WorkspaceDb::kFileName).string();
    if (!WriteBytes(file, bytes))
        return "the input could not be written";
    std::string error;
    const std::unique_ptr<WorkspaceDb> db = WorkspaceDb::Open(file, false, error);
    if (!db)
        return error.empty() ? "a refused file gives no message" : std::string();
    GlobalDevstock topo;
    if (db->LoadTopology(topo))
        topo.GetDevices();
    db->GetSetting("name");
    db->GetSetting("identifier");
    return {};
}

} // namespace fuzzreaders
