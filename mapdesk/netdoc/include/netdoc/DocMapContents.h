// What the documentation reads of one map page: its devices, the interfaces
// its links end on, and the texts that lines join to its devices.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace canvas {
class CNetMap;
}

namespace netdoc {

// The workspace names of the page's devices, in page order (repeats kept).
std::vector<std::string> MapDeviceNames(const canvas::CNetMap& map);
// (device, interface) for every link end that names an interface.
std::vector<std::pair<std::string, std::string>> MapDeviceInterfaces(const canvas::CNetMap& map);
// The texts of the page's text boxes that a line joins to a device, by the
// device's workspace name; a text joined to a switch port is filed under
// its switch. Empty texts and nameless devices are left out.
std::map<std::string, std::set<std::string>> LinkedDeviceTexts(const canvas::CNetMap& map);

} // namespace netdoc
