// Device groups, link groups and sites of a workspace, stored in its database.
#pragma once

#include "corelib/QVGuid2.h"
#include "devstock/TopoDevice.h"

#include <memory>
#include <string>
#include <vector>

class WorkspaceDb;

struct DeviceEntry {
    std::string name;
    int subType = 0;
    bool operator==(const DeviceEntry&) const = default;
};

// A named set of devices.
class DeviceList {
public:
    DeviceList() = default;
    DeviceList(QVGuid2 guid, std::string name) : m_guid(guid), m_name(std::move(name)) {}
    QVGuid2 GetGuid() const { return m_guid; }
    const std::string& GetName() const { return m_name; }
    const std::vector<DeviceEntry>& GetDeviceList() const { return m_devices; }
    size_t GetSize() const { return m_devices.size(); }
    bool AddDeviceEntry(const DeviceEntry& entry); // false when already listed
    bool RemoveDevice(const std::string& name);
    // Gives the listed device its new sub type; false when it is not listed.
    bool ChangeSubType(const std::string& name, int subType);
    bool Contains(const std::string& name) const;
    unsigned GetColor() const { return m_color; }
    void SetColor(unsigned color) { m_color = color; }
    bool GetIsSystemCreate() const { return m_system; }
    void SetIsSystemCreate(bool system) { m_system = system; }
    // The D-graph map file of the group, empty when none was made.
    const std::string& GetDGraphFullPath() const { return m_dgraph; }
    void SetDGraphFullPath(const std::string& path) { m_dgraph = path; }

protected:
    QVGuid2 m_guid;
    std::string m_name;
    std::vector<DeviceEntry> m_devices;
    unsigned m_color = 0;
    bool m_system = false;
    std::string m_dgraph;
};

// A named set of links (and devices that stand alone in it).
class LinkGroup {
public:
    LinkGroup() = default;
    LinkGroup(QVGuid2 guid, std::string name) : m_guid(guid), m_name(std::move(name)) {}
    QVGuid2 GetGuid() const { return m_guid; }
    const std::string& GetName() const { return m_name; }
    int64_t GetLinkGroupIdInDB() const { return m_dbId; }
    const std::vector<LinkEntry>& GetLinkEntries() const { return m_links; }
    // The devices at the ends of the links and the devices alone.
    std::vector<DeviceEntry> GetDeviceEntries() const;
    const std::vector<DeviceEntry>& GetAloneDeviceEntries() const { return m_alone; }
    bool CheckLinkExist(const LinkEntry& link) const;
    // Drops the links that end at the device and the device where it stands
    // alone; false when the group does not hold it.
    bool RemoveDevice(const std::string& name);
    bool ChangeSubType(const std::string& name, int subType);
    // Adds links and alone devices, skipping those already present.
    void AddStaticEntries(const std::vector<LinkEntry>& links, const std::vector<DeviceEntry>& alone = {});
    bool IsTemplete() const { return m_template; }
    void SetTemplete(bool t) { m_template = t; }
    bool IsAutoLinkDevice() const { return m_autoLink; }
    void SetAutoLinkDevice(bool a) { m_autoLink = a; }
    bool IsPublic() const { return m_public; }
    void SetPublic(bool p) { m_public = p; }
    const std::string& GetDGraphFullPath() const { return m_dgraph; }
    void SetDGraphFullPath(const std::string& path) { m_dgraph = path; }

private:
    friend class NetmodelStore;
    QVGuid2 m_guid;
    std::string m_name;
    int64_t m_dbId = 0;
    std::vector<LinkEntry> m_links;
    std::vector<DeviceEntry> m_alone;
    bool m_template = false, m_autoLink = true, m_public = false;
    std::string m_dgraph;
};

// A site: a device list in a tree of sites.
class Site : public DeviceList {
public:
    Site() = default;
    Site(QVGuid2 guid, std::string name) : DeviceList(guid, std::move(name)) {}
    QVGuid2 GetParentGuid() const { return m_parent; }
    void SetParentGuid(QVGuid2 parent) { m_parent = parent; }

private:
    QVGuid2 m_parent;
};

class SiteManager {
public:
    // The root site (named "Root") always exists.
    SiteManager();
    Site* GetRootSite() { return m_sites.front().get(); }
    // Creates a site under parent (the root when null); null when the name is used.
    Site* CreateSite(const std::string& name, Site* parent = nullptr);
    Site* FindSite(const std::string& name);
    Site* GetSiteByDevice(const std::string& device);
    Site* GetParentSite(const Site* site);
    std::vector<Site*> GetChildSites(const Site* site);
    int GetSiteLevel(const Site* site); // the root is level 0
    std::vector<Site*> GetAllSites();

private:
    friend class NetmodelStore;
    std::vector<std::unique_ptr<Site>> m_sites;
};

// Keeps the device lists, link groups and sites of a workspace database in
// step with its devices: a deleted device leaves every group, a device whose
// sub type changed keeps its place with the new sub type. Only what changed
// is written back; false when the database could not be read or written.
class GroupUpkeep {
public:
    explicit GroupUpkeep(WorkspaceDb& db) : m_db(db) {}
    bool RemoveDevices(const std::vector<std::string>& names);
    bool ChangeSubType(const std::string& name, int subType);

private:
    WorkspaceDb& m_db;
};

// Loads and saves the groups and sites of a workspace database.
class NetmodelStore {
public:
    explicit NetmodelStore(WorkspaceDb& db) : m_db(db) {}
    bool LoadDeviceLists(std::vector<DeviceList>& out) const;
    bool SaveDeviceLists(const std::vector<DeviceList>& lists);
    bool LoadLinkGroups(std::vector<LinkGroup>& out) const;
    bool SaveLinkGroups(const std::vector<LinkGroup>& groups);
    bool LoadSites(SiteManager& out) const;
    bool SaveSites(SiteManager& sites);

private:
    WorkspaceDb& m_db;
};
