// The operations on one workspace device's configuration file: finding it in
// the workspace's data folders, opening the stored file or the live copy in
// the configuration viewer (offering a live retrieval when no copy exists
// yet), and comparing the device's files of two chosen data folders. A caller
// builds one on the stack for one device, calls one operation and drops it.
#pragma once

#include <string>

class DeviceConfigFileAction {
public:
    // Message 1090 of the main window: compare two configuration files
    // (wParam and lParam the zero-terminated paths of the left and right file).
    static constexpr unsigned kMsgCompareConfigFiles = 1090;
    // The device action of a stored configuration file.
    static constexpr int kActionConfigFile = 18;

    static constexpr const char* kNoConfigFile = "The configuration file does not exist.";
    static constexpr const char* kAskRetrieve =
        "The live configuration  was not retrieved yet.\nDo you want to retrieve it now?";
    // With the host name and the data folder's display name.
    static constexpr const char* kNoFileInFolder = "The configuration file of %s in %s does not exist.";

    DeviceConfigFileAction(std::string hostName, int subType);

    // The device's file in the live data folder; false (out untouched when
    // there is no live folder) when there is none.
    bool GetLiveConfigPath(std::string& path) const;
    // The device's file in the workspace's stored data (the baseline data
    // folder in a shared workspace, else the configuration data folder).
    bool GetConfigPath(std::string& path) const;
    // Opens the stored configuration in the viewer.
    bool ViewConfig() const;
    void SetViewerArgument(int argument) { m_viewerArgument = argument; }
    // Opens the live configuration, or offers to retrieve it.
    bool ViewLiveConfig() const;
    // Compares the device's files of two data folders the engineer picks; the
    // first folder starts as preselected when one is given.
    bool CompareConfigs(const std::string* preselectedFolder = nullptr) const;

    const std::string& GetHostName() const { return m_hostName; }
    int GetSubType() const { return m_subType; }
    int GetViewerArgument() const { return m_viewerArgument; }

private:
    std::string m_hostName;
    int m_subType;
    int m_viewerArgument = -1;
};

// The modification time ("%Y-%m-%d %H:%M:%S") of the device's configuration
// file in the workspace; "Not in workspace" when no topology is open, the
// device is not in it, or there is no such folder or file.
std::string GetDeviceConfigFileTime(const std::string& hostName);
