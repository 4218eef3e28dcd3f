// A calculated route between two addresses: the hops it crosses in order and,
// when it could not be completed, the reason it stopped.
#pragma once

#include "netprims/IpAddress.h"

#include <functional>
#include <string>
#include <vector>

// One device on a path with the interfaces the traffic enters and leaves by.
struct RoutingHop {
    std::string deviceName;
    std::string inInterface; // empty at the source
    IpAddress inIp;
    std::string outInterface; // empty at the destination
    IpAddress outIp;
    IpAddress nextHopIp;   // the gateway the route named; null for a connected delivery
    std::string routeText; // the route entry that was used, as the table printed it

    bool operator==(const RoutingHop&) const = default;
};

class RoutingPath {
public:
    enum class Status { Complete, NoRoute, Loop, UnknownDevice, Unreachable };

    void setSrcIp(const IpAddress& ip) { m_src = ip; }
    void setDestIp(const IpAddress& ip) { m_dest = ip; }
    IpAddress getSrcIp() const { return m_src; }
    IpAddress getDestIp() const { return m_dest; }
    // Names of the devices at the two ends (may be empty when an end is a bare address).
    void setSource(const std::string& name) { m_source = name; }
    void setDestination(const std::string& name) { m_destination = name; }
    const std::string& getSource() const { return m_source; }
    const std::string& getDestination() const { return m_destination; }

    void addHop(const RoutingHop& hop) { m_hops.push_back(hop); }
    const std::vector<RoutingHop>& hops() const { return m_hops; }
    size_t hopCount() const { return m_hops.size(); }
    // Visits every hop in order; the visitor returns false to stop early.
    void traverse(const std::function<bool(const RoutingHop&)>& visit) const;

    bool isL2Path() const { return m_l2; }
    void setL2Path(bool l2) { m_l2 = l2; }

    void setStatus(Status status, const std::string& reason);
    Status status() const { return m_status; }
    bool isComplete() const { return m_status == Status::Complete; }
    const std::string& reason() const { return m_reason; }

    bool operator==(const RoutingPath&) const = default;

private:
    IpAddress m_src, m_dest;
    std::string m_source, m_destination;
    std::vector<RoutingHop> m_hops;
    bool m_l2 = false;
    Status m_status = Status::Complete;
    std::string m_reason;
};
