// The ARP-table parser ("show ip arp", "show arp") of IOS, IOS-XE, NX-OS,
// IOS-XR, EOS and ASA. Columns are found by the table's header; ASA prints
// none, so a line without one is read by the shape of its words.
#include "netprims/ShowTables.h"

#include "ColumnTable.h"
#include "ParseSkip.h"
#include "TextLines.h"

#include <optional>

using namespace textlines;
using columntable::Header;
using columntable::iequals;

namespace ShowTables {

namespace {

enum Field { Protocol, Ip, Age, Mac, State, Interface };

constexpr columntable::Title kTitles[] = {
    {"Protocol", Protocol},    {"Address", Ip},  {"IP Address", Ip},       {"Age (min)", Age},
    {"Age (sec)", Age},        {"Age", Age},     {"Hardware Addr", Mac},   {"MAC Address", Mac},
    {"Hardware Address", Mac}, {"State", State}, {"Interface", Interface},
};

// Where each field is among a line's words; -1 when the table has no such column.
struct Layout {
    int protocol = -1;
    int ip = -1;
    int age = -1;
    int mac = -1;
    int state = -1;
    int iface = -1;
};

Layout layoutOf(const Header& h) {
    return {h.indexOf(Protocol), h.indexOf(Ip),    h.indexOf(Age),
            h.indexOf(Mac),      h.indexOf(State), h.indexOf(Interface)};
}

// Without a header: IOS "Internet 10.1.1.1 - mac ARPA Vlan10", IOS-XR
// "10.0.0.1 - mac Interface ARPA Gi0/0/0/0", NX-OS and EOS "10.1.1.2 age mac
// Vlan10", ASA "inside 10.1.1.1 mac 12".
std::optional<Layout> guessLayout(const std::vector<std::string_view>& w) {
    using columntable::looksLikeIpv4;
    if (w.size() >= 4 && iequals(w[0], "Internet")) {
        return Layout{0, 1, 2, 3, -1, 5};
    }
    if (w.size() >= 3 && looksLikeIpv4(w[0])) {
        if (w.size() >= 6 && w[4] == "ARPA") {
            return Layout{-1, 0, 1, 2, 3, 5};
        }
        return Layout{-1, 0, 1, 2, -1, 3};
    }
    if (w.size() >= 3 && looksLikeIpv4(w[1]) && columntable::looksLikeMac(w[2])) {
        return Layout{-1, 1, 3, 2, -1, 0};
    }
    return std::nullopt;
}

std::string_view at(const std::vector<std::string_view>& w, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < w.size() ? w[static_cast<std::size_t>(i)]
                                                            : std::string_view();
}

bool isIncomplete(std::string_view w) {
    return iequals(w, "Incomplete") || iequals(w, "(incomplete)");
}

bool looksLikeEntry(const std::vector<std::string_view>& w) {
    for (std::string_view word : w) {
        if (columntable::looksLikeIpv4(word) || columntable::looksLikeMac(word)) {
            return true;
        }
    }
    return false;
}

// What one entry line gives: an entry, a reason it cannot be read, or
// neither for an address asked for and not answered yet.
struct LineRead {
    std::optional<ArpEntry> entry;
    const char* problem = nullptr;
};

LineRead readEntry(const std::vector<std::string_view>& w, const Layout& l) {
    if (l.protocol >= 0 && !iequals(at(w, l.protocol), "Internet")) {
        return {std::nullopt, "not an ARP entry"};
    }
    const auto ip = IpAddress::parse(at(w, l.ip));
    if (!ip) {
        return {std::nullopt, "bad address"};
    }
    const std::string_view macText = at(w, l.mac);
    if (isIncomplete(macText) || isIncomplete(at(w, l.state))) {
        return {}; // nothing to learn, nothing wrong
    }
    const auto mac = MacAddress::parse(macText);
    if (!mac) {
        return {std::nullopt, macText.empty() ? "no hardware address" : "bad hardware address"};
    }
    ArpEntry e;
    e.ip = *ip;
    e.mac = *mac;
    const std::string_view age = at(w, l.age);
    // ASA marks the addresses it answers for itself "alias"; the others print "-".
    e.age = iequals(age, "alias") ? std::string("-") : std::string(age);
    // EOS adds the port behind a VLAN interface: "Vlan101, Port-Channel2".
    e.interfaceName = std::string(columntable::withoutTrailingComma(at(w, l.iface)));
    return {std::move(e), nullptr};
}

} // namespace

ParseResult<ArpEntry> parseArpTable(std::string_view text) {
    ParseResult<ArpEntry> r;
    std::optional<Layout> table; // from the last header seen
    int lineNo = 0;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty()) {
            continue;
        }
        if (isPromptLine(line)) {
            table.reset(); // the next command's output brings its own header
            continue;
        }
        const auto w = words(line);
        if (!looksLikeEntry(w)) {
            // Headers, titles, legends, totals, separators, IOS-XR location
            // and timestamp lines: none has an address in it.
            const Header h = Header::read(line, kTitles);
            if (h.has(Ip) && h.has(Mac)) {
                table = layoutOf(h);
            }
            continue;
        }
        const std::optional<Layout> layout = table ? table : guessLayout(w);
        if (!layout) {
            skip(r, lineNo, raw, "not an ARP entry");
            continue;
        }
        LineRead read = readEntry(w, *layout);
        if (read.problem) {
            skip(r, lineNo, raw, read.problem);
        } else if (read.entry) {
            r.entries.push_back(std::move(*read.entry));
        }
    }
    return r;
}

} // namespace ShowTables
