// Readers of the single lines of a route table, as the router, switch and
// firewall platforms print them. Nothing here copies a line: words and parts
// are views into it, and only the values an entry keeps become strings.
#include "RouteTableForms.h"

#include "TextLines.h"

#include <array>

using namespace textlines;

namespace routeforms {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Walks "a, b, c" a part at a time, each part trimmed; an empty text is one empty part.
class Parts {
public:
    explicit Parts(std::string_view text) : m_rest(text) {}
    bool next(std::string_view& part) {
        if (m_done)
            return false;
        const size_t comma = m_rest.find(',');
        if (comma == std::string_view::npos) {
            part = trim(m_rest);
            m_done = true;
        } else {
            part = trim(m_rest.substr(0, comma));
            m_rest = m_rest.substr(comma + 1);
        }
        return true;
    }

private:
    std::string_view m_rest;
    bool m_done = false;
};

std::string_view firstWord(std::string_view s) {
    s = trim(s);
    const size_t end = textlines::findAny(s, " \t");
    return end == std::string_view::npos ? s : s.substr(0, end);
}

// The first few words of a line, as views that remember where they stand.
template <size_t N> struct Words {
    std::array<std::string_view, N> w{};
    size_t count = 0;
    explicit Words(std::string_view s) {
        size_t i = 0;
        while (count < N) {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
                ++i;
            if (i >= s.size())
                break;
            size_t j = i;
            while (j < s.size() && s[j] != ' ' && s[j] != '\t')
                ++j;
            w[count++] = s.substr(i, j - i);
            i = j;
        }
    }
    std::string_view at(size_t i) const { return i < count ? w[i] : std::string_view(); }
};

// An interface as a part of a via or connected line prints it: its first word,
// without a mark such as "(!)" (backup path) or "(R)" glued to or after it.
std::string_view interfaceName(std::string_view part) {
    std::string_view w = firstWord(part);
    const size_t paren = w.find('(');
    return paren == std::string_view::npos ? w : w.substr(0, paren);
}

// The interface among the comma-separated parts, wherever the age stands.
std::string_view interfaceAmong(Parts& parts) {
    std::string_view part;
    while (parts.next(part)) {
        const std::string_view name = interfaceName(part);
        if (!name.empty() && !isAge(name))
            return name;
    }
    return {};
}

std::string_view interfaceAmong(std::string_view text) {
    Parts parts(text);
    return interfaceAmong(parts);
}

// "C", "S*", "O*E2", "E2", "i", "L1", "DH", "O3": letters, digits and the candidate-default star.
bool isRouteCodeWord(std::string_view w) {
    if (w.empty() || w.size() > 4 || !isLetter(w[0]))
        return false;
    for (char c : w)
        if (!isLetter(c) && !isDigit(c) && c != '*')
            return false;
    return true;
}

// "%" (next hop override), "+" (replicated route) and "&" mark an entry; they are not its code.
bool isRouteFlag(char c) {
    return c == '%' || c == '+' || c == '&';
}

std::string_view withoutFlags(std::string_view w) {
    while (!w.empty() && isRouteFlag(w.back()))
        w.remove_suffix(1);
    return w;
}

// The second words of two-word codes; never a name in place of a prefix.
bool isSubCode(std::string_view w) {
    return w == "IA" || w == "E1" || w == "E2" || w == "N1" || w == "N2" || w == "EX" || w == "L1" ||
           w == "L2" || w == "ia" || w == "su";
}

bool isDotted(std::string_view w) {
    return !w.empty() && isDigit(w[0]) && w.find('.') != std::string_view::npos;
}

std::optional<int> maskLengthOf(std::string_view w) {
    const auto mask = IpAddress::parse(w);
    const int len = mask ? IpAddress::maskLength(*mask) : -1;
    return len >= 0 ? std::optional<int>(len) : std::nullopt;
}

// "[110/20]" at the front of s; s is left after the bracket.
bool readDistanceMetric(std::string_view& s, RouteEntry& e) {
    const size_t close = s.find(']');
    const size_t slash = s.find('/');
    if (s.empty() || s[0] != '[' || close == std::string_view::npos || slash == std::string_view::npos ||
        slash > close)
        return false;
    const std::string_view distance = s.substr(1, slash - 1);
    const std::string_view metric = s.substr(slash + 1, close - slash - 1);
    if (!isNumber(distance) || !isNumber(metric))
        return false;
    e.distance = toInt(distance);
    e.metric = toInt(metric);
    s = s.substr(close + 1);
    return true;
}

// EOS over EVPN: "VTEP 10.255.0.7 VNI 50100 router-mac 50:00:00:d5:5d:c0 local-interface Vxlan1".
Fault readVtep(std::string_view text, RouteEntry& e) {
    const Words<12> w(text);
    const auto vtep = IpAddress::parse(w.at(1));
    if (!vtep)
        return "unreadable tunnel endpoint";
    e.nextHop = *vtep;
    for (size_t i = 2; i + 1 < w.count; ++i)
        if (w.at(i) == "local-interface")
            e.outInterface = std::string(w.at(i + 1));
    return nullptr;
}

// "via 10.0.0.2[ (remark)][, age][, Interface]"; the gateway may be a name on a
// firewall, or an interface alone ("via Null0").
Fault readVia(std::string_view text, Addresses& addresses, RouteEntry& e) {
    Parts parts(text);
    std::string_view first;
    parts.next(first);
    const std::string_view target = firstWord(first);
    if (target == "VTEP")
        return readVtep(first, e);
    // "(CUST-A)", "(nexthop in vrf default)": the table the gateway is found in.
    const std::string_view remark = trim(first.substr(target.size()));
    if (target.empty() || (!remark.empty() && remark[0] != '('))
        return "unreadable next hop";
    const std::string_view iface = interfaceAmong(parts);
    if (const auto ip = IpAddress::parse(target)) {
        e.nextHop = *ip;
    } else if (isDigit(target[0])) {
        return "unreadable next hop";
    } else if (!iface.empty() || addresses.knows(target)) {
        // A gateway followed by its interface: a name the firewall printed for the address.
        const auto named = addresses.ofName(target);
        if (!named)
            return kUnknownName;
        e.nextHop = *named;
    } else {
        e.outInterface = std::string(interfaceName(target));
        return nullptr;
    }
    e.outInterface = std::string(iface);
    return nullptr;
}

// Where the prefix stands among the words of an entry line, and how it is printed.
struct PrefixAt {
    size_t index = 0;
    bool named = false; // a firewall's name with its mask after it
};

Fault locatePrefix(const Words<8>& w, PrefixAt& at) {
    if (!isRouteCodeWord(withoutFlags(w.at(0))))
        return "not a route entry";
    size_t i = 1;
    while (i < w.count && !isDigit(w.at(i)[0]))
        ++i;
    if (i >= w.count)
        return "route without a prefix";
    // "S  web1 255.255.255.255 [1/0] ...": a mask after a word that is no code is a named
    // prefix; "O E2  0.0.0.0 0.0.0.0" is a code before an address and its mask.
    const std::string_view before = w.at(i - 1);
    const bool maskHere = maskLengthOf(w.at(i)).has_value() && !isDotted(w.at(i + 1));
    const bool codeBefore = i - 1 == 0 || isSubCode(before) || withoutFlags(before).empty();
    at.named = i >= 2 && maskHere && !codeBefore;
    at.index = at.named ? i - 1 : i;
    for (size_t c = 1; c < at.index; ++c) {
        const std::string_view word = withoutFlags(w.at(c));
        if (!word.empty() && !isRouteCodeWord(word))
            return "not a route entry";
    }
    return nullptr;
}

// Everything before the prefix, flags left out, with one blank between words.
void setCode(const Words<8>& w, size_t prefixIndex, RouteEntry& e) {
    e.code.clear();
    for (size_t c = 0; c < prefixIndex; ++c) {
        const std::string_view word = withoutFlags(w.at(c));
        if (word.empty())
            continue;
        if (!e.code.empty())
            e.code += ' ';
        e.code.append(word);
    }
}

} // namespace

