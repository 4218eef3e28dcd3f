// What the asset report reads out of a device's stored configuration beyond
// the topology's records: per interface the access lists it applies, its
// multicast mode, its VRF, its speed setting and the routing protocols that
// run on it; for the device its routing protocols and the SNMP location and
// contact lines. Secret lines (communities, passwords) are never kept.
#pragma once

#include "netprims/IpAddress.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace netdoc {

struct InterfaceConfigFacts {
    std::string inAcl;                  // "ip access-group X in"
    std::string outAcl;                 // "ip access-group X out"
    std::string pimMode;                // "sparse-mode", "dense-mode", "sparse-dense-mode" or empty
    std::string vrf;                    // "vrf forwarding X", "ip vrf forwarding X", "vrf member X"
    std::string speed;                  // "speed X" as configured ("100", "auto"); empty when not set
    IpLocation ip;                      // "ip address A M"
    std::vector<std::string> protocols; // "ospf 1", "eigrp 10", "rip", "isis"
};

class DeviceConfigFacts {
public:
    static DeviceConfigFacts Parse(std::string_view config);

    // The facts of an interface by name, short or full, without regard to
    // case; null when the configuration has no block for it.
    const InterfaceConfigFacts* Interface(const std::string& name) const;
    // The routing protocols that run on an interface, joined by ", ".
    std::string InterfaceProtocols(const std::string& name) const;

    std::vector<std::string> protocols; // of the device, each once, in order
    std::string location;               // "snmp-server location X"
    std::string contact;                // "snmp-server contact X"

private:
    std::map<std::string, InterfaceConfigFacts> m_interfaces; // by upper-case full name
};

} // namespace netdoc
