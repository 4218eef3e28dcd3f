// What linking along link groups draws: the devices and LANs that the
// groups' link ends reach through the workspace topology, the ends that
// reach something (the filter the linking runs under), and the loopback
// ports to extend. Worked out apart from any window.
#pragma once

#include "chartroom/AutoLinkFilter.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class GlobalDevstock;
class TopoDevice;

namespace chartroom {

struct LinkGroupReach {
    // The device names in sorted order, then (when there are fewer devices
    // than the limit) the LAN names in sorted order.
    std::vector<std::string> draw;
    // The ends that reached a neighbour: only links through them are drawn.
    AutoLinkGroupFilter filter;
    // Device name to its loopback interface named by an end.
    std::map<std::string, std::string> loopbackPorts;
};

// limit is "MapDesk" "AutoLayoutLimition": LANs are drawn only while the
// number of devices is smaller. An end with an address reaches a neighbour
// whose address facing it differs only when one of the neighbour's own
// addresses (a LAN's: its subnet) is in the end's network.
LinkGroupReach ReachLinkGroup(const GlobalDevstock& topo, const std::set<LinkEndEntry>& entries, int limit);

// The address a neighbour has of its own: its interfaces' (primary and
// secondary), or for a LAN named by its subnet that subnet.
std::vector<IpLocation> OwnLocations(const GlobalDevstock& topo, const TopoDevice& device);

} // namespace chartroom
