// The brief interface tables: "show ip interface brief" (IOS, IOS-XE, NX-OS,
// EOS), "show ipv4 interface brief" (IOS-XR), "show interface ip brief"
// (ASA). Their columns differ by platform, so each row is read by the
// column header above it; a state of two words ("administratively down",
// "admin down") is one column.
#include "netprims/DeviceFacts.h"

#include "FactsText.h"
#include "ParseSkip.h"

#include <algorithm>

using namespace textlines;
using namespace factstext;

namespace DeviceFacts {

namespace {

enum class Column { Interface, Address, Ok, Method, Status, Protocol, NxStatus, Vrf, Mtu, Owner, Other };

// The columns of a header line, or none when the line is no header.
std::vector<Column> HeaderColumns(std::string_view line) {
    if (!startsWith(line, "Interface") || (line.find("IP-Address") == std::string_view::npos &&
                                           line.find("IP Address") == std::string_view::npos))
        return {};
    const auto w = words(line);
    std::vector<Column> cols;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const bool pair = i + 1 < w.size();
        if (i == 0 && w[i] == "Interface") {
            cols.push_back(Column::Interface);
        } else if (w[i] == "IP-Address") {
            cols.push_back(Column::Address);
        } else if (pair && w[i] == "IP" && w[i + 1] == "Address") {
            cols.push_back(Column::Address);
            ++i;
        } else if (pair && w[i] == "Interface" && w[i + 1] == "Status") {
            cols.push_back(Column::NxStatus); // "protocol-up/link-up/admin-up"
            ++i;
        } else if (w[i] == "OK?") {
            cols.push_back(Column::Ok);
        } else if (w[i] == "Method") {
            cols.push_back(Column::Method);
        } else if (w[i] == "Status") {
            cols.push_back(Column::Status);
        } else if (w[i] == "Protocol") {
            cols.push_back(Column::Protocol);
        } else if (w[i] == "Vrf-Name") {
            cols.push_back(Column::Vrf);
        } else if (w[i] == "MTU") {
            cols.push_back(Column::Mtu);
        } else if (w[i] == "Owner") {
            cols.push_back(Column::Owner);
        } else {
            cols.push_back(Column::Other);
        }
    }
    return cols;
}

// NX-OS: "protocol-up/link-up/admin-up" into the state and protocol the
// other platforms print.
void NxState(std::string_view triple, InterfaceStatus& s) {
    std::string_view protocol, link, admin;
    for (std::size_t start = 0; start <= triple.size();) {
        const std::size_t slash = std::min(triple.find('/', start), triple.size());
        const std::string_view piece = triple.substr(start, slash - start);
        if (startsWith(piece, "protocol-"))
            protocol = piece.substr(9);
        else if (startsWith(piece, "link-"))
            link = piece.substr(5);
        else if (startsWith(piece, "admin-"))
            admin = piece.substr(6);
        start = slash + 1;
    }
    s.status = admin == "down" ? "administratively down" : std::string(link.empty() ? admin : link);
    s.protocol = std::string(protocol);
}

class BriefReader {
public:
    ParseResult<InterfaceStatus> Run(std::string_view text);

private:
    void Row(const std::vector<std::string_view>& w);
    void Problem(const char* reason) { skip(m_r, m_lineNo, m_raw, reason); }

    ParseResult<InterfaceStatus> m_r;
    std::vector<Column> m_cols;
    std::string m_vrf; // NX-OS: of the last "IP Interface Status for VRF" line
    int m_lineNo = 0;
    std::string_view m_raw;
};

ParseResult<InterfaceStatus> BriefReader::Run(std::string_view text) {
    for (std::string_view raw : splitLines(text)) {
        ++m_lineNo;
        m_raw = raw;
        const std::string_view line = trim(raw);
        if (line.empty() || startsWith(line, "---") || isPromptLine(line))
            continue;
        if (startsWith(line, "IP Interface Status for VRF")) {
            const std::size_t open = line.find('"');
            const std::size_t close = line.find('"', open + 1);
            m_vrf = open == std::string_view::npos || close == std::string_view::npos
                        ? std::string()
                        : std::string(line.substr(open + 1, close - open - 1));
            continue;
        }
        if (auto cols = HeaderColumns(line); !cols.empty()) {
            m_cols = std::move(cols);
            continue;
        }
        // Before a header come timestamps and the second line of a header
        // (EOS); an indented line under a row is a note to it ("(Lo0)").
        if (m_cols.empty() || raw[0] == ' ' || raw[0] == '\t')
            continue;
        Row(words(line));
    }
    return std::move(m_r);
}

void BriefReader::Row(const std::vector<std::string_view>& w) {
    InterfaceStatus s;
    s.vrf = m_vrf;
    std::size_t at = 0;
    for (Column col : m_cols) {
        if (at >= w.size()) {
            if (col == Column::Owner || col == Column::Vrf || col == Column::Mtu || col == Column::Other)
                break; // trailing columns a row may leave empty
            Problem("not an interface row");
            return;
        }
        const std::string_view word = w[at++];
        switch (col) {
        case Column::Interface:
            s.name = std::string(word);
            break;
        case Column::Address:
            if (word != "unassigned" && word != "unnumbered") {
                const auto loc = IpLocation::parse(word);
                if (!loc) {
                    Problem("bad address");
                    return;
                }
                s.ip = *loc;
            }
            break;
        case Column::Status:
            if ((word == "administratively" || word == "admin") && at < w.size())
                s.status = InterfaceState(std::string(word) + " " + std::string(w[at++]));
            else
                s.status = InterfaceState(word);
            break;
        case Column::Protocol:
            s.protocol = InterfaceState(word);
            break;
        case Column::NxStatus:
            NxState(word, s);
            break;
        case Column::Vrf:
            s.vrf = std::string(word);
            break;
        case Column::Mtu:
            s.mtu = toInt(word);
            break;
        case Column::Owner:
            at = w.size();
            break;
        case Column::Ok:
        case Column::Method:
        case Column::Other:
            break;
        }
    }
    m_r.entries.push_back(std::move(s));
}

} // namespace

ParseResult<InterfaceStatus> parseIpInterfaceBrief(std::string_view text) {
    return BriefReader().Run(text);
}

} // namespace DeviceFacts
