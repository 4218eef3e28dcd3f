// Device lists, link groups and sites, and their storage in the workspace
// database (tables device_groups and group_members).
#include "netmodel/Groups.h"

#include "corelib/QVLastError.h"
#include "topostore/WorkspaceDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

namespace {
// Stored in device_groups.kind. Lists, link groups and sites share that table, and each load or
// save touches only the group rows of its own kind, so these numbers are part of the file format
// and must not be reassigned.
enum GroupKind { kDeviceList = 1, kLinkGroup = 2, kSite = 3 };
// Bits combined in device_groups.flags: device lists use kSystem, link groups the other three. A
// public template without auto-linking is stored as 2 | 8 = 10.
enum Flags { kSystem = 1, kTemplate = 2, kAutoLink = 4, kPublic = 8 };

// Compares byte by byte without regard to case, so "Core-R1" equals "core-r1". The size check
// comes first because std::equal reads as many bytes from b as a holds; the cast is needed because
// tolower is undefined for negative char values.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool clearKind(WorkspaceDb& db, int kind) {
    SqlStatement del(db.handle(), "DELETE FROM device_groups WHERE kind = ?");
    return del.bind(1, kind).exec();
}

// Returns the row id of the new group, or 0 when the insert failed; callers test for 0 before they
// write members.
int64_t insertGroup(WorkspaceDb& db, int kind, const QVGuid2& guid, const std::string& name,
                    const QVGuid2& parent, unsigned color, int flags, const std::string& dgraph) {
    SqlStatement ins(db.handle(),
                     "INSERT INTO device_groups (guid, kind, name, parent_guid, color, flags, dgraph) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
    ins.bind(1, guid.ToInt64()).bind(2, kind).bind(3, name).bind(4, parent.ToInt64());
    // Widening the unsigned colour to 64 bits keeps values above INT_MAX positive: 0xFF000000 is
    // stored as 4278190080, and LoadDeviceLists casts it back to the same colour.
    ins.bind(5, static_cast<int64_t>(color)).bind(6, flags).bind(7, dgraph);
    // The last rowid belongs to the connection, so it has to be read here, before the member
    // inserts replace it.
    return ins.exec() ? sqlite3_last_insert_rowid(db.handle()) : 0;
}

// Members refer to device rows; a name the workspace does not hold is refused
// with the group's and the device's names.
bool knownDevices(WorkspaceDb& db, const std::string& group,
                  std::initializer_list<const std::string*> names) {
    SqlStatement q(db.handle(), "SELECT 1 FROM devices WHERE name = ?");
    for (const std::string* name : names) {
        // An empty name stands for a link end without a device and is not looked up. For device2
        // the insert's subselect then finds no id, and memberQuery turns the missing device back
        // into an empty name.
        if (name->empty())
            continue;
        q.bind(1, *name);
        const bool found = q.step();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // reset has to come before the next name, and also after the result was saved in found.
        q.reset();
        if (!found) {
            QVLastError::Instance()->SetQVError("The group \"" + group + "\" holds \"" + *name +
                                                "\", which is not in the workspace.");
            return false;
        }
    }
    return true;
}

// Parameters 3 and 6 are device names that the subselects turn into ids. An unknown name would
// silently become NULL there, which is why knownDevices is called before each insert.
const char* kInsertMember = "INSERT INTO group_members (group_id, position, device1_id, sub_type, "
                            "interface1, device2_id, interface2, "
                            "link_kind) VALUES (?, ?, (SELECT id FROM devices WHERE name = ?), ?, ?, "
                            "(SELECT id FROM devices WHERE name = ?), ?, ?)";

// Writes the members of a device list or site. The position counts from 0 in vector order, and the
// loaders sort by it, so the order of the devices survives a save.
bool insertDevices(WorkspaceDb& db, int64_t groupId, const std::string& group,
                   const std::vector<DeviceEntry>& devices) {
    SqlStatement ins(db.handle(), kInsertMember);
    int pos = 0;
    for (const auto& d : devices) {
        if (!knownDevices(db, group, {&d.name}))
            return false;
        ins.bind(1, groupId).bind(2, pos++).bind(3, d.name).bind(4, d.subType).bind(5, std::string());
        // A row with an empty second end and link_kind 0 means a single device; loadDevices and
        // LoadLinkGroups recognise it by that 0.
        ins.bind(6, std::string()).bind(7, std::string()).bind(8, 0);
        if (!ins.exec()) {
            return false;
        }
    }
    return true;
}

// Member rows as (device1, sub_type, interface1, device2, interface2, link_kind), in
// the file's own layout: older read-only files name the devices by text.
const char* memberQuery(const WorkspaceDb& db, bool devicesOnly) {
    // Both layouts return the same columns in the same order, because the callers read them by
    // index. A column added to one query has to be added to the other. With devicesOnly just the
    // rows of single devices are returned, as lists and sites need.
    if (!db.RefersToDevicesById())
        return devicesOnly
                   ? "SELECT device1, sub_type FROM group_members WHERE group_id = ? AND link_kind = 0 "
                     "ORDER BY position"
                   : "SELECT device1, sub_type, interface1, device2, interface2, link_kind "
                     "FROM group_members WHERE group_id = ? ORDER BY position";
    // The second join is a LEFT JOIN because a single device has no device2; an inner join would
    // drop those rows from the link groups. The coalesce gives the empty name that the text layout
    // has as well.
    return devicesOnly
               ? "SELECT a.name, g.sub_type FROM group_members g JOIN devices a ON a.id = g.device1_id "
                 "WHERE g.group_id = ? AND g.link_kind = 0 ORDER BY g.position"
               : "SELECT a.name, g.sub_type, g.interface1, coalesce(b.name, ''), g.interface2, "
                 "g.link_kind FROM group_members g JOIN devices a ON a.id = g.device1_id "
                 "LEFT JOIN devices b ON b.id = g.device2_id WHERE g.group_id = ? ORDER BY g.position";
}

std::vector<DeviceEntry> loadDevices(const WorkspaceDb& db, int64_t groupId) {
    std::vector<DeviceEntry> out;
    SqlStatement q(db.handle(), memberQuery(db, true));
    q.bind(1, groupId);
    while (q.step()) {
        out.push_back({q.columnText(0), static_cast<int>(q.columnInt(1))});
    }
    return out;
}
} // namespace

