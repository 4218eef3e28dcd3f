// The generated network: topology, addresses, shortest-path routes with
// every equal-cost next hop, and the text files the devices would print.
#include "GenNetwork.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace pathbench {

namespace {

// With two pairs and six access routers each, a site's router list holds the WAN router at 0, the
// cores at 1 and 2, distribution at 3 to 6 and access from 7 on. The index arithmetic below relies
// on that order.
constexpr int kDistPairs = 2;
constexpr int kAccessPerPair = 6;
constexpr int kSiteSize = 1 + 2 + 2 * kDistPairs + kDistPairs * kAccessPerPair; // 19
// A full site has 36 links of four addresses each, 144 in all, so they fit in this one /24. LANs
// use the /24s from 0 to 12, clear of both offsets.
constexpr int kLinkOffset = 60;  // the /24 of a site that holds its point-to-point links
constexpr int kEmptyOffset = 40; // a /24 of a site that no subnet uses: inside the summary only

std::string Dotted(uint32_t v) {
    char b[20];
    std::snprintf(b, sizeof b, "%u.%u.%u.%u", v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255);
    return b;
}
std::string MaskText(int len) {
    // Length 0 is handled apart because shifting a 32-bit value by 32 is undefined. Length 30
    // shifts by 2 and gives 255.255.255.252.
    return Dotted(len == 0 ? 0u : ~0u << (32 - len));
}
std::string Mac(uint32_t n) {
    char b[20];
    std::snprintf(b, sizeof b, "0200.%04x.%04x", (n >> 16) & 0xffff, n & 0xffff);
    return b;
}

enum class Role { Wan, Core, Dist, Access };

// Links are held as indexes, not pointers, because the router and interface vectors still grow
// while the network is built. For a link, r[peer].ifs[peerIf] is the opposite end, and its own
// peer and peerIf lead back here.
struct Iface {
    std::string name;
    uint32_t ip = 0;
    int len = 30;
    uint32_t mac = 0;
    int peer = -1; // router at the other end of a link; -1 for a LAN
    int peerIf = -1;
};

struct Router {
    std::string name;
    Role role = Role::Access;
    int site = 0;
    std::vector<Iface> ifs;
};

// One prefix with all its equal-cost next hops. The cost is the number of links to the nearest
// router the prefix is attached to; connected, discard and static routes carry 0.
struct Route {
    std::string code;
    uint32_t net = 0;
    int len = 0;
    int cost = 0;
    std::vector<std::pair<uint32_t, std::string>>
        via; // gateway, interface (gateway 0: connected, "Null0": discard)
    bool summary = false;
    bool staticRoute = false;
};

// The constructor builds the whole topology; Routes then derives the tables from it without
// changing it. Router numbers are indexes into r and also index lans and the route tables, so all
// three must keep the same order.
class Network {
public:
    explicit Network(int routers) { Build(routers); }

    std::vector<Router> r;
    int sites = 0;
    std::vector<std::vector<int>> siteRouters; // per site: w, c1, c2, dists..., access...
    std::vector<std::vector<uint32_t>> lans;   // per router: its LAN gateways (access only)
    uint32_t macCounter = 1;
    int missingAt = 0, missingSite = 0; // the WAN router without the route to one site

    static uint32_t SiteBase(int s) { return (10u << 24) + static_cast<uint32_t>(s) * (1u << 14); }

    // Joins two different routers by a /30: a gets the first usable address and b the second.
    // Interface names follow the position in the list, so the order of the Link calls decides
    // which number each link gets.
    void Link(int a, int b, uint32_t subnet) {
        Iface ia, ib;
        ia.name = "GigabitEthernet0/" + std::to_string(r[a].ifs.size());
        ib.name = "GigabitEthernet0/" + std::to_string(r[b].ifs.size());
        ia.ip = subnet + 1;
        ib.ip = subnet + 2;
        ia.mac = macCounter++;
        ib.mac = macCounter++;
        ia.peer = b;
        ib.peer = a;
        // The sizes are read before either interface is appended, so they are the positions the
        // two new interfaces are about to take. Appending first would make the cross references
        // point one too far.
        ia.peerIf = static_cast<int>(r[b].ifs.size());
        ib.peerIf = static_cast<int>(r[a].ifs.size());
        r[a].ifs.push_back(ia);
        r[b].ifs.push_back(ib);
    }

