// Comparing the stored route tables of devices in two data folders: which
// routes one folder has and the other lacks, and which routes to the same
// destination over the same next hop changed their code, distance or metric.
#pragma once

#include "netprims/ShowTables.h"

#include <optional>
#include <string>
#include <vector>

class QVDataFolder;

namespace mapcommands {

struct RouteDifference {
    enum class Kind { OnlyFirst, OnlySecond, Changed, NoTableFirst, NoTableSecond };
    std::string device;
    Kind kind = Kind::Changed;
    std::string destination; // empty for a missing table
    std::string first;       // the route as the first folder has it (empty when it lacks it)
    std::string second;

    bool operator==(const RouteDifference&) const = default;
};

// "Only in first", "Only in second", "Changed", "No route table in first",
// "No route table in second".
std::string DifferenceKindText(RouteDifference::Kind kind);
// A route in one line beside its destination: code, [distance/metric],
// next hop, interface.
std::string RouteLine(const RouteEntry& route);

// The differences of one device's two tables (none: the table is missing
// from that folder); a device without a table in either has none.
std::vector<RouteDifference> CompareRoutes(const std::string& device,
                                           const std::optional<std::vector<RouteEntry>>& first,
                                           const std::optional<std::vector<RouteEntry>>& second);

// The device's route table as a data folder stores it; none without a file.
std::optional<std::vector<RouteEntry>> StoredRouteTable(const QVDataFolder& folder,
                                                        const std::string& device);

// The devices a comparison covers: the named ones in name order, or, when
// none is named, every device with a route table in either folder.
std::vector<std::string> DevicesToCompare(const QVDataFolder& first, const QVDataFolder& second,
                                          std::vector<std::string> names);
// Those devices' tables in the two folders, device by device.
std::vector<RouteDifference> CompareRouteTables(const QVDataFolder& first, const QVDataFolder& second,
                                                const std::vector<std::string>& devices);

} // namespace mapcommands
