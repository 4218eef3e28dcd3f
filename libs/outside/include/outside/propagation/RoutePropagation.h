// Route propagation of the path module (stand-in): where traffic to a
// destination network goes from every device of a map. The analysis is not
// on this platform; its result type is what the map reads of it.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <map>
#include <set>
#include <string>
#include <utility>

// One device's next hop towards the destination.
struct PropagationNextHop {
    std::string device;         // the device whose route this is
    std::string nextHopName;    // the next-hop device, empty when unknown
    std::string nextHopAddress; // the next hop's address
    int state = 0;              // 3: the route changed between the analyses
};

// The last analysis: a number for each device (its route colour category)
// and the next-hop entries, each under its own key.
struct PropagationResult {
    std::map<std::string, int> deviceNumbers;
    std::map<std::string, PropagationNextHop> nextHops;
};

class RoutePropagation {
public:
    RoutePropagation(std::string destination, std::set<std::string> devices)
        : m_destination(std::move(destination)), m_devices(std::move(devices)) {}
    // Analyses the data folder: not available here, said once; fails.
    bool discover(const std::string& folder, bool flag) {
        OUTSIDE_RECORD("RoutePropagation::discover " + folder);
        return outside::TellNotAvailable(kRoutePropagation);
    }
    const PropagationResult& getLastResult() const { return m_result; }
    static constexpr const char* kRoutePropagation = "Route propagation";

protected:
    PropagationResult m_result;

private:
    std::string m_destination;
    std::set<std::string> m_devices;
};
