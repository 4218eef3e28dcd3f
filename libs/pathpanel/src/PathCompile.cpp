// Compiling the workspace into the path engine's index: ids for devices and
// interfaces, the address, MAC and subnet look-ups, each device's routes
// grouped by prefix with their equal-cost next hops resolved once.
#include "PathIndex.h"
#include "corelib/CGlobalSet.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "pathpanel/RouteSource.h"

#include <algorithm>
#include <iterator>
#include <map>

using namespace pathindex;

namespace {

// Recursive next hops are followed at most this deep (a static route via an
// address that another static route reaches, and so on).
constexpr int kMaxRecursion = 8;

int SettingInRange(const char* key, int def, int lo, int hi) {
    const int v = CGlobalSet::GetConf().GetIntValue("Path", key, def);
    return v >= lo && v <= hi ? v : def;
}

class Compiler {
public:
    Compiler(PathEngine::Index& ix, const GlobalDevstock& topo, IRouteSource& tables)
        : m(ix), m_topo(topo), m_tables(tables) {}

    void Run() {
        AddDevices();
        AddArp();
        // Each table is let go as soon as its routes are copied, so that the
        // tables and the index are not held whole together.
        const size_t routes = m_tables.PreloadedRoutes();
        m.routes.reserve(routes);
        m_discard.reserve(routes);
        m.prefixes.Reserve(routes);
        for (uint32_t d = 0; d < m.devices.size(); ++d) {
            if (const auto* table = m_tables.RouteTable(m.devices[d].name)) {
                AddRoutes(d, *table);
                m_tables.Release(m.devices[d].name);
            }
        }
        m.hot.resize(m.devices.size());
        for (size_t d = 0; d < m.devices.size(); ++d)
            m.hot[d] = {m.devices[d].prefixLengths, m.devices[d].router, m.devices[d].hasTable};
        ResolveAll();
    }

private:
    void AddDevices() {
        const std::vector<TopoDevice> devices = m_topo.GetDevices();
        std::vector<std::string> names;
        for (const TopoDevice& td : devices)
            names.push_back(td.name);
        m_tables.Preload(names);
        m.devices.reserve(devices.size());
        std::map<MacAddress, uint32_t> byMac;
        for (const TopoDevice& td : devices) {
            const auto id = static_cast<uint32_t>(m.devices.size());
            Device d;
            d.name = td.name;
            d.router = td.isRouter();
            d.defaultGateway = td.defaultGateway.toUint();
            d.manageIp = td.manageIp.toUint();
            m.devices.push_back(d);
            m.deviceByName.emplace(StlHelper::toLower(td.name), id);
            auto& names = m_ifByName.emplace_back();
            m_firstIf.push_back(static_cast<uint32_t>(m.interfaces.size()));
            for (const TopoInterface& ti : m_topo.GetInterfaces(td.name)) {
                const auto ifId = static_cast<uint32_t>(m.interfaces.size());
                Interface i;
                i.device = id;
                i.name = ti.name;
                if (!ti.ip.isNull()) {
                    i.ip = ti.ip.unmaskedAddress().toUint();
                    i.maskLength = ti.ip.maskLength();
                }
                m.interfaces.push_back(i);
                names.emplace(StlHelper::toLower(ti.name), ifId);
                if (!ti.mac.isNull())
                    byMac.emplace(ti.mac, ifId);
                std::vector<IpLocation> addresses;
                if (!ti.ip.isNull())
                    addresses.push_back(ti.ip);
                addresses.insert(addresses.end(), ti.secondaryIps.begin(), ti.secondaryIps.end());
                for (const IpLocation& a : addresses) {
                    m.owner.Insert(a.unmaskedAddress().toUint(), ifId);
                    if (d.router && a.has_ip_mask()) {
                        const int len = a.maskLength();
                        m.subnets.Insert(SubnetKey(len, a.unmaskedAddress().toUint() & MaskOf(len)), ifId);
                        m.subnetLengths |= 1ull << len;
                    }
                }
            }
        }
        m_firstIf.push_back(static_cast<uint32_t>(m.interfaces.size()));
        m_byMac = std::move(byMac);
    }

