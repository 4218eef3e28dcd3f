// The route-table parser: "show ip route" and its kin. Headers, legends and
// blank lines are passed over; a line that looks like an entry but cannot be
// read is skipped and reported with its line number.
#include "netprims/ShowTables.h"

#include "ParseSkip.h"
#include "TextLines.h"

#include <optional>

using namespace textlines;

bool RouteEntry::isDiscard() const {
    return outInterface == "Null0" || outInterface == "null0";
}

namespace {

bool isRouteCodeWord(std::string_view w) {
    // "C", "L", "S", "S*", "O", "D", "B", "i", "R", "O*E2"... letters with an optional star.
    if (w.empty() || w.size() > 4) {
        return false;
    }
    for (char c : w) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*' || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return (w[0] >= 'A' && w[0] <= 'Z') || (w[0] >= 'a' && w[0] <= 'z');
}

// "%" (next hop override), "+" (replicated route) and "&" stand after the code.
bool isRouteFlag(std::string_view w) {
    return w == "%" || w == "+" || w == "&";
}

bool isSubCode(std::string_view w) {
    return w == "IA" || w == "E1" || w == "E2" || w == "N1" || w == "N2" || w == "EX" || w == "L1" ||
           w == "L2" || w == "ia" || w == "su";
}

// Reads "[ad/metric] via a.b.c.d[, age][, Interface]", "is directly connected, Interface"
// or a summary's "is a summary, age, Null0", the last two also after "[ad/metric]".
bool readRouteTail(std::string_view tail, RouteEntry& e) {
    tail = trim(tail);
    if (!tail.empty() && tail[0] == '[') {
        auto close = tail.find(']');
        auto slash = tail.find('/');
        if (close == std::string_view::npos || slash == std::string_view::npos || slash > close) {
            return false;
        }
        if (!isNumber(tail.substr(1, slash - 1)) || !isNumber(tail.substr(slash + 1, close - slash - 1))) {
            return false;
        }
        e.distance = toInt(tail.substr(1, slash - 1));
        e.metric = toInt(tail.substr(slash + 1, close - slash - 1));
        tail = trim(tail.substr(close + 1));
    } else if (startsWith(tail, "via ")) {
        return false; // a gateway without its distance and metric
    }
    // "is a summary, 00:12:01, Null0": the summary's discard route.
    if (startsWith(tail, "is a summary")) {
        auto comma = tail.rfind(',');
        e.outInterface = comma == std::string_view::npos ? std::string("Null0")
                                                         : std::string(trim(tail.substr(comma + 1)));
        return !e.outInterface.empty();
    }
    if (startsWith(tail, "is directly connected")) {
        auto comma = tail.find(',');
        if (comma == std::string_view::npos) {
            return false;
        }
        e.outInterface = std::string(trim(tail.substr(comma + 1)));
        // "Vlan10, 00:01:02" never happens for connected routes, but a lone interface must be there.
        return !e.outInterface.empty();
    }
    std::string_view rest = tail;
    if (!startsWith(rest, "via ")) {
        return false;
    }
    rest = rest.substr(4);
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t c = rest.find(',', start);
        if (c == std::string_view::npos) {
            c = rest.size();
        }
        parts.push_back(trim(rest.substr(start, c - start)));
        start = c + 1;
    }
    // "via 10.0.0.2 (vrf-name)" names the next hop's table after it.
    if (auto paren = parts[0].find(" ("); paren != std::string_view::npos)
        parts[0] = trim(parts[0].substr(0, paren));
    auto nh = IpAddress::parse(parts[0]);
    if (nh) {
        e.nextHop = *nh;
    } else {
        // "via Null0" or "via Serial0/0" names an interface, not a gateway.
        if (parts[0].empty() || words(parts[0]).size() != 1) {
            return false;
        }
        e.outInterface = std::string(parts[0]);
        return true;
    }
    // Later parts: an age (contains ':' or is like "1d2h") and/or the interface.
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string_view p = parts[i];
        if (p.empty()) {
            continue;
        }
        const bool looksAge = p.find(':') != std::string_view::npos || (p[0] >= '0' && p[0] <= '9');
        if (!looksAge) {
            e.outInterface = std::string(p);
        }
    }
    return true;
}

} // namespace

