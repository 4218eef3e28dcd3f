// The LLDP neighbour parser, the one neighbour protocol of many switches:
// the summary table "show lldp neighbors" (IOS, IOS-XE, NX-OS, IOS-XR, EOS)
// and the detail of each ("show lldp neighbors detail"). Neighbours come back
// as CdpNeighbor entries, the same facts either way.
#include "netprims/ShowTables.h"

#include "ColumnTable.h"
#include "ParseSkip.h"
#include "TextLines.h"

using namespace textlines;
using columntable::Header;
using columntable::iequals;
using columntable::istartsWith;

namespace ShowTables {

namespace {

enum Field { Device, Local, Hold, Caps, Remote };

constexpr columntable::Title kTitles[] = {
    {"Device ID", Device},        {"Neighbor Device ID", Device},
    {"Local Intf", Local},        {"Port", Local},
    {"Hold-time", Hold},          {"TTL", Hold},
    {"Capability", Caps},         {"Port ID", Remote},
    {"Neighbor Port ID", Remote},
};

std::optional<Header> summaryHeader(std::string_view raw) {
    if (raw.find("ID") == std::string_view::npos) {
        return std::nullopt;
    }
    Header h = Header::read(raw, kTitles);
    if (!h.has(Device) || !h.has(Local) || !h.has(Remote)) {
        return std::nullopt;
    }
    return h;
}

// "B,R" (IOS), "BR" (NX-OS), "R": the letters of the capability legend.
bool isCapabilityCodes(std::string_view w) {
    for (char c : w) {
        if (std::string_view("BCOPRSTW,").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return !w.empty();
}

// The rows of a summary table under its header.
class SummaryRows {
public:
    explicit SummaryRows(ParseResult<CdpNeighbor>& r) : m_r(r), m_wrapped(r) {}

    bool isOpen() const { return m_header.has_value(); }
    void open(Header h) {
        close();
        m_header = std::move(h);
    }
    void close() {
        m_wrapped.flush();
        m_header.reset();
    }

    void take(int lineNo, std::string_view raw, std::string_view line) {
        const auto w = words(line);
        if (m_header->indexOf(Local) == 0) {
            readPortFirst(lineNo, raw, line, w);
        } else if (const auto row = m_wrapped.next(lineNo, raw, w)) {
            readDeviceFirst(lineNo, raw, line, row->first, w, row->rest);
        }
    }

private:
    // IOS, NX-OS, IOS-XR: "R2  Gi0/1  120  B,R  Gi0/0" (the capability may be blank).
    void readDeviceFirst(int lineNo, std::string_view raw, std::string_view line, std::string_view id,
                         const std::vector<std::string_view>& w, std::size_t i) {
        CdpNeighbor n;
        // IOS cuts a long device id at its column and prints the local interface right after it.
        const std::size_t localAt = m_header->startOf(Local);
        const auto idAt = static_cast<std::size_t>(id.data() - raw.data());
        if (i == 1 && w.size() > 1 && isNumber(w[1]) && idAt < localAt && idAt + id.size() > localAt) {
            n.deviceId = std::string(id.substr(0, localAt - idAt));
            n.localInterface = std::string(id.substr(localAt - idAt));
        } else {
            n.deviceId = std::string(id);
            n.localInterface = columntable::joinedInterface(w, i);
        }
        if (i >= w.size() || !isNumber(w[i])) {
            skip(m_r, lineNo, raw, "no hold time after the local interface");
            return;
        }
        ++i;
        if (i + 1 < w.size() && isCapabilityCodes(w[i])) {
            n.capabilities = std::string(w[i++]);
        }
        if (i >= w.size()) {
            skip(m_r, lineNo, raw, "no port id");
            return;
        }
        n.remoteInterface = std::string(columntable::restOfLine(line, w[i]));
        m_r.entries.push_back(std::move(n));
    }

    // EOS: "Et1  sw2.lab  Ethernet1  120".
    void readPortFirst(int lineNo, std::string_view raw, std::string_view line,
                       const std::vector<std::string_view>& w) {
        if (w.size() < 3) {
            skip(m_r, lineNo, raw, "not a neighbour row");
            return;
        }
        CdpNeighbor n;
        n.localInterface = std::string(w[0]);
        n.deviceId = std::string(w[1]);
        const std::size_t ttl = w.size() - 1;
        n.remoteInterface =
            std::string(ttl > 2 && isNumber(w[ttl]) ? columntable::textBetween(line, w[2], w[ttl])
                                                    : columntable::restOfLine(line, w[2]));
        m_r.entries.push_back(std::move(n));
    }

    ParseResult<CdpNeighbor>& m_r;
    columntable::WrappedRows<CdpNeighbor> m_wrapped;
    std::optional<Header> m_header;
};

// "- System Name: "sw2"": an EOS line without its dash, the value without its quotes.
struct KeyValue {
    std::string_view key;
    std::string_view value;
    bool notAdvertised = false;
};

std::optional<KeyValue> keyValueOf(std::string_view line) {
    if (startsWith(line, "- ")) {
        line = trim(line.substr(2));
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    std::string_view value = trim(line.substr(colon + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    const bool notAdvertised = value == "not advertised" || value == "- not advertised";
    return KeyValue{trim(line.substr(0, colon)), notAdvertised ? std::string_view() : value, notAdvertised};
}

// One neighbour of the detail form at a time. IOS and IOS-XR start an entry
// with the local interface, NX-OS with the chassis id, EOS with its
// "Neighbor" line under "Interface ... detected ... LLDP neighbors:".
class DetailEntry {
public:
    explicit DetailEntry(ParseResult<CdpNeighbor>& r) : m_r(r) {}

    // True for a line of the detail form (the entry's own lines, known or not).
    bool take(int lineNo, std::string_view raw, std::string_view line) {
        if (m_wantDescription && m_open) {
            m_wantDescription = false;
            // An empty description is followed by the entry's next field, not by text.
            if (!istartsWith(line, "Time remaining") && !istartsWith(line, "System Capabilities")) {
                m_cur.platform = std::string(line);
                return true;
            }
        }
        if (takeEosLine(lineNo, raw, line)) {
            return true;
        }
        const auto kv = keyValueOf(line);
        if (!kv) {
            return m_open;
        }
        return takeField(lineNo, raw, *kv) || m_open;
    }

    void finish() {
        if (!m_open) {
            return;
        }
        m_open = false;
        m_wantDescription = false;
        if (m_cur.remoteInterface.empty()) {
            m_cur.remoteInterface = m_neighborPort;
        }
        m_cur.deviceId = !m_systemName.empty() ? m_systemName
                         : !m_chassis.empty()  ? m_chassis
                                               : m_neighborChassis;
        if (m_cur.deviceId.empty() || m_cur.localInterface.empty() || m_cur.remoteInterface.empty()) {
            skip(m_r, m_startLine, m_startRaw, "neighbour entry without device or interfaces");
        } else {
            m_r.entries.push_back(std::move(m_cur));
        }
        m_cur = CdpNeighbor{};
        m_systemName.clear();
        m_chassis.clear();
        m_neighborChassis.clear();
        m_neighborPort.clear();
    }

    // Output of another command follows: EOS's interface heading no longer holds.
    void reset() {
        finish();
        m_eosInterface.clear();
    }

private:
    void open(int lineNo, std::string_view raw) {
        finish();
        m_open = true;
        m_startLine = lineNo;
        m_startRaw = raw;
    }

    // EOS: "Interface Ethernet1 detected 1 LLDP neighbors:", then for each
    // neighbour "Neighbor 001c.7300.0001/Ethernet1, age 3 seconds".
    bool takeEosLine(int lineNo, std::string_view raw, std::string_view line) {
        if (!startsWith(line, "Interface ") && !startsWith(line, "Neighbor ")) {
            return false;
        }
        const auto w = words(line);
        if (w.size() >= 4 && w[0] == "Interface" && w[2] == "detected") {
            finish();
            m_eosInterface = std::string(w[1]);
            return true;
        }
        if (w.size() >= 2 && w[0] == "Neighbor" && w[1].find('/') != std::string_view::npos) {
            open(lineNo, raw);
            const std::string_view id = columntable::withoutTrailingComma(w[1]);
            const std::size_t slash = id.find('/');
            m_neighborChassis = std::string(id.substr(0, slash));
            m_neighborPort = std::string(id.substr(slash + 1));
            m_cur.localInterface = m_eosInterface;
            return true;
        }
        return false;
    }

    // A field of an entry; false for a key this parser does not know.
    bool takeField(int lineNo, std::string_view raw, const KeyValue& kv) {
        const std::string_view k = kv.key;
        if (iequals(k, "Local Intf") || iequals(k, "Local Interface") || iequals(k, "Local Port id")) {
            // A second local interface is the next neighbour's.
            startOrContinue(lineNo, raw, !m_cur.localInterface.empty());
            m_cur.localInterface = std::string(kv.value);
        } else if (iequals(k, "Chassis id")) {
            startOrContinue(lineNo, raw, !m_chassis.empty());
            m_chassis = std::string(kv.value);
        } else if (iequals(k, "Port id")) {
            startOrContinue(lineNo, raw, false);
            // EOS repeats "Port ID" under link aggregation: the first is the neighbour's port.
            if (m_cur.remoteInterface.empty()) {
                m_cur.remoteInterface = std::string(kv.value);
            }
        } else if (iequals(k, "System Name")) {
            startOrContinue(lineNo, raw, false);
            m_systemName = std::string(kv.value);
        } else if (iequals(k, "System Description")) {
            startOrContinue(lineNo, raw, false);
            // IOS and IOS-XR print the description under its key; its first line tells the platform.
            m_cur.platform = std::string(kv.value);
            m_wantDescription = kv.value.empty() && !kv.notAdvertised;
        } else if (iequals(k, "System Capabilities")) {
            startOrContinue(lineNo, raw, false);
            m_cur.capabilities = std::string(kv.value);
        } else if (iequals(k, "Management Address") || iequals(k, "IP") || iequals(k, "IPv4 address")) {
            if (!m_open) {
                return false;
            }
            takeAddress(lineNo, raw, kv.value);
        } else {
            return false;
        }
        return true;
    }

    void startOrContinue(int lineNo, std::string_view raw, bool nextNeighbour) {
        if (!m_open || nextNeighbour) {
            open(lineNo, raw);
        }
    }

    void takeAddress(int lineNo, std::string_view raw, std::string_view text) {
        if (!m_cur.ip.isNull()) {
            return;
        }
        if (const auto ip = IpAddress::parse(text)) {
            m_cur.ip = *ip;
        } else if (columntable::looksLikeIpv4(text)) {
            skip(m_r, lineNo, raw, "bad neighbour address");
        }
        // An IPv6 or other management address is not this table's.
    }

    ParseResult<CdpNeighbor>& m_r;
    CdpNeighbor m_cur;
    std::string m_systemName;
    std::string m_chassis;
    std::string m_neighborChassis;
    std::string m_neighborPort;
    std::string m_eosInterface;
    bool m_open = false;
    bool m_wantDescription = false;
    int m_startLine = 0;
    std::string_view m_startRaw;
};

} // namespace

ParseResult<CdpNeighbor> parseLldpNeighbors(std::string_view text) {
    ParseResult<CdpNeighbor> r;
    DetailEntry detail(r);
    SummaryRows summary(r);
    int lineNo = 0;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || columntable::isTimestampLine(line)) {
            continue;
        }
        if (isPromptLine(line)) {
            detail.reset();
            summary.close();
        } else if (columntable::isSeparatorLine(line)) {
            detail.finish(); // IOS and IOS-XR rule off each neighbour; the summary's rule is under its header
        } else if (columntable::isTotalLine(line)) {
            detail.finish();
            summary.close();
        } else if (auto h = summaryHeader(raw)) {
            detail.finish();
            summary.open(std::move(*h));
        } else if (detail.take(lineNo, raw, line)) {
            summary.close(); // NX-OS prints the summary header over its details
        } else if (summary.isOpen()) {
            summary.take(lineNo, raw, line);
        }
        // Legends and the table counters of EOS say nothing of a neighbour.
    }
    detail.finish();
    summary.close();
    return r;
}

} // namespace ShowTables