    // The ARP entries whose MAC the workspace knows, resolved to the
    // neighbour interface that carries the address (else the MAC's own).
    void AddArp() {
        for (uint32_t d = 0; d < m.devices.size(); ++d) {
            const auto* arps = m_tables.ArpTable(m.devices[d].name);
            if (!arps)
                continue;
            for (const ArpEntry& a : *arps) {
                const auto mac = m_byMac.find(a.mac);
                if (a.ip.isNull() || mac == m_byMac.end())
                    continue;
                uint32_t ifId = mac->second;
                const uint32_t owner = m.OwnerInterface(a.ip.toUint());
                if (owner != PathEngine::kNone && m.interfaces[owner].device == m.interfaces[ifId].device)
                    ifId = owner;
                m.arp.Insert(ArpKey(d, a.ip.toUint()), ifId);
            }
        }
    }

    void AddRoutes(uint32_t d, const std::vector<RouteEntry>& table) {
        Device& dev = m.devices[d];
        dev.hasTable = true;
        // Each route by its prefix's key, in the order listed.
        m_keyed.clear();
        for (const RouteEntry& r : table) {
            const int len = r.prefix.maskLength();
            if (len < 0 || len > 32)
                continue;
            const auto id = static_cast<uint32_t>(m.routes.size());
            m.routes.push_back({r.prefix.network().toUint(), r.nextHop.toUint(), r.distance, r.metric,
                                Text(r.code), Text(r.outInterface), static_cast<uint8_t>(len)});
            m_discard.push_back(r.isDiscard());
            // A route to one of the device's own addresses is never the answer:
            // the walk ends at the destination's owner before it looks.
            if (len == 32 && m.OwnerDevice(r.prefix.network().toUint()) == d)
                continue;
            m_keyed.push_back({PrefixKey(d, len, r.prefix.network().toUint() & MaskOf(len)), id});
            dev.prefixLengths |= 1ull << len;
        }
        // Per prefix, the routes of the lowest distance, in the order listed;
        // the prefixes in the order they first appear.
        std::sort(m_keyed.begin(), m_keyed.end());
        m_firstOfPrefix.clear();
        for (size_t i = 0; i < m_keyed.size();) {
            size_t end = i;
            int32_t lowest = m.routes[m_keyed[i].second].distance;
            for (; end < m_keyed.size() && m_keyed[end].first == m_keyed[i].first; ++end)
                lowest = std::min(lowest, m.routes[m_keyed[end].second].distance);
            m_firstOfPrefix.push_back({m_keyed[i].second, {i, end, lowest}});
            i = end;
        }
        std::sort(m_firstOfPrefix.begin(), m_firstOfPrefix.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [firstRoute, run] : m_firstOfPrefix) {
            m.prefixes.Insert(m_keyed[run.begin].first, static_cast<uint32_t>(m.groups.size()));
            m.groups.push_back({});
            const auto from = static_cast<uint32_t>(m_groupRouteIds.size());
            for (size_t k = run.begin; k < run.end; ++k)
                if (m.routes[m_keyed[k].second].distance == run.lowest)
                    m_groupRouteIds.push_back(m_keyed[k].second);
            m_groupRoutes.push_back({from, static_cast<uint32_t>(m_groupRouteIds.size()) - from});
            m_groupDevice.push_back(d);
        }
    }

    uint32_t Text(const std::string& t) {
        // Routes one after the other mostly share their code and interface.
        for (uint32_t recent : m_recentTexts)
            if (recent < m.texts.size() && m.texts[recent] == t)
                return recent;
        const uint32_t id = TextId(t);
        m_recentTexts[m_nextRecent++ % std::size(m_recentTexts)] = id;
        return id;
    }

    uint32_t TextId(const std::string& t) {
        auto [it, fresh] = m_textIds.try_emplace(t, static_cast<uint32_t>(m.texts.size()));
        if (fresh)
            m.texts.push_back(t);
        return it->second;
    }

