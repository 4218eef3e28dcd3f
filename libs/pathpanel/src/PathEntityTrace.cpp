// Paths that were not calculated: a traceroute printout, one hop per
// answering address on the device of the workspace that owns it, and a path
// defined by hand over the devices touched on the map.
#include "pathpanel/PathEntity.h"

#include "devstock/GlobalDevstock.h"

#include <cctype>
#include <sstream>

namespace {

// The first dotted address of a word, without the brackets and commas
// printouts put around it ("(10.1.1.1)", "[10.1.1.1]").
std::optional<IpAddress> AddressIn(std::string word) {
    while (!word.empty() && !std::isdigit(static_cast<unsigned char>(word.front())))
        word.erase(word.begin());
    while (!word.empty() && !std::isdigit(static_cast<unsigned char>(word.back())))
        word.pop_back();
    if (!IpAddress::isValidIpAddress(word))
        return std::nullopt;
    return IpAddress(word);
}

// At most three digits are accepted, so a heading's first word or a bare address does not pass for
// a hop number.
bool IsHopNumber(const std::string& word) {
    if (word.empty() || word.size() > 3)
        return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The interfaces and addresses between each pair of touched devices, from
// the workspace's links: a layer-3 link first, a layer-2 link otherwise. A
// pair without a link keeps its hops bare.
void CompleteHopsFromLinks(const GlobalDevstock& topo, std::vector<RoutingHop>& hops) {
    const auto addressOf = [&topo](const std::string& device, const std::string& iface) {
        const std::optional<TopoInterface> found = topo.FindInterface(device, iface);
        // An interface the workspace does not have gives a default IpAddress, so the hop keeps its
        // interface name but no address.
        return found ? found->getPrimaryIp().unmaskedAddress() : IpAddress();
    };
    // The pairs overlap: a middle hop gets its incoming side as "to" in one round and its outgoing
    // side as "from" in the next. Writing i + 1 < size also keeps an empty list from wrapping
    // below zero.
    for (size_t i = 0; i + 1 < hops.size(); ++i) {
        RoutingHop& from = hops[i];
        RoutingHop& to = hops[i + 1];
        const LinkEntry* best = nullptr;
        bool reversed = false;
        for (const LinkEntry& link : topo.GetLinks()) {
            const bool forward = link.device1 == from.deviceName && link.device2 == to.deviceName;
            const bool backward = link.device2 == from.deviceName && link.device1 == to.deviceName;
            if (!forward && !backward)
                continue;
            // The first matching link is taken, and only a layer-3 link may replace one that is
            // not. For links listed as L2, L3, L3 the second wins, and the third changes nothing.
            if (!best || (best->kind != LinkEntry::Kind::L3 && link.kind == LinkEntry::Kind::L3)) {
                best = &link;
                reversed = backward;
            }
        }
        if (!best)
            continue;
        // A link may be stored from either end. For R1 > R2 with the link stored as R2 Gi0/2 to R1
        // Gi0/1, reversed is true, so R1 goes out by interface2, Gi0/1, and R2 is entered by
        // interface1, Gi0/2.
        from.outInterface = reversed ? best->interface2 : best->interface1;
        to.inInterface = reversed ? best->interface1 : best->interface2;
        from.outIp = addressOf(from.deviceName, from.outInterface);
        to.inIp = addressOf(to.deviceName, to.inInterface);
        // The next hop is the address on the far side of the link, so to.inIp has to be filled in
        // first.
        from.nextHopIp = to.inIp;
    }
}

} // namespace

std::vector<IpAddress> PathEntity::TraceRouteHops(const std::string& text) {
    std::vector<IpAddress> hops;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        // Lines that do not start with a hop number, such as headings and blank lines, are skipped
        // whole.
        if (!(words >> word) || !IsHopNumber(word))
            continue;
        while (words >> word)
            if (const auto ip = AddressIn(word)) {
                hops.push_back(*ip);
                break;
            }
    }
    return hops;
}

