// Deleting a device group or a link group from the workspace database,
// optionally with its devices. The devices go first: when the workspace
// refuses to let them go, the group is kept, so that nothing the engineer
// chose is lost and the deletion can be asked again. Only then is the group
// itself deleted.
#pragma once

#include <functional>
#include <string>
#include <vector>

class DeviceList;
class LinkGroup;
class WorkspaceDb;

namespace browser {

class GroupDeletion {
public:
    // Removes host names from the workspace; false with a reason.
    using DeviceRemover = std::function<bool(const std::vector<std::string>&, std::string& error)>;
    GroupDeletion(WorkspaceDb& db, DeviceRemover remover);

    // False, with the reason in error and the group still stored, when the
    // devices could not be removed or the group could not be deleted.
    bool DeleteDeviceGroup(const DeviceList& group, bool withDevices, std::string& error);
    bool DeleteLinkGroup(const LinkGroup& group, bool withDevices, std::string& error);

    static std::vector<std::string> HostsOf(const DeviceList& group);
    static std::vector<std::string> HostsOf(const LinkGroup& group);

private:
    bool RemoveDevices(const std::vector<std::string>& hosts, std::string& error);
    WorkspaceDb& m_db;
    DeviceRemover m_remove;
};

} // namespace browser
