// Reading stored route tables with the names their device's configuration gives.
#include "netprims/StoredRoutes.h"

#include "netprims/DeviceConfig.h"

#include "RouteTableForms.h"

#include <algorithm>

namespace StoredRoutes {

// Route tables are parsed without names first, and a second time with the names from the device's
// configuration if the first pass met an unknown one. An unreadable or unparsable configuration
// gives an empty map here, which makes Parse keep its first result.
std::map<std::string, IpAddress> Names(const QVDataFolder& folder, const std::string& device) {
    std::string config;
    if (!folder.ReadTable(device, DeviceTable::Config, config))
        return {};
    ParseResult<DeviceConfig> parsed = DeviceConfigParser::parse(config);
    return parsed.entries.empty() ? std::map<std::string, IpAddress>()
                                  : std::move(parsed.entries.front().names);
}

// rfind from position 0 can match only at the start, so this is a prefix test; the name itself may
// follow.
bool UsesNames(const ParseResult<RouteEntry>& table) {
    return std::any_of(table.issues.begin(), table.issues.end(),
                       [](const ParseIssue& i) { return i.reason.rfind(routeforms::kUnknownName, 0) == 0; });
}

ParseResult<RouteEntry> Parse(const QVDataFolder& folder, const std::string& device, std::string_view text) {
    ParseResult<RouteEntry> plain = ShowTables::parseRouteTable(text);
    // Only a table that names addresses costs the reading of the configuration.
    if (!UsesNames(plain))
        return plain;
    const std::map<std::string, IpAddress> names = Names(folder, device);
    return names.empty() ? plain : ShowTables::parseRouteTable(text, names);
}

// No value means the table could not be read; an empty vector means it was read but gave no
// routes. Parse issues are dropped here.
std::optional<std::vector<RouteEntry>> Read(const QVDataFolder& folder, const std::string& device) {
    std::string text;
    if (!folder.ReadTable(device, DeviceTable::Route, text))
        return std::nullopt;
    return Parse(folder, device, text).entries;
}

} // namespace StoredRoutes