// Refuses an empty name and one already listed in another case: after "R1", adding "r1" returns
// false and the first entry keeps its spelling and sub type.
bool DeviceList::AddDeviceEntry(const DeviceEntry& entry) {
    if (entry.name.empty() || Contains(entry.name)) {
        return false;
    }
    m_devices.push_back(entry);
    return true;
}

bool DeviceList::RemoveDevice(const std::string& name) {
    return std::erase_if(m_devices, [&](const DeviceEntry& e) { return sameName(e.name, name); }) > 0;
}

// True only when a stored value really changed, so a listed device that already has this sub type
// gives false too. GroupUpkeep relies on that to avoid a needless save.
bool DeviceList::ChangeSubType(const std::string& name, int subType) {
    bool changed = false;
    for (DeviceEntry& e : m_devices) {
        if (sameName(e.name, name) && e.subType != subType) {
            e.subType = subType;
            changed = true;
        }
    }
    return changed;
}

bool DeviceList::Contains(const std::string& name) const {
    return std::any_of(m_devices.begin(), m_devices.end(),
                       [&](const DeviceEntry& e) { return sameName(e.name, name); });
}

// Lists the names in order of first appearance, link ends before alone devices, each once
// regardless of case: links A-B and B-C with "c" alone give A, B, C. Each sub type is returned as
// 0, even for alone devices that have one stored; use GetAloneDeviceEntries for those.
std::vector<DeviceEntry> LinkGroup::GetDeviceEntries() const {
    std::vector<DeviceEntry> out;
    auto add = [&](const std::string& n) {
        if (!n.empty() &&
            std::none_of(out.begin(), out.end(), [&](const DeviceEntry& e) { return sameName(e.name, n); })) {
            out.push_back({n, 0});
        }
    };
    for (const auto& l : m_links) {
        add(l.device1);
        add(l.device2);
    }
    for (const auto& a : m_alone) {
        add(a.name);
    }
    return out;
}

// A single stored link must touch both ends of the given one; two links that touch one end each do
// not count. The link kind is not compared, so an L2 link hides an L3 link between the same
// interfaces.
bool LinkGroup::CheckLinkExist(const LinkEntry& link) const {
    return std::any_of(m_links.begin(), m_links.end(), [&](const LinkEntry& l) {
        return (l.touches(link.device1, link.interface1) && l.touches(link.device2, link.interface2));
    });
}

// Both erasures run before the sum is tested, so a device that is at a link's end and also alone
// leaves both lists. The device at the other end of a dropped link is not moved to the alone list:
// if A-B was its only entry, removing A takes B out of the group as well.
bool LinkGroup::RemoveDevice(const std::string& name) {
    const auto links = std::erase_if(
        m_links, [&](const LinkEntry& l) { return sameName(l.device1, name) || sameName(l.device2, name); });
    const auto alone = std::erase_if(m_alone, [&](const DeviceEntry& e) { return sameName(e.name, name); });
    return links + alone > 0;
}

