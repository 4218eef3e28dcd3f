// The hop records of a route propagation's result, for the route colour
// categories of the map: the devices' numbers, then the next-hop entries
// whose devices the map lacks or whose route changed.
#pragma once

#include "pathpanel/RoutePropagation.h"

#include <set>
#include <string>
#include <vector>

namespace maps {

struct PropagationHop {
    std::string device;
    std::string text;
    int direction = 0; // 1 the first analysis, 0 the second
    int category = 0;
    bool operator==(const PropagationHop&) const = default;
};

// Categories of next-hop entries, tested in this order.
enum PropagationCategory : int {
    kHopDeviceNotOnMap = 3,  // the entry's device is not on the map
    kHopChanged = 2,         // on the map, and the entry's state is 3
    kHopNoNextHopName = 6,   // text: the next-hop address
    kHopNextHopNotOnMap = 5, // text: name(address)
};

// Appends the records of the result to out; onMap holds the names of the
// map's devices.
void CollectPropagationHops(const PropagationResult& result, const std::set<std::string>& onMap,
                            int direction, std::vector<PropagationHop>& out);

} // namespace maps