bool Addresses::knows(std::string_view name) const {
    return m_names && m_names->count(std::string(name)) > 0;
}

std::optional<IpAddress> Addresses::ofName(std::string_view name) {
    if (m_names) {
        if (const auto it = m_names->find(std::string(name)); it != m_names->end())
            return it->second;
    }
    m_missing = name;
    return std::nullopt;
}

bool isAge(std::string_view w) {
    if (w == "never")
        return true;
    if (w.empty() || !isDigit(w[0]))
        return false;
    if (w.find(':') != std::string_view::npos) {
        // h:mm or h:mm:ss, the hours of any width.
        size_t groups = 0;
        size_t start = 0;
        while (start <= w.size()) {
            size_t end = w.find(':', start);
            if (end == std::string_view::npos)
                end = w.size();
            const std::string_view group = w.substr(start, end - start);
            if (!isNumber(group) || (groups > 0 && group.size() != 2))
                return false;
            ++groups;
            start = end + 1;
        }
        return groups == 2 || groups == 3;
    }
    // Counts each with its unit: "1y2w", "2w3d", "1d02h", "5d".
    size_t i = 0;
    while (i < w.size()) {
        const size_t digits = i;
        while (i < w.size() && isDigit(w[i]))
            ++i;
        if (i == digits || i >= w.size())
            return false;
        const char unit = w[i++];
        if (unit != 'y' && unit != 'w' && unit != 'd' && unit != 'h' && unit != 'm' && unit != 's')
            return false;
    }
    return true;
}

