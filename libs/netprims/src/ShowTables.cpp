// Parsers of the IOS-style show tables. Headers, legends and blank lines are
// passed over; a line that looks like an entry but cannot be read is skipped
// and reported with its line number.
#include "netprims/ShowTables.h"

#include "TextLines.h"

#include <optional>

using namespace textlines;

// Turns the printed text of five show commands into entries for routes, ARP, MAC addresses, CDP
// neighbours and spanning tree. Each parser walks the lines once and counts blank ones too, so a
// reported number matches the line in the text; a problem is added to the result's issues and the
// walk goes on. Nothing is kept between calls, but the route, CDP and spanning tree loops carry
// state from line to line, so the order of their checks matters. readRouteTail puts a discard
// route's interface into outInterface, where isDiscard later looks for exactly two spellings of
// it.
bool RouteEntry::isDiscard() const {
    return outInterface == "Null0" || outInterface == "null0";
}

namespace {

// Copies the line into the issue, because the views the parsers work on point into text that the
// result must not depend on. It only records: the caller still has to leave the line with its own
// continue, and to clear any state the bad line makes stale.
template <typename T> void skip(ParseResult<T>& r, int lineNo, std::string_view line, const char* reason) {
    r.issues.push_back({lineNo, std::string(line), reason});
}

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

// These are the second words of two-word codes such as "O IA" or "D EX". Case matters, since "IA"
// belongs to OSPF and "ia" to IS-IS. The whole word must match, so the prefix that follows the
// code is never taken for a part of it.
bool isSubCode(std::string_view w) {
    return w == "IA" || w == "E1" || w == "E2" || w == "N1" || w == "N2" || w == "EX" || w == "L1" ||
           w == "L2" || w == "ia" || w == "su";
}

// Reads "[ad/metric] via a.b.c.d[, age][, Interface]", "is directly connected, Interface"
// or a summary's "is a summary, age, Null0", the last two also after "[ad/metric]".
bool readRouteTail(std::string_view tail, RouteEntry& e) {
    // Fields are written into e as they are read, so e may be half filled when the answer is
    // false. Callers must then drop it, as parseRouteTable does by filling a local entry and
    // storing it only on success.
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
        // The last comma is the right one because an age may stand before the interface: cutting
        // "is a summary, 00:12:01, Null0" at the first comma would leave "00:12:01, Null0" as the
        // name. Without any comma the route still counts as a discard route.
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
    // The "<=" lets the loop take the piece after a trailing comma, which is empty and passed over
    // later. It also guarantees at least one piece, which the uses of parts[0] below depend on.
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
        // nextHop stays as the caller left it, and pieces after the interface are not looked at,
        // so "via Null0, 00:01:02" yields just the interface.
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

// A line is tried in a fixed order: the tail of a wrapped prefix, legend and headings, a "[...]"
// continuation, and last a full entry. Both the wrapped tail and the continuation can start with
// "[", so the pending prefix has to be asked first, or its next hop would be credited to another
// route.
ParseResult<RouteEntry> parseRouteTable(std::string_view text) {
    ParseResult<RouteEntry> r;
    int subnettedLen = -1; // from "10.0.0.0/24 is subnetted", for classful printouts without lengths
    // Points into r.entries, which may move when it grows, so it is set again after each
    // push_back. It is null when no route precedes or the line before could not be used;
    // equal-cost lines after a bad entry are then reported instead of being joined to an older
    // prefix.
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
        // Only "[" or "is " can begin the tail of a wrapped route. Anything else, a blank line
        // included, gives up the pending prefix and reports it under its own saved line number;
        // the current line then goes on through the normal checks and is not lost.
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
        // The legend runs over several lines of the form "C - connected", and only the first
        // starts with "Codes:". A blank line or the first line without " - " ends it; without that
        // end, a later line holding " - " would be dropped silently.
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
            // Code and prefix must be copied out before the push_back below, which may move the
            // entries and leave last dangling. If the tail is unreadable nothing was pushed, so
            // last stays valid and further paths can still join the same prefix.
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
            // Should the wrapped route be given up later, a "[" line after it finds no route to
            // continue and is reported, rather than becoming a path of the entry before the
            // wrapped one.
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
    // The text can end right after a wrapped prefix, when no further line comes to trigger the
    // report inside the loop.
    if (wrapped)
        skip(r, wrappedLine, wrappedRaw, "route without a next hop");
    return r;
}

ParseResult<ArpEntry> parseArpTable(std::string_view text) {
    ParseResult<ArpEntry> r;
    int lineNo = 0;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty() || startsWith(line, "Protocol") || startsWith(line, "Address") ||
            startsWith(line, "IP ARP Table") || startsWith(line, "Total number of entries") ||
            startsWith(line, "Flags:") || (line[0] == '*' && line.find(" - ") != std::string_view::npos) ||
            isPromptLine(line)) {
            continue;
        }
        auto w = words(line);
        // IOS:   Internet  10.1.1.1  -  0011.2233.4455  ARPA  Vlan10
        // NX-OS: 10.1.1.1  00:02:35  0011.2233.4455  Vlan10
        // (an incomplete entry has no hardware address, and maybe no interface)
        std::size_t ipAt = 0, ageAt = 0, macAt = 0, ifAt = 0;
        if (w.size() >= 5 && w[0] == "Internet") {
            ipAt = 1, ageAt = 2, macAt = 3, ifAt = 5;
        } else if (w.size() >= 3 && IpAddress::parse(w[0])) {
            ipAt = 0, ageAt = 1, macAt = 2, ifAt = 3;
        } else {
            skip(r, lineNo, raw, "not an ARP entry");
            continue;
        }
        ArpEntry e;
        auto ip = IpAddress::parse(w[ipAt]);
        if (!ip) {
            skip(r, lineNo, raw, "bad address");
            continue;
        }
        // This has to come before the hardware address is parsed, or each unanswered request would
        // be reported as a bad address.
        if (w[macAt] == "Incomplete" || w[macAt] == "INCOMPLETE" || w[macAt] == "incomplete")
            continue; // asked for, not answered yet: nothing to learn, nothing wrong
        auto mac = MacAddress::parse(w[macAt]);
        if (!mac) {
            skip(r, lineNo, raw, "bad hardware address");
            continue;
        }
        e.ip = *ip;
        e.age = std::string(w[ageAt]);
        e.mac = *mac;
        if (w.size() > ifAt) {
            e.interfaceName = std::string(w[ifAt]);
        }
        r.entries.push_back(e);
    }
    return r;
}

