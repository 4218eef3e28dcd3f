// What the workspace reads out of a device's configuration (IOS, IOS-XE,
// NX-OS, IOS-XR, EOS and ASA): the host name, per interface its addresses,
// state and switch-port mode, the static routes and the VLANs defined.
#pragma once

#include "netprims/DeviceFacts.h"
#include "netprims/IpAddress.h"
#include "netprims/ShowTables.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct ConfigInterface {
    std::string name;
    std::string description;
    IpLocation ip; // null when the interface has no address
    std::vector<IpLocation> secondaryIps;
    MacAddress mac; // from "mac-address", when configured
    bool shutdown = false;
    std::string switchportMode; // "", "access", "trunk"
    int accessVlan = 0;
    std::string trunkVlans; // as configured ("10,20,30")
    std::string duplex;
    int64_t bandwidthKbps = 0; // from "bandwidth", 0 when not configured
    int channelGroup = 0;
    std::string nameif; // the firewall's name of the interface ("outside"), which its routes use
    std::string vrf;    // "vrf member", "vrf forwarding", "vrf X"; empty for the default table
};

struct StaticRoute {
    NetAddress prefix;
    IpAddress nextHop;
    std::string outInterface;
    std::string vrf;  // empty for the default table
    int distance = 0; // 0 when the line gives none (the platform's default)
    int tag = 0;
    std::string name; // "name X" (NX-OS, EOS, IOS)
};

struct DeviceConfig {
    std::string hostname;
    std::vector<ConfigInterface> interfaces;
    std::vector<StaticRoute> staticRoutes;
    IpAddress defaultGateway;     // "ip default-gateway" (hosts and layer-2 switches)
    std::vector<VlanEntry> vlans; // "vlan 10" with its " name USERS"
    DeviceOs os = DeviceOs::Unknown;
    // The firewall's "name 10.2.0.0 branch-net": its routes and route tables
    // may print the name in place of the address.
    std::map<std::string, IpAddress> names;
};

namespace DeviceConfigParser {
ParseResult<DeviceConfig> parse(std::string_view text);
}
