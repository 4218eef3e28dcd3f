// Route tables computed from devices' configurations: connected and local
// routes of the interfaces, static routes, and OSPF's intra-area routes as
// shortest paths over the interface costs. What a configuration sets up
// that is not simulated (BGP, redistribution, policies, other protocols) is
// named per device, so that a run can say so.
#pragma once

#include "netprims/DeviceConfig.h"
#include "netprims/ShowTables.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace simrunner {

struct OspfInterface {
    std::string name;
    IpLocation ip;
    std::string area;
    int cost = 1;
    bool passive = false;
};

// One device as the simulation sees it.
struct RouterModel {
    std::string host;
    DeviceConfig config;
    bool routing = false; // it routes: a routing process or static routes are configured
    std::vector<OspfInterface> ospf;
    std::vector<std::string> notSimulated; // what it configures that the tables leave out
};

// Reads what the simulation needs out of a configuration's text.
RouterModel ReadRouterModel(const std::string& host, std::string_view configText);

// The route tables of the routing devices among routers (the others get
// none), by host name. OSPF adjacencies form between the given devices only.
std::map<std::string, std::vector<RouteEntry>> SimulateRouteTables(const std::vector<RouterModel>& routers);

// A table as the device would print it for "show ip route", which the route
// table reader reads back.
std::string FormatRouteTable(const std::string& host, const std::vector<RouteEntry>& routes);

} // namespace simrunner
