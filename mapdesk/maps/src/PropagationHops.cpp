// The hop records of a route propagation's result.
#include "maps/PropagationHops.h"

namespace maps {

// Turns a propagation result into records appended to out, which is not cleared first: one
// numbered record for each device, then one for each next hop worth reporting. The tests run in
// order and the first match decides, so a device off the map is reported as that even if its entry
// also changed.
void CollectPropagationHops(const PropagationResult& result, const std::set<std::string>& onMap,
                            int direction, std::vector<PropagationHop>& out) {
    for (const auto& [name, number] : result.deviceNumbers)
        out.push_back({name, {}, direction, number});
    for (const auto& [key, entry] : result.nextHops) {
        PropagationHop hop{entry.device, {}, direction, 0};
        if (!onMap.count(entry.device)) {
            hop.category = kHopDeviceNotOnMap;
        } else if (entry.state == 3) {
            hop.category = kHopChanged;
        } else if (entry.nextHopName.empty()) {
            hop.category = kHopNoNextHopName;
            hop.text = entry.nextHopAddress;
        } else if (!onMap.count(entry.nextHopName)) {
            hop.category = kHopNextHopNotOnMap;
            hop.text = entry.nextHopName + "(" + entry.nextHopAddress + ")";
        } else {
            // An unchanged entry with both ends on the map gets no record.
            continue;
        }
        out.push_back(hop);
    }
}

} // namespace maps
