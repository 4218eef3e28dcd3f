// What the asset report reads out of a device's stored configuration beyond
// the topology's records: per interface the access lists it applies, its
// multicast mode, its VRF, its speed setting and the routing protocols that
// run on it; for the device its routing protocols and the SNMP location and
// contact lines. Secret lines (communities, passwords) are never kept.
#pragma once

#include "chartroom/ConfigBlocks.h"

#include <string>
#include <string_view>
#include <vector>

namespace netdoc {

class DeviceConfigFacts {
public:
    static DeviceConfigFacts Parse(std::string_view config);

    // The facts of an interface by name, short or full, without regard to
    // case; null when the configuration has no block for it.
    const chartroom::ConfigInterface* Interface(const std::string& name) const;
    // The routing protocols that run on an interface ("ospf 1", "eigrp 10",
    // "isis"): its own lines first, then the routing sections whose network
    // statements cover its address; joined by ", ".
    std::string InterfaceProtocols(const std::string& name) const;

    std::vector<std::string> protocols; // of the device, each once, in order
    std::string location;               // "snmp-server location X"
    std::string contact;                // "snmp-server contact X"
    std::string version;                // "version X": the software that wrote it

private:
    chartroom::ConfigBlocks m_blocks;
};

} // namespace netdoc
