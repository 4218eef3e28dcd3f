/*
 * Looks up sites and device groups of the open workspace through one cache read from its database.
 * Each lookup goes through CurrentCache, which reads again when another workspace is open.
 * ReloadWorkspaceGroups refreshes the same workspace but keeps the replaced objects, so pointers
 * handed out earlier stay valid until a different workspace is read.
 */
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
    std::unique_ptr<std::vector<DeviceList>> groups;
    // What a reload replaced: still pointed at by the windows that showed it.
    std::vector<std::unique_ptr<SiteManager>> retiredSites;
    std::vector<std::unique_ptr<std::vector<DeviceList>>> retiredGroups;
};

// Both sets are read into locals first, so an exception during reading leaves the cached ones in
// place.
void Load(Cache& cache, CBaseline& ws) {
    auto sites = std::make_unique<SiteManager>();
    auto groups = std::make_unique<std::vector<DeviceList>>();
    NetmodelStore store(*ws.GetDB());
    store.LoadSites(*sites);
    store.LoadDeviceLists(*groups);
    cache.sites = std::move(sites);
    cache.groups = std::move(groups);
}

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The cache of the open workspace, read again when another one opened
// (fresh: read just now); null while none is open.
Cache* CurrentCache(bool* fresh = nullptr) {
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !ws->GetDB())
        return nullptr;
    Cache& cache = TheCache();
    const std::uint64_t guid = ws->GetGuid().GetValue();
    if (!cache.sites || cache.dbPath != ws->GetDB()->path() || cache.guid != guid) {
        // Pointers from the previous workspace end here: its retired objects are freed now, its
        // current ones when Load replaces them.
        cache.retiredSites.clear();
        cache.retiredGroups.clear();
        Load(cache, *ws);
        cache.dbPath = ws->GetDB()->path();
        cache.guid = guid;
        if (fresh)
            *fresh = true;
    }
    return &cache;
}

} // namespace

SiteManager* WorkspaceSites() {
    Cache* cache = CurrentCache();
    return cache ? cache->sites.get() : nullptr;
}

// Ignores case and returns the first match, or null for an empty name. The pointer leads into the
// cached vector, so the caller must not delete it.
const DeviceList* FindWorkspaceDeviceGroup(const std::string& name) {
    Cache* cache = CurrentCache();
    if (!cache || name.empty())
        return nullptr;
    for (const DeviceList& group : *cache->groups)
        if (StlHelper::iequals(group.GetName(), name))
            return &group;
    return nullptr;
}

void ReloadWorkspaceGroups() {
    // A cache read just now holds the changes already.
    bool fresh = false;
    Cache* cache = CurrentCache(&fresh);
    if (!cache || fresh)
        return;
    // Moved out before Load, whose assignments would otherwise free the objects that windows still
    // point at.
    cache->retiredSites.push_back(std::move(cache->sites));
    cache->retiredGroups.push_back(std::move(cache->groups));
    Load(*cache, *CBaseline::Instance());
}

const Site* FindWorkspaceSite(const std::string& name) {
    SiteManager* sites = WorkspaceSites();
    return sites && !name.empty() ? sites->FindSite(name) : nullptr;
}

} // namespace devicedata
