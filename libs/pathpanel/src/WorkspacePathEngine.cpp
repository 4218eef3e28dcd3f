// The open workspace's compiled path engine, kept until its topology changes.
#include "pathpanel/WorkspacePathEngine.h"

#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/ParsedTables.h"
#include "netprims/StoredRoutes.h"
#include "pathpanel/RouteSource.h"
#include "topostore/Topostore.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace {

// Compiles path engines for the open workspace on demand and keeps two of them, one from the
// collected tables and one from the newest simulation. Each cache has its own lock and remembers
// what its engine was built from; a request that matches gets the kept engine, any other compiles
// and replaces it. Callers share ownership, so an engine they hold outlives its replacement. The
// topology is held weakly, so the caches do not keep a closed workspace alive.
struct Cache {
    std::mutex lock;
    std::weak_ptr<GlobalDevstock> topo;
    std::string folder;
    std::shared_ptr<const PathEngine> engine;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

struct SimulatedCache {
    std::mutex lock;
    std::weak_ptr<GlobalDevstock> topo;
    std::string folder;
    std::filesystem::file_time_type written;
    std::shared_ptr<const PathEngine> engine;
};

SimulatedCache& TheSimulatedCache() {
    static SimulatedCache c;
    return c;
}

// The newest simulated table of a folder; false when it holds none.
bool NewestTable(const std::string& folder, std::filesystem::file_time_type& newest) {
    std::error_code ec;
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || !entry.path().filename().string().ends_with(".route.txt"))
            continue;
        const auto t = entry.last_write_time(ec);
        // A file whose time cannot be read is left out and does not decide which is newest.
        if (ec)
            continue;
        if (!any || t > newest)
            newest = t;
        any = true;
    }
    return any;
}

// The simulation folder written last among the workspace's data folders.
std::string LatestSimulation(std::filesystem::file_time_type& written) {
    std::string found;
    for (QVDataFolder* folder : QVDataFolderManager::Instance()->GetAllDataFolders()) {
        std::filesystem::file_time_type t;
        // The time is compared only once a folder has been found, as written means nothing before
        // that. Of two folders with the same time the first stays.
        if (folder && NewestTable(folder->GetSimulatedRTFolder(), t) && (found.empty() || t > written)) {
            found = folder->GetSimulatedRTFolder();
            written = t;
        }
    }
    return found;
}

} // namespace

std::shared_ptr<const PathEngine> CurrentPathEngine() {
    const std::shared_ptr<GlobalDevstock> topo = GetCurrentGlobalDevstockShared();
    if (!topo)
        return nullptr;
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    const std::string path = folder ? folder->GetPath() : std::string();
    Cache& c = TheCache();
    std::lock_guard guard(c.lock);
    // An expired topology locks to null and so never equals the current one, even if a new one
    // took its address. Files changed inside the same folder are not noticed here; that takes
    // ForgetCurrentPathEngine.
    if (c.engine && c.topo.lock() == topo && c.folder == path)
        return c.engine;
    // The lock stays held while compiling, so a second caller waits and then gets the finished
    // engine. Without a configuration folder the engine is compiled without route tables.
    if (folder) {
        DataFolderRouteSource tables(*folder);
        c.engine = PathEngine::Compile(*topo, tables);
    } else {
        MemoryRouteSource none;
        c.engine = PathEngine::Compile(*topo, none);
    }
    // What the import kept for this compile and it did not take is of no
    // further use.
    ParsedTables::Forget();
    c.topo = topo;
    c.folder = path;
    return c.engine;
}

void ForgetCurrentPathEngine() {
    Cache& c = TheCache();
    std::lock_guard guard(c.lock);
    c.engine.reset();
    c.topo.reset();
    c.folder.clear();
    ParsedTables::Forget();
    // Both locks are held from here on. The other functions take only one of them, so the order
    // cannot block them.
    SimulatedCache& s = TheSimulatedCache();
    std::lock_guard simulated(s.lock);
    // Without an engine the cache never matches, so the folder and time may stay as they are.
    s.engine.reset();
    s.topo.reset();
}

// Empty when no workspace is open as well as when none of its data folders holds a simulated
// table.
std::string SimulatedTablesFolder() {
    if (!GetCurrentGlobalDevstockShared())
        return {};
    std::filesystem::file_time_type written;
    return LatestSimulation(written);
}

std::shared_ptr<const PathEngine> SimulatedPathEngine() {
    const std::shared_ptr<GlobalDevstock> topo = GetCurrentGlobalDevstockShared();
    if (!topo)
        return nullptr;
    std::filesystem::file_time_type written;
    const std::string path = LatestSimulation(written);
    if (path.empty())
        return nullptr;
    QVDataFolder* config = QVDataFolderManager::Instance()->GetConfigDataFolder();
    SimulatedCache& c = TheSimulatedCache();
    std::lock_guard guard(c.lock);
    // Also compares the time of the newest table, so a simulation run again into the same folder
    // leads to a new compile.
    if (c.engine && c.topo.lock() == topo && c.folder == path && c.written == written)
        return c.engine;
    const QVDataFolder simulated(path, "Simulation");
    // Without a configuration folder the simulation folder fills both roles.
    SplitRouteSource tables(simulated, config ? static_cast<const IDataFolder&>(*config) : simulated);
    c.engine = PathEngine::Compile(*topo, tables);
    c.topo = topo;
    c.folder = path;
    c.written = written;
    return c.engine;
}

// Reads the stored tables on each call and uses neither cache. No value means that no workspace or
// no configuration folder is there.
std::optional<std::vector<RouteEntry>> CurrentRouteTable(const std::string& device) {
    if (!GetCurrentGlobalDevstockShared())
        return std::nullopt;
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    if (!folder)
        return std::nullopt;
    // Every table of the device, other VRFs included, as the window shows it.
    return StoredRoutes::Read(*folder, device);
}