// Only alone devices carry a sub type here; a device known just through links gives false.
bool LinkGroup::ChangeSubType(const std::string& name, int subType) {
    bool changed = false;
    for (DeviceEntry& e : m_alone) {
        if (sameName(e.name, name) && e.subType != subType) {
            e.subType = subType;
            changed = true;
        }
    }
    return changed;
}

// Each accepted entry is appended before the next one is checked, so duplicates within the
// arguments are skipped as well as those already in the group.
void LinkGroup::AddStaticEntries(const std::vector<LinkEntry>& links, const std::vector<DeviceEntry>& alone) {
    for (const auto& l : links) {
        if (!CheckLinkExist(l)) {
            m_links.push_back(l);
        }
    }
    for (const auto& a : alone) {
        if (std::none_of(m_alone.begin(), m_alone.end(),
                         [&](const DeviceEntry& e) { return sameName(e.name, a.name); })) {
            m_alone.push_back(a);
        }
    }
}

SiteManager::SiteManager() {
    // The root must stay at index 0, where GetRootSite and LoadSites expect it. Its guid is fixed
    // because the root is not written to the database: top-level sites store 1 as their parent and
    // find the root again through it after a load.
    m_sites.push_back(std::make_unique<Site>(QVGuid2(1), "Root"));
}

// Names are unique over the whole tree, not just among siblings, and without regard to case, so
// "root" is refused too.
Site* SiteManager::CreateSite(const std::string& name, Site* parent) {
    if (name.empty() || FindSite(name)) {
        return nullptr;
    }
    auto site = std::make_unique<Site>(QVGuid2::GenerateGuid(), name);
    site->SetParentGuid((parent ? parent : GetRootSite())->GetGuid());
    m_sites.push_back(std::move(site));
    // The vector owns the sites through unique_ptr, so this pointer stays valid when the vector
    // grows; it ends when LoadSites replaces the sites or the manager is destroyed.
    return m_sites.back().get();
}

Site* SiteManager::FindSite(const std::string& name) {
    for (auto& s : m_sites) {
        if (sameName(s->GetName(), name)) {
            return s.get();
        }
    }
    return nullptr;
}

// When several sites list the device, the first in storage order wins, and the root is searched
// first.
Site* SiteManager::GetSiteByDevice(const std::string& device) {
    for (auto& s : m_sites) {
        if (s->Contains(device)) {
            return s.get();
        }
    }
    return nullptr;
}

Site* SiteManager::GetParentSite(const Site* site) {
    if (!site) {
        return nullptr;
    }
    for (auto& s : m_sites) {
        // Skipping the site itself keeps one whose parent guid equals its own from becoming its
        // own parent. A guid that matches no site gives null.
        if (s.get() != site && s->GetGuid() == site->GetParentGuid()) {
            return s.get();
        }
    }
    return nullptr;
}

// Returns direct children only; a null site gives an empty result.
std::vector<Site*> SiteManager::GetChildSites(const Site* site) {
    std::vector<Site*> out;
    for (auto& s : m_sites) {
        if (site && s.get() != site && s->GetParentGuid() == site->GetGuid()) {
            out.push_back(s.get());
        }
    }
    return out;
}

// Counts the steps up through GetParentSite. With Root > Campus > Lab, Lab steps to Campus (1) and
// Root (2), which has no parent, so the result is 2. Null, or a site whose parent is not found,
// gives 0 just like the root.
int SiteManager::GetSiteLevel(const Site* site) {
    int level = 0;
    // The bound guards against a parent cycle in a damaged database.
    for (const Site* s = GetParentSite(site); s && level < 64; s = GetParentSite(s)) {
        ++level;
    }
    return level;
}

std::vector<Site*> SiteManager::GetAllSites() {
    std::vector<Site*> out;
    for (auto& s : m_sites) {
        out.push_back(s.get());
    }
    return out;
}

bool NetmodelStore::LoadDeviceLists(std::vector<DeviceList>& out) const {
    out.clear();
    SqlStatement q(
        m_db.handle(),
        "SELECT id, guid, name, color, flags, dgraph FROM device_groups WHERE kind = ? ORDER BY id");
    q.bind(1, kDeviceList);
    while (q.step()) {
        DeviceList l(QVGuid2(q.columnInt(1)), q.columnText(2));
        l.SetColor(static_cast<unsigned>(q.columnInt(3)));
        l.SetIsSystemCreate(q.columnInt(4) & kSystem);
        l.SetDGraphFullPath(q.columnText(5));
        // Going through AddDeviceEntry applies the list's own rules to the stored rows: empty
        // names and repeated names are dropped.
        for (const auto& d : loadDevices(m_db, q.columnInt(0))) {
            l.AddDeviceEntry(d);
        }
        out.push_back(std::move(l));
    }
    // The loop ends at the last row and also when a step fails, so the statement is asked which it
    // was; after a failure out may hold part of the lists.
    return q.ok();
}

