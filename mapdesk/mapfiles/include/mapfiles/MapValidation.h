// How a design map compares with the open workspace, apart from any window:
// the comparison of each map element with the workspace topology, the
// comparison of the configuration files the map carries with the workspace's,
// the rows the validate-map pane lists and what its row menu offers.
#pragma once

#include "canvas/CNetMap.h"

#include <functional>
#include <string>
#include <vector>

class GlobalDevstock;
class IDataFolder;

namespace mapfiles {

// The texts of the "Map Element" and "Configuration" cells.
inline constexpr const char* kUnchanged = "Unchanged";
inline constexpr const char* kChanged = "Changed";
inline constexpr const char* kNotInMap = "Not in Map";
inline constexpr const char* kNotInWorkspace = "Not in Workspace";
inline constexpr const char* kNotInMapAndWorkspace = "Not in Map & Workspace";
inline constexpr const char* kNotApplicable = "N/A";

// The device action of stored configuration files.
inline constexpr int kActionConfigFile = 18;

// Bits of a device's difference code; 0 means the element matches.
enum ElementDifference : int {
    kDiffNone = 0,
    kDiffNotInWorkspace = 1, // the workspace has no such device
    kDiffDeviceType = 2,     // the symbol's type is not the device's
    kDiffInterface = 4,      // a link of the map ends on an interface the device lacks
    kDiffLink = 8,           // the workspace has no link between the two ends
};

// The group of the device's own data in a difference's rows.
inline constexpr const char* kDeviceDataGroup = "Device Data";

// Compares the devices of one map with a workspace topology (null: no
// workspace, so no device is found in it).
class MapElementComparer {
public:
    MapElementComparer(const canvas::CNetMap& map, const GlobalDevstock* topo) : m_map(map), m_topo(topo) {}
    canvas::DeviceDifference Compare(const canvas::CCompDevice& device) const;
    // The comparer the map takes (CNetMap::CompareAllDevicesBetweenMapAndWorkspace).
    canvas::CNetMap::DeviceComparer AsComparer() const;

private:
    const canvas::CNetMap& m_map;
    const GlobalDevstock* m_topo;
};

// The "Configuration" text of two configuration files, either path empty
// when that side has none. Lines are compared with CR characters trimmed
// from both ends, so CR LF and LF line ends compare equal.
std::string CompareConfigFiles(const std::string& mapPath, const std::string& workspacePath);

// Where a device's configuration files are: the copy the map's page keeps
// in its side folder (empty for a page without a file or when the copy is
// missing), and the workspace's file in its data folder (empty without a
// topology, a valid device, a folder or a file).
std::string MapConfigPathOfDevice(const canvas::CNetMap& map, const std::string& device);
std::string WorkspaceConfigPathOfDevice(const GlobalDevstock* topo, const IDataFolder* folder,
                                        const std::string& device);
// The data folder of the open workspace's configurations: the baseline data
// folder of a shared workspace, else the configuration data folder.
const IDataFolder* WorkspaceConfigFolder();

// Whether devices of the type carry configuration files.
bool HasConfigFiles(int subType);

// One row of the validate-map pane.
struct ValidateRow {
    std::string device;
    std::string element;       // "Unchanged" or "Changed"
    std::string configuration; // one of the "Configuration" texts
    bool operator==(const ValidateRow&) const = default;
};

// The rows of the map's comparison table in name order: entries without a
// device on the map are left out; devices whose type has no configuration
// files get "N/A", the others configText of their name.
std::vector<ValidateRow> BuildValidateRows(const canvas::CNetMap& map,
                                           const std::function<std::string(const std::string&)>& configText);

// Which commands of the row menu apply to a row.
struct RowCommands {
    bool viewWorkspaceConfig = false;
    bool viewMapConfig = false;
    bool compareConfigs = false;
    bool viewElementDifference = false;
};
RowCommands CommandsOfRow(const ValidateRow& row);

} // namespace mapfiles
