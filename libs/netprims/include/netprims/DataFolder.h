// A data folder: one set of per-device text files of the workspace
// (configuration, route table, ARP, MAC, CDP, STP and LLDP tables, the
// device's version, interfaces and VLANs, show-command results).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The numbers are stable: procedures name tables by them.
enum class DeviceTable { Config, Route, Arp, Mac, Cdp, Stp, Lldp, Version, Interfaces, IpBrief, Vlan };
inline constexpr DeviceTable kAllDeviceTables[] = {
    DeviceTable::Config,     DeviceTable::Route,   DeviceTable::Arp,  DeviceTable::Mac,
    DeviceTable::Cdp,        DeviceTable::Stp,     DeviceTable::Lldp, DeviceTable::Version,
    DeviceTable::Interfaces, DeviceTable::IpBrief, DeviceTable::Vlan};

// The device and the show command a stored output belongs to.
struct CTableItem {
    std::string hostName;
    std::string command;
};

class IDataFolder {
public:
    virtual ~IDataFolder() = default;
    virtual std::string GetPath() const = 0;
    virtual std::string GetDisplayName() const = 0;
    virtual std::string FindConfigFile(const std::string& hostName, bool mustExist = true) const = 0;
    virtual std::string FindTableFile(const std::string& hostName, DeviceTable table,
                                      bool mustExist = true) const = 0;
    virtual std::string FindShowCommandResult(const std::string& hostName,
                                              const std::string& command) const = 0;
};

class QVDataFolder : public IDataFolder {
public:
    QVDataFolder(std::string path, std::string displayName);

    std::string GetPath() const override { return m_path; }
    // The folder path with a trailing "/".
    std::string GetDataFolderPath() const;
    std::string GetDisplayName() const override { return m_name; }
    std::string GetSimulatedRTFolder() const;
    // Full path of the device's file; empty when mustExist and the file is missing.
    std::string FindConfigFile(const std::string& hostName, bool mustExist = true) const override;
    std::string FindTableFile(const std::string& hostName, DeviceTable table,
                              bool mustExist = true) const override;
    std::string FindShowCommandResult(const std::string& hostName, const std::string& command) const override;
    // Stores a command's output where FindShowCommandResult finds it,
    // replacing the earlier one whole (the old file stays until the new one
    // is written); false when the item names no device or command, or the
    // file cannot be written.
    bool SetShowCommand_Orgl(const CTableItem& item, const std::string& output) const;
    // Reads the whole file of a table; false (and an empty text) when it is
    // missing, unreadable or larger than MaxTableBytes (the thread's last
    // error then says so).
    bool ReadTable(const std::string& hostName, DeviceTable table, std::string& text) const;
    // The largest table file read: the import's own per-file limit, the
    // [Import] MaxFileMB setting (whole megabytes, 1 to 1048576), else 64 MB.
    static std::uintmax_t MaxTableBytes();
    static constexpr std::uintmax_t kDefaultMaxTableBytes = std::uintmax_t(64) << 20;
    // Host names that have a configuration file in the folder.
    std::vector<std::string> ListDevices() const;

    // A folder name must be one plain file-name component; message says why not.
    static bool CheckIsValidName(const std::string& name, std::string& message);
    // The file name a table of a device has inside a data folder.
    static std::string TableFileName(const std::string& hostName, DeviceTable table);
    // The host names of the open workspace. A file stored under the older
    // "_" form of a name belongs to the one device whose name folds onto it,
    // and to none when a device bears that form as its name or several fold
    // onto it; without this answer the device asking takes it.
    static void SetWorkspaceHosts(std::function<std::vector<std::string>()> hosts);

private:
    std::string m_path;
    std::string m_name;
};
