// The workspace's sites, device groups and link groups as the group tree
// shows them: read from the workspace database when the browser refreshes
// and kept, each at a fixed address, for as long as a tree item stands for
// it. Reading them never changes or saves the workspace.
#pragma once

#include "netmodel/Groups.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class GlobalDevstock;
class WorkspaceDb;

namespace browser {

class BrowserGroups {
public:
    BrowserGroups();
    ~BrowserGroups();
    BrowserGroups(const BrowserGroups&) = delete;
    BrowserGroups& operator=(const BrowserGroups&) = delete;

    // Reads everything from the database afresh; the old objects are gone
    // afterwards, so every item that pointed at them must be gone first.
    // False (and nothing loaded) without a database.
    bool Load(WorkspaceDb* db);
    void Clear();
    // Reads the sites afresh (the groups stay); every site item must be
    // gone first.
    void ReloadSites(WorkspaceDb* db);
    bool IsLoaded() const { return m_loaded; }

    // Sites: null while nothing is loaded.
    SiteManager* Sites() const { return m_loaded ? m_sites.get() : nullptr; }
    Site* RootSite() const { return m_loaded ? m_sites->GetRootSite() : nullptr; }
    std::vector<Site*> ChildSites(const Site* site) const;
    Site* ParentSite(const Site* site) const;
    // The site's devices, with those of all its child sites or not. The
    // root site holds, as its own, the workspace devices that no site lists.
    std::set<std::string> SiteDevices(const Site* site, bool withChildSites,
                                      const GlobalDevstock* topo) const;
    // Whether the site has child sites and devices that none of them lists.
    bool HasUnassignedDevices(const Site* site, const GlobalDevstock* topo) const;

    const std::vector<std::unique_ptr<DeviceList>>& DeviceGroups() const { return m_deviceGroups; }
    const std::vector<std::unique_ptr<LinkGroup>>& LinkGroups() const { return m_linkGroups; }

    // Whether an object is one of these (an item's data is looked up here
    // before it is used as an object).
    bool Owns(const void* object) const;
    Site* AsSite(const void* object) const;
    DeviceList* AsDeviceGroup(const void* object) const;
    LinkGroup* AsLinkGroup(const void* object) const;

    DeviceList* FindDeviceGroup(const QVGuid2& id) const;
    LinkGroup* FindLinkGroup(const QVGuid2& id) const;
    Site* FindSite(const QVGuid2& id) const;
    // Keeps a copy of a group the workspace gained (or refreshes the copy
    // of one kept already); returns the kept copy.
    DeviceList* KeepDeviceGroup(const DeviceList& group);
    LinkGroup* KeepLinkGroup(const LinkGroup& group);
    // Forgets a kept group once no item stands for it any more.
    void ForgetDeviceGroup(const QVGuid2& id);
    void ForgetLinkGroup(const QVGuid2& id);

private:
    bool m_loaded = false;
    std::unique_ptr<SiteManager> m_sites;
    std::vector<std::unique_ptr<DeviceList>> m_deviceGroups;
    std::vector<std::unique_ptr<LinkGroup>> m_linkGroups;
};

// A device group or link group of the open workspace by its identifier,
// read from its database; none when there is no such group. The pane makes
// the groups that the browser's messages name (by identifier) from these.
std::optional<DeviceList> ReadWorkspaceDeviceGroup(const QVGuid2& id);
std::optional<LinkGroup> ReadWorkspaceLinkGroup(const QVGuid2& id);

// A device added to a group of the workspace: read afresh, changed, saved.
// False when the group is gone or the database refuses.
bool AddDeviceToStoredSite(const QVGuid2& site, const DeviceEntry& device);
bool AddDeviceToStoredDeviceGroup(const QVGuid2& group, const DeviceEntry& device);
bool AddDeviceToStoredLinkGroup(const QVGuid2& group, const DeviceEntry& device);

} // namespace browser
