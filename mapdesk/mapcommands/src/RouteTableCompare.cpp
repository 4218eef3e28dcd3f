// The differences between two data folders' route tables.
#include "mapcommands/RouteTableCompare.h"

#include "netprims/DataFolder.h"
#include "netprims/StoredRoutes.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace mapcommands {

namespace {

// Routes to one destination over one next hop and interface are the same
// route; equal-cost routes differ in their next hop.
using RouteKey = std::tuple<NetAddress, IpAddress, std::string>;

// Distance, metric and code stay out of the key, so a change in one of them shows up as a changed
// route and not as one route lost and another gained.
RouteKey KeyOf(const RouteEntry& r) {
    return {r.prefix, r.nextHop, r.outInterface};
}

// The map holds pointers into the caller's vector, which must outlive it and must not be resized
// meanwhile. When two entries share a key, emplace keeps the earlier one.
std::map<RouteKey, const RouteEntry*> Index(const std::vector<RouteEntry>& routes) {
    std::map<RouteKey, const RouteEntry*> index;
    for (const RouteEntry& r : routes)
        index.emplace(KeyOf(r), &r);
    return index;
}

constexpr const char* kRouteSuffix = ".route.txt";

void AddDevicesWithTables(const QVDataFolder& folder, std::set<std::string>& devices) {
    std::error_code ec;
    // With the error code passed, a folder that can't be opened gives an end iterator, so it adds
    // no devices and the loop is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(folder.GetPath(), ec)) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = kRouteSuffix;
        // The strict size test rejects a file named just ".route.txt", which would give an empty
        // device name. For "core1.route.txt", 15 characters less the suffix's 10 leave "core1".
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            devices.insert(name.substr(0, name.size() - suffix.size()));
    }
}

} // namespace

std::string DifferenceKindText(RouteDifference::Kind kind) {
    switch (kind) {
    case RouteDifference::Kind::OnlyFirst:
        return "Only in first";
    case RouteDifference::Kind::OnlySecond:
        return "Only in second";
    case RouteDifference::Kind::Changed:
        return "Changed";
    case RouteDifference::Kind::NoTableFirst:
        return "No route table in first";
    case RouteDifference::Kind::NoTableSecond:
        return "No route table in second";
    }
    return {};
}

std::string RouteLine(const RouteEntry& r) {
    std::string line = r.code;
    if (!r.isConnected())
        line += " [" + std::to_string(r.distance) + "/" + std::to_string(r.metric) + "]";
    // A next hop takes precedence over the connected wording; a route that has neither goes
    // straight on to its interface.
    if (!r.nextHop.isNull())
        line += " via " + r.nextHop.textForm();
    else if (r.isConnected())
        line += " directly connected";
    if (!r.outInterface.empty())
        line += ", " + r.outInterface;
    return line;
}

std::vector<RouteDifference> CompareRoutes(const std::string& device,
                                           const std::optional<std::vector<RouteEntry>>& first,
                                           const std::optional<std::vector<RouteEntry>>& second) {
    using Kind = RouteDifference::Kind;
    if (!first && !second)
        return {};
    // One missing table yields a single entry for the device instead of one per route. A table
    // that is present but empty goes on to the full comparison.
    if (!first || !second)
        return {{device, first ? Kind::NoTableSecond : Kind::NoTableFirst, {}, {}, {}}};
    const auto a = Index(*first), b = Index(*second);
    std::vector<RouteDifference> out;
    for (const auto& [key, route] : a) {
        const auto other = b.find(key);
        if (other == b.end())
            out.push_back({device, Kind::OnlyFirst, route->prefix.textForm(), RouteLine(*route), {}});
        else if (route->code != other->second->code || route->distance != other->second->distance ||
                 route->metric != other->second->metric)
            out.push_back({device, Kind::Changed, route->prefix.textForm(), RouteLine(*route),
                           RouteLine(*other->second)});
    }
    // Keys found in both tables were settled by the loop above, so just those missing from the
    // first remain.
    for (const auto& [key, route] : b)
        if (!a.count(key))
            out.push_back({device, Kind::OnlySecond, route->prefix.textForm(), {}, RouteLine(*route)});
    // Destination order, so that a route that moved to another next hop
    // shows its two sides together.
    std::stable_sort(out.begin(), out.end(), [](const RouteDifference& x, const RouteDifference& y) {
        // Destinations compare as text, so "10." sorts ahead of "9.". The stable sort keeps
        // first-table entries before second-table ones for equal destinations.
        return x.destination < y.destination;
    });
    return out;
}

// An empty optional is what CompareRoutes reports as a missing table.
std::optional<std::vector<RouteEntry>> StoredRouteTable(const QVDataFolder& folder,
                                                        const std::string& device) {
    return StoredRoutes::Read(folder, device);
}

std::vector<std::string> DevicesToCompare(const QVDataFolder& first, const QVDataFolder& second,
                                          std::vector<std::string> names) {
    // No names given means the union of devices with a table in either folder, so one found on a
    // single side is still reported.
    if (names.empty()) {
        std::set<std::string> all;
        AddDevicesWithTables(first, all);
        AddDevicesWithTables(second, all);
        return {all.begin(), all.end()};
    }
    std::sort(names.begin(), names.end());
    // unique drops only adjacent repeats, hence the sort before it.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<RouteDifference> CompareRouteTables(const QVDataFolder& first, const QVDataFolder& second,
                                                const std::vector<std::string>& devices) {
    std::vector<RouteDifference> out;
    for (const std::string& device : devices) {
        // Both tables are temporaries that live until CompareRoutes returns, as long as its
        // indexes need them.
        std::vector<RouteDifference> one =
            CompareRoutes(device, StoredRouteTable(first, device), StoredRouteTable(second, device));
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

} // namespace mapcommands
