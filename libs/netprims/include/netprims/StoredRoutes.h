// A device's route table as the data folder keeps it, read the way the
// import read it: a firewall that prints names in place of addresses has
// them resolved through the "name" lines of its stored configuration.
#pragma once

#include "netprims/DataFolder.h"
#include "netprims/ShowTables.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StoredRoutes {

// The addresses the device's stored configuration names ("name" lines).
std::map<std::string, IpAddress> Names(const QVDataFolder& folder, const std::string& device);
// Whether a parsed table met names it did not know.
bool UsesNames(const ParseResult<RouteEntry>& table);
// The route table of that text, names resolved through the device's stored
// configuration when the table uses any.
ParseResult<RouteEntry> Parse(const QVDataFolder& folder, const std::string& device, std::string_view text);
// The device's stored route table; nothing when the folder has none.
std::optional<std::vector<RouteEntry>> Read(const QVDataFolder& folder, const std::string& device);

} // namespace StoredRoutes
