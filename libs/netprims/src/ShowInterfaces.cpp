// "show interfaces" of IOS, IOS-XE, NX-OS, IOS-XR, EOS (and the ASA's "show
// interface"): each interface's block begins at "NAME is STATE..." in the
// first column; from its indented lines come the MAC address, description,
// address, MTU and bandwidth. Counters and the rest are passed over.
#include "netprims/DeviceFacts.h"

#include "FactsText.h"
#include "ParseSkip.h"

using namespace textlines;
using namespace factstext;

namespace DeviceFacts {

namespace {

class InterfacesReader {
public:
    ParseResult<InterfaceStatus> Run(std::string_view text);

private:
    void Header(std::string_view name, std::string_view afterIs);
    void Detail(std::string_view line);
    void Mac(std::string_view afterKey);
    void Address(std::string_view afterKey);
    void SizesOf(std::string_view line);
    void Problem(const char* reason) { skip(m_r, m_lineNo, m_raw, reason); }
    InterfaceStatus* Current() { return m_open ? &m_r.entries.back() : nullptr; }

    ParseResult<InterfaceStatus> m_r;
    bool m_open = false;
    bool m_sawMtu = false, m_sawBw = false;
    int m_lineNo = 0;
    std::string_view m_raw;
};

ParseResult<InterfaceStatus> InterfacesReader::Run(std::string_view text) {
    for (std::string_view raw : splitLines(text)) {
        ++m_lineNo;
        m_raw = raw;
        const std::string_view line = trim(raw);
        if (line.empty())
            continue;
        if (raw[0] != ' ' && raw[0] != '\t') {
            if (isPromptLine(line))
                continue;
            const auto w = words(line);
            const std::size_t is = line.find(" is ");
            if (w.size() >= 2 && w[1] == "is") {
                Header(w[0], is == std::string_view::npos ? std::string_view() : line.substr(is + 4));
            } else if (w.size() >= 4 && w[0] == "Interface" && is != std::string_view::npos) {
                // ASA: Interface GigabitEthernet0/0 "outside", is up, line protocol is up
                Header(w[1], line.substr(is + 4));
            } else if (Current() && startsWith(line, "admin state is ")) {
                // NX-OS prints the administrative state on a line of its own.
                if (ClauseAfter(line, "admin state is ") == "down")
                    Current()->status = "administratively down";
            }
            continue; // timestamps and the like; the open block goes on
        }
        if (Current())
            Detail(line);
    }
    return std::move(m_r);
}

// "up, line protocol is up (connected)", "administratively down, line
// protocol is down", "down (Link not connected)" (NX-OS, whose next line
// tells the administrative state).
void InterfacesReader::Header(std::string_view name, std::string_view afterIs) {
    std::string_view state = afterIs.substr(0, afterIs.find_first_of(",("));
    state = trim(state);
    if (state.empty()) {
        m_open = false;
        Problem("no interface state");
        return;
    }
    InterfaceStatus s;
    s.name = std::string(name);
    s.status = InterfaceState(state);
    s.protocol = InterfaceState(ClauseAfter(afterIs, "line protocol is "));
    m_r.entries.push_back(std::move(s));
    m_open = true;
    m_sawMtu = m_sawBw = false;
}

void InterfacesReader::Detail(std::string_view line) {
    InterfaceStatus& cur = *Current();
    if (startsWith(line, "Hardware")) {
        // "Hardware is iGbE, address is 0011.2233.4455 (bia ...)" and NX-OS
        // "Hardware: 100/1000/10000 Ethernet, address: 0011.2233.4455 (bia ...)".
        if (const std::size_t at = line.find("address is "); at != std::string_view::npos)
            Mac(line.substr(at + 11));
        else if (const std::size_t colon = line.find("address: "); colon != std::string_view::npos)
            Mac(line.substr(colon + 9));
    } else if (startsWith(line, "MAC address ")) {
        Mac(line.substr(12)); // ASA: "MAC address 0011.2233.4455, MTU 1500"
    } else if (startsWith(line, "Description:")) {
        cur.description = std::string(trim(line.substr(12)));
    } else if (startsWith(line, "Internet address is ") || startsWith(line, "Internet Address is ")) {
        Address(line.substr(20));
    } else if (startsWith(line, "IP address ")) {
        // ASA: "IP address 203.0.113.2, subnet mask 255.255.255.0"
        const auto w = words(line);
        if (w.size() >= 6 && StartsWithDigit(w[2]) && w[3] == "subnet" && w[4] == "mask") {
            const auto ip = IpAddress::parse(Bare(w[2]));
            const auto mask = IpAddress::parse(w[5]);
            if (!ip || !mask || IpAddress::maskLength(*mask) < 0)
                Problem("bad interface address");
            else
                cur.ip = IpLocation(*ip, IpAddress::maskLength(*mask));
        }
    }
    if (line.find("MTU ") != std::string_view::npos || line.find("BW ") != std::string_view::npos)
        SizesOf(line);
}

void InterfacesReader::Mac(std::string_view afterKey) {
    const auto w = words(afterKey);
    if (w.empty())
        return;
    if (auto mac = MacAddress::parse(Bare(w[0])))
        Current()->mac = *mac;
    else
        Problem("bad MAC address");
}

// "10.0.0.1/30"; IOS-XR prints "Unknown" for an interface without one.
void InterfacesReader::Address(std::string_view afterKey) {
    const auto w = words(afterKey);
    if (w.empty() || !StartsWithDigit(w[0]))
        return;
    if (auto loc = IpLocation::parse(Bare(w[0])))
        Current()->ip = *loc;
    else
        Problem("bad interface address");
}

// "MTU 1500 bytes, BW 1000000 Kbit/sec, DLY 10 usec", "IP MTU 1500 bytes ,
// BW 10000000 kbit", "BW 1000 Mbps" (ASA): the first MTU and bandwidth of a
// block are the interface's own.
void InterfacesReader::SizesOf(std::string_view line) {
    const auto w = words(line);
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        const std::string_view value = Bare(w[i + 1]);
        if (w[i] == "MTU" && !m_sawMtu && isNumber(value)) {
            Current()->mtu = toInt(value);
            m_sawMtu = true;
        } else if (w[i] == "BW" && !m_sawBw && isNumber(value)) {
            int64_t kbps = std::stoll(std::string(value.substr(0, 12)));
            const char unit = i + 2 < w.size() ? w[i + 2][0] : 'K';
            if (unit == 'M' || unit == 'm')
                kbps *= 1000;
            else if (unit == 'G' || unit == 'g')
                kbps *= 1000000;
            Current()->bandwidthKbps = kbps;
            m_sawBw = true;
        }
    }
}

} // namespace

ParseResult<InterfaceStatus> parseShowInterfaces(std::string_view text) {
    return InterfacesReader().Run(text);
}

} // namespace DeviceFacts
