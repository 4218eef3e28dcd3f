// The routing paths of the workspace's saved paths as a document shows
// them: each saved path calculated between its ends by the workspace's path
// engine, as the map's "Calculate Path" does, once one way or both ways as
// the path's direction says, with a title per routing path; and the hop
// table of one routing path over the workspace topology.
#pragma once

#include "docpanel/INetworkDocAction.h"
#include "netprims/RoutingPath.h"
#include "pathpanel/PathEntity.h"

#include <map>
#include <string>
#include <vector>

class GlobalDevstock;
class PathEngine;
class PathletEntity;
class PathletManager;

namespace netdoc {

// One routing path of a saved path: which way it runs.
struct VerifiedRoute {
    RoutingPath path;
    bool forward = true;
};

// "Path[10.1.10.21-10.2.10.31](Forward)": a routing path's title (routing
// paths carry no name of their own).
std::string RoutingPathTitle(const VerifiedRoute& route);

// The routing paths of saved paths, each calculated once and kept as long
// as this object, so that titled routing paths may point into them.
class VerifiedPaths {
public:
    // The routing paths of the saved path: every branch from the source to
    // the destination (direction 1 or both ways), then every branch back
    // (direction 2 or both ways). None when an end is not an address.
    const std::vector<VerifiedRoute>& Of(const PathletEntity& entity, const PathEngine& engine);
    // The same as the paths a map draws: the way there, then the way back.
    const std::vector<PathEntity>& Drawn(const PathletEntity& entity, const PathEngine& engine);

private:
    struct Kept {
        std::vector<PathEntity> drawn;
        std::vector<VerifiedRoute> routes;
    };
    const Kept& Calculate(const PathletEntity& entity, const PathEngine& engine);
    std::map<std::string, Kept> m_kept; // by saved path id
};

// The saved path of that name in the manager's order, or null.
PathletEntity* FindSavedPath(PathletManager* manager, const std::string& name);

// A hop table of a routing path: one entry per hop that is not a LAN
// segment, the "[In]" row on every hop after the first and the "[Out]" row
// on every hop but the one at the device owning the destination. Returns
// the rows and hops counted together.
int BuildHopTable(const GlobalDevstock& topo, const RoutingPath& path, docpanel::HopTable& out);

// "GigabitEthernet0/1(10.1.1.1/24)": an interface and its primary address.
std::string InterfaceText(const std::string& name, const std::string& addressByMaskLen);
// The protocol of a route as its table prints its code ("O IA" -> "OSPF IA",
// "S*" -> "Static", "C" -> "Connected"); empty without a code.
std::string RouteProtocol(const std::string& routeText);

} // namespace netdoc
