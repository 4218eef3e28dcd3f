#include "devicedata/SiteLookup.h"

#include "benchbase/Baseline.h"
#include "corelib/StrFormat.h"
#include "netmodel/Groups.h"
#include "topostore/WorkspaceDb.h"

#include <memory>
#include <vector>

namespace devicedata {

namespace {

struct Cache {
    std::string dbPath;
    std::uint64_t guid = 0;
    std::unique_ptr<SiteManager> sites;
    std::vector<DeviceList> groups;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The cache of the open workspace, read again when another one opened;
// null while none is open.
Cache* CurrentCache() {
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !ws->GetDB())
        return nullptr;
    Cache& cache = TheCache();
    const std::uint64_t guid = ws->GetGuid().GetValue();
    if (!cache.sites || cache.dbPath != ws->GetDB()->path() || cache.guid != guid) {
        auto sites = std::make_unique<SiteManager>();
        NetmodelStore store(*ws->GetDB());
        store.LoadSites(*sites);
        store.LoadDeviceLists(cache.groups);
        cache.sites = std::move(sites);
        cache.dbPath = ws->GetDB()->path();
        cache.guid = guid;
    }
    return &cache;
}

} // namespace

SiteManager* WorkspaceSites() {
    Cache* cache = CurrentCache();
    return cache ? cache->sites.get() : nullptr;
}

const DeviceList* FindWorkspaceDeviceGroup(const std::string& name) {
    Cache* cache = CurrentCache();
    if (!cache || name.empty())
        return nullptr;
    for (const DeviceList& group : cache->groups)
        if (StlHelper::iequals(group.GetName(), name))
            return &group;
    return nullptr;
}

const Site* FindWorkspaceSite(const std::string& name) {
    SiteManager* sites = WorkspaceSites();
    return sites && !name.empty() ? sites->FindSite(name) : nullptr;
}

} // namespace devicedata