// Replaces the whole stored set: a list missing from the argument is gone afterwards, and an empty
// vector deletes them all. Callers therefore load everything, edit it and pass everything back.
bool NetmodelStore::SaveDeviceLists(const std::vector<DeviceList>& lists) {
    // Spans the delete and all the inserts; each early return below leaves without calling
    // commit().
    WorkspaceDb::Transaction t(m_db);
    if (!clearKind(m_db, kDeviceList)) {
        return false;
    }
    for (const auto& l : lists) {
        const int64_t id = insertGroup(m_db, kDeviceList, l.GetGuid(), l.GetName(), QVGuid2(), l.GetColor(),
                                       l.GetIsSystemCreate() ? kSystem : 0, l.GetDGraphFullPath());
        if (!id || !insertDevices(m_db, id, l.GetName(), l.GetDeviceList())) {
            return false;
        }
    }
    return t.commit();
}

bool NetmodelStore::LoadLinkGroups(std::vector<LinkGroup>& out) const {
    out.clear();
    SqlStatement q(m_db.handle(),
                   "SELECT id, guid, name, flags, dgraph FROM device_groups WHERE kind = ? ORDER BY id");
    q.bind(1, kLinkGroup);
    while (q.step()) {
        LinkGroup g(QVGuid2(q.columnInt(1)), q.columnText(2));
        // This is the row id at load time. SaveLinkGroups deletes and reinserts the rows without
        // updating the groups in memory, so the id may no longer match after a save.
        g.m_dbId = q.columnInt(0);
        const int flags = static_cast<int>(q.columnInt(3));
        g.m_template = flags & kTemplate;
        g.m_autoLink = flags & kAutoLink;
        g.m_public = flags & kPublic;
        g.m_dgraph = q.columnText(4);
        SqlStatement m(m_db.handle(), memberQuery(m_db, false));
        m.bind(1, g.m_dbId);
        while (m.step()) {
            if (m.columnInt(5) == 0) {
                g.m_alone.push_back({m.columnText(0), static_cast<int>(m.columnInt(1))});
            } else {
                LinkEntry l;
                // 2 is read as L2 and any other non-zero value as L3. SaveLinkGroups writes the
                // enum's number as it is, so the values of LinkEntry::Kind belong to the file
                // format, and 0 must stay reserved for alone devices.
                l.kind = m.columnInt(5) == 2 ? LinkEntry::Kind::L2 : LinkEntry::Kind::L3;
                l.device1 = m.columnText(0);
                l.interface1 = m.columnText(2);
                l.device2 = m.columnText(3);
                l.interface2 = m.columnText(4);
                g.m_links.push_back(l);
            }
        }
        out.push_back(std::move(g));
    }
    return q.ok();
}

// Like SaveDeviceLists, this replaces all stored link groups, so the argument has to be the
// complete set.
bool NetmodelStore::SaveLinkGroups(const std::vector<LinkGroup>& groups) {
    WorkspaceDb::Transaction t(m_db);
    if (!clearKind(m_db, kLinkGroup)) {
        return false;
    }
    SqlStatement ins(m_db.handle(), kInsertMember);
    for (const auto& g : groups) {
        const int flags = (g.IsTemplete() ? kTemplate : 0) | (g.IsAutoLinkDevice() ? kAutoLink : 0) |
                          (g.IsPublic() ? kPublic : 0);
        const int64_t id = insertGroup(m_db, kLinkGroup, g.GetGuid(), g.GetName(), QVGuid2(), 0, flags,
                                       g.GetDGraphFullPath());
        if (!id) {
            return false;
        }
        // One counter runs through links and alone devices, so positions do not repeat within a
        // group: two links take 0 and 1, the first alone device 2.
        int pos = 0;
        for (const auto& l : g.GetLinkEntries()) {
            if (!knownDevices(m_db, g.GetName(), {&l.device1, &l.device2}))
                return false;
            // The sub type column is 0 for link rows; LoadLinkGroups reads it only for alone
            // devices.
            ins.bind(1, id).bind(2, pos++).bind(3, l.device1).bind(4, 0).bind(5, l.interface1);
            ins.bind(6, l.device2).bind(7, l.interface2).bind(8, static_cast<int>(l.kind));
            if (!ins.exec()) {
                return false;
            }
        }
        for (const auto& a : g.GetAloneDeviceEntries()) {
            if (!knownDevices(m_db, g.GetName(), {&a.name}))
                return false;
            ins.bind(1, id).bind(2, pos++).bind(3, a.name).bind(4, a.subType).bind(5, std::string());
            ins.bind(6, std::string()).bind(7, std::string()).bind(8, 0);
            if (!ins.exec()) {
                return false;
            }
        }
    }
    return t.commit();
}

