// The route-table parser: "show ip route", "show route" and their "vrf all"
// forms as IOS, IOS-XE, NX-OS, IOS-XR, EOS and ASA print them. Headers, legends,
// timestamps and blank lines are passed over; a line that looks like an entry but
// cannot be read is skipped and reported with its line number.
#include "netprims/ShowTables.h"

#include "ColumnTable.h"
#include "ParseSkip.h"
#include "RouteTableForms.h"
#include "TextLines.h"

#include <optional>

using namespace textlines;
using namespace routeforms;

bool RouteEntry::isDiscard() const {
    return outInterface == "Null0" || outInterface == "null0";
}

namespace {

bool isIndented(std::string_view raw) {
    return !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
}

// The VRF a table header names: EOS and IOS-XR "VRF: CUST-A", IOS "Routing Table:
// CUST-A", NX-OS 'IP Route Table for VRF "CUST-A"'.
std::optional<std::string_view> vrfOfHeader(std::string_view line) {
    for (std::string_view head : {std::string_view("VRF:"), std::string_view("Routing Table:")}) {
        if (startsWith(line, head)) {
            const std::string_view rest = trim(line.substr(head.size()));
            return rest.substr(0, findAny(rest, " \t"));
        }
    }
    if (startsWith(line, "IP Route Table for VRF")) {
        const size_t open = line.find('"');
        const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
        if (close == std::string_view::npos)
            return trim(line.substr(22));
        return line.substr(open + 1, close - open - 1);
    }
    return std::nullopt;
}

// "'*' denotes best ucast next-hop", "'%<string>' in via output denotes VRF <string>".
bool isNxosLegend(std::string_view line) {
    return !line.empty() && line[0] == '\'' && line.find(" denotes ") != std::string_view::npos;
}

bool isOneOf(std::string_view w, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (w == n)
            return true;
    return false;
}

// IOS-XR opens its output with the time: "Thu Jan  1 12:00:00.000 UTC".
bool sameRoute(const RouteEntry& a, const RouteEntry& b) {
    return a.prefix == b.prefix && a.nextHop == b.nextHop && a.outInterface == b.outInterface &&
           a.code == b.code && a.distance == b.distance && a.metric == b.metric;
}

// Walks the lines of one or more route tables, keeping what a line leaves for the
// next: the table's VRF, the length an "is subnetted" header gives, the entry an
// equal-cost continuation belongs to, the NX-OS prefix its path lines belong to.
class TableWalker {
public:
    explicit TableWalker(const std::map<std::string, IpAddress>* names) : m_addresses(names) {}

    ParseResult<RouteEntry> walk(std::string_view text) {
        for (std::string_view raw : splitLines(text))
            readLine(raw);
        endNxosPrefix();
        if (m_wrapped)
            skip(m_result, m_wrappedLine, m_wrappedRaw, "route without a next hop");
        return std::move(m_result);
    }

private:
    void readLine(std::string_view raw);
    bool passOver(std::string_view line);
    void startTable(std::string_view vrf);
    void readEntry(std::string_view raw, std::string_view line);
    void readContinuation(std::string_view raw, std::string_view line);
    void readNxosPrefix(std::string_view raw, std::string_view line);
    void readNxosPathLine(std::string_view raw, std::string_view line);
    void endNxosPrefix();
    void finishWrapped(std::string_view raw, std::string_view line);
    void add(RouteEntry e);
    void report(std::string_view raw, Fault fault);