    void Build(int routers) {
        // Whole sites come first and the remainder is spread over them. For 1,000 routers that is
        // 52 sites of 19, or 988, and 12 left over, so sites 0 to 11 get a thirteenth access
        // router. At least three sites are built even for a smaller request, because the planted
        // cases use sites 0, 1 and 2.
        sites = std::max(3, routers / kSiteSize);
        const int extra = routers - sites * kSiteSize; // access routers beyond the plan, one per site
        siteRouters.resize(sites);
        auto add = [&](Role role, int site, const std::string& name) {
            r.push_back({name, role, site, {}});
            siteRouters[site].push_back(static_cast<int>(r.size()) - 1);
            return static_cast<int>(r.size()) - 1;
        };
        for (int s = 0; s < sites; ++s) {
            const std::string p = "S" + std::to_string(s) + "-";
            add(Role::Wan, s, p + "WAN");
            add(Role::Core, s, p + "CORE1");
            add(Role::Core, s, p + "CORE2");
            for (int d = 0; d < 2 * kDistPairs; ++d)
                add(Role::Dist, s, p + "DIST" + std::to_string(d + 1));
            const int access = kDistPairs * kAccessPerPair + (s < extra ? 1 : 0);
            for (int a = 0; a < access; ++a)
                add(Role::Access, s, p + "ACC" + std::to_string(a + 1));
        }
        lans.resize(r.size());
        // Site links.
        for (int s = 0; s < sites; ++s) {
            const auto& sr = siteRouters[s];
            uint32_t link = SiteBase(s) + (kLinkOffset << 8);
            auto next = [&] {
                const uint32_t l = link;
                link += 4;
                return l;
            };
            // The cores are linked to the WAN router first, so interface 0 of each core leads to
            // it, and interfaces 0 and 1 of the WAN router lead to the first and second core.
            const int w = sr[0], c1 = sr[1], c2 = sr[2];
            Link(c1, w, next());
            Link(c2, w, next());
            for (int d = 0; d < 2 * kDistPairs; ++d) {
                Link(sr[3 + d], c1, next());
                Link(sr[3 + d], c2, next());
            }
            // The offset is added on the left instead of subtracted from the size, which is
            // unsigned and would wrap for a short list.
            for (size_t a = 0; a + 3 + 2 * kDistPairs < sr.size(); ++a) {
                const int acc = sr[3 + 2 * kDistPairs + a];
                // Access routers 0 to 5 hang on the first pair and 6 to 11 on the second. The
                // extra thirteenth one has a = 12, which gives 12 / 6 = 2 and wraps to the first
                // pair.
                const int pair = static_cast<int>(a / kAccessPerPair) % kDistPairs;
                Link(acc, sr[3 + 2 * pair], next());
                Link(acc, sr[3 + 2 * pair + 1], next());
                Iface lan;
                lan.name = "GigabitEthernet1/0";
                lan.ip = SiteBase(s) + (static_cast<uint32_t>(a) << 8) + 1;
                lan.len = 24;
                lan.mac = macCounter++;
                r[acc].ifs.push_back(lan);
                lans[acc].push_back(lan.ip);
            }
        }
        // The WAN ring and its chords.
        uint32_t wan = (172u << 24) | (16u << 16);
        // The last site links back to site 0. With three sites or more, no ring link joins a
        // router to itself or repeats another.
        for (int s = 0; s < sites; ++s) {
            Link(siteRouters[s][0], siteRouters[(s + 1) % sites][0], wan);
            wan += 4;
        }
        // Every fourth site also links to the one a third of the ring ahead. With 52 sites, site 0
        // reaches 17 and site 48 wraps to 13. The subnets carry on where the ring stopped.
        for (int s = 0; s < sites; s += 4) {
            Link(siteRouters[s][0], siteRouters[(s + sites / 3) % sites][0], wan);
            wan += 4;
        }
        // With 52 sites this is the WAN router of site 17, lacking the route to site 43. The two
        // sites always differ because half the site count is added modulo the count, so a real
        // route is taken away.
        missingAt = siteRouters[sites / 3][0];
        missingSite = (sites / 3 + sites / 2) % sites;
    }

    // Distances from a set of routers within the routers `inDomain` admits.
    template <class In> std::vector<int> Distances(const std::vector<int>& from, In inDomain) const {
        // A breadth-first search from all the sources at once. It gives shortest paths because
        // every link costs the same; -1 marks a router not reached and doubles as the mark for not
        // yet visited. The sources themselves are not checked against the domain.
        std::vector<int> dist(r.size(), -1);
        std::deque<int> q;
        for (int f : from) {
            dist[f] = 0;
            q.push_back(f);
        }
        while (!q.empty()) {
            const int u = q.front();
            q.pop_front();
            for (const Iface& i : r[u].ifs)
                if (i.peer >= 0 && dist[i.peer] < 0 && inDomain(i.peer)) {
                    dist[i.peer] = dist[u] + 1;
                    q.push_back(i.peer);
                }
        }
        return dist;
    }