// Fields are taken from both ends of the line. VLAN, address and type are the first three words
// once a leading mark is removed, and the port is the last, so the number of columns in between
// does not matter. Four words are the least that keep type and port apart.
ParseResult<MacEntry> parseMacTable(std::string_view text) {
    ParseResult<MacEntry> r;
    int lineNo = 0;
    bool inLegend = false;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty()) {
            inLegend = false;
            continue;
        }
        if (startsWith(line, "Legend:")) {
            inLegend = true;
            continue;
        }
        if (inLegend && line.find(" - ") != std::string_view::npos)
            continue;
        inLegend = false;
        if (startsWith(line, "Mac Address Table") || startsWith(line, "Vlan") || startsWith(line, "VLAN") ||
            startsWith(line, "vlan") || startsWith(line, "----") || startsWith(line, "Total Mac") ||
            isPromptLine(line)) {
            continue;
        }
        auto w = words(line);
        // A mark before the VLAN: "*" primary entry (Catalyst 6000, NX-OS),
        // "G" gateway, "+" and "R" and "O" of NX-OS.
        if (!w.empty() && w[0].size() == 1 && !(w[0][0] >= '0' && w[0][0] <= '9') && w[0] != "-")
            w.erase(w.begin());
        // vlan  mac  type  [learn  age  secure  ntfy ...]  port: the port comes last.
        if (w.size() < 4) {
            skip(r, lineNo, raw, "not a MAC table entry");
            continue;
        }
        MacEntry e;
        // 0 is kept for rows that belong to no single VLAN. It cannot clash with a printed number,
        // because the branch below accepts 1 to 4094 only and reports "0" or "4095" as a bad VLAN.
        if (w[0] == "All" || w[0] == "-") {
            e.vlan = 0;
        } else if (isNumber(w[0]) && toInt(w[0], -1) >= 1 && toInt(w[0], -1) <= 4094) {
            e.vlan = toInt(w[0]);
        } else {
            skip(r, lineNo, raw, "bad VLAN");
            continue;
        }
        auto mac = MacAddress::parse(w[1]);
        if (!mac) {
            skip(r, lineNo, raw, "bad MAC address");
            continue;
        }
        e.mac = *mac;
        e.type = std::string(w[2]);
        e.port = std::string(w.back());
        r.entries.push_back(e);
    }
    return r;
}