    ParseResult<RouteEntry> m_result;
    Addresses m_addresses;
    int m_lineNo = 0;
    std::string m_vrf;
    int m_subnettedLen = -1;      // from "10.0.0.0/24 is subnetted", for classful printouts without lengths
    std::optional<size_t> m_last; // the entry a continuation line adds a path to
    bool m_inLegend = false;
    bool m_inDetail = false; // a "Routing entry for ..." block: facts about one route, no entries
    // EOS prints its default route under "Gateway of last resort:" and again in the table.
    bool m_inGateway = false;
    size_t m_gatewayBegin = 0;
    size_t m_gatewayEnd = 0;
    bool m_inNxosPrefix = false;
    std::optional<NetAddress> m_nxosPrefix; // none when the prefix line was unreadable
    bool m_nxosUnicast = false;             // the prefix line announces unicast paths
    bool m_nxosBestSeen = false;
    std::vector<RouteEntry> m_nxosOthers; // its paths without the star, kept in case no path has one
    // A prefix whose next hop is printed on the following line.
    std::optional<RouteEntry> m_wrapped;
    int m_wrappedLine = 0;
    std::string_view m_wrappedRaw;
};

void TableWalker::readLine(std::string_view raw) {
    ++m_lineNo;
    const std::string_view line = trim(raw);
    if (m_wrapped) {
        if (!line.empty() && (line[0] == '[' || startsWith(line, "is "))) {
            finishWrapped(raw, line);
            return;
        }
        skip(m_result, m_wrappedLine, m_wrappedRaw, "route without a next hop");
        m_wrapped.reset();
    }
    if (line.empty()) {
        m_inLegend = m_inGateway = false;
        endNxosPrefix();
        return;
    }
    if (m_inDetail && isIndented(raw))
        return;
    m_inDetail = false;
    if (m_inLegend && line.find(" - ") != std::string_view::npos)
        return;
    m_inLegend = false;
    // A plain "via" is an NX-OS path under its prefix, else an EOS equal-cost continuation.
    if (isNxosPathLine(line) && (m_inNxosPrefix || line[0] == '*')) {
        readNxosPathLine(raw, line);
        return;
    }
    endNxosPrefix();
    if (passOver(line))
        return;
    if (isNxosPrefixLine(line)) {
        readNxosPrefix(raw, line);
        return;
    }
    // "10.0.0.0/8 is variably subnetted, 6 subnets": only such a line starts with a digit and says so.
    if (line[0] >= '0' && line[0] <= '9' &&
        (line.find("is subnetted") != std::string_view::npos ||
         line.find("is variably subnetted") != std::string_view::npos)) {
        const auto loc = IpLocation::parse(line.substr(0, line.find(' ')));
        m_subnettedLen = (loc && line.find("variably") == std::string_view::npos) ? loc->maskLength() : -1;
        return;
    }
    if (line[0] == '[' || startsWith(line, "via ")) {
        readContinuation(raw, line);
        return;
    }
    readEntry(raw, line);
}

// Headers, legends, timestamps, messages and prompts: never entries, never problems.
bool TableWalker::passOver(std::string_view line) {
    if (startsWith(line, "Codes:")) {
        m_inLegend = true;
        return true;
    }
    // Before the prompt test: "'%<string>' in via ..." would pass for a prompt.
    if (isNxosLegend(line))
        return true;
    if (const auto vrf = vrfOfHeader(line)) {
        startTable(*vrf);
        return true;
    }
    if (startsWith(line, "Gateway of last resort")) {
        if (line.back() == ':') {
            m_inGateway = true;
            m_gatewayBegin = m_gatewayEnd = m_result.entries.size();
        }
        return true;
    }
    if (startsWith(line, "Routing entry for")) {
        m_inDetail = true;
        return true;
    }
    // "% Network not in table", "% No matching routes found".
    if (line[0] == '%' || startsWith(line, "Known via") || columntable::isTimestampLine(line))
        return true;
    // A prompt starts the output of another command: its table is the global one until a header says.
    if (isPromptLine(line)) {
        startTable({});
        return true;
    }
    return false;
}

void TableWalker::startTable(std::string_view vrf) {
    m_vrf.assign(vrf);
    m_subnettedLen = -1;
    m_last.reset();
    m_inGateway = false;
    endNxosPrefix();
    m_gatewayBegin = m_gatewayEnd = m_result.entries.size();
}

void TableWalker::readEntry(std::string_view raw, std::string_view line) {
    m_last.reset();
    RouteEntry e;
    std::string_view tail;
    if (const Fault f = readCodeAndPrefix(line, m_subnettedLen, m_addresses, e, tail)) {
        report(raw, f);
        return;
    }
    if (trim(tail).empty()) {
        m_wrapped = std::move(e);
        m_wrappedLine = m_lineNo;
        m_wrappedRaw = raw;
        return;
    }
    if (const Fault f = readRouteTail(tail, m_addresses, e, false)) {
        report(raw, f);
        return;
    }
    add(std::move(e));
}

// Another equal-cost path to the entry before: "[110/20] via ..." (IOS, IOS-XR) or,
// with the distance left out, "via 10.1.1.6, Ethernet2" (EOS).
void TableWalker::readContinuation(std::string_view raw, std::string_view line) {
    if (!m_last) {
        report(raw, "equal-cost path without a route before it");
        return;
    }
    const RouteEntry& last = m_result.entries[*m_last];
    RouteEntry e;
    e.code = last.code;
    e.prefix = last.prefix;
    e.distance = last.distance;
    e.metric = last.metric;
    if (const Fault f = readRouteTail(line, m_addresses, e, true)) {
        report(raw, f);
        return;
    }
    add(std::move(e));
}

void TableWalker::readNxosPrefix(std::string_view raw, std::string_view line) {
    m_last.reset();
    m_inNxosPrefix = true;
    m_nxosPrefix = nxosPrefix(line);
    m_nxosUnicast = nxosUnicastPaths(line) != 0;
    m_nxosBestSeen = false;
    if (!m_nxosPrefix)
        report(raw, "bad prefix");
}

void TableWalker::readNxosPathLine(std::string_view raw, std::string_view line) {
    if (!m_inNxosPrefix) {
        report(raw, "path without a prefix before it");
        return;
    }
    if (!m_nxosPrefix)
        return; // its prefix line is reported already
    RouteEntry e;
    e.prefix = *m_nxosPrefix;
    bool best = false;
    if (const Fault f = readNxosPath(line, e, best)) {
        report(raw, f);
        return;
    }
    if (best) {
        m_nxosBestSeen = true;
        add(std::move(e));
    } else if (!startsWith(line, "**")) { // the best multicast path
        m_nxosOthers.push_back(std::move(e));
    }
}

// Paths without the star are multicast ones or lost to another protocol, and do not
// forward unicast traffic; unless no path has the star while unicast ones are announced.
void TableWalker::endNxosPrefix() {
    if (m_inNxosPrefix && !m_nxosBestSeen && m_nxosUnicast) {
        for (RouteEntry& e : m_nxosOthers)
            add(std::move(e));
    }
    m_nxosOthers.clear();
    m_inNxosPrefix = false;
}

void TableWalker::finishWrapped(std::string_view raw, std::string_view line) {
    RouteEntry e = std::move(*m_wrapped);
    m_wrapped.reset();
    if (const Fault f = readRouteTail(line, m_addresses, e, false)) {
        report(raw, f);
        m_last.reset();
        return;
    }
    add(std::move(e));
}

void TableWalker::add(RouteEntry e) {
    if (!m_inGateway) {
        for (size_t i = m_gatewayBegin; i < m_gatewayEnd; ++i) {
            if (sameRoute(m_result.entries[i], e)) {
                m_last = i;
                return;
            }
        }
    }
    e.vrf = m_vrf;
    m_result.entries.push_back(std::move(e));
    m_last = m_result.entries.size() - 1;
    if (m_inGateway)
        m_gatewayEnd = m_result.entries.size();
}

void TableWalker::report(std::string_view raw, Fault fault) {
    if (fault == kUnknownName) {
        const std::string reason = kUnknownName + std::string(m_addresses.missing());
        skip(m_result, m_lineNo, raw, reason.c_str());
    } else {
        skip(m_result, m_lineNo, raw, fault);
    }
}

} // namespace

namespace ShowTables {

ParseResult<RouteEntry> parseRouteTable(std::string_view text) {
    return TableWalker(nullptr).walk(text);
}

ParseResult<RouteEntry> parseRouteTable(std::string_view text,
                                        const std::map<std::string, IpAddress>& names) {
    return TableWalker(&names).walk(text);
}

} // namespace ShowTables
