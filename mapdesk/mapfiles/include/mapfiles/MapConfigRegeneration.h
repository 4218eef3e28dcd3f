// Regenerating a map's stored configuration files from the workspace, apart
// from any window: the modification times the dialog lists and the copies it
// makes into the map's configuration folder.
#pragma once

#include <string>
#include <vector>

class GlobalDevstock;
class IDataFolder;
namespace canvas {
class CNetMap;
}

namespace mapfiles {

inline constexpr const char* kNotInWorkspaceTime = "Not in workspace";
inline constexpr const char* kNotInMapTime = "Not in map";

// The time of the device's configuration file in the workspace, or "Not in
// workspace"; of the map's copy, or "Not in map".
std::string WorkspaceConfigFileTime(const GlobalDevstock* topo, const IDataFolder* folder,
                                    const std::string& device);
std::string MapConfigFileTime(const canvas::CNetMap& map, const std::string& device);

// Copies each listed device's workspace file over the map's copy (through a
// temporary file, so a copy cut short never replaces the map's). Devices the
// workspace has no file for keep the map's copy; a copy that fails is
// skipped. Returns how many were copied.
int CopyWorkspaceConfigsToMap(const canvas::CNetMap& map, const IDataFolder& folder,
                              const std::vector<std::string>& devices);

} // namespace mapfiles
