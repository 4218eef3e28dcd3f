// "show vlan" and "show vlan brief" of IOS, IOS-XE, NX-OS and EOS: the
// table under "VLAN Name Status Ports", whose port lists wrap onto lines of
// their own. The later sections of the long form (VLAN types, remote SPAN,
// private VLANs) describe no membership and are passed over.
#include "netprims/DeviceFacts.h"

#include "FactsText.h"
#include "ParseSkip.h"

#include <algorithm>

using namespace textlines;
using namespace factstext;

namespace DeviceFacts {

namespace {

// "Gi0/1, Gi0/2" (and the wrapped rest of such a list) onto the ports.
void AddPorts(std::string_view list, std::vector<std::string>& ports) {
    for (std::string_view w : words(list)) {
        w = Bare(w);
        if (!w.empty())
            ports.emplace_back(w);
    }
}

class VlanReader {
public:
    ParseResult<VlanEntry> Run(std::string_view text);

private:
    void Header(std::string_view raw);
    void Row(std::string_view raw, std::string_view line);
    void Problem(const char* reason) { skip(m_r, m_lineNo, m_raw, reason); }

    ParseResult<VlanEntry> m_r;
    bool m_inTable = false; // under "VLAN Name Status Ports", not in a later section
    bool m_rowOpen = false; // the last entry may still take wrapped ports
    std::size_t m_nameAt = 0, m_statusAt = 0;
    int m_lineNo = 0;
    std::string_view m_raw;
};

ParseResult<VlanEntry> VlanReader::Run(std::string_view text) {
    for (std::string_view raw : splitLines(text)) {
        ++m_lineNo;
        m_raw = raw;
        const std::string_view line = trim(raw);
        if (line.empty() || startsWith(line, "---") || isPromptLine(line))
            continue;
        const auto w = words(line);
        if (w.size() >= 3 && w[0] == "VLAN") {
            // "VLAN Name Status Ports" opens the table; "VLAN Type SAID ..."
            // and "VLAN Type Vlan-mode" (NX-OS) open the sections after it.
            if (w[1] == "Name")
                Header(raw);
            else
                m_inTable = m_rowOpen = false;
            continue;
        }
        if (!m_inTable)
            continue;
        if (raw[0] == ' ' || raw[0] == '\t') {
            if (m_rowOpen)
                AddPorts(line, m_r.entries.back().ports);
            continue;
        }
        if (!StartsWithDigit(line)) {
            // "Remote SPAN VLANs", "Primary Secondary Type Ports", legends.
            m_inTable = m_rowOpen = false;
            continue;
        }
        Row(raw, line);
    }
    return std::move(m_r);
}

void VlanReader::Header(std::string_view raw) {
    m_inTable = true;
    m_rowOpen = false;
    m_nameAt = raw.find("Name");
    m_statusAt = raw.find("Status");
}

// "10   USERS                            active    Gi1/0/5, Gi1/0/48". The
// name is read by the header's columns, for names may hold blanks; a row
// whose state does not start under "Status" is read word by word.
void VlanReader::Row(std::string_view raw, std::string_view line) {
    const auto w = words(line);
    const int id = toInt(w[0], -1);
    if (id < 1 || id > 4094) {
        m_rowOpen = false;
        Problem("bad VLAN number");
        return;
    }
    VlanEntry e;
    e.id = id;
    std::string_view rest;
    const bool aligned = m_statusAt != std::string_view::npos && m_statusAt > m_nameAt &&
                         raw.size() > m_statusAt && raw[m_statusAt - 1] == ' ' && raw[m_statusAt] != ' ' &&
                         w[0].size() <= m_nameAt;
    if (aligned) {
        e.name = std::string(trim(raw.substr(m_nameAt, m_statusAt - m_nameAt)));
        const std::string_view tail = raw.substr(m_statusAt);
        const std::size_t end = std::min(tail.find(' '), tail.size());
        e.status = std::string(tail.substr(0, end));
        rest = tail.substr(end);
    } else if (w.size() >= 3) {
        e.name = std::string(w[1]);
        e.status = std::string(w[2]);
        rest = line.substr(static_cast<std::size_t>(w[2].data() - line.data()) + w[2].size());
    }
    if (e.name.empty() || e.status.empty()) {
        m_rowOpen = false;
        Problem("no VLAN name or state");
        return;
    }
    AddPorts(rest, e.ports);
    m_r.entries.push_back(std::move(e));
    m_rowOpen = true;
}

} // namespace

ParseResult<VlanEntry> parseShowVlan(std::string_view text) {
    return VlanReader().Run(text);
}

} // namespace DeviceFacts
