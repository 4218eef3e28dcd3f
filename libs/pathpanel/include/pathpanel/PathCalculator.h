// The primary path between two addresses as one RoutingPath: the path engine's
// first branch (the first-listed next hop at every equal-cost split), for the
// callers that draw or store a single path. A loop, a missing route, a discard
// route or a next hop no device owns ends the path with its reason.
#pragma once

#include "netprims/RoutingPath.h"
#include "netprims/ShowTables.h"
#include "pathpanel/PathEngine.h"
#include "pathpanel/RouteSource.h"

#include <memory>
#include <string>
#include <vector>

class GlobalDevstock;

class PathCalculator {
public:
    // As far as an IP packet can go (its TTL).
    static constexpr int kMaxHops = PathEngine::kMaxHopLimit;

    // Compiles the tables once; the calculator does not keep topo or routes.
    PathCalculator(const GlobalDevstock& topo, IRouteSource& routes);
    explicit PathCalculator(std::shared_ptr<const PathEngine> engine) : m_engine(std::move(engine)) {}

    // The path from src to dest. The result is always filled; when it could not
    // be completed its status says why and reason() says it in words.
    RoutingPath CalculatePath(const IpAddress& src, const IpAddress& dest) const;
    // The path between two devices, from the first's management (or first) address
    // to the second's.
    RoutingPath DiscoverPathByEnds(const std::string& fromDevice, const std::string& toDevice) const;

    // The route the device uses for dest: the longest matching prefix, then the lowest
    // distance; null when none matches.
    static const RouteEntry* LookupRoute(const std::vector<RouteEntry>& table, const IpAddress& dest);

    const PathEngine& Engine() const { return *m_engine; }

private:
    std::shared_ptr<const PathEngine> m_engine;
};
