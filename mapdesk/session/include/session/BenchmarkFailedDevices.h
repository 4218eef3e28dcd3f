// The devices whose configuration failed in the server's last benchmark:
// asked of the server's benchmark log page by page, kept in a small XML file
// in the workspace folder and read back from it, so that the workspace tree
// can mark them without asking the server each time.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

namespace session {

class BenchmarkFailedDevices {
public:
    using DeviceSet = std::set<std::string>;
    static constexpr const char* kFileName = "__benchmarkfaileddevicelist.xml";
    static constexpr const char* kRoot = "BanchmarkFailedDevices"; // spelt so in the file
    static constexpr const char* kItem = "DeviceName";
    static constexpr int kPageSize = 500;

    explicit BenchmarkFailedDevices(std::filesystem::path file) : m_file(std::move(file)) {}

    // Pages through the server's log, saves what it found and hands it out.
    // Without a client of the background-data service nothing changes.
    void QueryFromServer(DeviceSet& devices);
    // True when the file was read; devices then holds its names.
    bool LoadFromFile(DeviceSet& devices);
    bool SaveToFile(const DeviceSet& devices);
    std::filesystem::path File() const;
    // Another list file from now on (another workspace opened). An empty
    // path reads and writes nothing.
    void Repoint(std::filesystem::path file);

private:
    bool Save(const DeviceSet& devices); // the lock is held
    std::filesystem::path m_file;
    mutable std::mutex m_lock;
};

// The process's one list. It follows the open workspace: each call points it
// at the list file of the workspace open now (none while no workspace is
// open).
BenchmarkFailedDevices& FailedDevicesList();

} // namespace session
