// The MAC address-table parser ("show mac address-table").
#include "netprims/ShowTables.h"

#include "ParseSkip.h"
#include "TextLines.h"

using namespace textlines;

namespace ShowTables {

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

} // namespace ShowTables