std::optional<PathEntity> PathEntity::FromTraceRoute(const std::string& text, const GlobalDevstock* topo) {
    const std::vector<IpAddress> addresses = TraceRouteHops(text);
    if (addresses.empty())
        return std::nullopt;
    RoutingPath path;
    // The destination is the last address that answered; a target named in the printout's heading
    // is not read.
    path.setDestIp(addresses.back());
    for (const IpAddress& ip : addresses) {
        const TopoDevice owner = topo ? topo->FindDeviceByIp(ip) : TopoDevice();
        const std::string name = owner.isValid() ? owner.getName() : ip.textForm();
        // Only neighbouring repeats are merged, and the first address stays as inIp. Answers from
        // R1, R1, R2, R1 become R1, R2, R1, so a path that comes back to a device still shows it.
        if (!path.hops().empty() && path.hops().back().deviceName == name)
            continue; // two answers from one device
        RoutingHop hop;
        hop.deviceName = name;
        hop.inIp = ip;
        path.addHop(hop);
    }
    // The destination name is set only when a device owns the last address; left empty, it makes
    // the entity's name below fall back to the address.
    if (const TopoDevice last = topo ? topo->FindDeviceByIp(addresses.back()) : TopoDevice(); last.isValid())
        path.setDestination(last.getName());
    PathEntity e;
    e.m_id = QVGuid2::GenerateGuid();
    e.m_dest = addresses.back();
    e.m_name = "Traceroute to " +
               (path.getDestination().empty() ? addresses.back().textForm() : path.getDestination());
    // The path is moved away here, so the name that reads its destination has to be built before
    // this line.
    e.m_branches.push_back({std::move(path), PathEnd::Reached});
    return e;
}

std::optional<PathEntity> PathEntity::FromDefinedHops(const std::vector<std::string>& devices,
                                                      const GlobalDevstock* topo) {
    if (devices.empty())
        return std::nullopt;
    const auto manageIp = [topo](const std::string& name) {
        // Without a workspace, or for a name it does not know, the end simply has no address; the
        // path is still made.
        const TopoDevice device = topo ? topo->FindDevice(name) : TopoDevice();
        return device.isValid() ? device.getManageIP() : IpAddress();
    };
    RoutingPath path;
    path.setSource(devices.front());
    path.setDestination(devices.back());
    path.setSrcIp(manageIp(devices.front()));
    path.setDestIp(manageIp(devices.back()));
    std::vector<RoutingHop> hops;
    // The hops are first built bare in a list of their own, since completing them from the links
    // writes to two neighbours at a time; they go into the path only once finished.
    for (const std::string& name : devices) {
        RoutingHop hop;
        hop.deviceName = name;
        hops.push_back(hop);
    }
    if (topo)
        CompleteHopsFromLinks(*topo, hops);
    for (const RoutingHop& hop : hops)
        path.addHop(hop);
    PathEntity e;
    e.m_id = QVGuid2::GenerateGuid();
    e.m_src = path.getSrcIp();
    e.m_dest = path.getDestIp();
    // This type makes Listing print "defined by hand" instead of the branch's end, which is stored
    // as Reached though no route was calculated.
    e.m_pathType = kManualPath;
    e.m_name = "Defined path " + devices.front() + " to " + devices.back();
    e.m_branches.push_back({std::move(path), PathEnd::Reached});
    return e;
}

std::optional<PathEntity> PathEntity::FromRoutingPath(const RoutingPath& path, const QVGuid2& id) {
    if (path.hops().empty())
        return std::nullopt;
    const auto endName = [](const std::string& name, const IpAddress& ip, const std::string& hop) {
        // A name wins over an address, and an address over the device of the outermost hop. The
        // hop list was checked above, so front() and back() exist.
        return !name.empty() ? name : !ip.isNull() ? ip.textForm() : hop;
    };
    PathEntity e;
    // A valid id passed in is kept, so the entity can go on under an identity the caller already
    // has; otherwise a new one is generated.
    e.m_id = id.IsValid() ? id : QVGuid2::GenerateGuid();
    e.m_src = path.getSrcIp();
    e.m_dest = path.getDestIp();
    e.m_name = endName(path.getSource(), path.getSrcIp(), path.hops().front().deviceName) + " to " +
               endName(path.getDestination(), path.getDestIp(), path.hops().back().deviceName);
    PathEnd end = PathEnd::Reached;
    switch (path.status()) {
    case RoutingPath::Status::Complete:
        break;
    case RoutingPath::Status::Loop:
        end = PathEnd::Loop;
        break;
    case RoutingPath::Status::UnknownDevice:
        end = PathEnd::UnknownNextHop;
        break;
    // Any status not named above is treated as a missing route, including one added to the enum
    // later.
    default:
        end = PathEnd::NoRoute;
        break;
    }
    e.m_branches.push_back({path, end});
    return e;
}
