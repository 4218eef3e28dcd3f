// Static routes as each platform's configuration writes them: IOS "ip route"
// with a mask, NX-OS and EOS with a prefix length (and a VRF), the bare
// lines of an IOS-XR "router static", and the ASA's "route NAMEIF ...".
#include "ConfigParts.h"

#include "TextLines.h"

using namespace textlines;

namespace configparts {

namespace {

bool StartsWithDigit(std::string_view w) {
    return !w.empty() && w[0] >= '0' && w[0] <= '9';
}

// Words after the gateway that are settings of the route, never an interface.
bool IsRouteKeyword(std::string_view w) {
    static constexpr std::string_view keywords[] = {
        "name",      "tag", "track", "permanent", "global",      "vrf",      "metric",
        "multicast", "bfd", "dhcp",  "tunneled",  "description", "recursive"};
    for (std::string_view k : keywords)
        if (w == k)
            return true;
    return false;
}

RouteLine Problem(std::string reason) {
    return RouteLine{std::nullopt, std::move(reason)};
}

// The settings after the gateway, in whatever order the platform prints
// them: a bare number is the distance, "name X" and "tag N" are kept, the
// arguments of the other keywords are passed over.
RouteLine Settings(const Words& w, std::size_t i, StaticRoute sr) {
    for (; i < w.size(); ++i) {
        const std::string_view word = w[i];
        if (isNumber(word)) {
            const int distance = toInt(word, -1);
            if (distance < 1 || distance > 255)
                return Problem("bad distance");
            sr.distance = distance;
        } else if (i + 1 < w.size() && word == "name") {
            sr.name = std::string(w[++i]);
        } else if (i + 1 < w.size() && word == "tag") {
            sr.tag = toInt(w[++i]);
        } else if (i + 1 < w.size() &&
                   (word == "track" || word == "vrf" || word == "metric" || word == "description")) {
            ++i;
        }
    }
    return RouteLine{std::move(sr), {}};
}

// What follows the prefix: "[vrf V] (NEXTHOP | INTERFACE [NEXTHOP]) settings".
RouteLine Gateway(const Words& w, std::size_t i, StaticRoute sr) {
    if (i + 1 < w.size() && w[i] == "vrf")
        i += 2; // the next hop lies in another table; the route is still this one's
    if (i < w.size() && w[i] == "dhcp")
        return {}; // the gateway comes from a DHCP server, not from the text
    if (i < w.size() && StartsWithDigit(w[i])) {
        const auto hop = IpAddress::parse(w[i]);
        if (!hop)
            return Problem("bad next hop");
        sr.nextHop = *hop;
        return Settings(w, i + 1, std::move(sr));
    }
    if (i >= w.size() || IsRouteKeyword(w[i]))
        return Problem("bad static route");
    sr.outInterface = std::string(w[i++]);
    // After an interface a dotted word is the next hop, a plain number the distance.
    if (i < w.size() && StartsWithDigit(w[i]) && w[i].find('.') != std::string_view::npos) {
        const auto hop = IpAddress::parse(w[i]);
        if (!hop)
            return Problem("bad next hop");
        sr.nextHop = *hop;
        ++i;
    }
    return Settings(w, i, std::move(sr));
}

} // namespace

std::optional<IpLocation> LocationOf(std::string_view address, std::string_view mask) {
    if (mask.empty())
        return address.find('/') == std::string_view::npos ? std::nullopt : IpLocation::parse(address);
    const auto ip = IpAddress::parse(address);
    const auto m = IpAddress::parse(mask);
    if (!ip || !m)
        return std::nullopt;
    const int len = IpAddress::maskLength(*m);
    if (len < 0)
        return std::nullopt;
    return IpLocation(*ip, len);
}

RouteLine IpRouteLine(const Words& w, std::string_view vrf) {
    std::size_t i = 2;
    StaticRoute sr;
    sr.vrf = std::string(vrf);
    if (i + 1 < w.size() && w[i] == "vrf") {
        sr.vrf = std::string(w[i + 1]);
        i += 2;
    }
    if (i >= w.size())
        return Problem("bad static route");
    if (!StartsWithDigit(w[i]))
        return {}; // "ip route static bfd ...", "ip route profile": settings, not routes
    std::optional<IpLocation> net;
    if (w[i].find('/') != std::string_view::npos) {
        net = LocationOf(w[i]);
        i += 1;
    } else if (i + 1 < w.size()) {
        net = LocationOf(w[i], w[i + 1]);
        i += 2;
    }
    if (!net)
        return Problem("bad static route");
    sr.prefix = NetAddress(*net);
    return Gateway(w, i, std::move(sr));
}

RouteLine XrStaticRouteLine(const Words& w, std::string_view vrf) {
    if (w.empty() || !StartsWithDigit(w[0]))
        return {}; // "maximum path ...", "bfd ...": settings of the family
    const auto net = LocationOf(w[0]);
    if (!net)
        return Problem("bad static route");
    StaticRoute sr;
    sr.prefix = NetAddress(*net);
    sr.vrf = std::string(vrf);
    return Gateway(w, 1, std::move(sr));
}

RouteLine AsaRouteLine(const Words& w, const std::map<std::string, IpAddress>& names) {
    if (w.size() < 5)
        return Problem("bad static route");
    std::string unknown;
    const auto resolve = [&](std::string_view word) -> std::optional<IpAddress> {
        if (StartsWithDigit(word))
            return IpAddress::parse(word);
        const auto it = names.find(std::string(word));
        if (it != names.end())
            return it->second;
        if (unknown.empty())
            unknown = std::string(word);
        return std::nullopt;
    };
    const auto net = resolve(w[2]);
    const auto mask = IpAddress::parse(w[3]);
    const auto hop = resolve(w[4]);
    if (!unknown.empty())
        return Problem("named address not known: " + unknown);
    if (!net || !mask || IpAddress::maskLength(*mask) < 0)
        return Problem("bad static route");
    if (!hop)
        return Problem("bad next hop");
    StaticRoute sr;
    sr.prefix = NetAddress(*net, IpAddress::maskLength(*mask));
    sr.outInterface = std::string(w[1]);
    sr.nextHop = *hop;
    // "route outside 0.0.0.0 0.0.0.0 203.0.113.1 1 track 2", "... tunneled"
    return Settings(w, 5, std::move(sr));
}

} // namespace configparts
