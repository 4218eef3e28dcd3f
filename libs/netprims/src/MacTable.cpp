// The MAC address-table parser ("show mac address-table") of IOS, IOS-XE,
// NX-OS, EOS, the old Catalyst "Non-static Address Table" layout and the
// CatOS "show cam". Columns
// are found by the header, so the columns a platform prints after the port
// (moves, last move, age) never become the port.
#include "netprims/ShowTables.h"

#include "ColumnTable.h"
#include "ParseSkip.h"
#include "TextLines.h"

#include <algorithm>
#include <optional>
#include <span>

using namespace textlines;
using columntable::Header;

namespace ShowTables {

namespace {

enum Field { Vlan, Mac, Type, Port, Cos };

constexpr columntable::Title kTitles[] = {
    {"Vlan", Vlan},
    {"Mac Address", Mac},
    {"Destination Address", Mac},
    {"Type", Type},
    {"Address Type", Type},
    {"Ports", Port},
    {"Port", Port},
    {"Destination Port", Port},
    {"Dest MAC/Route Des", Mac},
    {"[CoS]", Cos},
    {"Destination Ports or VCs / [Protocol Type]", Port},
};

using Words = std::span<const std::string_view>;

struct Layout {
    int vlan = 0;
    int mac = 1;
    int type = 2;
    int port = 3;
    bool portIsRest = false; // the last column: "vPC Peer-Link" is one port
    bool portIsLastWord = false;
    int cos = -1; // CatOS: its port follows marks and a CoS only some entries print
};

Layout layoutOf(const Header& h) {
    return {h.indexOf(Vlan), h.indexOf(Mac), h.indexOf(Type), h.indexOf(Port),
            h.isLast(Port),  false,          h.indexOf(Cos)};
}

// Without a header: "vlan mac type ... port", or the Catalyst "mac type vlan port".
Layout guessLayout(Words w) {
    if (!w.empty() && columntable::looksLikeMac(w[0])) {
        return {2, 0, 1, 3, true, false};
    }
    return {0, 1, 2, -1, false, true};
}

// A mark before the VLAN: "*" primary entry, "G" gateway, "+" over the vPC
// peer link, "R", "O", "C" of NX-OS.
bool isMark(std::string_view w) {
    if (w.empty() || w.size() > 2 || w == "-") {
        return false;
    }
    for (char c : w) {
        if (columntable::isDigit(c) || c == '-') {
            return false;
        }
    }
    return true;
}

bool looksLikeEntry(Words w) {
    for (std::string_view word : w) {
        if (columntable::looksLikeMac(word)) {
            return true;
        }
    }
    if (!w.empty() && isMark(w[0])) {
        w = w.subspan(1);
    }
    return w.size() >= 2 && isNumber(w[0]);
}

// 0 for "All" and for the "-" of NX-OS; nothing for a bad VLAN.
std::optional<int> vlanOf(std::string_view w) {
    if (w == "All" || w == "-" || w == "N/A") {
        return 0;
    }
    while (!w.empty() && (w.front() == '*' || w.front() == '+')) {
        w.remove_prefix(1);
    }
    const int v = toInt(w, -1);
    if (v < 1 || v > 4094) {
        return std::nullopt;
    }
    return v;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// CatOS: "1  00-11-22-33-44-55  *  3/1 [ALL]", the static mark and the CoS may be blank.
std::string_view catosPort(Words w, const Layout& l) {
    std::size_t i = static_cast<std::size_t>(l.mac) + 1;
    while (i < w.size() && (isMark(w[i]) || (w[i].size() == 1 && columntable::isDigit(w[i][0])))) {
        ++i;
    }
    return i < w.size() ? w[i] : std::string_view();
}

std::string_view portOf(std::string_view line, Words w, const Layout& l) {
    if (l.portIsLastWord) {
        return w.back();
    }
    if (l.cos >= 0) {
        return catosPort(w, l);
    }
    const std::string_view p = w[static_cast<std::size_t>(l.port)];
    if (!l.portIsRest) {
        return columntable::withoutTrailingComma(p);
    }
    // A multicast entry lists its ports "Gi1/0/1,Gi1/0/2": the first stands for them.
    const std::string_view rest = columntable::restOfLine(line, p);
    return trim(rest.substr(0, rest.find(',')));
}

struct LineRead {
    std::optional<MacEntry> entry;
    const char* problem = nullptr;
};

LineRead readEntry(std::string_view line, Words w, const Layout& l) {
    if (l.vlan == 0 && !w.empty() && isMark(w[0])) {
        w = w.subspan(1);
    }
    const int port = l.portIsLastWord ? 3 : l.cos >= 0 ? l.mac + 1 : l.port;
    const int needed = std::max({l.vlan, l.mac, l.type, port}) + 1;
    if (l.vlan < 0 || l.mac < 0 || static_cast<int>(w.size()) < needed) {
        return {std::nullopt, "not a MAC table entry"};
    }
    const auto vlan = vlanOf(w[static_cast<std::size_t>(l.vlan)]);
    if (!vlan) {
        return {std::nullopt, "bad VLAN"};
    }
    const auto mac = MacAddress::parse(w[static_cast<std::size_t>(l.mac)]);
    if (!mac) {
        return {std::nullopt, "bad MAC address"};
    }
    MacEntry e;
    e.vlan = *vlan;
    e.mac = *mac;
    if (l.type >= 0) {
        e.type = upper(w[static_cast<std::size_t>(l.type)]);
    }
    e.port = std::string(portOf(line, w, l));
    if (e.port.empty()) {
        return {std::nullopt, "no port"};
    }
    return {std::move(e), nullptr};
}

} // namespace

ParseResult<MacEntry> parseMacTable(std::string_view text) {
    ParseResult<MacEntry> r;
    std::optional<Layout> table; // from the last header seen
    int lineNo = 0;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty()) {
            continue;
        }
        if (isPromptLine(line)) {
            table.reset();
            continue;
        }
        const auto w = words(line);
        if (!looksLikeEntry(w)) {
            // Headers, titles, legends, totals and separators.
            const Header h = Header::read(line, kTitles);
            if (h.has(Vlan) && h.has(Mac) && h.has(Port)) {
                table = layoutOf(h);
            }
            continue;
        }
        LineRead read = readEntry(line, w, table ? *table : guessLayout(w));
        if (read.problem) {
            skip(r, lineNo, raw, read.problem);
        } else {
            r.entries.push_back(std::move(*read.entry));
        }
    }
    return r;
}

} // namespace ShowTables
