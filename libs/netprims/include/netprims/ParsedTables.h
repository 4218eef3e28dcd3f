// Route and ARP tables the import has just parsed, kept for the path
// engine's next compile so that it does not read and parse the same files
// again. Each is kept against the data-folder file it was written to and
// is handed out once, only while that file is still as it was written.
#pragma once

#include "netprims/PackedRoutes.h"
#include "netprims/ShowTables.h"

#include <optional>
#include <string>
#include <vector>

namespace ParsedTables {

// Keeps the table of the file at path, which holds it as text now.
void KeepRoutes(const std::string& path, PackedRoutes routes);
void KeepArps(const std::string& path, std::vector<ArpEntry> arps);
// The table kept for that file, taken out of the keeping; nothing when
// none was kept or the file changed since.
std::optional<PackedRoutes> TakeRoutes(const std::string& path);
std::optional<std::vector<ArpEntry>> TakeArps(const std::string& path);
// Drops everything kept (a workspace closes, a new import starts).
void Forget();

} // namespace ParsedTables
