// Hop-by-hop path calculation over route and ARP tables. Each step looks up the
// destination in the current device's route table, resolves the next hop to
// the device that owns it, and moves on; every way the walk can fail ends the
// path with a status and a sentence saying where and why.
#include "pathpanel/PathCalculator.h"

#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"

#include <set>

namespace {
// One device's table from the cache, read from the data folder and parsed on
// first use; null (and remembered as such) when the folder has none.
template <class Entry, class Parse>
const std::vector<Entry>* cachedTable(std::map<std::string, std::unique_ptr<std::vector<Entry>>>& cache,
                                      const IDataFolder& source, const std::string& device, DeviceTable kind,
                                      Parse parse) {
    const std::string k = StlHelper::toLower(device);
    auto it = cache.find(k);
    if (it == cache.end()) {
        std::string text;
        std::unique_ptr<std::vector<Entry>> table;
        if (const auto* folder = dynamic_cast<const QVDataFolder*>(&source);
            folder && folder->ReadTable(device, kind, text)) {
            table = std::make_unique<std::vector<Entry>>(parse(text).entries);
        }
        it = cache.emplace(k, std::move(table)).first;
    }
    return it->second.get();
}

std::string routeText(const RouteEntry& r) {
    std::string text = r.code + " " + r.prefix.textForm();
    if (!r.nextHop.isNull()) {
        text += " via " + r.nextHop.textForm();
    }
    if (!r.outInterface.empty()) {
        text += (r.nextHop.isNull() ? " is directly connected, " : ", ") + r.outInterface;
    }
    return text;
}

// The interface of a device whose subnet holds ip (the way out towards it).
std::optional<TopoInterface> interfaceTowards(const GlobalDevstock& topo, const std::string& device,
                                              const IpAddress& ip) {
    for (const auto& i : topo.GetInterfaces(device)) {
        if (!i.ip.isNull() && i.ip.has_ip_mask() && i.ip.contains(ip)) {
            return i;
        }
    }
    return std::nullopt;
}

// The interface of device that carries the address exactly.
std::optional<TopoInterface> interfaceWithIp(const GlobalDevstock& topo, const std::string& device,
                                             const IpAddress& ip) {
    for (const auto& i : topo.GetInterfaces(device)) {
        if (i.ip.unmaskedAddress() == ip && !i.ip.isNull()) {
            return i;
        }
        for (const auto& s : i.secondaryIps) {
            if (s.unmaskedAddress() == ip) {
                return i;
            }
        }
    }
    return std::nullopt;
}
} // namespace

const std::vector<RouteEntry>* DataFolderRouteSource::RouteTable(const std::string& device) {
    std::lock_guard lock(m_lock);
    return cachedTable(m_routes, m_folder, device, DeviceTable::Route, ShowTables::parseRouteTable);
}

const std::vector<ArpEntry>* DataFolderRouteSource::ArpTable(const std::string& device) {
    std::lock_guard lock(m_lock);
    return cachedTable(m_arps, m_folder, device, DeviceTable::Arp, ShowTables::parseArpTable);
}

void MemoryRouteSource::SetRouteTable(const std::string& device, std::vector<RouteEntry> routes) {
    m_routes[StlHelper::toLower(device)] = std::move(routes);
}

void MemoryRouteSource::SetArpTable(const std::string& device, std::vector<ArpEntry> arps) {
    m_arps[StlHelper::toLower(device)] = std::move(arps);
}

const std::vector<RouteEntry>* MemoryRouteSource::RouteTable(const std::string& device) {
    auto it = m_routes.find(StlHelper::toLower(device));
    return it == m_routes.end() ? nullptr : &it->second;
}

const std::vector<ArpEntry>* MemoryRouteSource::ArpTable(const std::string& device) {
    auto it = m_arps.find(StlHelper::toLower(device));
    return it == m_arps.end() ? nullptr : &it->second;
}

const RouteEntry* PathCalculator::LookupRoute(const std::vector<RouteEntry>& table, const IpAddress& dest) {
    const RouteEntry* best = nullptr;
    for (const auto& r : table) {
        if (!r.prefix.contains(dest)) {
            continue;
        }
        // Longest prefix first; among equals the lowest distance; among equal-cost paths the first listed.
        if (!best || r.prefix.maskLength() > best->prefix.maskLength() ||
            (r.prefix.maskLength() == best->prefix.maskLength() && r.distance < best->distance)) {
            best = &r;
        }
    }
    return best;
}