    // A route at every router of the domain towards a prefix attached at `at`.
    template <class In>
    void Spread(std::vector<std::vector<Route>>& tables, const std::vector<int>& at, uint32_t net, int len,
                const std::string& code, In inDomain) const {
        const std::vector<int> dist = Distances(at, inDomain);
        for (size_t u = 0; u < r.size(); ++u) {
            // Distance 0 is a router the prefix is attached to, which has its own connected or
            // discard route, and -1 is one the domain cannot reach. Neither gets a route here.
            if (dist[u] <= 0 || !inDomain(static_cast<int>(u)))
                continue;
            Route rt{code, net, len, dist[u], {}};
            // Every neighbour one step closer is a next hop, so equal-cost splits arise by
            // themselves. For a LAN on a site's first access router, the seventh is 4 links away
            // (distribution, core, distribution, access) and gets two next hops, the routers of
            // its own pair.
            for (const Iface& i : r[u].ifs)
                if (i.peer >= 0 && dist[i.peer] == dist[u] - 1 && inDomain(i.peer))
                    rt.via.push_back({r[i.peer].ifs[i.peerIf].ip, i.name});
            tables[u].push_back(rt);
        }
    }

    // Tables are filled in the order they are printed: connected and local, site routes, backbone
    // routes and statics, with the default put in front.
    std::vector<std::vector<Route>> Routes() const {
        std::vector<std::vector<Route>> tables(r.size());
        // Connected and local routes.
        for (size_t u = 0; u < r.size(); ++u)
            for (const Iface& i : r[u].ifs) {
                // Interfaces here are /30 or /24, so the shift is never by 32.
                const uint32_t mask = ~0u << (32 - i.len);
                tables[u].push_back({"C", i.ip & mask, i.len, 0, {{0, i.name}}});
                tables[u].push_back({"L", i.ip, 32, 0, {{0, i.name}}});
            }
        // Inside each site (cores, distribution, access): its LANs and links.
        for (int s = 0; s < sites; ++s) {
            const auto inSite = [&, s](int v) { return r[v].site == s && r[v].role != Role::Wan; };
            for (int u : siteRouters[s]) {
                if (r[u].role == Role::Wan)
                    continue;
                for (const Iface& i : r[u].ifs) {
                    // A link between two site routers is handled from the end with the lower
                    // index; the other end skips it, or its prefix would appear twice in each
                    // table.
                    if (i.peer >= 0 && (r[i.peer].role == Role::Wan || i.peer < u))
                        continue; // each link once, the WAN's from the backbone
                    // A link is attached at both ends, so both start at distance 0 and neither
                    // learns by OSPF a subnet it is connected to. A LAN has the one router.
                    std::vector<int> at{u};
                    if (i.peer >= 0)
                        at.push_back(i.peer);
                    Spread(tables, at, i.ip & (~0u << (32 - i.len)), i.len, "O", inSite);
                }
            }
            // The default route into the site's cores for distribution and access.
            const std::vector<int> cores{siteRouters[s][1], siteRouters[s][2]};
            const std::vector<int> dist = Distances(cores, inSite);
            for (int u : siteRouters[s]) {
                if (r[u].role != Role::Dist && r[u].role != Role::Access)
                    continue;
                // Distribution routers are one link from the cores and access routers two, so the
                // costs are 1 and 2, each with two next hops. The cores get no default, so an
                // address outside all known prefixes stops there.
                Route rt{"O*IA", 0, 0, dist[u], {}};
                for (const Iface& i : r[u].ifs)
                    if (i.peer >= 0 && inSite(i.peer) && dist[i.peer] == dist[u] - 1)
                        rt.via.push_back({r[i.peer].ifs[i.peerIf].ip, i.name});
                tables[u].insert(tables[u].begin(), rt);
            }
        }
        // The backbone: WAN routers and cores. WAN and core links, and each site's summary.
        const auto inBackbone = [&](int v) { return r[v].role == Role::Wan || r[v].role == Role::Core; };
        for (size_t u = 0; u < r.size(); ++u) {
            if (r[u].role != Role::Wan)
                continue;
            // Links to cores are taken from the WAN side, and a link between two WAN routers from
            // the lower index, so each backbone subnet is spread once.
            for (const Iface& i : r[u].ifs)
                if (i.peer >= 0 && (r[i.peer].role == Role::Core || static_cast<size_t>(i.peer) > u))
                    Spread(tables, {static_cast<int>(u), i.peer}, i.ip & ~3u, 30, "O", inBackbone);
        }
        for (int s = 0; s < sites; ++s) {
            const int c1 = siteRouters[s][1], c2 = siteRouters[s][2];
            // The summary goes into scratch tables first, at most one route per router, so that
            // the planted gap can be left out before the rest is copied over.
            std::vector<std::vector<Route>> summary(r.size());
            Spread(summary, {c1, c2}, SiteBase(s), 18, "O IA", inBackbone);
            for (size_t u = 0; u < r.size(); ++u) {
                if (summary[u].empty())
                    continue; // the site's own cores: their discard route below
                if (static_cast<int>(u) == missingAt && s == missingSite)
                    continue; // the planted missing route
                tables[u].push_back(summary[u].front());
            }
            // Both cores discard what falls inside the site's /18 but matches nothing longer, such
            // as an address in the unused /24.
            for (int c : {c1, c2})
                tables[c].push_back({"O", SiteBase(s), 18, 0, {{0, "Null0"}}, true});
        }
        // The static loop between site 0's first access router and its distribution router.
        const int acc = siteRouters[0][3 + 2 * kDistPairs];
        const Iface& up = r[acc].ifs[0];
        const uint32_t loopNet = (192u << 24) | (168u << 16) | (250u << 8);
        tables[acc].push_back({"S", loopNet, 24, 0, {{r[up.peer].ifs[up.peerIf].ip, ""}}, false, true});
        tables[up.peer].push_back({"S", loopNet, 24, 0, {{up.ip, ""}}, false, true});
        // A recursive static route at site 0's WAN router: its gateway is a
        // LAN gateway of site 2, reached through the site's summary.
        const int far = siteRouters[2 % sites][3 + 2 * kDistPairs];
        tables[siteRouters[0][0]].push_back(
            {"S", (192u << 24) | (168u << 16) | (251u << 8), 24, 0, {{lans[far].front(), ""}}, false, true});
        return tables;
    }
};

void WriteRouteTable(std::ostream& out, const Router& rt, const std::vector<Route>& table) {
    out << rt.name << "#show ip route\n"
        << "Codes: L - local, C - connected, S - static, O - OSPF, IA - OSPF inter area\n"
        << "       * - candidate default\n\n"
        << "Gateway of last resort is not set\n\n";
    for (const Route& x : table) {
        std::string head = x.code;
        // Pads the code to nine columns, with at least one blank after it, so the prefixes line
        // up.
        head.resize(std::max<size_t>(head.size() + 1, 9), ' ');
        head += Dotted(x.net) + "/" + std::to_string(x.len);
        // Tested before the connected case because a discard route also has a single entry with
        // gateway 0 and would otherwise print as directly connected.
        if (x.summary) {
            out << head << " is a summary, 00:10:00, Null0\n";
            continue;
        }
        if (x.via.size() == 1 && x.via[0].first == 0) {
            out << head << " is directly connected, " << x.via[0].second << "\n";
            continue;
        }
        const std::string metric = x.staticRoute ? "[1/0]" : "[110/" + std::to_string(x.cost) + "]";
        // Only the first next hop carries code and prefix; further ones are indented by the same
        // width, which marks them as more paths of one route. An OSPF route of cost 4 prints
        // [110/4], a static one [1/0] without an age.
        for (size_t k = 0; k < x.via.size(); ++k) {
            out << (k == 0 ? head : std::string(head.size(), ' ')) << " " << metric << " via "
                << Dotted(x.via[k].first);
            if (!x.staticRoute)
                out << ", 00:10:00";
            if (!x.via[k].second.empty())
                out << ", " << x.via[k].second;
            out << "\n";
        }
    }
}

} // namespace

