// The configuration parser and what the import asks of a configuration (its
// kind of table and its host name): any text is read, one configuration
// comes out, its skipped lines lie inside the text.
// Seeds: samples/import, samples/network/data, fuzz/regressions/config.
#include "netprims/DeviceConfig.h"
#include "netprims/ShowOutput.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParseResult<DeviceConfig> r = DeviceConfigParser::parse(text);
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (r.entries.size() != 1) {
        std::fprintf(stderr, "%zu configurations out of one text\n", r.entries.size());
        std::abort();
    }
    for (const ParseIssue& issue : r.issues)
        if (issue.lineNo < 1 || static_cast<std::size_t>(issue.lineNo) > lines) {
            std::fprintf(stderr, "a skipped line outside the text (line %d)\n", issue.lineNo);
            std::abort();
        }
    const DeviceConfig& cfg = r.entries.front();
    for (const ConfigInterface& i : cfg.interfaces)
        if (i.trunkVlans.size() > 2 * size + 16) {
            std::fprintf(stderr, "a trunk list longer than the text\n");
            std::abort();
        }
    ShowOutput::Classify("", text);
    ShowOutput::HostNameOf(text);
    return 0;
}
