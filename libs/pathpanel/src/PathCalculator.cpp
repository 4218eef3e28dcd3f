// The single-path view of the path engine, and the route sources it compiles from.
#include "pathpanel/PathCalculator.h"

#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"
#include "netprims/ParsedTables.h"
#include "netprims/StoredRoutes.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace {

// Paths follow the default table; the routes of other VRFs (management,
// customers) would send them where the traffic never goes.
std::vector<RouteEntry> DefaultTable(std::vector<RouteEntry> routes) {
    // remove_if keeps the remaining routes in their listed order, which matters because the
    // first-listed of equal routes is the one used later.
    routes.erase(
        std::remove_if(routes.begin(), routes.end(), [](const RouteEntry& r) { return !r.isDefaultVrf(); }),
        routes.end());
    return routes;
}

// A device's route table read from the data folder and parsed. Null when the
// folder has none.
std::unique_ptr<std::vector<RouteEntry>> ReadStoredRoutes(const QVDataFolder& folder,
                                                          const std::string& device) {
    auto stored = StoredRoutes::Read(folder, device);
    if (!stored)
        return nullptr;
    return std::make_unique<std::vector<RouteEntry>>(DefaultTable(std::move(*stored)));
}

// A device's route table: as the import just parsed it, else read from the
// data folder and parsed. Null when the folder has none.
std::unique_ptr<std::vector<RouteEntry>> ReadRoutes(const QVDataFolder& folder, const std::string& device) {
    // Both ways in, the kept table and the stored file, pass through DefaultTable, so a caller
    // gets the same kind of table whichever one answered.
    if (auto kept = ParsedTables::TakeRoutes(folder.FindTableFile(device, DeviceTable::Route, false)))
        return std::make_unique<std::vector<RouteEntry>>(DefaultTable(kept->Unpack()));
    return ReadStoredRoutes(folder, device);
}

// Null means that ReadTable found nothing to read; a file that parses to no entries still gives an
// empty, non-null table. Unlike routes, ARP entries are not filtered by VRF here.
std::unique_ptr<std::vector<ArpEntry>> ReadArps(const QVDataFolder& folder, const std::string& device) {
    if (auto kept = ParsedTables::TakeArps(folder.FindTableFile(device, DeviceTable::Arp, false)))
        return std::make_unique<std::vector<ArpEntry>>(std::move(*kept));
    std::string text;
    if (!folder.ReadTable(device, DeviceTable::Arp, text))
        return nullptr;
    return std::make_unique<std::vector<ArpEntry>>(ShowTables::parseArpTable(text).entries);
}

// One device's table from the cache, read on first use; null (and
// remembered as such) when the folder has none.
template <class Entry, class Read>
const std::vector<Entry>* cachedTable(std::map<std::string, std::unique_ptr<std::vector<Entry>>>& cache,
                                      const IDataFolder& source, const std::string& device, Read read) {
    // The cache key is lower-cased so that differently cased names share one entry, while the
    // folder is asked with the name as given. The function takes no lock itself: callers hold
    // m_lock around it.
    const std::string k = StlHelper::toLower(device);
    auto it = cache.find(k);
    if (it == cache.end()) {
        std::unique_ptr<std::vector<Entry>> table;
        // A source that is not a QVDataFolder leaves the table null, and that null is cached like
        // a missing file.
        if (const auto* folder = dynamic_cast<const QVDataFolder*>(&source))
            table = read(*folder, device);
        it = cache.emplace(k, std::move(table)).first;
    }
    return it->second.get();
}
} // namespace