std::vector<Pair> WriteNetwork(int routers, const std::filesystem::path& dir) {
    const Network n(routers);
    const auto tables = n.Routes();
    std::filesystem::create_directories(dir);
    // The one ARP entry left out: site 1's first distribution router forgets its first core.
    const int forgetful = n.siteRouters[1][3];
    for (size_t u = 0; u < n.r.size(); ++u) {
        const Router& rt = n.r[u];
        std::ostringstream cfg;
        cfg << "hostname " << rt.name << "\n!\n";
        for (const Iface& i : rt.ifs) {
            cfg << "interface " << i.name << "\n";
            if (i.peer >= 0)
                cfg << " description to " << n.r[i.peer].name << "\n";
            cfg << " mac-address " << Mac(i.mac) << "\n ip address " << Dotted(i.ip) << " " << MaskText(i.len)
                << "\n!\n";
        }
        cfg << "router ospf 1\n network 0.0.0.0 255.255.255.255 area 0\n!\nend\n";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement.
        std::ofstream(dir / (rt.name + ".config")) << cfg.str();

        std::ostringstream rtab;
        WriteRouteTable(rtab, rt, tables[u]);
        std::ofstream(dir / (rt.name + ".route.txt")) << rtab.str();

        std::ostringstream arp;
        arp << rt.name << "#show ip arp\n"
            << "Protocol  Address          Age (min)  Hardware Addr   Type   Interface\n";
        auto line = [&](uint32_t ip, const char* age, const std::string& mac, const std::string& ifName) {
            char b[160];
            std::snprintf(b, sizeof b, "Internet  %-15s  %9s  %s  ARPA   %s\n", Dotted(ip).c_str(), age,
                          mac.c_str(), ifName.c_str());
            arp << b;
        };
        for (const Iface& i : rt.ifs) {
            line(i.ip, "-", Mac(i.mac), i.name);
            // The neighbour's entry is taken from the far end of the link, so address and MAC
            // agree with what that router's own configuration says. Only the one forgetful router
            // skips its one core.
            if (i.peer >= 0 && !(static_cast<int>(u) == forgetful && i.peer == n.siteRouters[1][1]))
                line(n.r[i.peer].ifs[i.peerIf].ip, "12", Mac(n.r[i.peer].ifs[i.peerIf].mac), i.name);
            // Nine above the gateway gives host .10, the same address the pairs below use as LAN
            // source and destination. Its MAC starts at 0xff0000 plus the router index, far above
            // the interface counter.
            if (i.peer < 0) // a host on the LAN, not part of the workspace
                line(i.ip + 9, "3", Mac(0xff0000u + static_cast<uint32_t>(u)), i.name);
        }
        std::ofstream(dir / (rt.name + ".arp.txt")) << arp.str();
    }

    // The pairs: mostly LAN to LAN between sites, and the planted cases.
    std::mt19937 rng(20);
    std::vector<int> access;
    for (size_t u = 0; u < n.r.size(); ++u)
        if (!n.lans[u].empty())
            access.push_back(static_cast<int>(u));
    auto pick = [&](int count) { return static_cast<int>(rng() % static_cast<unsigned>(count)); };
    auto host = [&](int acc) { return Dotted(n.lans[acc].front() + 9); };
    auto anyHost = [&] { return host(access[pick(static_cast<int>(access.size()))]); };
    auto hostOfSite = [&](int s) {
        std::vector<int> here;
        for (int a : access)
            if (n.r[a].site == s)
                here.push_back(a);
        return host(here[pick(static_cast<int>(here.size()))]);
    };
    std::vector<Pair> pairs;
    for (int k = 0; k < 150; ++k) {
        const int a = access[pick(static_cast<int>(access.size()))];
        int b = a;
        // Draws again until the site differs. It ends because there are at least three sites and
        // each has access routers.
        while (n.r[b].site == n.r[a].site)
            b = access[pick(static_cast<int>(access.size()))];
        pairs.push_back({host(a), host(b)});
    }
    for (int k = 0; k < 15; ++k) {
        const Router& to = n.r[pick(static_cast<int>(n.r.size()))];
        // Braced initialisers are evaluated from left to right, so the random draws happen in a
        // fixed order and the pairs stay the same between runs.
        pairs.push_back({anyHost(), Dotted(to.ifs.front().ip)});
    }
    for (int k = 0; k < 15; ++k)
        pairs.push_back({anyHost(), Dotted(Network::SiteBase(pick(n.sites)) + (kEmptyOffset << 8) + 7)});
    // Sources are random, so only traces that pass the WAN router with the gap are cut short by
    // it.
    for (int k = 0; k < 10; ++k)
        pairs.push_back({anyHost(), hostOfSite(n.missingSite)});
    for (int k = 0; k < 4; ++k)
        pairs.push_back({anyHost(), "8.8.8.8"});
    const int loopAcc = n.siteRouters[0][3 + 2 * kDistPairs];
    for (int k = 0; k < 3; ++k)
        pairs.push_back({host(loopAcc), "192.168.250." + std::to_string(5 + k)});
    for (int k = 0; k < 3; ++k)
        pairs.push_back(
            {Dotted(n.r[n.siteRouters[0][0]].ifs.front().ip), "192.168.251." + std::to_string(9 + k)});
    return pairs;
}

} // namespace pathbench
