// The open workspace's compiled path engine, kept until its topology changes.
#include "pathpanel/WorkspacePathEngine.h"

#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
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
}

std::optional<std::vector<RouteEntry>> CurrentRouteTable(const std::string& device) {
    if (!GetCurrentGlobalDevstockShared())
        return std::nullopt;
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    if (!folder)
        return std::nullopt;
    DataFolderRouteSource tables(*folder);
    const std::vector<RouteEntry>* routes = tables.RouteTable(device);
    if (!routes)
        return std::nullopt;
    return *routes;
}
