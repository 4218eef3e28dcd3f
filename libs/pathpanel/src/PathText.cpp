// What the engine's ids and ends say in words, made only when a path is shown.
#include "PathIndex.h"

using namespace pathindex;

namespace {
// Turns the ids and end codes of a walked path into names, route lines and reason sentences. The
// lookups by id share one rule: an id outside its table gives an empty value instead of a failure,
// so callers pass a hop's ids on unchecked. ToRoutingPath draws the pieces together: it copies one
// branch of a PathResult into a RoutingPath, with RouteText for each hop and StatusOf and EndText
// for the end. The compiled index is only read here.
const std::string kEmpty;
}

// The reference points into the index or at kEmpty, so it must not be kept longer than the engine.
const std::string& PathEngine::DeviceName(uint32_t device) const {
    return device < m->devices.size() ? m->devices[device].name : kEmpty;
}

const std::string& PathEngine::InterfaceName(uint32_t iface) const {
    return iface < m->interfaces.size() ? m->interfaces[iface].name : kEmpty;
}

IpAddress PathEngine::InterfaceIp(uint32_t iface) const {
    return iface < m->interfaces.size() ? IpAddress(m->interfaces[iface].ip) : IpAddress();
}

uint32_t PathEngine::InterfaceDevice(uint32_t iface) const {
    return iface < m->interfaces.size() ? m->interfaces[iface].device : kNone;
}

// Rebuilds the full entry from the compact record. The two text positions are used unchecked, so a
// record without a code or an interface still needs valid positions in Index::texts.
std::optional<RouteEntry> PathEngine::Route(uint32_t route) const {
    if (route >= m->routes.size())
        return std::nullopt;
    const RouteRec& rec = m->routes[route];
    RouteEntry r;
    r.code = m->texts[rec.code];
    r.prefix = NetAddress(IpAddress(rec.network), rec.length);
    r.distance = rec.distance;
    r.metric = rec.metric;
    r.nextHop = IpAddress(rec.nextHop);
    r.outInterface = m->texts[rec.outInterface];
    return r;
}

std::optional<uint32_t> PathEngine::OwnerDevice(const IpAddress& ip) const {
    const uint32_t d = m->OwnerDevice(ip.toUint());
    if (d == kNone)
        return std::nullopt;
    return d;
}

// Joins the parts the route has: with a next hop it reads "O <prefix> via <address>, Gi0/1",
// without one "C <prefix> is directly connected, Gi0/1". An id outside the table gives an empty
// text.
std::string PathEngine::RouteText(uint32_t route) const {
    const std::optional<RouteEntry> r = Route(route);
    if (!r)
        return {};
    std::string text = r->code + " " + r->prefix.textForm();
    if (!r->nextHop.isNull())
        text += " via " + r->nextHop.textForm();
    // A discard route learnt from a protocol is the discard route of a summary.
    const bool summary = r->isDiscard() && r->nextHop.isNull() && !r->code.empty() && r->code[0] != 'S';
    // A static discard route, its code starting with S, is no summary and takes the wording for
    // directly connected ones.
    if (summary)
        text += " is a summary, " + r->outInterface;
    else if (!r->outInterface.empty())
        text += (r->nextHop.isNull() ? " is directly connected, " : ", ") + r->outInterface;
    return text;
}