// An entry has no closing mark, so it is gathered in cur and stored when the next "Device ID:"
// line or the end of the text is reached. Lines inside an entry that match none of the checks are
// passed over without a report.
ParseResult<CdpNeighbor> parseCdpNeighbors(std::string_view text) {
    ParseResult<CdpNeighbor> r;
    int lineNo = 0;
    bool open = false;
    int startLine = 0;
    CdpNeighbor cur;
    // Stores the open entry or reports it under the line where it began, then empties cur so that
    // no address or platform leaks into the next neighbour. Device and both interfaces are
    // required; address, platform and capabilities may be missing. With no entry open it does
    // nothing, which makes the first call harmless.
    auto finish = [&]() {
        if (!open) {
            return;
        }
        if (cur.deviceId.empty() || cur.localInterface.empty() || cur.remoteInterface.empty()) {
            r.issues.push_back(
                {startLine, "Device ID: " + cur.deviceId, "neighbour entry without device or interfaces"});
        } else {
            r.entries.push_back(cur);
        }
        open = false;
        cur = CdpNeighbor{};
    };
    bool wantIp = false;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty() || startsWith(line, "----")) {
            continue;
        }
        if (startsWith(line, "Device ID:")) {
            finish();
            open = true;
            startLine = lineNo;
            cur.deviceId = std::string(trim(line.substr(10)));
            // A domain suffix or a serial number in parentheses is not part of the host name.
            if (auto paren = cur.deviceId.find('('); paren != std::string::npos) {
                // Cuts at the first parenthesis only: "SW2(ABC123)" becomes "SW2", while a suffix
                // joined by a dot stays in the name.
                cur.deviceId = cur.deviceId.substr(0, paren);
            }
            continue;
        }
        // Reached only before the first "Device ID:" line, since from there on one entry opens as
        // soon as the previous one is finished.
        if (!open) {
            if (!startsWith(line, "Total cdp") && !isPromptLine(line)) {
                skip(r, lineNo, raw, "text outside a neighbour entry");
            }
            continue;
        }
        if (startsWith(line, "Entry address") || startsWith(line, "Management address")) {
            // The first readable address wins. A later "Management address" block finds cur.ip set
            // and turns wantIp off, so its addresses are still checked for form but do not replace
            // the first.
            wantIp = cur.ip.isNull();
            continue;
        }
        if (startsWith(line, "IP address:") || startsWith(line, "IPv4 address:")) {
            auto ip = IpAddress::parse(line.substr(line.find(':') + 1));
            if (!ip) {
                skip(r, lineNo, raw, "bad neighbour address");
            } else if (wantIp) {
                cur.ip = *ip;
                wantIp = false;
            }
            continue;
        }
        if (startsWith(line, "Platform:")) {
            auto comma = line.find(',');
            // "Platform:" is 9 characters long, so "Platform: cisco X,  Capabilities: Switch"
            // gives "cisco X" up to the comma. Without a comma the rest of the line is the
            // platform.
            cur.platform = std::string(
                trim(line.substr(9, comma == std::string_view::npos ? std::string_view::npos : comma - 9)));
            if (auto cap = line.find("Capabilities:"); cap != std::string_view::npos) {
                cur.capabilities = std::string(trim(line.substr(cap + 13)));
            }
            continue;
        }
        if (startsWith(line, "Interface:")) {
            auto comma = line.find(',');
            auto port = line.find("Port ID (outgoing port):");
            // Both marks are needed, the comma to end the local name and the port label to start
            // the remote one. A line without them leaves the names as they were, so unless an
            // earlier line filled them, finish() reports the whole entry as well.
            if (comma == std::string_view::npos || port == std::string_view::npos) {
                skip(r, lineNo, raw, "bad interface line");
                continue;
            }
            cur.localInterface = std::string(trim(line.substr(10, comma - 10)));
            cur.remoteInterface = std::string(trim(line.substr(port + 24)));
            continue;
        }
        // Holdtime, Version, advertisement, duplex and the version text are not needed.
    }
    finish();
    return r;
}