    // The interface of the device by the text id of the name a route prints,
    // looked up once per device and name.
    uint32_t InterfaceNamed(uint32_t d, uint32_t text) {
        const uint64_t key = (uint64_t(d) << 32) | text;
        const uint32_t known = m_ifByText.Find(key);
        if (known != pathindex::FlatMap::kMissing)
            return known == kUnnamed ? PathEngine::kNone : known;
        const uint32_t id = InterfaceNamed(d, m.texts[text]);
        m_ifByText.Insert(key, id == PathEngine::kNone ? kUnnamed : id);
        return id;
    }

    // The interface of the device by the name a route prints (short or full).
    uint32_t InterfaceNamed(uint32_t d, const std::string& name) {
        if (name.empty())
            return PathEngine::kNone;
        auto& names = m_ifByName[d];
        const std::string key = StlHelper::toLower(name);
        if (auto it = names.find(key); it != names.end())
            return it->second;
        uint32_t id = PathEngine::kNone;
        if (const auto found = m_topo.FindInterface(m.devices[d].name, name))
            if (auto it = names.find(StlHelper::toLower(found->name)); it != names.end())
                id = it->second;
        names.emplace(key, id); // remembered, found or not
        return id;
    }

    // The device's interface whose subnet holds the address.
    uint32_t InterfaceTowards(uint32_t d, uint32_t a) const {
        for (uint32_t i = m_firstIf[d]; i < m_firstIf[d + 1]; ++i)
            if (m.interfaces[i].holds(a))
                return i;
        return PathEngine::kNone;
    }

    void SetNeighbor(NextHop& nh, uint32_t d, uint32_t gw) const {
        nh.neighborInterface = m.Neighbor(d, gw);
        if (nh.neighborInterface != PathEngine::kNone)
            nh.neighborDevice = m.interfaces[nh.neighborInterface].device;
    }

    // The next hops one route gives, recursive next hops followed through
    // the device's own table. The route recorded is always the one used.
    void Resolve(uint32_t d, uint32_t routeId, uint32_t usedRoute, int depth, std::vector<NextHop>& out) {
        const RouteRec& r = m.routes[routeId];
        const bool noInterface = m.texts[r.outInterface].empty();
        NextHop nh;
        nh.route = usedRoute;
        if (m_discard[routeId]) {
            nh.kind = HopKind::Discard;
            nh.outInterface = InterfaceNamed(d, r.outInterface);
            out.push_back(nh);
            return;
        }
        const uint32_t gw = r.nextHop;
        if (gw == 0) {
            nh.kind = HopKind::Connected;
            nh.outInterface = InterfaceNamed(d, r.outInterface);
            out.push_back(nh);
            return;
        }
        nh.gateway = gw;
        nh.outInterface = noInterface ? InterfaceTowards(d, gw) : InterfaceNamed(d, r.outInterface);
        if (!noInterface || nh.outInterface != PathEngine::kNone) {
            nh.kind = HopKind::Gateway;
            SetNeighbor(nh, d, gw);
            out.push_back(nh);
            return;
        }
        // A next hop on no connected subnet: the route that reaches it in the
        // device's own table gives the way out.
        const uint32_t g = depth < kMaxRecursion ? m.LookupValue(d, gw) : PathEngine::kNone;
        if (g == PathEngine::kNone) {
            nh.kind = HopKind::Unresolved;
            out.push_back(nh);
            return;
        }
        const GroupRoutes vias = m_groupRoutes[g];
        for (uint32_t k = vias.first; k < vias.first + vias.count; ++k) {
            const uint32_t via = m_groupRouteIds[k];
            const size_t before = out.size();
            Resolve(d, via, usedRoute, depth + 1, out);
            for (size_t i = before; i < out.size(); ++i) {
                NextHop& sub = out[i];
                if (sub.kind == HopKind::Connected) {
                    // The route to the next hop is a connected one: the next
                    // hop itself is the neighbour.
                    sub.kind = HopKind::Gateway;
                    sub.gateway = gw;
                    SetNeighbor(sub, d, gw);
                } else if (sub.kind == HopKind::Unresolved && sub.gateway == 0) {
                    sub.gateway = gw;
                }
            }
        }
    }

