// The open workspace's compiled path engine, kept until its topology changes.
#include "pathpanel/WorkspacePathEngine.h"

#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/ParsedTables.h"
#include "netprims/StoredRoutes.h"
#include "pathpanel/RouteSource.h"
#include "topostore/Topostore.h"

#include <mutex>
#include <string>

namespace {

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

} // namespace

std::shared_ptr<const PathEngine> CurrentPathEngine() {
    const std::shared_ptr<GlobalDevstock> topo = GetCurrentGlobalDevstockShared();
    if (!topo)
        return nullptr;
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    const std::string path = folder ? folder->GetPath() : std::string();
    Cache& c = TheCache();
    std::lock_guard guard(c.lock);
    if (c.engine && c.topo.lock() == topo && c.folder == path)
        return c.engine;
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
}

std::optional<std::vector<RouteEntry>> CurrentRouteTable(const std::string& device) {
    if (!GetCurrentGlobalDevstockShared())
        return std::nullopt;
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    if (!folder)
        return std::nullopt;
    // Every table of the device, other VRFs included, as the window shows it.
    return StoredRoutes::Read(*folder, device);
}
