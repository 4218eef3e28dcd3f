// The topology manager of the open workspace: the changes of devices that
// come with their configuration files. Files are written into the
// configuration data folder through a temporary file and a rename, so the
// old file stays until the new one is complete; every change of devices is
// saved in one transaction (CBaseline::ApplyTopology), and a failed save
// leaves the workspace (its files included) as it was.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CBaseline;
class GlobalDevstock;
class TopoDevice;

// A device to add from a file or to give another type.
struct DeviceTypeChange {
    std::string hostName;
    std::string filePath; // the configuration file to add the device from
    int deviceType = -1;  // -1: as the file says
};

class WorkspaceTopologyManager {
public:
    // Removing devices is announced before and after (the sender the
    // topology, the data the list of the removed host names).
    static constexpr int kEventDevicesDeleted = 265;
    static constexpr int kCodeDeleted = 83;
    // After a device's type changed; the data is its host name.
    static constexpr int kCodeSubTypeChanged = 84;
    // After a device came into the workspace; the data is its host name.
    static constexpr int kCodeAdded = 80;
    // After a device's configuration changed; the data is the device as it
    // was (a TopoDevice), the further word its name now (null: the same).
    static constexpr int kCodeChanged = 165;

    explicit WorkspaceTopologyManager(CBaseline& baseline);
    ~WorkspaceTopologyManager();
    WorkspaceTopologyManager(const WorkspaceTopologyManager&) = delete;
    WorkspaceTopologyManager& operator=(const WorkspaceTopologyManager&) = delete;

    // The manager of the open workspace; null while none is open.
    static std::unique_ptr<WorkspaceTopologyManager> ForCurrentWorkspace();

    // The device's file in the configuration data folder: its host name made
    // into one safe file-name component, never a path from elsewhere.
    std::filesystem::path ConfigFileOf(const std::string& hostName) const;

    // Replaces the device's configuration with the file at newPath (whose
    // head must name the same host) and reads the device again from it.
    bool ReplaceConfigFile(const std::string& hostName, int deviceType, const std::string& newPath,
                           std::string& error);
    // Adds (or updates) the device from its file; kept until Commit.
    bool AddDeviceFromFile(const DeviceTypeChange& change, std::string& error);
    // Saves what AddDeviceFromFile gathered.
    bool Commit(std::string& error);
    // Takes the devices out of the workspace and, once that is saved, their
    // files out of the configuration data folder.
    bool RemoveDevices(const std::vector<std::string>& hostNames, std::string& error);
    bool ChangeDeviceType(const DeviceTypeChange& change, std::string& error);

private:
    const GlobalDevstock& Current() const;
    // The named devices as the workspace holds them before a change (an
    // invalid device for a name it does not hold).
    std::vector<TopoDevice> DevicesBefore(const std::vector<std::string>& hostNames) const;
    // Tells the windows of those devices, once the change is saved, whether
    // each came new or changed.
    void AnnounceChanges(const std::vector<std::string>& hostNames,
                         const std::vector<TopoDevice>& before) const;
    CBaseline& m_baseline;
    std::unique_ptr<GlobalDevstock> m_pending;
    std::vector<std::string> m_pendingNames; // the devices m_pending adds or changes
};
