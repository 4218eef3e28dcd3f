/*
 * Holds the browser's in-memory copy of the workspace's sites, device groups and link groups, and
 * answers lookups from it by address or by GUID. Load fills the copy from the database,
 * ReloadSites replaces only the sites, and the Keep and Forget methods change single groups in
 * memory without writing to the store. Callers hold raw pointers into the copy, so replacing or
 * forgetting an object ends the life of those pointers. The free functions at the end bypass the
 * copy: they read the open workspace's database and, when adding a device, save it back, so the
 * copy does not show their changes by itself.
 */
#include "browser/BrowserGroups.h"

#include "benchbase/Baseline.h"
#include "devstock/DeviceUtility.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/WorkspaceDb.h"

#include <algorithm>

namespace browser {

BrowserGroups::BrowserGroups() : m_sites(std::make_unique<SiteManager>()) {}

BrowserGroups::~BrowserGroups() = default;

// Clears first, so a null database leaves an empty, unloaded copy rather than the previous
// workspace's groups. The result tells only whether a database was given.
bool BrowserGroups::Load(WorkspaceDb* db) {
    Clear();
    if (!db)
        return false;
    NetmodelStore store(*db);
    auto sites = std::make_unique<SiteManager>();
    std::vector<DeviceList> lists;
    std::vector<LinkGroup> groups;
    store.LoadSites(*sites);
    store.LoadDeviceLists(lists);
    store.LoadLinkGroups(groups);
    m_sites = std::move(sites);
    // Each group gets its own heap object, so pointers handed out stay valid when the vector grows
    // later.
    for (DeviceList& list : lists)
        m_deviceGroups.push_back(std::make_unique<DeviceList>(std::move(list)));
    for (LinkGroup& group : groups)
        m_linkGroups.push_back(std::make_unique<LinkGroup>(std::move(group)));
    m_loaded = true;
    return true;
}

// Puts in an empty SiteManager instead of null, so m_sites can be dereferenced at any time.
// Pointers to sites and groups obtained earlier are dangling after this.
void BrowserGroups::Clear() {
    m_loaded = false;
    m_sites = std::make_unique<SiteManager>();
    m_deviceGroups.clear();
    m_linkGroups.clear();
}

// Device groups, link groups and the loaded flag are left alone, so only pointers to sites become
// invalid. A null database leaves no stored sites in the copy.
void BrowserGroups::ReloadSites(WorkspaceDb* db) {
    auto sites = std::make_unique<SiteManager>();
    if (db)
        NetmodelStore(*db).LoadSites(*sites);
    m_sites = std::move(sites);
}

std::vector<Site*> BrowserGroups::ChildSites(const Site* site) const {
    return Sites() && site ? m_sites->GetChildSites(site) : std::vector<Site*>{};
}

Site* BrowserGroups::ParentSite(const Site* site) const {
    return Sites() && site ? m_sites->GetParentSite(site) : nullptr;
}

namespace {

// Collecting into a set means that a device listed by several sites counts once.
void AddEntries(const DeviceList& list, std::set<std::string>& out) {
    for (const DeviceEntry& entry : list.GetDeviceList())
        out.insert(entry.name);
}

} // namespace

// The site is first looked up by address, so a pointer left over from an earlier load gives an
// empty set instead of being read. For the root, take a network of A, B and C where one site lists
// B: without child sites the result is A and C, with them A, B and C.
std::set<std::string> BrowserGroups::SiteDevices(const Site* site, bool withChildSites,
                                                 const GlobalDevstock* topo) const {
    std::set<std::string> out;
    if (!Sites() || !Owns(site))
        return out;
    if (site == RootSite()) {
        // The root's devices are worked out from the network, so without it there is nothing to
        // report, even if sites list devices.
        if (!topo)
            return out;
        // The root lists no devices of its own in the store: its own are
        // those no site lists; with its child sites it is the whole network.
        std::set<std::string> listed;
        for (Site* s : m_sites->GetAllSites())
            AddEntries(*s, listed);
        for (const TopoDevice& device : topo->GetDevices())
            if (withChildSites || !listed.count(device.name))
                out.insert(device.name);
        return out;
    }
    AddEntries(*site, out);
    if (withChildSites) {
        // A bound on the depth guards against a parent cycle in a damaged store.
        std::vector<std::pair<const Site*, int>> open{{site, 0}};
        // Walks the tree with a stack instead of recursion. The start site has depth 0, a site at
        // depth 64 is still expanded, and its children at depth 65 add their devices but are not
        // descended into. Devices met again on a cycle change nothing, since out is a set.
        while (!open.empty()) {
            auto [s, depth] = open.back();
            open.pop_back();
            if (depth > 64)
                continue;
            for (Site* child : m_sites->GetChildSites(s)) {
                AddEntries(*child, out);
                open.push_back({child, depth + 1});
            }
        }
    }
    return out;
}

// A site without child sites lists its devices itself: it needs no
// "Unassigned" of its own.
bool BrowserGroups::HasUnassignedDevices(const Site* site, const GlobalDevstock* topo) const {
    // Without child sites, SiteDevices gives exactly the devices that the site holds itself, or
    // for the root those that no site lists.
    return !ChildSites(site).empty() && !SiteDevices(site, false, topo).empty();
}

// The As methods compare addresses and do not read through the argument, so any kind of pointer
// can be asked about, null included.
bool BrowserGroups::Owns(const void* object) const {
    return AsSite(object) || AsDeviceGroup(object) || AsLinkGroup(object);
}

Site* BrowserGroups::AsSite(const void* object) const {
    if (!object || !Sites())
        return nullptr;
    for (Site* s : m_sites->GetAllSites())
        if (s == object)
            return s;
    return nullptr;
}

DeviceList* BrowserGroups::AsDeviceGroup(const void* object) const {
    for (const auto& g : m_deviceGroups)
        if (object && g.get() == object)
            return g.get();
    return nullptr;
}

LinkGroup* BrowserGroups::AsLinkGroup(const void* object) const {
    for (const auto& g : m_linkGroups)
        if (object && g.get() == object)
            return g.get();
    return nullptr;
}

// Looks up by GUID, which still finds a group after a reload has given it a new address; the As
// methods find only the object itself.
DeviceList* BrowserGroups::FindDeviceGroup(const QVGuid2& id) const {
    for (const auto& g : m_deviceGroups)
        if (g->GetGuid() == id)
            return g.get();
    return nullptr;
}

LinkGroup* BrowserGroups::FindLinkGroup(const QVGuid2& id) const {
    for (const auto& g : m_linkGroups)
        if (g->GetGuid() == id)
            return g.get();
    return nullptr;
}

Site* BrowserGroups::FindSite(const QVGuid2& id) const {
    if (!Sites())
        return nullptr;
    for (Site* s : m_sites->GetAllSites())
        if (s->GetGuid() == id)
            return s;
    return nullptr;
}

// A group already kept is overwritten in place, so its address, and with it every pointer held to
// it, stays good. Only an unknown GUID adds an object, which keeps GUIDs from being doubled here.
DeviceList* BrowserGroups::KeepDeviceGroup(const DeviceList& group) {
    if (DeviceList* kept = FindDeviceGroup(group.GetGuid())) {
        *kept = group;
        return kept;
    }
    m_deviceGroups.push_back(std::make_unique<DeviceList>(group));
    return m_deviceGroups.back().get();
}

LinkGroup* BrowserGroups::KeepLinkGroup(const LinkGroup& group) {
    if (LinkGroup* kept = FindLinkGroup(group.GetGuid())) {
        *kept = group;
        return kept;
    }
    m_linkGroups.push_back(std::make_unique<LinkGroup>(group));
    return m_linkGroups.back().get();
}

// Destroys the object, so pointers to it must be dropped beforehand. An unknown id changes
// nothing.
void BrowserGroups::ForgetDeviceGroup(const QVGuid2& id) {
    std::erase_if(m_deviceGroups, [&](const auto& g) { return g->GetGuid() == id; });
}

void BrowserGroups::ForgetLinkGroup(const QVGuid2& id) {
    std::erase_if(m_linkGroups, [&](const auto& g) { return g->GetGuid() == id; });
}

namespace {

// Null when no workspace is open, which the functions below test before dereferencing.
WorkspaceDb* OpenDb() {
    CBaseline* ws = CBaseline::Instance();
    return ws ? ws->GetDB() : nullptr;
}

} // namespace

// Reads the store itself, so it sees changes that the in-memory copy has not picked up. No
// database, an invalid id, a failed load and an unknown id all give nullopt.
std::optional<DeviceList> ReadWorkspaceDeviceGroup(const QVGuid2& id) {
    WorkspaceDb* db = OpenDb();
    std::vector<DeviceList> lists;
    if (!db || !id.IsValid() || !NetmodelStore(*db).LoadDeviceLists(lists))
        return std::nullopt;
    // list is a reference, so std::move is needed to avoid a copy; the vector is local and
    // discarded anyway.
    for (DeviceList& list : lists)
        if (list.GetGuid() == id)
            return std::move(list);
    return std::nullopt;
}

std::optional<LinkGroup> ReadWorkspaceLinkGroup(const QVGuid2& id) {
    WorkspaceDb* db = OpenDb();
    std::vector<LinkGroup> groups;
    if (!db || !id.IsValid() || !NetmodelStore(*db).LoadLinkGroups(groups))
        return std::nullopt;
    for (LinkGroup& group : groups)
        if (group.GetGuid() == id)
            return std::move(group);
    return std::nullopt;
}

// Loads the sites, changes one and writes all of them back. The root is excluded because its
// devices are derived and not listed in the store, so its GUID returns false.
bool AddDeviceToStoredSite(const QVGuid2& siteId, const DeviceEntry& device) {
    WorkspaceDb* db = OpenDb();
    SiteManager sites;
    if (!db || !NetmodelStore(*db).LoadSites(sites))
        return false;
    for (Site* site : sites.GetAllSites())
        if (site->GetGuid() == siteId && site != sites.GetRootSite())
            return site->AddDeviceEntry(device) && NetmodelStore(*db).SaveSites(sites);
    return false;
}

bool AddDeviceToStoredDeviceGroup(const QVGuid2& groupId, const DeviceEntry& device) {
    WorkspaceDb* db = OpenDb();
    std::vector<DeviceList> lists;
    if (!db || !NetmodelStore(*db).LoadDeviceLists(lists))
        return false;
    // The save runs only if the entry was added; when AddDeviceEntry refuses, the store stays as
    // it was and the result is false.
    for (DeviceList& list : lists)
        if (list.GetGuid() == groupId)
            return list.AddDeviceEntry(device) && NetmodelStore(*db).SaveDeviceLists(lists);
    return false;
}

// A link group takes a device in through its links, so the network is needed here besides the
// database, and without it nothing is stored.
bool AddDeviceToStoredLinkGroup(const QVGuid2& groupId, const DeviceEntry& device) {
    WorkspaceDb* db = OpenDb();
    GlobalDevstock* topo = CBaseline::Instance() ? CBaseline::Instance()->GetGNI() : nullptr;
    std::vector<LinkGroup> groups;
    if (!db || !topo || !NetmodelStore(*db).LoadLinkGroups(groups))
        return false;
    for (LinkGroup& group : groups) {
        if (group.GetGuid() != groupId)
            continue;
        std::vector<LinkEntry> links;
        DeviceUtility::GetLinkEntriesInDevice(*topo, device.name, links);
        // Success is measured by the number of device entries: a group with 4 entries that still
        // has 4 after the call returns false and is not saved, while 5 leads to the save.
        const size_t before = group.GetDeviceEntries().size();
        // A device without links stands alone in the group.
        group.AddStaticEntries(links,
                               links.empty() ? std::vector<DeviceEntry>{device} : std::vector<DeviceEntry>{});
        return group.GetDeviceEntries().size() != before && NetmodelStore(*db).SaveLinkGroups(groups);
    }
    return false;
}

} // namespace browser
