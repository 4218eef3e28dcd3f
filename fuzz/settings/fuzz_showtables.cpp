// The show-table parsers (route, ARP, MAC, CDP, spanning tree): any text is
// read by each of them; every entry and skipped line they give lies inside
// the text.
// Seeds: samples/import, samples/network/data, fuzz/regressions/showtables.
#include "netprims/ShowTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

template <typename T> void Check(const char* parser, const ParseResult<T>& r, std::string_view text) {
    // Lines are counted as the parsers count them: at each line feed.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const ParseIssue& issue : r.issues)
        if (issue.lineNo < 1 || static_cast<std::size_t>(issue.lineNo) > lines ||
            issue.line.size() > text.size()) {
            std::fprintf(stderr, "%s: a skipped line outside the text (line %d)\n", parser, issue.lineNo);
            std::abort();
        }
    if (r.entries.size() > lines) {
        std::fprintf(stderr, "%s: more entries than lines\n", parser);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto routes = ShowTables::parseRouteTable(text);
    Check("route", routes, text);
    Check("arp", ShowTables::parseArpTable(text), text);
    Check("mac", ShowTables::parseMacTable(text), text);
    Check("cdp", ShowTables::parseCdpNeighbors(text), text);
    Check("lldp", ShowTables::parseLldpNeighbors(text), text);
    const auto stp = ShowTables::parseSpanningTree(text);
    Check("stp", stp, text);
    for (const StpVlan& v : stp.entries)
        if (v.ports.size() > size) {
            std::fprintf(stderr, "stp: more ports than bytes\n");
            std::abort();
        }
    for (const RouteEntry& e : routes.entries) {
        const int len = e.prefix.maskLength();
        if (len < 0 || len > 32) {
            std::fprintf(stderr, "route: prefix length %d\n", len);
            std::abort();
        }
    }
    return 0;
}
