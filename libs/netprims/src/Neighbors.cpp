// The neighbour-table parsers: CDP ("show cdp neighbors [detail]").
#include "netprims/ShowTables.h"

#include "ParseSkip.h"
#include "TextLines.h"

using namespace textlines;

namespace ShowTables {

// Turns CDP detail output into one record per neighbour, line by line. A "Device ID:" line opens
// an entry, the labelled lines after it fill it in, and the next such line or the end of the text
// closes it through finish. Complete entries go to r.entries; incomplete ones and unreadable lines
// go to r.issues with a line number, and parsing carries on.
ParseResult<CdpNeighbor> parseCdpNeighbors(std::string_view text) {
    ParseResult<CdpNeighbor> r;
    int lineNo = 0;
    bool open = false;
    int startLine = 0;
    CdpNeighbor cur;
    auto finish = [&]() {
        if (!open) {
            return;
        }
        // Platform, capabilities and address may be missing; without any one of these three the
        // entry is reported at its opening line instead.
        if (cur.deviceId.empty() || cur.localInterface.empty() || cur.remoteInterface.empty()) {
            r.issues.push_back(
                {startLine, "Device ID: " + cur.deviceId, "neighbour entry without device or interfaces"});
        } else {
            r.entries.push_back(cur);
        }
        open = false;
        // Without this reset the next neighbour would inherit fields its own lines do not set, and
        // a leftover address would keep wantIp false.
        cur = CdpNeighbor{};
    };
    bool wantIp = false;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty() || startsWith(line, "----")) {
            continue;
        }
        if (startsWith(line, "Device ID:")) {
            finish();
            open = true;
            startLine = lineNo;
            cur.deviceId = std::string(trim(line.substr(10)));
            // A domain suffix or a serial number in parentheses is not part of the host name.
            if (auto paren = cur.deviceId.find('('); paren != std::string::npos) {
                cur.deviceId = cur.deviceId.substr(0, paren);
            }
            continue;
        }
        if (!open) {
            if (!startsWith(line, "Total cdp") && !isPromptLine(line)) {
                skip(r, lineNo, raw, "text outside a neighbour entry");
            }
            continue;
        }
        if (startsWith(line, "Entry address") || startsWith(line, "Management address")) {
            // The first readable address wins: once cur.ip is set, a later address heading leaves
            // wantIp false. A bad address leaves wantIp as it was, so a following one can still be
            // taken.
            wantIp = cur.ip.isNull();
            continue;
        }
        if (startsWith(line, "IP address:") || startsWith(line, "IPv4 address:")) {
            auto ip = IpAddress::parse(line.substr(line.find(':') + 1));
            if (!ip) {
                skip(r, lineNo, raw, "bad neighbour address");
            } else if (wantIp) {
                cur.ip = *ip;
                wantIp = false;
            }
            continue;
        }
        if (startsWith(line, "Platform:")) {
            auto comma = line.find(',');
            // The 9 is the length of "Platform:"; without a comma the rest of the line is the
            // platform.
            cur.platform = std::string(
                trim(line.substr(9, comma == std::string_view::npos ? std::string_view::npos : comma - 9)));
            if (auto cap = line.find("Capabilities:"); cap != std::string_view::npos) {
                cur.capabilities = std::string(trim(line.substr(cap + 13)));
            }
            continue;
        }
        if (startsWith(line, "Interface:")) {
            auto comma = line.find(',');
            auto port = line.find("Port ID (outgoing port):");
            if (comma == std::string_view::npos || port == std::string_view::npos) {
                skip(r, lineNo, raw, "bad interface line");
                continue;
            }
            // In "Interface: Gi0/1,  Port ID (outgoing port): Gi0/2" the comma is at 16, so 6
            // characters from 10 give " Gi0/1", trimmed to "Gi0/1".
            cur.localInterface = std::string(trim(line.substr(10, comma - 10)));
            cur.remoteInterface = std::string(trim(line.substr(port + 24)));
            continue;
        }
        // Holdtime, Version, advertisement, duplex and the version text are not needed.
    }
    // No further "Device ID:" line follows the last neighbour, so it is closed here.
    finish();
    return r;
}

} // namespace ShowTables

namespace ShowTables {
// Placeholder until the LLDP parser lands.
ParseResult<CdpNeighbor> parseLldpNeighbors(std::string_view) {
    return {};
}
} // namespace ShowTables
