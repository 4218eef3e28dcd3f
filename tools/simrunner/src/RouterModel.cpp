// Reading a configuration for the simulation: the parser's interfaces and
// static routes, and the OSPF setup it does not read (network statements,
// areas, costs, passive interfaces).
#include "simrunner/RouteSimulator.h"

#include "corelib/StrFormat.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

namespace simrunner {

namespace {

// Turns one configuration text into the RouterModel that the route simulation works on.
// DeviceConfigParser supplies interfaces and static routes, then ReadRouterModel goes through the
// same text line by line, split by Words, and collects the OSPF settings in an OspfSetup. Only
// after the last line are these applied to the parsed interfaces, because an interface block may
// stand before the "router ospf" block that concerns it. What the tables will leave out is
// recorded through Note on the way.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The whole text must be a number: "10x", an empty text and an int overflow give nothing. Negative
// values do come back, so both callers check the range themselves.
std::optional<int> Number(const std::string& text) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// An area as "0" or "0.0.0.0": both name the backbone.
std::string AreaId(const std::string& text) {
    if (const std::optional<int> n = Number(text); n && *n >= 0)
        return IpAddress(static_cast<uint32_t>(*n)).textForm();
    return text;
}

struct NetworkStatement {
    uint32_t address = 0;
    uint32_t wildcard = 0;
    std::string area;
    bool Matches(const IpAddress& ip) const { return (ip.toUint() & ~wildcard) == (address & ~wildcard); }
};

// The cost an interface has without "ip ospf cost": the reference
// bandwidth of 100 Mbit/s over the interface's bandwidth, at least 1.
int DefaultCost(const ConfigInterface& i) {
    int64_t kbps = i.bandwidthKbps;
    if (kbps <= 0) {
        auto starts = [&](std::string_view prefix) { return StlHelper::istartsWith(i.name, prefix); };
        if (starts("Loopback"))
            return 1;
        // No bandwidth is configured, so the name decides: Ethernet gives cost 10, Serial 100000 /
        // 1544 = 64 and other names 1.
        kbps = starts("Ethernet") ? 10000 : starts("Serial") ? 1544 : 100000;
    }
    // At 1000000 kbps the division gives 0; the lower limit makes it 1, and the shortest-path
    // search relies on positive costs.
    return static_cast<int>(std::max<int64_t>(1, 100000 / kbps));
}

// The OSPF settings as written, gathered over the whole text and keyed by the interface names used
// there.
struct OspfSetup {
    bool present = false;
    std::vector<NetworkStatement> networks;
    bool passiveDefault = false;
    std::set<std::string> passive, active;            // "passive-interface X", "no passive-interface X"
    std::map<std::string, int> cost;                  // interface -> "ip ospf cost"
    std::map<std::string, std::string> interfaceArea; // "ip ospf <pid> area <a>"
};

// Records each remark once, however many lines of the configuration give rise to it.
void Note(RouterModel& model, const std::string& what) {
    if (std::find(model.notSimulated.begin(), model.notSimulated.end(), what) == model.notSimulated.end())
        model.notSimulated.push_back(what);
}

} // namespace

RouterModel ReadRouterModel(const std::string& host, std::string_view configText) {
    RouterModel model;
    model.host = host;
    // Only the first parsed entry is used. With none the config stays empty, but the lines below
    // are still read for routing and remarks.
    if (ParseResult<DeviceConfig> parsed = DeviceConfigParser::parse(configText); !parsed.entries.empty())
        model.config = std::move(parsed.entries.front());
    OspfSetup ospf;
    std::set<std::string> areas;
    std::string interface; // the interface of an "interface" block
    bool inOspf = false;
    size_t pos = 0;
    while (pos <= configText.size()) {
        size_t end = configText.find('\n', pos);
        if (end == std::string_view::npos)
            end = configText.size();
        const std::string_view line = configText.substr(pos, end - pos);
        pos = end + 1;
        const std::vector<std::string> w = Words(line);
        // Blank lines and "!" are skipped without closing the current block. This also ensures
        // that line[0] exists below.
        if (w.empty() || w[0] == "!")
            continue;
        const bool indented = line[0] == ' ' || line[0] == '\t';
        // Blocks are told by indentation alone: an unindented line ends the open one and may start
        // the next, so at most one of interface and inOspf is set.
        if (!indented) {
            interface.clear();
            inOspf = false;
            if (w[0] == "interface" && w.size() > 1)
                interface = w[1];
            else if (w[0] == "router" && w.size() > 1) {
                if (w[1] == "ospf") {
                    inOspf = true;
                    ospf.present = true;
                    model.routing = true;
                } else {
                    model.routing = true;
                    const std::string name = StlHelper::toUpper(w[1]);
                    Note(model, name == "BGP" ? "BGP" : "routing protocol " + name);
                }
            } else if (w[0] == "route-map") {
                Note(model, "route maps");
            } else if (w[0] == "ip" && w.size() > 1 && w[1] == "routing") {
                model.routing = true;
            } else if (w[0] == "ip" && w.size() > 2 && w[1] == "route" && w[2] == "vrf") {
                Note(model, "VRF routes");
            }
            continue;
        }
        if (!interface.empty()) {
            if (w.size() >= 4 && w[0] == "ip" && w[1] == "ospf" && w[2] == "cost") {
                // A cost that is zero, negative or no number is ignored, and DefaultCost applies.
                if (const auto c = Number(w[3]); c && *c > 0)
                    ospf.cost[interface] = *c;
            } else if (w.size() >= 5 && w[0] == "ip" && w[1] == "ospf" && w[3] == "area") {
                ospf.interfaceArea[interface] = AreaId(w[4]);
            } else if (w.size() >= 3 && w[0] == "ip" && w[1] == "policy" && w[2] == "route-map") {
                Note(model, "policy routing");
            }
            continue;
        }
        if (!inOspf)
            continue;
        if (w[0] == "network" && w.size() >= 5 && w[3] == "area") {
            const auto address = IpAddress::parse(w[1]);
            const auto wildcard = IpAddress::parse(w[2]);
            if (address && wildcard)
                ospf.networks.push_back({address->toUint(), wildcard->toUint(), AreaId(w[4])});
        } else if (w[0] == "passive-interface" && w.size() >= 2) {
            if (w[1] == "default")
                ospf.passiveDefault = true;
            else
                ospf.passive.insert(w[1]);
        } else if (w[0] == "no" && w.size() >= 3 && w[1] == "passive-interface") {
            ospf.active.insert(w[2]);
        } else if (w[0] == "redistribute") {
            Note(model, "redistribution into OSPF");
        } else if (w[0] == "default-information") {
            Note(model, "the default route OSPF originates");
        } else if (w[0] == "distribute-list") {
            Note(model, "OSPF route filters");
        } else if (w[0] == "area" && w.size() >= 3 && w[2] != "authentication") {
            Note(model, "OSPF area settings (" + w[2] + ")");
        }
    }
    // Static routes alone make a device a routing one, without any "router" line.
    if (!model.config.staticRoutes.empty())
        model.routing = true;
    // Without a "router ospf" block, areas and costs set on interfaces have no effect.
    if (!ospf.present)
        return model;
    // Compares names without regard to case, as the passive-interface lines may spell them
    // differently from the interface lines.
    auto listed = [](const std::set<std::string>& names, const std::string& name) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return StlHelper::iequals(n, name); });
    };
    for (const ConfigInterface& i : model.config.interfaces) {
        if (i.shutdown || i.ip.isNull() || !i.vrf.empty())
            continue;
        std::string area;
        // An area set on the interface itself takes precedence over the network statements.
        if (const auto it = ospf.interfaceArea.find(i.name); it != ospf.interfaceArea.end()) {
            area = it->second;
        } else {
            // The first matching statement in the order of the configuration decides, even if a
            // later one is narrower.
            for (const NetworkStatement& n : ospf.networks)
                if (n.Matches(i.ip.unmaskedAddress())) {
                    area = n.area;
                    break;
                }
        }
        // Neither way gave an area, so the interface takes no part in OSPF.
        if (area.empty())
            continue;
        OspfInterface o;
        o.name = i.name;
        o.ip = i.ip;
        o.area = area;
        const auto c = ospf.cost.find(i.name);
        o.cost = c != ospf.cost.end() ? c->second : DefaultCost(i);
        // With "passive-interface default" an interface is passive unless a "no passive-interface"
        // line names it; without it, only the interfaces listed are passive.
        o.passive = (ospf.passiveDefault && !listed(ospf.active, i.name)) || listed(ospf.passive, i.name);
        model.ospf.push_back(o);
        areas.insert(area);
    }
    // Counts areas with a usable interface, not areas merely mentioned in the configuration.
    if (areas.size() > 1)
        Note(model, "routes between OSPF areas");
    return model;
}

} // namespace simrunner