void DataFolderRouteSource::Preload(const std::vector<std::string>& devices) {
    const auto* folder = dynamic_cast<const QVDataFolder*>(&m_folder);
    if (!folder || devices.empty())
        return;
    // What the import kept stays packed until it is asked for.
    struct Tables {
        std::optional<PackedRoutes> packed;
        std::unique_ptr<std::vector<RouteEntry>> routes;
        std::unique_ptr<std::vector<ArpEntry>> arps;
    };
    // Sized before any thread starts, so the slots never move; each worker writes only to the
    // slots it has claimed and needs no lock.
    std::vector<Tables> read(devices.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // fetch_add returns the old value, so each index goes to one worker. With 3 devices and 2
        // workers, 0, 1 and 2 are handed out, then 3 and 4 end the two loops.
        for (size_t i; (i = next.fetch_add(1)) < devices.size();) {
            read[i].packed =
                ParsedTables::TakeRoutes(folder->FindTableFile(devices[i], DeviceTable::Route, false));
            if (!read[i].packed)
                read[i].routes = ReadStoredRoutes(*folder, devices[i]);
            read[i].arps = ReadArps(*folder, devices[i]);
        }
    };
    // hardware_concurrency may return 0 when the count is not known; the clamp turns that into one
    // worker and caps large machines at eight.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 8 allowed threads and 3 devices
    // start 2 extra ones.
    for (size_t t = 1; t < std::min(threads, devices.size()); ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    // Taken only after the joins, so the slow file reading does not hold up callers asking for
    // other tables.
    std::lock_guard lock(m_lock);
    for (size_t i = 0; i < devices.size(); ++i) {
        const std::string k = StlHelper::toLower(devices[i]);
        // try_emplace keeps an entry the map already has. A device without a table gets a null
        // entry in m_routes, so a later request does not search the folder again.
        if (read[i].packed)
            m_packed.try_emplace(k, std::move(*read[i].packed));
        else
            m_routes.try_emplace(k, std::move(read[i].routes));
        m_arps.try_emplace(k, std::move(read[i].arps));
    }
}

const std::vector<RouteEntry>* DataFolderRouteSource::RouteTable(const std::string& device) {
    std::lock_guard lock(m_lock);
    const std::string k = StlHelper::toLower(device);
    if (const auto it = m_packed.find(k); it != m_packed.end()) {
        // Unpacked and filtered before the erase, which destroys the packed form that the iterator
        // points to.
        auto table = std::make_unique<std::vector<RouteEntry>>(DefaultTable(it->second.Unpack()));
        m_packed.erase(it);
        // Replaces whatever m_routes held under this key, a remembered null included; a pointer to
        // a replaced table ends with it.
        return m_routes.insert_or_assign(k, std::move(table)).first->second.get();
    }
    return cachedTable(m_routes, m_folder, device, ReadRoutes);
}

// Pointers that RouteTable returned for this device are invalid afterwards. A remembered null is
// forgotten as well, so the next request goes back to the folder; the ARP table stays.
void DataFolderRouteSource::Release(const std::string& device) {
    std::lock_guard lock(m_lock);
    m_routes.erase(StlHelper::toLower(device));
    m_packed.erase(StlHelper::toLower(device));
}

std::size_t DataFolderRouteSource::PreloadedRoutes() const {
    std::lock_guard lock(m_lock);
    std::size_t routes = 0;
    for (const auto& [device, table] : m_routes)
        routes += table ? table->size() : 0;
    // Packed tables have not been through DefaultTable yet, so the sum can be higher than the
    // number of routes finally handed out.
    for (const auto& [device, table] : m_packed)
        routes += table.size();
    return routes;
}

const std::vector<ArpEntry>* DataFolderRouteSource::ArpTable(const std::string& device) {
    std::lock_guard lock(m_lock);
    // Entries of m_arps are never erased or replaced, so the returned pointer holds for the life
    // of this source.
    return cachedTable(m_arps, m_folder, device, ReadArps);
}

void MemoryRouteSource::SetRouteTable(const std::string& device, std::vector<RouteEntry> routes) {
    m_routes[StlHelper::toLower(device)] = std::move(routes);
}

void MemoryRouteSource::SetArpTable(const std::string& device, std::vector<ArpEntry> arps) {
    m_arps[StlHelper::toLower(device)] = std::move(arps);
}

const std::vector<RouteEntry>* MemoryRouteSource::RouteTable(const std::string& device) {
    auto it = m_routes.find(StlHelper::toLower(device));
    // A table set with no routes gives a non-null empty vector; only a device that was never set
    // gives null.
    return it == m_routes.end() ? nullptr : &it->second;
}

const std::vector<ArpEntry>* MemoryRouteSource::ArpTable(const std::string& device) {
    auto it = m_arps.find(StlHelper::toLower(device));
    return it == m_arps.end() ? nullptr : &it->second;
}

PathCalculator::PathCalculator(const GlobalDevstock& topo, IRouteSource& routes)
    : m_engine(PathEngine::Compile(topo, routes)) {}

const RouteEntry* PathCalculator::LookupRoute(const std::vector<RouteEntry>& table, const IpAddress& dest) {
    const RouteEntry* best = nullptr;
    for (const auto& r : table) {
        if (!r.prefix.contains(dest)) {
            continue;
        }
        // Longest prefix first; among equals the lowest distance; among equal-cost paths the first listed.
        if (!best || r.prefix.maskLength() > best->prefix.maskLength() ||
            (r.prefix.maskLength() == best->prefix.maskLength() && r.distance < best->distance)) {
            best = &r;
        }
    }
    return best;
}

RoutingPath PathCalculator::CalculatePath(const IpAddress& src, const IpAddress& dest) const {
    PathOptions primary;
    // Only the branch count is narrowed; maxHops keeps its default of 255 whatever the user's
    // settings say.
    primary.maxBranches = 1;
    const PathResult r = m_engine->Discover(src, dest, primary);
    return m_engine->ToRoutingPath(r, 0);
}

RoutingPath PathCalculator::DiscoverPathByEnds(const std::string& fromDevice,
                                               const std::string& toDevice) const {
    PathOptions primary;
    primary.maxBranches = 1;
    PathResult r;
    std::string error;
    // Failure here means that a device is unknown or has no address, so there is no branch to
    // convert and the path carries just the two names and the error. A route that breaks off on
    // the way still goes through ToRoutingPath below.
    if (!m_engine->DiscoverByEnds(fromDevice, toDevice, primary, r, error)) {
        RoutingPath path;
        path.setSource(fromDevice);
        path.setDestination(toDevice);
        path.setStatus(RoutingPath::Status::UnknownDevice, error);
        return path;
    }
    return m_engine->ToRoutingPath(r, 0);
}