bool NetmodelStore::LoadSites(SiteManager& out) const {
    // Keeps the root object and destroys the other sites, so Site pointers taken before the load,
    // except the root's, must not be used afterwards.
    out.m_sites.resize(1);
    SqlStatement q(m_db.handle(),
                   "SELECT id, guid, name, parent_guid FROM device_groups WHERE kind = ? ORDER BY id");
    q.bind(1, kSite);
    while (q.step()) {
        auto site = std::make_unique<Site>(QVGuid2(q.columnInt(1)), q.columnText(2));
        // The parent may be a row that is not loaded yet. That does no harm, since only its guid
        // is kept and GetParentSite looks it up on demand.
        site->SetParentGuid(QVGuid2(q.columnInt(3)));
        for (const auto& d : loadDevices(m_db, q.columnInt(0))) {
            site->AddDeviceEntry(d);
        }
        // Added directly, not through CreateSite, which would give the site a new guid and break
        // the parent links of its children.
        out.m_sites.push_back(std::move(site));
    }
    return q.ok();
}

bool NetmodelStore::SaveSites(SiteManager& sites) {
    WorkspaceDb::Transaction t(m_db);
    if (!clearKind(m_db, kSite)) {
        return false;
    }
    for (Site* s : sites.GetAllSites()) {
        // The root gets no row: each SiteManager creates it itself, and a stored copy would come
        // back from LoadSites as a second "Root".
        if (s == sites.GetRootSite()) {
            continue;
        }
        const int64_t id = insertGroup(m_db, kSite, s->GetGuid(), s->GetName(), s->GetParentGuid(), 0, 0, "");
        if (!id || !insertDevices(m_db, id, s->GetName(), s->GetDeviceList())) {
            return false;
        }
    }
    return t.commit();
}

// Loads all three kinds, removes the names in memory and saves only the kinds that lost something.
// An empty list of names succeeds without touching the database.
bool GroupUpkeep::RemoveDevices(const std::vector<std::string>& names) {
    if (names.empty()) {
        return true;
    }
    NetmodelStore store(m_db);
    std::vector<DeviceList> lists;
    std::vector<LinkGroup> groups;
    SiteManager sites;
    if (!store.LoadDeviceLists(lists) || !store.LoadLinkGroups(groups) || !store.LoadSites(sites)) {
        return false;
    }
    bool listsChanged = false, groupsChanged = false, sitesChanged = false;
    for (const std::string& name : names) {
        for (DeviceList& list : lists) {
            // The |= runs RemoveDevice for each list even after a hit; a short-circuiting || would
            // stop at the first list that held the device.
            listsChanged |= list.RemoveDevice(name);
        }
        for (LinkGroup& group : groups) {
            groupsChanged |= group.RemoveDevice(name);
        }
        for (Site* site : sites.GetAllSites()) {
            sitesChanged |= site->RemoveDevice(name);
        }
    }
    // A kind without changes counts as success. The && stops at the first failed save, so the
    // kinds after it are not written.
    return (!listsChanged || store.SaveDeviceLists(lists)) &&
           (!groupsChanged || store.SaveLinkGroups(groups)) && (!sitesChanged || store.SaveSites(sites));
}

// An entry that already has the sub type does not count as a change, so repeating the call with
// the same values writes nothing.
bool GroupUpkeep::ChangeSubType(const std::string& name, int subType) {
    NetmodelStore store(m_db);
    std::vector<DeviceList> lists;
    std::vector<LinkGroup> groups;
    if (!store.LoadDeviceLists(lists) || !store.LoadLinkGroups(groups)) {
        return false;
    }
    bool listsChanged = false, groupsChanged = false;
    for (DeviceList& list : lists) {
        listsChanged |= list.ChangeSubType(name, subType);
    }
    for (LinkGroup& group : groups) {
        groupsChanged |= group.ChangeSubType(name, subType);
    }
    return (!listsChanged || store.SaveDeviceLists(lists)) &&
           (!groupsChanged || store.SaveLinkGroups(groups));
}
