// The ARP-table parser ("show ip arp", "show arp").
#include "netprims/ShowTables.h"

#include "ParseSkip.h"
#include "TextLines.h"

using namespace textlines;

namespace ShowTables {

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

} // namespace ShowTables
