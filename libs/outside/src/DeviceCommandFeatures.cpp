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
        // The same words as the frame's Customize command, so the engineer is told once.
        {33922, "Editing the external tools (QVTools.ini)"},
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
        // The layer-2 view of a data set's tables is the layer-2 module's.
        {33981, "The layer-2 view of data sets"},
        {33982, "The layer-2 view of data sets"},
        {34054, "The layer-2 view of data sets"},
        {33716, "IP SLA"},
        {33045, "Reading route tables from devices"},
        {33047, "The route table centre"},
        {33053, "Reading live configuration files"},
        {33055, "Retrieving live configurations"},
        {33061, "Retrieving live configurations"},
        {33097, "Collaboration"},
        {34148, "The virtual routing table of an MPLS cloud"},
        {34149, "The virtual routing table of an MPLS cloud"},
        {34680, "SNMP walk"},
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