std::string PathEngine::EndText(const PathResult& result, const PathBranch& branch) const {
    const std::string dest = result.dest.textForm();
    const std::span<const PathHop> hops = result.Hops(branch);
    // Null for a branch without hops, as NoSource leaves it. Discard, UnknownNextHop and
    // NextHopUnresolved read last unchecked: the walk sets them only while it stands on a device,
    // so their branches hold at least one hop.
    const PathHop* last = hops.empty() ? nullptr : &hops.back();
    const std::string dev = last ? DeviceName(last->device) : std::string();
    switch (branch.end) {
    case PathEnd::Reached:
        return {};
    case PathEnd::NoSource:
        return "No router of the workspace is on the subnet of the source " + result.src.textForm() + ".";
    case PathEnd::Loop:
        return "Routing loop: the path to " + dest + " comes back to " + DeviceName(branch.loopDevice) + ".";
    case PathEnd::HopLimit:
        // The walk stops before it adds a hop beyond the limit, so the number of hops held is the
        // limit itself.
        return "The path to " + dest + " is longer than " + std::to_string(hops.size()) + " hops.";
    case PathEnd::Discard:
        return dev + " has no route to " + dest + " (it discards it: " + RouteText(last->route) + ").";
    case PathEnd::UnknownNextHop:
        return "The next hop " + IpAddress(last->nextHop).textForm() + " of " + dev + " towards " + dest +
               " is not a device of the workspace.";
    case PathEnd::NoRoute:
        break;
    }
    // Only NoRoute gets this far; the other ends have returned their sentence, so their cause is
    // not looked at.
    switch (branch.cause) {
    case NoRouteCause::NotARouter:
        return dev + " does not route; the path to " + dest + " cannot go on from it.";
    case NoRouteCause::NoRouteTable:
        if (m_simulation)
            return dev + " was not in the route table simulation: tick an island that holds it and simulate "
                         "again.";
        return "The workspace holds no route table of " + dev + ".";
    case NoRouteCause::NoGateway:
        return dev + " has no default gateway that a device of the workspace owns.";
    case NoRouteCause::NextHopUnresolved:
        return dev + " has no route to the next hop " + IpAddress(last->nextHop).textForm() +
               " of its route to " + dest + " (" + RouteText(last->route) + ").";
    // Both leave the switch for the general sentence at the bottom.
    case NoRouteCause::NoMatchingRoute:
    case NoRouteCause::None:
        break;
    }
    return dev + " has no route to " + dest + ".";
}

RoutingPath::Status PathEngine::StatusOf(PathEnd end) {
    switch (end) {
    case PathEnd::Reached:
        return RoutingPath::Status::Complete;
    case PathEnd::NoRoute:
    case PathEnd::Discard:
        return RoutingPath::Status::NoRoute;
    case PathEnd::Loop:
        return RoutingPath::Status::Loop;
    case PathEnd::UnknownNextHop:
        return RoutingPath::Status::UnknownDevice;
    case PathEnd::HopLimit: // not a loop: the reason says how long it grew
    case PathEnd::NoSource:
        return RoutingPath::Status::Unreachable;
    }
    // Reached only by a value that is none of the enumerators; the switch has no default, so a
    // compiler can warn when a new end is not handled.
    return RoutingPath::Status::Unreachable;
}

RoutingPath PathEngine::ToRoutingPath(const PathResult& result, size_t branch) const {
    RoutingPath path;
    path.setSrcIp(result.src);
    path.setDestIp(result.dest);
    // A branch number out of range gives a path with its two addresses, no hops and no status set
    // here.
    if (branch >= result.branches.size())
        return path;
    const PathBranch& b = result.branches[branch];
    const std::span<const PathHop> hops = result.Hops(b);
    if (!hops.empty()) {
        // The source device is the one owning the source address, if it is the first hop.
        const uint32_t srcOwner = m->OwnerDevice(result.src.toUint());
        // For a bare source address the first hop is the router on its subnet, not an owner, and
        // the source name stays unset.
        if (srcOwner == hops.front().device)
            path.setSource(DeviceName(srcOwner));
    }
    for (const PathHop& h : hops) {
        RoutingHop hop;
        hop.deviceName = DeviceName(h.device);
        hop.inInterface = InterfaceName(h.inInterface);
        hop.inIp = InterfaceIp(h.inInterface);
        hop.outInterface = InterfaceName(h.outInterface);
        // Where the hop has no interface of the workspace to name, the name printed in the route
        // table stands in; outIp then stays empty.
        if (hop.outInterface.empty())
            if (const auto r = Route(h.route))
                hop.outInterface = r->outInterface;
        hop.outIp = InterfaceIp(h.outInterface);
        hop.nextHopIp = IpAddress(h.nextHop);
        hop.routeText = RouteText(h.route);
        path.addHop(hop);
    }
    // Reached also ends a path on the destination's subnet when no other device of the workspace
    // owns the address; the last hop is then not the destination and is not named as such.
    if (b.end == PathEnd::Reached && !hops.empty() &&
        m->OwnerDevice(result.dest.toUint()) == hops.back().device)
        path.setDestination(DeviceName(hops.back().device));
    path.setStatus(StatusOf(b.end), EndText(result, b));
    return path;
}

const char* PathEndName(PathEnd e) {
    switch (e) {
    case PathEnd::Reached:
        return "reached";
    case PathEnd::NoRoute:
        return "no route";
    case PathEnd::Discard:
        return "discard";
    case PathEnd::Loop:
        return "loop";
    case PathEnd::HopLimit:
        return "hop limit";
    case PathEnd::UnknownNextHop:
        return "unknown next hop";
    case PathEnd::NoSource:
        return "no source";
    }
    return "?";
}
