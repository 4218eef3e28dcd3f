// What the map's highlight commands light up, worked out from the workspace
// apart from any window: the routing protocols a device's configuration runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace chartroom {

// The dynamic routing protocols a configuration starts ("ospf", "bgp",
// "eigrp", "rip", "isis"), each once, in the order they first appear.
std::vector<std::string> RoutingProtocolsOfConfig(std::string_view config);

} // namespace chartroom
