// Reading the benchmark log's failed configurations and the list file.
#include "session/BenchmarkFailedDevices.h"

#include "dataport/ws/qvwsap.h"
#include "dataport/ws/qvwsbg.h"

#include "corelib/CMarkup.h"
#include "corelib/QVFileSystem.h"

namespace session {

// Keeps the set of devices whose configuration step failed, filled from the server's benchmark log
// and mirrored in an XML list file. A query pages through the log, overwrites the file and then
// hands the set to the caller; a load reads that file back. One mutex guards the path and the file
// work. It stays held during the server calls, so FailedDevicesList() waits while a query runs.
// Without a client, the query leaves the caller's set and the file as they were.
void BenchmarkFailedDevices::QueryFromServer(DeviceSet& devices) {
    std::lock_guard lock(m_lock);
    DeviceSet found;
    auto client = dataport::ws::qvwsaps::Instance().getMainAp().CreateQVWsBg();
    if (!client)
        return;
    try {
        for (int begin = 0; begin != -1;) {
            bool ok = false;
            std::vector<qvwsbg::Device_Benchmark_LogResult> page;
            int end = begin;
            if (client->GetDeviceBenchmarkDetailLog(begin, kPageSize, &ok, &page, &end) !=
                    dataport::ws::kS_OK ||
                end == begin)
                break;
            // The page is read before the loop tests the new position: from 0 to an end of 50 the
            // next request starts at 50, and an end of -1 makes this page the last.
            begin = end;
            for (const auto& entry : page) {
                // Only the first step of an entry tells.
                if (entry.BLogItem.empty())
                    continue;
                const auto& first = entry.BLogItem.front();
                if (first.Item == "Config" && first.Result == "Failed" && !entry.devicename.empty())
                    found.insert(entry.devicename);
            }
        }
    } catch (...) {
        // What was collected so far is kept.
    }
    Save(found);
    devices = std::move(found);
}

bool BenchmarkFailedDevices::LoadFromFile(DeviceSet& devices) {
    std::lock_guard lock(m_lock);
    if (m_file.empty())
        return false;
    try {
        CMarkup xml;
        if (!xml.Load(m_file) || !xml.FindElem(kRoot))
            return false;
        DeviceSet read;
        xml.IntoElem();
        while (xml.FindElem(kItem))
            read.insert(xml.GetData());
        xml.OutOfElem();
        // The caller's set changes only here, so a failed load leaves it alone.
        devices = std::move(read);
        return true;
    } catch (...) {
        return false;
    }
}

bool BenchmarkFailedDevices::SaveToFile(const DeviceSet& devices) {
    std::lock_guard lock(m_lock);
    return Save(devices);
}

std::filesystem::path BenchmarkFailedDevices::File() const {
    std::lock_guard lock(m_lock);
    return m_file;
}

void BenchmarkFailedDevices::Repoint(std::filesystem::path file) {
    std::lock_guard lock(m_lock);
    m_file = std::move(file);
}

// Takes no lock itself: the callers already hold m_lock.
bool BenchmarkFailedDevices::Save(const DeviceSet& devices) {
    if (m_file.empty())
        return false;
    CMarkup xml;
    xml.AddElem(kRoot);
    xml.IntoElem();
    for (const std::string& name : devices)
        xml.AddElem(kItem, name);
    xml.OutOfElem();
    return xml.Save(m_file);
}

namespace {
std::filesystem::path OpenWorkspaceListFile() {
    const std::filesystem::path folder = QVFileSystem::GetCurrentBaselineFolder();
    // An empty folder stays an empty path, which load and save refuse; appending the name would
    // give a path relative to the working directory.
    return folder.empty() ? folder : folder / BenchmarkFailedDevices::kFileName;
}
} // namespace

BenchmarkFailedDevices& FailedDevicesList() {
    static BenchmarkFailedDevices list(OpenWorkspaceListFile());
    list.Repoint(OpenWorkspaceListFile());
    return list;
}

} // namespace session
