// The simulated tables: connected, static and OSPF intra-area routes, the
// best administrative distance winning per prefix.
#include "simrunner/RouteSimulator.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <set>
#include <sstream>

namespace simrunner {

namespace {

// Computes a route table for each routing device from the configurations alone and prints it in
// the form of "show ip route". SimulateRouteTables builds the OSPF links of all areas once, then
// gathers each router's connected, static and OSPF routes, from which Select keeps the lowest
// distance per prefix. Routers are identified by their index in the given vector, so areas, links
// and distances are valid for that vector only. Shortest paths are run from each router in each of
// its areas, because the first hops depend on where the path starts.
constexpr int kOspfDistance = 110;
constexpr int kStaticDistance = 1;

// The ordering lets a std::set hold hops: two equally short paths that leave by the same interface
// to the same neighbour count as one hop.
struct Hop {
    IpAddress nextHop;
    std::string outInterface;
    auto operator<=>(const Hop&) const = default;
};

// A link in one direction. Its cost is that of the interface it leaves by, so the way back may
// cost something else.
struct Adjacency {
    size_t to = 0;
    int cost = 0;
    Hop hop; // as seen from the router the link leaves
};

std::vector<RouteEntry> ConnectedRoutes(const DeviceConfig& config) {
    std::vector<RouteEntry> routes;
    for (const ConfigInterface& i : config.interfaces) {
        // An interface that is shut down has no routes, and one in a VRF does not belong to the
        // global table built here.
        if (i.shutdown || !i.vrf.empty())
            continue;
        std::vector<IpLocation> addresses;
        if (!i.ip.isNull())
            addresses.push_back(i.ip);
        addresses.insert(addresses.end(), i.secondaryIps.begin(), i.secondaryIps.end());
        for (const IpLocation& ip : addresses) {
            if (ip.maskLength() < 32) {
                RouteEntry c;
                c.code = "C";
                c.prefix = NetAddress(ip);
                c.outInterface = i.name;
                routes.push_back(c);
            }
            RouteEntry l;
            l.code = "L";
            l.prefix = NetAddress(ip.unmaskedAddress(), 32);
            l.outInterface = i.name;
            routes.push_back(l);
        }
    }
    return routes;
}

std::vector<RouteEntry> StaticRoutes(const DeviceConfig& config) {
    std::vector<RouteEntry> routes;
    for (const StaticRoute& s : config.staticRoutes) {
        if (!s.vrf.empty())
            continue;
        RouteEntry r;
        // The star marks a candidate default, as the legend in FormatRouteTable says.
        r.code = s.prefix.maskLength() == 0 ? "S*" : "S";
        r.prefix = s.prefix;
        // A distance that is not set counts as 1. One configured as 200 is kept and makes the
        // route lose to an OSPF route (110) for the same prefix.
        r.distance = s.distance > 0 ? s.distance : kStaticDistance;
        r.nextHop = s.nextHop;
        r.outInterface = s.outInterface;
        routes.push_back(r);
    }
    return routes;
}

// One area's routers and the links between them.
struct AreaGraph {
    std::vector<size_t> members; // indexes into the routers
    // Keyed by the router the links leave; a router without neighbours in the area has no entry.
    std::map<size_t, std::vector<Adjacency>> links;
};

std::map<std::string, AreaGraph> BuildAreas(const std::vector<RouterModel>& routers) {
    std::map<std::string, AreaGraph> areas;
    for (size_t r = 0; r < routers.size(); ++r) {
        // A set, so that a router with several interfaces in an area becomes a member once.
        std::set<std::string> in;
        for (const OspfInterface& o : routers[r].ospf)
            in.insert(o.area);
        for (const std::string& a : in)
            areas[a].members.push_back(r);
    }
    for (auto& [area, graph] : areas) {
        // Goes through ordered pairs: a to b and b to a are found separately, each with the cost
        // of its own outgoing interface.
        for (size_t a : graph.members)
            for (size_t b : graph.members) {
                if (a == b)
                    continue;
                for (const OspfInterface& ia : routers[a].ospf) {
                    // A passive interface forms no adjacency and a /32 has no room for a
                    // neighbour. Their prefixes are still announced, as OspfRoutes does not look
                    // at passive.
                    if (ia.area != area || ia.passive || ia.ip.maskLength() >= 32)
                        continue;
                    for (const OspfInterface& ib : routers[b].ospf)
                        if (ib.area == area && !ib.passive && ib.ip.maskLength() == ia.ip.maskLength() &&
                            ia.ip.inSameNet(ib.ip) && ia.ip.unmaskedAddress() != ib.ip.unmaskedAddress())
                            graph.links[a].push_back({b, ia.cost, {ib.ip.unmaskedAddress(), ia.name}});
                }
            }
    }
    return areas;
}

// Shortest paths from one router: each router's distance and the first hops
// that reach it at that distance (several when costs tie).
void ShortestPaths(const AreaGraph& graph, size_t from, std::map<size_t, int>& dist,
                   std::map<size_t, std::set<Hop>>& firstHops) {
    using Item = std::pair<int, size_t>;
    // std::greater puts the smallest distance on top; the default order would return the largest.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    dist[from] = 0;
    queue.push({0, from});
    std::set<size_t> done;
    while (!queue.empty()) {
        const auto [d, u] = queue.top();
        queue.pop();
        // A router is queued again whenever a shorter way to it turns up. The first entry taken
        // out is the shortest, and later ones are outdated.
        if (!done.insert(u).second)
            continue;
        const auto it = graph.links.find(u);
        if (it == graph.links.end())
            continue;
        for (const Adjacency& link : it->second) {
            const int nd = d + link.cost;
            // A link out of the start sets the first hop itself; further away, the hops that
            // reached u are passed on.
            const std::set<Hop> hops = u == from ? std::set<Hop>{link.hop} : firstHops[u];
            const auto known = dist.find(link.to);
            if (known == dist.end() || nd < known->second) {
                dist[link.to] = nd;
                firstHops[link.to] = hops;
                queue.push({nd, link.to});
            } else if (nd == known->second) {
                // Another way of equal length adds its hops. With links A-B and A-C of cost 10,
                // and B-D and C-D of cost 1, A reaches D at 11 through both. D needs no new queue
                // entry: costs from ReadRouterModel are at least 1, so D is still waiting and
                // hands on the merged hops when its turn comes.
                firstHops[link.to].insert(hops.begin(), hops.end());
            }
        }
    }
}

// Runs the shortest paths in each area the router belongs to and adds the other routers' interface
// prefixes to what it can reach. Prefixes that differ between areas are not carried from one to
// the other.
std::vector<RouteEntry> OspfRoutes(const std::vector<RouterModel>& routers,
                                   const std::map<std::string, AreaGraph>& areas, size_t self) {
    // prefix -> best metric and its hops
    std::map<NetAddress, std::pair<int, std::set<Hop>>> best;
    // Prefixes of the router's own OSPF interfaces, which it does not learn from a neighbour on
    // the same network.
    std::set<NetAddress> own;
    for (const OspfInterface& o : routers[self].ospf)
        own.insert(NetAddress(o.ip.maskLength() >= 32 ? IpLocation(o.ip.unmaskedAddress(), 32) : o.ip));
    for (const auto& [area, graph] : areas) {
        if (std::find(graph.members.begin(), graph.members.end(), self) == graph.members.end())
            continue;
        std::map<size_t, int> dist;
        std::map<size_t, std::set<Hop>> firstHops;
        ShortestPaths(graph, self, dist, firstHops);
        for (const auto& [router, d] : dist) {
            if (router == self)
                continue;
            for (const OspfInterface& o : routers[router].ospf) {
                if (o.area != area)
                    continue;
                const NetAddress prefix(o.ip.maskLength() >= 32 ? IpLocation(o.ip.unmaskedAddress(), 32)
                                                                : o.ip);
                if (own.count(prefix))
                    continue;
                // The path plus the announcing interface: a neighbour at distance 10 whose
                // interface costs 1 gives metric 11.
                const int metric = d + o.cost;
                // The same prefix may come from several routers or areas. The first is stored, a
                // lower metric replaces it with its hops, and an equal one adds its hops.
                auto [it, fresh] = best.try_emplace(prefix, metric, firstHops[router]);
                if (fresh)
                    continue;
                if (metric < it->second.first)
                    it->second = {metric, firstHops[router]};
                else if (metric == it->second.first)
                    it->second.second.insert(firstHops[router].begin(), firstHops[router].end());
            }
        }
    }
    std::vector<RouteEntry> routes;
    // Equal-cost hops become separate entries with the same prefix and metric.
    for (const auto& [prefix, found] : best)
        for (const Hop& hop : found.second) {
            RouteEntry r;
            r.code = "O";
            r.prefix = prefix;
            r.distance = kOspfDistance;
            r.metric = found.first;
            r.nextHop = hop.nextHop;
            r.outInterface = hop.outInterface;
            routes.push_back(r);
        }
    return routes;
}

// Per prefix the routes of the lowest distance; connected and local routes
// always win.
std::vector<RouteEntry> Select(std::vector<RouteEntry> all) {
    std::map<NetAddress, std::vector<RouteEntry>> byPrefix;
    for (RouteEntry& r : all) {
        std::vector<RouteEntry>& held = byPrefix[r.prefix];
        const int distance = r.isConnected() ? 0 : r.distance;
        // The routes held for a prefix share one distance, so the front one speaks for all. With
        // none held yet, the largest int lets the first route in.
        const int heldDistance = held.empty()                 ? std::numeric_limits<int>::max()
                                 : held.front().isConnected() ? 0
                                                              : held.front().distance;
        // A lower distance throws out all held routes, an equal one joins them and a higher one is
        // dropped: a static route at 1 replaces OSPF's at 110, and two static routes at 1 both
        // stay.
        if (distance < heldDistance)
            held.assign(1, std::move(r));
        else if (distance == heldDistance)
            held.push_back(std::move(r));
    }
    std::vector<RouteEntry> routes;
    for (auto& [prefix, held] : byPrefix)
        for (RouteEntry& r : held)
            routes.push_back(std::move(r));
    return routes;
}

} // namespace

// A routing device gets a table even when it has no routes. If a host name occurs twice, the later
// table replaces the earlier one.
std::map<std::string, std::vector<RouteEntry>> SimulateRouteTables(const std::vector<RouterModel>& routers) {
    const std::map<std::string, AreaGraph> areas = BuildAreas(routers);
    std::map<std::string, std::vector<RouteEntry>> tables;
    for (size_t r = 0; r < routers.size(); ++r) {
        if (!routers[r].routing)
            continue;
        std::vector<RouteEntry> all = ConnectedRoutes(routers[r].config);
        for (RouteEntry& s : StaticRoutes(routers[r].config))
            all.push_back(std::move(s));
        for (RouteEntry& o : OspfRoutes(routers, areas, r))
            all.push_back(std::move(o));
        tables[routers[r].host] = Select(std::move(all));
    }
    return tables;
}

std::string FormatRouteTable(const std::string& host, const std::vector<RouteEntry>& routes) {
    std::ostringstream out;
    out << host << "#show ip route\n"
        << "Codes: L - local, C - connected, S - static, O - OSPF\n"
        << "       * - candidate default\n\n";
    // The gateway is the first default route with a next hop; a default that names only an
    // interface does not count here.
    const auto gateway = std::find_if(routes.begin(), routes.end(), [](const RouteEntry& r) {
        return r.prefix.maskLength() == 0 && !r.nextHop.isNull();
    });
    if (gateway == routes.end())
        out << "Gateway of last resort is not set\n\n";
    else
        out << "Gateway of last resort is " << gateway->nextHop.textForm() << " to network 0.0.0.0\n\n";
    for (const RouteEntry& r : routes) {
        std::string code = r.code;
        // Pads the code to nine columns and keeps at least one blank after a longer one: "S*" gets
        // seven blanks.
        code.resize(std::max<size_t>(code.size() + 1, 9), ' ');
        out << code << r.prefix.textForm();
        // A static route without a next hop is printed like a connected one, with its interface
        // alone.
        if (r.isConnected() || r.nextHop.isNull()) {
            out << " is directly connected, " << r.outInterface << "\n";
            continue;
        }
        out << " [" << r.distance << "/" << r.metric << "] via " << r.nextHop.textForm();
        // OSPF lines carry an age; a computed route has none, so it is zero.
        if (r.code == "O")
            out << ", 00:00:00";
        if (!r.outInterface.empty())
            out << ", " << r.outInterface;
        out << "\n";
    }
    return out.str();
}

} // namespace simrunner