Fault readCodeAndPrefix(std::string_view line, int subnettedLen, Addresses& addresses, RouteEntry& e,
                        std::string_view& tail) {
    const Words<8> w(line);
    PrefixAt at;
    if (const Fault f = locatePrefix(w, at))
        return f;
    setCode(w, at.index, e);
    const std::string_view token = w.at(at.index);
    std::string_view prefixEnd = token;
    if (at.named) {
        const auto ip = addresses.ofName(token);
        if (!ip)
            return kUnknownName;
        prefixEnd = w.at(at.index + 1);
        e.prefix = NetAddress(*ip, *maskLengthOf(prefixEnd));
    } else {
        auto loc = IpLocation::parse(token);
        if (!loc)
            return "bad prefix";
        if (token.find('/') == std::string_view::npos) {
            // The firewalls print "10.1.0.0 255.255.0.0"; classful tables print no length at all.
            const auto maskLen = maskLengthOf(w.at(at.index + 1));
            if (maskLen)
                prefixEnd = w.at(at.index + 1);
            const int len = maskLen ? *maskLen
                            : subnettedLen >= 0
                                ? subnettedLen
                                : IpAddress::maskLength(IpAddress::classMask(loc->unmaskedAddress()));
            loc = IpLocation(loc->unmaskedAddress(), len);
        }
        e.prefix = NetAddress(*loc);
    }
    tail = line.substr(static_cast<size_t>(prefixEnd.data() - line.data()) + prefixEnd.size());
    return nullptr;
}

Fault readRouteTail(std::string_view tail, Addresses& addresses, RouteEntry& e, bool bareVia) {
    tail = trim(tail);
    const bool hasDistance = !tail.empty() && tail[0] == '[';
    if (hasDistance) {
        if (!readDistanceMetric(tail, e))
            return "unreadable distance and metric";
        tail = trim(tail);
    }
    if (startsWith(tail, "via ")) {
        if (!hasDistance && !bareVia)
            return "a gateway without its distance and metric";
        return readVia(tail.substr(4), addresses, e);
    }
    // "is a summary, 00:12:01, Null0": the summary's discard route.
    if (startsWith(tail, "is a summary")) {
        const std::string_view iface = interfaceAmong(tail.substr(12));
        e.outInterface = iface.empty() ? std::string("Null0") : std::string(iface);
        return nullptr;
    }
    // "is directly connected, 3w4d, Vlan5" and the firewalls' "connected by VPN (advertised), outside".
    if (startsWith(tail, "is directly connected") || startsWith(tail, "connected by")) {
        const size_t comma = tail.find(',');
        const std::string_view iface =
            comma == std::string_view::npos ? std::string_view() : interfaceAmong(tail.substr(comma + 1));
        if (iface.empty())
            return "connected route without its interface";
        e.outInterface = std::string(iface);
        return nullptr;
    }
    // "[200/0], 2w0d, Null0": a route to the interface, no gateway printed.
    if (hasDistance && !tail.empty() && tail[0] == ',') {
        const std::string_view iface = interfaceAmong(tail.substr(1));
        if (iface.empty())
            return "route without a next hop or interface";
        e.outInterface = std::string(iface);
        return nullptr;
    }
    return tail.empty() ? "route without a next hop" : "unreadable next hop or interface";
}