// A heading opens an entry, and the lines below fill it through cur: first the root and bridge
// blocks, then the port table. block says whose priority and address are being read, and inPorts
// switches from one part to the other; both start afresh at each heading.
ParseResult<StpVlan> parseSpanningTree(std::string_view text) {
    ParseResult<StpVlan> r;
    int lineNo = 0;
    // Points into r.entries and is taken anew after each push_back there, the only place the
    // vector grows. Null means that no heading has been seen.
    StpVlan* cur = nullptr;
    enum { None, Root, Bridge } block = None;
    bool inPorts = false;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty()) {
            continue;
        }
        // "VLAN0010", or "MST0" (an instance of multiple spanning tree,
        // optionally with the VLANs it maps after it).
        const std::string_view head = words(line).front();
        const bool vlanHead = startsWith(head, "VLAN") && head.size() > 4 && isNumber(head.substr(4));
        const bool mstHead = startsWith(head, "MST") && head.size() > 3 && isNumber(head.substr(3));
        // A VLAN heading must fill the whole line, so a row that merely starts with "VLAN0010"
        // opens no entry. An MST heading may have more words after it. The instance number of an
        // MST heading goes into the same vlan field.
        if ((vlanHead && head.size() == line.size()) || mstHead) {
            r.entries.push_back(StpVlan{});
            cur = &r.entries.back();
            cur->vlan = toInt(head.substr(vlanHead ? 4 : 3));
            block = None;
            inPorts = false;
            continue;
        }
        if (!cur) {
            if (!isPromptLine(line)) {
                skip(r, lineNo, raw, "text before the first VLAN");
            }
            continue;
        }
        auto w = words(line);
        if (startsWith(line, "Spanning tree enabled protocol")) {
            cur->protocol = std::string(w.back());
            continue;
        }
        // There is no continue here on purpose: "Root ID    Priority    32778" carries a value on
        // the same line. With the two label words erased, "Priority" becomes the first word and
        // the check below reads it like the lines that follow in the block.
        if (startsWith(line, "Root ID")) {
            block = Root;
            w.erase(w.begin(), w.begin() + 2);
        } else if (startsWith(line, "Bridge ID")) {
            block = Bridge;
            w.erase(w.begin(), w.begin() + 2);
        }
        if (!inPorts && !w.empty() && w[0] == "Priority" && w.size() >= 2) {
            (block == Bridge ? cur->bridgePriority : cur->rootPriority) = toInt(w[1]);
            continue;
        }
        if (!inPorts && !w.empty() && w[0] == "Address" && w.size() >= 2) {
            auto mac = MacAddress::parse(w[1]);
            if (!mac) {
                skip(r, lineNo, raw, "bad bridge address");
            } else {
                (block == Bridge ? cur->bridgeMac : cur->rootMac) = *mac;
            }
            continue;
        }
        if (line.find("This bridge is the root") != std::string_view::npos) {
            cur->isRoot = true;
            continue;
        }
        // Limited to the part before the port table, because there a row may begin with an
        // interface name such as "Port-channel1" and would be thrown away.
        if (!inPorts && (startsWith(line, "Cost") || startsWith(line, "Port") || startsWith(line, "Hello") ||
                         startsWith(line, "Aging"))) {
            continue;
        }
        if (startsWith(line, "Interface") && line.find("Role") != std::string_view::npos) {
            inPorts = true;
            continue;
        }
        if (startsWith(line, "----")) {
            continue;
        }
        if (!inPorts) {
            skip(r, lineNo, raw, "unexpected line in the bridge block");
            continue;
        }
        // Gi1/0/1  Desg FWD 4  128.1  P2p; a long state runs into the cost
        // ("BKN*4": broken, cost 4).
        if (w.size() >= 4 && !isNumber(w[3])) {
            // With "Gi1/0/2 Desg BKN*4 128.2 P2p" the fourth word is "128.2", no cost. The state
            // is split into "BKN*" and "4", and the cost is inserted at index 3, which puts
            // "128.2" at 4 and "P2p" at 5 as in other rows. state is a view of its own, so
            // rewriting w[2] does not disturb it.
            const std::string_view state = w[2];
            const auto star = state.find('*');
            if (star != std::string_view::npos && star + 1 < state.size() &&
                isNumber(state.substr(star + 1))) {
                w[2] = state.substr(0, star + 1);
                w.insert(w.begin() + 3, state.substr(star + 1));
            }
        }
        if (w.size() < 5 || !isNumber(w[3])) {
            skip(r, lineNo, raw, "not a port line");
            continue;
        }
        StpPort p;
        p.interfaceName = std::string(w[0]);
        p.role = std::string(w[1]);
        p.state = std::string(w[2]);
        p.cost = toInt(w[3]);
        p.prioNbr = std::string(w[4]);
        // The type may be several words or none: "P2p Edge" is joined again with one space, and a
        // row that ends after the port number leaves it empty.
        for (size_t i = 5; i < w.size(); ++i) {
            p.type += (i > 5 ? " " : "") + std::string(w[i]);
        }
        cur->ports.push_back(p);
    }
    return r;
}

} // namespace ShowTables
