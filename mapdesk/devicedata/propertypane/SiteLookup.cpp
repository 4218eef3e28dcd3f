#include "devicedata/SiteLookup.h"

#include "benchbase/Baseline.h"
#include "netmodel/Groups.h"
#include "topostore/WorkspaceDb.h"

#include <memory>

namespace devicedata {

namespace {

struct Cache {
    std::string dbPath;
    std::uint64_t guid = 0;
    std::unique_ptr<SiteManager> sites;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

} // namespace

SiteManager* WorkspaceSites() {
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !ws->GetDB())
        return nullptr;
    Cache& cache = TheCache();
    const std::uint64_t guid = ws->GetGuid().GetValue();
    if (!cache.sites || cache.dbPath != ws->GetDB()->path() || cache.guid != guid) {
        auto sites = std::make_unique<SiteManager>();
        NetmodelStore(*ws->GetDB()).LoadSites(*sites);
        cache.sites = std::move(sites);
        cache.dbPath = ws->GetDB()->path();
        cache.guid = guid;
    }
    return cache.sites.get();
}

const Site* FindWorkspaceSite(const std::string& name) {
    SiteManager* sites = WorkspaceSites();
    return sites && !name.empty() ? sites->FindSite(name) : nullptr;
}

} // namespace devicedata
