// Parsers for the show-command tables a data folder keeps per device: route
// table, ARP, MAC address table, CDP and LLDP neighbours and spanning tree,
// as the router and switch platforms engineers use print them. Each parser
// keeps the lines it understood and reports the ones it skipped.
#pragma once

#include "netprims/IpAddress.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A line that was not understood: it is skipped and reported, never fatal.
struct ParseIssue {
    int lineNo = 0; // 1-based
    std::string line;
    std::string reason;
};

template <typename T> struct ParseResult {
    std::vector<T> entries;
    std::vector<ParseIssue> issues;
};

// One route of "show ip route". Equal-cost routes come as several entries with the same prefix.
struct RouteEntry {
    std::string code; // "C", "L", "S", "S*", "O", "O IA", "B", "D", ...
    NetAddress prefix;
    int distance = 0; // administrative distance (0 for connected)
    int metric = 0;
    IpAddress nextHop;        // null for a connected route or a route to an interface
    std::string outInterface; // as printed; "Null0" for a discard route
    std::string vrf;          // the table's VRF as printed; empty for the default table
    bool isDefaultVrf() const { return vrf.empty() || vrf == "default"; }
    bool isConnected() const { return code == "C" || code == "L"; }
    bool isDiscard() const;
};

struct ArpEntry {
    IpAddress ip;
    std::string age; // as printed; "-" for the device's own address (an ASA's "alias" too)
    MacAddress mac;
    std::string interfaceName;
};

struct MacEntry {
    int vlan = 0; // 0 for "All"
    MacAddress mac;
    std::string type; // in upper case whatever the platform prints: "DYNAMIC", "STATIC"
    std::string port;
};

// A neighbour a device announces by CDP or LLDP (the same facts either way).
struct CdpNeighbor {
    std::string deviceId;
    IpAddress ip;
    std::string platform;
    std::string capabilities;
    std::string localInterface;
    std::string remoteInterface;
};

struct StpPort {
    std::string interfaceName;
    std::string role;  // Root, Desg, Altn, Back
    std::string state; // FWD, BLK, LRN, LIS
    int cost = 0;
    std::string prioNbr;
    std::string type;
};

struct StpVlan {
    int vlan = 0;
    std::string protocol;
    int rootPriority = 0;
    MacAddress rootMac;
    int bridgePriority = 0;
    MacAddress bridgeMac;
    bool isRoot = false;
    std::vector<StpPort> ports;
};

namespace ShowTables {
ParseResult<RouteEntry> parseRouteTable(std::string_view text);
// The same, for a firewall that prints names in place of addresses (its "names" feature):
// names maps them to their addresses, as its "name 10.2.0.0 branch-net" lines give them.
ParseResult<RouteEntry> parseRouteTable(std::string_view text, const std::map<std::string, IpAddress>& names);
ParseResult<ArpEntry> parseArpTable(std::string_view text);
ParseResult<MacEntry> parseMacTable(std::string_view text);
ParseResult<CdpNeighbor> parseCdpNeighbors(std::string_view text);
ParseResult<CdpNeighbor> parseLldpNeighbors(std::string_view text);
ParseResult<StpVlan> parseSpanningTree(std::string_view text);
} // namespace ShowTables