bool isNxosPrefixLine(std::string_view line) {
    return !line.empty() && isDigit(line[0]) && line.find(", ubest/mbest:") != std::string_view::npos;
}

std::optional<NetAddress> nxosPrefix(std::string_view line) {
    const std::string_view prefix = line.substr(0, line.find(','));
    if (prefix.find('/') == std::string_view::npos)
        return std::nullopt;
    return NetAddress::parse(prefix);
}

int nxosUnicastPaths(std::string_view line) {
    const size_t at = line.find("ubest/mbest:");
    const std::string_view counts = trim(line.substr(at + 12));
    const std::string_view ubest = counts.substr(0, counts.find('/'));
    return isNumber(ubest) ? toInt(ubest, -1) : -1;
}

bool isNxosPathLine(std::string_view line) {
    size_t stars = 0;
    while (stars < line.size() && stars < 2 && line[stars] == '*')
        ++stars;
    return startsWith(line.substr(stars), "via ");
}

Fault readNxosPath(std::string_view line, RouteEntry& e, bool& bestUnicast) {
    size_t stars = 0;
    while (stars < line.size() && line[stars] == '*')
        ++stars;
    // '*' marks the best unicast path, '**' the best multicast one.
    bestUnicast = stars == 1;
    Parts parts(line.substr(stars + 4));
    std::string_view part;
    parts.next(part);
    // "10.2.2.2%default": the gateway in another VRF's table.
    const std::string_view target = trim(part.substr(0, part.find('%')));
    if (const auto ip = IpAddress::parse(target))
        e.nextHop = *ip;
    else if (!target.empty() && isLetter(target[0]) && firstWord(target) == target)
        e.outInterface = std::string(target); // "*via Null0, [1/0], ..."
    else
        return "unreadable next hop";
    bool haveDistance = false;
    while (!haveDistance && parts.next(part)) {
        if (!part.empty() && part[0] == '[') {
            if (!readDistanceMetric(part, e) || !trim(part).empty())
                return "unreadable preference and metric";
            haveDistance = true;
        } else if (e.outInterface.empty()) {
            e.outInterface = std::string(interfaceName(part));
        }
    }
    if (!haveDistance)
        return "path without its preference and metric";
    std::string_view protocol;
    std::string_view detail;
    while (parts.next(part)) {
        if (protocol.empty()) {
            if (!isAge(part))
                protocol = firstWord(part);
        } else {
            detail = part;
            break;
        }
    }
    if (protocol.empty())
        return "path without its protocol";
    e.code = codeOfProtocol(protocol, detail);
    // The address a connected or local path names is the device's own, not a gateway.
    if (e.isConnected())
        e.nextHop = IpAddress();
    return nullptr;
}

std::string codeOfProtocol(std::string_view protocol, std::string_view detail) {
    if (protocol == "direct")
        return "C";
    if (protocol == "local")
        return "L";
    if (protocol == "static")
        return "S";
    // "ospf-1", "bgp-65000", "eigrp-100", "isis-CORE": the protocol and its instance.
    const std::string_view family = protocol.substr(0, protocol.find('-'));
    if (family == "ospf") {
        if (detail == "inter")
            return "O IA";
        if (detail == "type-1")
            return "O E1";
        if (detail == "type-2")
            return "O E2";
        if (detail == "nssa type-1")
            return "O N1";
        if (detail == "nssa type-2")
            return "O N2";
        return "O";
    }
    if (family == "bgp")
        return "B";
    if (family == "eigrp")
        return detail == "external" ? "D EX" : "D";
    if (family == "isis")
        return detail == "L1" || detail == "L2" ? "i " + std::string(detail) : "i";
    if (family == "rip")
        return "R";
    return std::string(protocol);
}

} // namespace routeforms
