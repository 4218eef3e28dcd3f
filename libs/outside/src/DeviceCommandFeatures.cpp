// The features behind the device commands that outside modules carry out, as
// their notices name them. Each command names a feature of its own, so
// choosing Ping and then Traceroute tells the engineer about each.
#include "outside/NotAvailable.h"

#include <map>

namespace outside {

std::string DeviceCommandFeature(unsigned command) {
    static const std::map<unsigned, const char*> features = {
        {394, "IP accounting"},
        {1665, "IP accounting"},
        {1666, "NetFlow"},
        {33046, "Live access tools"},
        {33050, "Ping to a device"},
        {33051, "Device settings for live access"},
        {33057, "Traceroute to a device"},
        {33138, "Route tables of devices"},
        {33152, "Fix-up of route tables"},
        {33367, "MAC tables of devices"},
        {33369, "ARP tables of devices"},
        {33594, "Ping to an address"},
        {33593, "Traceroute to an address"},
        {33604, "Traceroute from a device"},
        {33700, "Simulated route tables"},
        {33716, "IP SLA"},
        {33045, "Route tables of devices"},
        {33047, "The route table centre"},
        {33053, "Live configuration files"},
        {33055, "Retrieving live configurations"},
        {33061, "Retrieving live configurations"},
        {33097, "Collaboration"},
        {33140, "Device groups"},
        {33141, "Device groups"},
        {33922, "Editing external tools"},
        {33981, "Layer-2 data sets"},
        {33982, "Layer-2 data sets"},
        {34054, "Layer-2 data sets"},
        {34148, "Virtual routing tables of MPLS clouds"},
        {34149, "Virtual routing tables of MPLS clouds"},
        {34680, "SNMP walk"},
        {34704, "Live access views"},
        {33837, "Executing show commands on devices"},
        {33913, "Ping from a device"},
        {34052, "CDP tables of devices"},
        {34153, "Show command outputs"},
        {34227, "Telnet/SSH CLI settings"},
        {34357, "NAT tables of devices"},
        {34424, "STP tables of devices"},
    };
    const auto it = features.find(command);
    return it != features.end() ? it->second : "This device command";
}

bool TellDeviceCommandNotAvailable(unsigned command) {
    return TellNotAvailable(DeviceCommandFeature(command));
}

} // namespace outside