RoutingPath PathCalculator::CalculatePath(const IpAddress& src, const IpAddress& dest) const {
    RoutingPath path;
    path.setSrcIp(src);
    path.setDestIp(dest);
    const std::string destText = dest.textForm();

    // Where the walk starts: the device owning the source, else a router on its subnet.
    std::string current;
    TopoInterface inIf;
    const auto srcIf = m_topo.FindInterfaceByIp(src);
    if (srcIf) {
        path.setSource(srcIf->deviceName);
        const TopoDevice srcDev = m_topo.FindDevice(srcIf->deviceName);
        if (!srcDev.isRouter() && srcIf->ip.unmaskedAddress() != dest) {
            // An end system or switch hands everything to its default gateway.
            RoutingHop hop{srcDev.name, {}, {}, srcIf->name, src, {}, {}};
            IpAddress gw = srcDev.defaultGateway;
            std::optional<TopoInterface> gwIf = gw.isNull() ? std::nullopt : m_topo.FindInterfaceByIp(gw);
            if (srcIf->ip.contains(dest) && srcIf->ip.has_ip_mask()) {
                gwIf = m_topo.FindInterfaceByIp(dest); // same subnet: straight to the destination
                gw = dest;
            }
            if (!gwIf) {
                path.addHop(hop);
                path.setStatus(RoutingPath::Status::NoRoute,
                               srcDev.name + " has no default gateway that a device of the workspace owns.");
                return path;
            }
            hop.nextHopIp = gw;
            path.addHop(hop);
            current = gwIf->deviceName;
            inIf = *gwIf;
        } else {
            current = srcDev.name;
        }
    } else {
        for (const auto& i : m_topo.FindInterfacesOnSubnetOf(src)) {
            if (m_topo.FindDevice(i.deviceName).isRouter()) {
                current = i.deviceName;
                inIf = i;
                break;
            }
        }
        if (current.empty()) {
            path.setStatus(RoutingPath::Status::Unreachable,
                           "No router of the workspace is on the subnet of the source " + src.textForm() +
                               ".");
            return path;
        }
    }

    std::set<std::string> visited;
    for (int hops = 0;; ++hops) {
        if (hops >= kMaxHops) {
            path.setStatus(RoutingPath::Status::Loop, "The path to " + destText + " is longer than " +
                                                          std::to_string(kMaxHops) + " hops.");
            return path;
        }
        if (!visited.insert(StlHelper::toLower(current)).second) {
            path.setStatus(RoutingPath::Status::Loop,
                           "Routing loop: the path to " + destText + " comes back to " + current + ".");
            return path;
        }
        RoutingHop hop;
        hop.deviceName = m_topo.FindDevice(current).name;
        hop.inInterface = inIf.name;
        hop.inIp = inIf.ip.unmaskedAddress();

        if (interfaceWithIp(m_topo, current, dest)) {
            path.addHop(hop);
            path.setDestination(hop.deviceName);
            path.setStatus(RoutingPath::Status::Complete, {});
            return path;
        }
        const TopoDevice dev = m_topo.FindDevice(current);
        if (!dev.isRouter()) {
            path.addHop(hop);
            path.setStatus(RoutingPath::Status::NoRoute,
                           dev.name + " does not route; the path to " + destText + " cannot go on from it.");
            return path;
        }
        const auto* table = m_routes.RouteTable(current);
        if (!table) {
            path.addHop(hop);
            path.setStatus(RoutingPath::Status::NoRoute,
                           "The workspace holds no route table of " + dev.name + ".");
            return path;
        }
        const RouteEntry* route = LookupRoute(*table, dest);
        if (!route) {
            path.addHop(hop);
            path.setStatus(RoutingPath::Status::NoRoute, dev.name + " has no route to " + destText + ".");
            return path;
        }
        hop.routeText = routeText(*route);
        if (route->isDiscard()) {
            path.addHop(hop);
            path.setStatus(RoutingPath::Status::NoRoute, dev.name + " has no route to " + destText +
                                                             " (it discards it: " + hop.routeText + ").");
            return path;
        }

        // The gateway of the route, or the destination itself on a connected subnet.
        IpAddress nextHop = route->nextHop;
        const bool delivered = nextHop.isNull();
        if (delivered) {
            nextHop = dest;
        }
        auto outIf = route->outInterface.empty() ? interfaceTowards(m_topo, current, nextHop)
                                                 : m_topo.FindInterface(current, route->outInterface);
        hop.outInterface = outIf ? outIf->name : route->outInterface;
        hop.outIp = outIf ? outIf->ip.unmaskedAddress() : IpAddress();
        hop.nextHopIp = delivered ? IpAddress() : nextHop;

        // Resolve the next hop: by the ARP entry's MAC first, then by address.
        std::optional<TopoInterface> nextIf;
        if (const auto* arps = m_routes.ArpTable(current)) {
            for (const auto& a : *arps) {
                if (a.ip == nextHop) {
                    if (auto byMac = m_topo.FindInterfaceByMac(a.mac)) {
                        nextIf = interfaceWithIp(m_topo, byMac->deviceName, nextHop);
                        if (!nextIf) {
                            nextIf = byMac;
                        }
                    }
                    break;
                }
            }
        }
        if (!nextIf) {
            nextIf = m_topo.FindInterfaceByIp(nextHop);
        }
        path.addHop(hop);
        if (!nextIf) {
            if (delivered) {
                // The destination sits on a connected subnet but is no device of the workspace.
                path.setStatus(RoutingPath::Status::Complete, {});
                return path;
            }
            path.setStatus(RoutingPath::Status::UnknownDevice, "The next hop " + nextHop.textForm() + " of " +
                                                                   dev.name + " towards " + destText +
                                                                   " is not a device of the workspace.");
            return path;
        }
        current = nextIf->deviceName;
        inIf = *nextIf;
    }
}

RoutingPath PathCalculator::DiscoverPathByEnds(const std::string& fromDevice,
                                               const std::string& toDevice) const {
    auto addressOf = [&](const std::string& name) {
        const TopoDevice d = m_topo.FindDevice(name, true);
        if (!d.manageIp.isNull()) {
            return d.manageIp;
        }
        const auto ips = d.getAllIps();
        return ips.empty() ? IpAddress() : ips.front();
    };
    const IpAddress src = addressOf(fromDevice);
    const IpAddress dst = addressOf(toDevice);
    if (src.isNull() || dst.isNull()) {
        RoutingPath path;
        path.setSource(fromDevice);
        path.setDestination(toDevice);
        path.setStatus(RoutingPath::Status::UnknownDevice,
                       (src.isNull() ? fromDevice : toDevice) +
                           " is not a device of the workspace with an address.");
        return path;
    }
    return CalculatePath(src, dst);
}