namespace ShowTables {

ParseResult<RouteEntry> parseRouteTable(std::string_view text) {
    ParseResult<RouteEntry> r;
    int subnettedLen = -1; // from "10.0.0.0/24 is subnetted", for classful printouts without lengths
    const RouteEntry* last = nullptr;
    int lineNo = 0;
    bool inLegend = false;
    // A prefix whose next hop is printed on the following line.
    std::optional<RouteEntry> wrapped;
    int wrappedLine = 0;
    std::string wrappedRaw;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        std::string_view line = trim(raw);
        if (wrapped && (line.empty() || (line[0] != '[' && !startsWith(line, "is ")))) {
            skip(r, wrappedLine, wrappedRaw, "route without a next hop");
            wrapped.reset();
        }
        if (line.empty()) {
            inLegend = false;
            continue;
        }
        if (wrapped) {
            RouteEntry e = *wrapped;
            wrapped.reset();
            if (!readRouteTail(line, e)) {
                skip(r, lineNo, raw, "unreadable next hop or interface");
                last = nullptr;
                continue;
            }
            r.entries.push_back(e);
            last = &r.entries.back();
            continue;
        }
        if (startsWith(line, "Codes:")) {
            inLegend = true;
            continue;
        }
        if (inLegend && line.find(" - ") != std::string_view::npos) {
            continue;
        }
        inLegend = false;
        if (startsWith(line, "Gateway of last resort") || startsWith(line, "Routing Table:") ||
            isPromptLine(line)) {
            continue;
        }
        if (line.find("is subnetted") != std::string_view::npos ||
            line.find("is variably subnetted") != std::string_view::npos) {
            auto w = words(line);
            auto loc = IpLocation::parse(w[0]);
            subnettedLen = (loc && line.find("variably") == std::string_view::npos) ? loc->maskLength() : -1;
            continue;
        }
        // A continuation line: another equal-cost path to the previous prefix.
        if (line[0] == '[') {
            if (!last) {
                skip(r, lineNo, raw, "equal-cost path without a route before it");
                continue;
            }
            RouteEntry e;
            e.code = last->code;
            e.prefix = last->prefix;
            if (!readRouteTail(line, e)) {
                skip(r, lineNo, raw, "unreadable next hop");
                continue;
            }
            r.entries.push_back(e);
            last = &r.entries.back();
            continue;
        }
        auto w = words(line);
        if (w.size() < 2 || !isRouteCodeWord(w[0])) {
            skip(r, lineNo, raw, "not a route entry");
            last = nullptr;
            continue;
        }
        RouteEntry e;
        e.code = std::string(w[0]);
        // A flag glued to the code ("B%", "O+") is a flag too.
        while (e.code.size() > 1 && isRouteFlag(std::string_view(e.code).substr(e.code.size() - 1)))
            e.code.pop_back();
        size_t idx = 1;
        while (idx < w.size() && (isSubCode(w[idx]) || isRouteFlag(w[idx]))) {
            if (isSubCode(w[idx]))
                e.code += " " + std::string(w[idx]);
            ++idx;
        }
        if (idx >= w.size()) {
            skip(r, lineNo, raw, "route without a prefix");
            last = nullptr;
            continue;
        }
        auto loc = IpLocation::parse(w[idx]);
        if (!loc) {
            skip(r, lineNo, raw, "bad prefix");
            last = nullptr;
            continue;
        }
        std::string_view prefixEnd = w[idx];
        if (w[idx].find('/') == std::string_view::npos) {
            // The firewalls print "10.1.0.0 255.255.0.0".
            const auto mask = idx + 1 < w.size() ? IpAddress::parse(w[idx + 1]) : std::nullopt;
            const int maskLen = mask ? IpAddress::maskLength(*mask) : -1;
            const int len = maskLen >= 0 ? maskLen
                            : subnettedLen >= 0
                                ? subnettedLen
                                : IpAddress::maskLength(IpAddress::classMask(loc->unmaskedAddress()));
            if (maskLen >= 0)
                prefixEnd = w[idx + 1];
            loc = IpLocation(loc->unmaskedAddress(), len);
        }
        e.prefix = NetAddress(*loc);
        const size_t tailPos = static_cast<size_t>(prefixEnd.data() - line.data()) + prefixEnd.size();
        if (trim(line.substr(tailPos)).empty()) {
            // Wrapped: the next hop follows on the next line.
            wrapped = e;
            wrappedLine = lineNo;
            wrappedRaw = std::string(raw);
            last = nullptr;
            continue;
        }
        if (!readRouteTail(line.substr(tailPos), e)) {
            skip(r, lineNo, raw, "unreadable next hop or interface");
            last = nullptr;
            continue;
        }
        r.entries.push_back(e);
        last = &r.entries.back();
    }
    if (wrapped)
        skip(r, wrappedLine, wrappedRaw, "route without a next hop");
    return r;
}

} // namespace ShowTables
