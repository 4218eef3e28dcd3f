// Reading stored route tables with the names their device's configuration gives.
#include "netprims/StoredRoutes.h"

#include "netprims/DeviceConfig.h"

#include "RouteTableForms.h"

#include <algorithm>

namespace StoredRoutes {

ParseResult<RouteEntry> Parse(const QVDataFolder& folder, const std::string& device, std::string_view text) {
    ParseResult<RouteEntry> plain = ShowTables::parseRouteTable(text);
    // Only a table that names addresses costs the reading of the configuration.
    const bool named = std::any_of(plain.issues.begin(), plain.issues.end(), [](const ParseIssue& i) {
        return i.reason.rfind(routeforms::kUnknownName, 0) == 0;
    });
    std::string config;
    if (!named || !folder.ReadTable(device, DeviceTable::Config, config))
        return plain;
    const ParseResult<DeviceConfig> parsed = DeviceConfigParser::parse(config);
    if (parsed.entries.empty() || parsed.entries.front().names.empty())
        return plain;
    return ShowTables::parseRouteTable(text, parsed.entries.front().names);
}

std::optional<std::vector<RouteEntry>> Read(const QVDataFolder& folder, const std::string& device) {
    std::string text;
    if (!folder.ReadTable(device, DeviceTable::Route, text))
        return std::nullopt;
    return Parse(folder, device, text).entries;
}

} // namespace StoredRoutes
