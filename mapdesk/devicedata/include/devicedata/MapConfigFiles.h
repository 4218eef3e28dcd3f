// The configuration files a design map carries for its devices (copies kept
// in the map's own configuration folder, each named after the device's host
// name), apart from any window: which devices the clear and the copy
// dialogs list, and the files they work on.
#pragma once

#include "devicedata/ConfigClipIds.h"

#include <filesystem>
#include <string>
#include <vector>

namespace canvas {
class CNetMap;
}

namespace devicedata {

// One listed device: its host name, its symbol and the times of the map's
// copy and of the workspace's file ("Not in workspace" when there is none).
struct MapConfigRow {
    std::string host;
    int symbol = 0;
    std::string mapTime;
    std::string workspaceTime;
};

enum class MapConfigPurpose {
    Clear, // devices whose type has configuration files (device action 18)
    Copy,  // topology devices
};

using configclip::kNotInMapTime;

// The map's copy of the device's configuration file (whether it exists or
// not); empty for a map that has never been saved.
std::filesystem::path MapConfigFilePath(const canvas::CNetMap& map, const std::string& host);
// The map's copy of the device's file as MapConfigFilePath names it, when
// that is where it stays with every link resolved: a map's folders come from
// outside (a package, a folder someone unpacked), and a link planted in them
// must not make a clear delete, or a copy read or write, a file elsewhere.
// Empty, with why saying so, otherwise.
std::filesystem::path ContainedMapConfigFile(const canvas::CNetMap& map, const std::string& host,
                                             std::string& why);
// Deletes the map's copy of the device's file. True when it is gone (or was
// never there); false with why (the system's reason, or a copy outside the
// map's folder, which stays) when it is still there.
bool RemoveMapConfigFile(const canvas::CNetMap& map, const std::string& host, std::string& why);
// Copies the workspace's file of the device into the map (its time kept).
// True when the map carries the copy; false with why otherwise.
bool AttachWorkspaceConfigFile(const canvas::CNetMap& map, const std::string& host, std::string& why);
// The modification time of the map's copy, or "Not in map".
std::string MapConfigFileTime(const canvas::CNetMap& map, const std::string& host);
// The map's real devices, in map order, that fit the purpose and whose copy
// the map carries.
std::vector<MapConfigRow> MapConfigRows(const canvas::CNetMap& map, MapConfigPurpose purpose);

} // namespace devicedata
