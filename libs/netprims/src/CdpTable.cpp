// The CDP neighbour parser: "show cdp neighbors detail" of IOS, NX-OS and
// IOS-XR (one block per neighbour from its "Device ID:") and the summary
// table "show cdp neighbors", whose interfaces come back joined ("Gig0/1").
#include "netprims/ShowTables.h"

#include "ColumnTable.h"
#include "ParseSkip.h"
#include "TextLines.h"

using namespace textlines;
using columntable::Header;
using columntable::istartsWith;

namespace ShowTables {

namespace {

enum Field { Device, Local, Hold, Caps, Platform, Remote };

constexpr columntable::Title kTitles[] = {
    {"Device ID", Device}, {"Device-ID", Device}, {"Local Intrfce", Local}, {"Holdtme", Hold},
    {"Hldtme", Hold},      {"Capability", Caps},  {"Platform", Platform},   {"Port ID", Remote},
};

// The value after a line's first colon: "SysName : R3" gives "R3".
std::string_view valueOf(std::string_view line) {
    const std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : trim(line.substr(colon + 1));
}

// "Device ID: R3" (IOS, IOS-XR) and "Device ID:R2(SSI1234)" (NX-OS), not the
// summary table's "Device ID   Local Intrfce" header.
bool isDeviceIdLine(std::string_view line) {
    return startsWith(line, "Device ID") && startsWith(trim(line.substr(9)), ":");
}

bool isSummaryHeader(std::string_view line) {
    if (line.find("Port ID") == std::string_view::npos) {
        return false;
    }
    const Header h = Header::read(line, kTitles);
    return h.has(Device) && h.has(Local) && h.has(Remote);
}

// Lines that belong to a detail entry: met outside of one, they are reported.
bool isDetailField(std::string_view line) {
    return istartsWith(line, "Platform:") || istartsWith(line, "Interface:") ||
           istartsWith(line, "Port ID (outgoing port):") || istartsWith(line, "Entry address") ||
           istartsWith(line, "IP address:") || istartsWith(line, "IPv4 address:");
}

// One "show cdp neighbors detail" block at a time.
class DetailEntry {
public:
    explicit DetailEntry(ParseResult<CdpNeighbor>& r) : m_r(r) {}

    bool isOpen() const { return m_open; }

    void start(int lineNo, std::string_view raw, std::string_view line) {
        finish();
        m_open = true;
        m_startLine = lineNo;
        m_startText = std::string(raw);
        m_cur.deviceId = std::string(columntable::withoutSerial(valueOf(line)));
    }

    void take(int lineNo, std::string_view raw, std::string_view line) {
        if (istartsWith(line, "System Name") || istartsWith(line, "SysName")) {
            m_systemName = std::string(valueOf(line));
        } else if (istartsWith(line, "Entry address") || istartsWith(line, "Interface address") ||
                   istartsWith(line, "Management address") || istartsWith(line, "Mgmt address")) {
            // The entry's own address first; the management address only when there is none.
            m_wantIp = m_cur.ip.isNull();
        } else if (istartsWith(line, "IP address:") || istartsWith(line, "IPv4 address:")) {
            takeAddress(lineNo, raw, valueOf(line));
        } else if (istartsWith(line, "Platform:")) {
            takePlatform(line);
        } else if (istartsWith(line, "Interface:")) {
            takeInterfaces(lineNo, raw, line);
        } else if (istartsWith(line, "Port ID (outgoing port):")) {
            m_cur.remoteInterface = std::string(valueOf(line));
        }
        // Holdtime, version text, duplex, VLAN and the like are not needed.
    }

    void finish() {
        if (!m_open) {
            return;
        }
        if (m_cur.deviceId.empty()) {
            m_cur.deviceId = m_systemName;
        }
        if (m_cur.deviceId.empty() || m_cur.localInterface.empty() || m_cur.remoteInterface.empty()) {
            // The entry is named by its "Device ID" line as it stands in the text.
            skip(m_r, m_startLine, m_startText, "neighbour entry without device or interfaces");
        } else {
            m_r.entries.push_back(std::move(m_cur));
        }
        m_open = false;
        m_wantIp = false;
        m_cur = CdpNeighbor{};
        m_systemName.clear();
        m_startText.clear();
    }

private:
    void takeAddress(int lineNo, std::string_view raw, std::string_view text) {
        const auto ip = IpAddress::parse(text);
        if (!ip) {
            skip(m_r, lineNo, raw, "bad neighbour address");
        } else if (m_wantIp) {
            m_cur.ip = *ip;
            m_wantIp = false;
        }
    }

