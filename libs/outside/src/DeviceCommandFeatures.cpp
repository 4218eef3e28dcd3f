// The features behind the device commands that this platform cannot carry
// out, as their notices name them. Each command names a feature of its own,
// so choosing Ping and then Traceroute tells the engineer about each. Live
// access and the modules this platform lacks are "not available"; work of
// Mapdesk's own that is still to come is "not in this version" yet.
#include "outside/NotAvailable.h"

#include <map>

namespace outside {

namespace {

// Commands whose work is Mapdesk's own and not built yet.
const std::map<unsigned, const char*>& NotYetFeatures() {
    static const std::map<unsigned, const char*> features = {
        {33140, "Adding a device to a device group"},
        {33141, "Removing a device from a device group"},
        // The layer-2 map's work on the layer-2 tables the workspace keeps
        // (its tables themselves are shown by the map's stored-table window).
        {33366, "The layer-2 map's work on stored MAC tables"},
        {33534, "The layer-2 map's work on stored MAC tables"},
        {33446, "The layer-2 map's work on stored MAC tables"},
        {33447, "The layer-2 map's work on stored MAC tables"},
        {33368, "The layer-2 map's work on stored ARP tables"},
        {33533, "The layer-2 map's work on stored ARP tables"},
        {33443, "The layer-2 map's work on stored ARP tables"},
        {33444, "The layer-2 map's work on stored ARP tables"},
        {34055, "The layer-2 map's work on stored CDP tables"},
        {34056, "The layer-2 map's work on stored CDP tables"},
        {33498, "Modifying a switch of the layer-2 map"},
        {33376, "The layer-2 map's device tools"},
        {33612, "The layer-2 map's device tools"},
        {33620, "The layer-2 map's device tools"},
        {33621, "The layer-2 map's device tools"},
        {33644, "The layer-2 map's device tools"},
        {33645, "The layer-2 map's device tools"},
        {33646, "The layer-2 map's device tools"},
        {33926, "The layer-2 map's device tools"},
        {33927, "The layer-2 map's device tools"},
        {33957, "The layer-2 map's device tools"},
    };
    return features;
}

} // namespace

std::string DeviceCommandFeature(unsigned command) {
    if (const auto own = NotYetFeatures().find(command); own != NotYetFeatures().end())
        return own->second;
    static const std::map<unsigned, const char*> features = {
        {394, "IP accounting"},
        {1665, "IP accounting"},
        {33718, "IP accounting"},
        {1666, "NetFlow"},
        {33046, "The live access tools"},
        {33050, "Ping to a device"},
        {33051, "Device settings for live access"},
        {33057, "Traceroute to a device"},
        {33138, "Reading route tables from devices"},
        {33152, "Fixing up route tables"},
        {33594, "Ping to an address"},
        {33593, "Traceroute to an address"},
        {33604, "Traceroute from a device"},
        {33700, "Route table simulation"},
        {33716, "IP SLA"},
        {33045, "Reading route tables from devices"},
        {33047, "The route table centre"},
        {33053, "Reading live configuration files"},
        {33055, "Retrieving live configurations"},
        {33061, "Retrieving live configurations"},
        {33097, "Collaboration"},
        {34148, "The virtual routing table of an MPLS cloud"},
        {34149, "The virtual routing table of an MPLS cloud"},
        {34051, "Reading CDP tables from devices"},
        {34704, "The history of live traceroutes"},
        {34706, "Live traceroute"},
        {33837, "Executing show commands on devices"},
        {33913, "Ping from a device"},
        {34153, "Showing the show-command results of a map"},
        {34227, "Telnet/SSH CLI settings"},
        {34357, "Reading NAT tables from devices"},
    };
    const auto it = features.find(command);
    return it != features.end() ? it->second : "This device command";
}

bool IsDeviceCommandNotYet(unsigned command) {
    return NotYetFeatures().count(command) == 1;
}

bool TellDeviceCommandNotAvailable(unsigned command) {
    const std::string feature = DeviceCommandFeature(command);
    return IsDeviceCommandNotYet(command) ? TellNotYet(feature) : TellNotAvailable(feature);
}

} // namespace outside
