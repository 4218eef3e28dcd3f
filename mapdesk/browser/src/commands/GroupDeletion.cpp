// The order of a group's deletion: its devices out of the workspace (and
// out of every group that lists them), then the group out of the database.
#include "GroupDeletion.h"

#include "corelib/QVLastError.h"
#include "netmodel/Groups.h"

#include <algorithm>

namespace browser {

namespace {

// Matches by GUID rather than by address or content, because the caller's group is a different
// object from the one just loaded from the store. The result tells whether the size shrank, so
// false means that no stored group has that GUID.
template <class Group> bool Erase(std::vector<Group>& groups, const Group& doomed) {
    const auto before = groups.size();
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [&](const Group& g) { return g.GetGuid() == doomed.GetGuid(); }),
                 groups.end());
    return groups.size() != before;
}

// The fallback text is used only when the last-error text is empty, so a caller that fails always
// has something to show.
std::string LastError(const char* fallback) {
    const std::string& text = QVLastError::Instance()->GetLastErrorText();
    return text.empty() ? fallback : text;
}

} // namespace

GroupDeletion::GroupDeletion(WorkspaceDb& db, DeviceRemover remover)
    : m_db(db), m_remove(std::move(remover)) {}

std::vector<std::string> GroupDeletion::HostsOf(const DeviceList& group) {
    std::vector<std::string> hosts;
    for (const DeviceEntry& e : group.GetDeviceList())
        hosts.push_back(e.name);
    return hosts;
}

std::vector<std::string> GroupDeletion::HostsOf(const LinkGroup& group) {
    std::vector<std::string> hosts;
    for (const DeviceEntry& e : group.GetDeviceEntries())
        hosts.push_back(e.name);
    return hosts;
}

// An empty host list succeeds without calling the remover, so a group with no devices can still be
// deleted with its devices.
bool GroupDeletion::RemoveDevices(const std::vector<std::string>& hosts, std::string& error) {
    if (hosts.empty())
        return true;
    // An empty remover counts as a refusal. The remover's own reason wins, and the general text
    // fills in only when it left none; both callers clear error beforehand, so no older text can
    // pass for a reason.
    if (!m_remove || !m_remove(hosts, error)) {
        if (error.empty())
            error = "The devices could not be removed from the workspace.";
        return false;
    }
    // No other group may go on naming the removed devices.
    GroupUpkeep(m_db).RemoveDevices(hosts);
    return true;
}

bool GroupDeletion::DeleteDeviceGroup(const DeviceList& group, bool withDevices, std::string& error) {
    error.clear();
    if (withDevices && !RemoveDevices(HostsOf(group), error))
        return false;
    // The groups are loaded only after RemoveDevices has run. A list read earlier would still name
    // the removed devices, and saving it below would write them back.
    NetmodelStore store(m_db);
    std::vector<DeviceList> lists;
    if (!store.LoadDeviceLists(lists)) {
        error = LastError("The device groups could not be read.");
        return false;
    }
    // A group that is already gone from the store is reported as an error, and the unchanged list
    // is not saved.
    if (!Erase(lists, group)) {
        error = "The device group \"" + group.GetName() + "\" is no longer in the workspace.";
        return false;
    }
    if (!store.SaveDeviceLists(lists)) {
        error = LastError("The device groups could not be saved.");
        return false;
    }
    return true;
}

bool GroupDeletion::DeleteLinkGroup(const LinkGroup& group, bool withDevices, std::string& error) {
    error.clear();
    if (withDevices && !RemoveDevices(HostsOf(group), error))
        return false;
    // As with device groups, loading has to follow the device removal, since the whole list of
    // link groups is written back.
    NetmodelStore store(m_db);
    std::vector<LinkGroup> groups;
    if (!store.LoadLinkGroups(groups)) {
        error = LastError("The link groups could not be read.");
        return false;
    }
    if (!Erase(groups, group)) {
        error = "The link group \"" + group.GetName() + "\" is no longer in the workspace.";
        return false;
    }
    if (!store.SaveLinkGroups(groups)) {
        error = LastError("The link groups could not be saved.");
        return false;
    }
    return true;
}

} // namespace browser