    // "Platform: cisco ASR9K,  Capabilities: Router"
    void takePlatform(std::string_view line) {
        const std::string_view rest = valueOf(line);
        m_cur.platform = std::string(trim(rest.substr(0, rest.find(','))));
        if (const auto cap = line.find("Capabilities:"); cap != std::string_view::npos) {
            m_cur.capabilities = std::string(trim(line.substr(cap + 13)));
        }
    }

    // "Interface: Ethernet1/1, Port ID (outgoing port): Ethernet1/2"; IOS-XR
    // prints the port on a line of its own.
    void takeInterfaces(int lineNo, std::string_view raw, std::string_view line) {
        const std::string_view rest = valueOf(line);
        const std::string_view local = trim(rest.substr(0, rest.find(',')));
        if (local.empty()) {
            skip(m_r, lineNo, raw, "bad interface line");
            return;
        }
        m_cur.localInterface = std::string(local);
        if (const auto port = line.find("Port ID (outgoing port):"); port != std::string_view::npos) {
            m_cur.remoteInterface = std::string(trim(line.substr(port + 24)));
        }
    }

    ParseResult<CdpNeighbor>& m_r;
    CdpNeighbor m_cur;
    std::string m_systemName;
    std::string m_startText;
    bool m_open = false;
    bool m_wantIp = false;
    int m_startLine = 0;
};

// The rows of "show cdp neighbors" under their header. A device id too long
// for its column stands on a line of its own, the rest of its row on the next.
class SummaryRows {
public:
    explicit SummaryRows(ParseResult<CdpNeighbor>& r) : m_r(r), m_wrapped(r) {}

    bool isOpen() const { return m_open; }
    void open() {
        close();
        m_open = true;
    }
    void close() {
        m_wrapped.flush();
        m_open = false;
    }

    void take(int lineNo, std::string_view raw, std::string_view line) {
        const auto w = words(line);
        if (const auto row = m_wrapped.next(lineNo, raw, w)) {
            read(lineNo, raw, line, row->first, w, row->rest);
        }
    }

private:
    // "R2.lab.local  Gig 0/1  150  R S I  ISR4331  Gig 0/0/1": the words from i on
    // are the local interface, hold time, capability letters, platform and port.
    void read(int lineNo, std::string_view raw, std::string_view line, std::string_view id,
              const std::vector<std::string_view>& w, std::size_t i) {
        CdpNeighbor n;
        n.deviceId = std::string(columntable::withoutSerial(id));
        n.localInterface = columntable::joinedInterface(w, i);
        if (i >= w.size() || !isNumber(w[i])) {
            skip(m_r, lineNo, raw, "no hold time after the local interface");
            return;
        }
        const std::size_t caps = ++i;
        while (i + 1 < w.size() && w[i].size() == 1 && columntable::isLetter(w[i][0])) {
            ++i;
        }
        if (i >= w.size()) {
            skip(m_r, lineNo, raw, "no port id");
            return;
        }
        if (i > caps) {
            n.capabilities = std::string(columntable::textBetween(line, w[caps], w[i]));
        }
        // The port is the last word, or the last two when printed "Gig 0/0/1".
        std::size_t port = w.size() - 1;
        if (port > i && columntable::isDigit(w[port].front()) && columntable::allLetters(w[port - 1])) {
            --port;
        }
        n.platform = std::string(columntable::textBetween(line, w[i], w[port]));
        n.remoteInterface = columntable::joinedInterface(w, port);
        m_r.entries.push_back(std::move(n));
    }

    ParseResult<CdpNeighbor>& m_r;
    columntable::WrappedRows<CdpNeighbor> m_wrapped;
    bool m_open = false;
};

} // namespace

ParseResult<CdpNeighbor> parseCdpNeighbors(std::string_view text) {
    ParseResult<CdpNeighbor> r;
    DetailEntry detail(r);
    SummaryRows summary(r);
    int lineNo = 0;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || columntable::isSeparatorLine(line) || columntable::isTimestampLine(line)) {
            continue;
        }
        if (isPromptLine(line)) {
            detail.finish();
            summary.close();
        } else if (isDeviceIdLine(line)) {
            summary.close();
            detail.start(lineNo, raw, line);
        } else if (detail.isOpen()) {
            detail.take(lineNo, raw, line);
        } else if (columntable::isTotalLine(line)) {
            summary.close();
        } else if (isSummaryHeader(line)) {
            summary.open();
        } else if (summary.isOpen()) {
            summary.take(lineNo, raw, line);
        } else if (isDetailField(line)) {
            skip(r, lineNo, raw, "neighbour details outside an entry");
        }
        // Legends and other text around the tables say nothing of a neighbour.
    }
    detail.finish();
    summary.close();
    return r;
}

} // namespace ShowTables