    void ResolveAll() {
        m.nextHops.reserve(m_groupRouteIds.size()); // a hop per route, but for recursive ones
        std::vector<NextHop> hops;
        for (uint32_t g = 0; g < m.groups.size(); ++g) {
            hops.clear();
            const uint32_t d = m_groupDevice[g];
            const GroupRoutes routes = m_groupRoutes[g];
            for (uint32_t k = routes.first; k < routes.first + routes.count; ++k)
                Resolve(d, m_groupRouteIds[k], m_groupRouteIds[k], 0, hops);
            m.groups[g] = {static_cast<uint32_t>(m.nextHops.size()), static_cast<uint32_t>(hops.size())};
            m.nextHops.insert(m.nextHops.end(), hops.begin(), hops.end());
        }
        // From now on the index gives the next hops themselves.
        m.prefixes.TransformValues([this](uint32_t g) {
            const Group& gr = m.groups[g];
            const bool fits = gr.count <= kCountMask && gr.first < (1u << (32 - kCountBits));
            return fits ? (gr.first << kCountBits) | gr.count : g << kCountBits;
        });
    }

private:
    PathEngine::Index& m;
    const GlobalDevstock& m_topo;
    IRouteSource& m_tables;
    std::map<MacAddress, uint32_t> m_byMac;
    std::vector<std::unordered_map<std::string, uint32_t>> m_ifByName; // per device, lower case
    std::vector<bool> m_discard;                                       // per route: a discard route (Null0)
    std::unordered_map<std::string, uint32_t> m_textIds;
    uint32_t m_recentTexts[4] = {UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
    size_t m_nextRecent = 0;
    // Per group its routes, one run of m_groupRouteIds.
    struct GroupRoutes {
        uint32_t first = 0, count = 0;
    };
    std::vector<GroupRoutes> m_groupRoutes;
    std::vector<uint32_t> m_groupRouteIds;
    // One device's routes at a time: (prefix key, route) sorted, and each
    // prefix's run of them by its first route.
    struct PrefixRun {
        size_t begin = 0, end = 0;
        int32_t lowest = 0;
    };
    std::vector<std::pair<uint64_t, uint32_t>> m_keyed;
    std::vector<std::pair<uint32_t, PrefixRun>> m_firstOfPrefix;
    static constexpr uint32_t kUnnamed = PathEngine::kNone - 1; // looked up, no such interface
    pathindex::FlatMap m_ifByText;                              // (device, text) -> interface
    std::vector<uint32_t> m_groupDevice;
    std::vector<uint32_t> m_firstIf; // per device its first interface id, then the end
};

} // namespace

PathOptions PathOptions::FromSettings() {
    PathOptions o;
    o.maxBranches = SettingInRange("MaxBranches", o.maxBranches, 1, 65536);
    o.maxHops = SettingInRange("MaxHops", o.maxHops, 1, PathEngine::kMaxHopLimit);
    return o;
}

void PathResult::Clear() {
    src = dest = IpAddress();
    hops.clear();
    branches.clear();
    truncated = false;
}

PathEngine::PathEngine() : m(std::make_unique<Index>()) {}
PathEngine::~PathEngine() = default;

std::shared_ptr<const PathEngine> PathEngine::Compile(const GlobalDevstock& topo, IRouteSource& tables) {
    std::shared_ptr<PathEngine> engine(new PathEngine());
    Compiler c(*engine->m, topo, tables);
    c.Run();
    engine->m_simulation = tables.IsSimulation();
    Stats& s = engine->m_stats;
    s.devices = engine->m->devices.size();
    s.interfaces = engine->m->interfaces.size();
    s.routes = engine->m->routes.size();
    s.prefixes = engine->m->groups.size();
    s.nextHops = engine->m->nextHops.size();
    for (const Device& d : engine->m->devices)
        s.devicesWithoutTable += d.hasTable ? 0 : 1;
    return engine;
}
