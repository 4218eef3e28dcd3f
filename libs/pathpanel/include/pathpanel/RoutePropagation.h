// Route propagation: where traffic to a destination network goes from every
// device of a set, as the route tables of a data folder send it. Each device
// takes the longest-prefix route that covers the whole destination network;
// its next hop is resolved to the workspace device that owns the address.
// A second analysis over another folder marks the entries whose next hop
// changed.
#pragma once

#include "netprims/IpAddress.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class GlobalDevstock;
class IRouteSource;

// One device's next hop towards the destination.
struct PropagationNextHop {
    std::string device;         // the device whose route this is
    std::string nextHopName;    // the next-hop device, empty when unknown
    std::string nextHopAddress; // the next hop's address
    int state = 0;              // kStateChanged: the route changed between the analyses
    static constexpr int kStateChanged = 3;
    bool operator==(const PropagationNextHop&) const = default;
};

// The last analysis. deviceNumbers: for each device with a route to the
// destination, the hops to the device that has it connected (0 for that
// device itself, kNotReached when its next hops end without one: a loop or
// a next hop outside the workspace). nextHops: one entry per next hop of a
// device, keyed "device>address". unreachable: the devices without a route
// table, or whose table has no route to the destination.
struct PropagationResult {
    static constexpr int kNotReached = -1;
    std::map<std::string, int> deviceNumbers;
    std::map<std::string, PropagationNextHop> nextHops;
    std::set<std::string> unreachable;
};

class RoutePropagation {
public:
    // destination: a network as "address/length".
    RoutePropagation(std::string destination, std::set<std::string> devices);

    // Analyses the route tables of the data folder at the path: its
    // collected tables (collected true) or its simulated ones. False, with
    // GetLastError naming what is missing and the last result unchanged,
    // when the folder does not exist or no device has a table there.
    bool discover(const std::string& folder, bool collected);
    // The same over any tables and topology (topo may be null: no next hop
    // is then resolved to a device).
    bool discover(IRouteSource& routes, const GlobalDevstock* topo, const std::string& folderName);

    const PropagationResult& getLastResult() const { return m_result; }
    const std::string& GetLastError() const { return m_error; }
    const std::string& GetDestination() const { return m_destination; }
    // The folders analysed, in order.
    const std::vector<std::string>& GetFolders() const { return m_folders; }

private:
    std::string m_destination;
    std::set<std::string> m_devices;
    std::vector<std::string> m_folders;
    PropagationResult m_result;
    std::string m_error;
};
