// Which of a map's devices carry configuration files, and where they are.
#include "devicedata/MapConfigFiles.h"

#include "devicedata/DeviceConfigFileAction.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "corelib/CHostName.h"
#include "corelib/DeviceType.h"
#include "corelib/FileCopy.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVLastError.h"
#include "dataport/QVDataFolderManager.h"
#include "notepanel/ConfigFilePlace.h"

#include <system_error>

namespace devicedata {

namespace fs = std::filesystem;

namespace {

// Locates, checks, removes and fills the configuration files stored beside a saved map, and lists
// the devices that have one. Every path starts from the map's full name, so a map never saved has
// none. Removing and attaching go through a containment check that compares the resolved path with
// the expected one, while the time and row queries use the plain path. Failures come back as a
// false or empty result with the reason in a text the caller passes in.
constexpr const char* kOutsideMap = "it lies outside the map's configuration folder";

// The device action of a device type that has configuration files.
constexpr int kConfigFileAction = 18;

} // namespace

// Builds the name without touching the file: the result may not exist, and is empty for an unsaved
// map. The host name is transformed first, so callers should not put the path together themselves.
std::filesystem::path MapConfigFilePath(const canvas::CNetMap& map, const std::string& host) {
    if (map.GetFullName().empty())
        return {};
    const canvas::CDGraphFileSystem files(map.GetFullName());
    return files.GetSub_ConfigFolder(false) / (CHostName::TransformHostName(host) + ".config");
}

fs::path ContainedMapConfigFile(const canvas::CNetMap& map, const std::string& host, std::string& why) {
    const fs::path file = MapConfigFilePath(map, host);
    if (file.empty()) {
        why = "the map has not been saved yet";
        return {};
    }
    // The page's file is where the map was read from; below the folder that
    // holds it, the copy must resolve to exactly the name it was given.
    std::error_code ec;
    // Links above the page's folder are followed on both sides and do no harm; a link below it
    // makes them differ. With page /m/a.dgraph and copy /m/x/r1.config, where x links to /tmp, the
    // expected path is /m/x/r1.config but the resolved one is /tmp/r1.config, so the copy is
    // refused.
    const fs::path pageFolder = fs::absolute(map.GetFullName(), ec).parent_path();
    const fs::path expected =
        fs::weakly_canonical(pageFolder, ec) / fs::absolute(file, ec).lexically_relative(pageFolder);
    // The weak form accepts a tail that does not exist yet, which attaching needs before the
    // folder and file are made.
    const fs::path resolved = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec || resolved != expected) {
        why = kOutsideMap;
        return {};
    }
    return file;
}

bool RemoveMapConfigFile(const canvas::CNetMap& map, const std::string& host, std::string& why) {
    const fs::path file = ContainedMapConfigFile(map, host, why);
    if (file.empty())
        return false;
    std::error_code ec;
    // A file that is already gone sets no error, so removing it twice succeeds both times.
    fs::remove(file, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    return true;
}

bool AttachWorkspaceConfigFile(const canvas::CNetMap& map, const std::string& host, std::string& why) {
    const QVDataFolder* data = QVDataFolderManager::Instance()->GetConfigDataFolder();
    const std::string from = data ? data->FindConfigFile(host, true) : std::string();
    if (from.empty()) {
        why = "the workspace has no configuration file of the device";
        return false;
    }
    if (map.GetFullName().empty()) {
        why = "the map has not been saved yet";
        return false;
    }
    // Checked before the folder is made as well, so that no folder is made
    // where a link in the map's folders leads.
    if (ContainedMapConfigFile(map, host, why).empty())
        return false;
    canvas::CDGraphFileSystem(map.GetFullName()).GetSub_ConfigFolder(true);
    // Checked again because the folder now exists and the path may resolve differently from
    // before.
    const fs::path to = ContainedMapConfigFile(map, host, why);
    if (to.empty())
        return false;
    if (!CopyFileAtomicKeepingTime(from, to)) {
        // Read straight after the failed copy, before another call can replace the last error.
        why = QVLastError::Instance()->GetLastErrorText();
        return false;
    }
    return true;
}

std::string MapConfigFileTime(const canvas::CNetMap& map, const std::string& host) {
    const std::filesystem::path path = MapConfigFilePath(map, host);
    const std::string time =
        path.empty() ? std::string() : notepanel::ConfigFilePlace::FileTime(path.string());
    // The placeholder doubles as a marker: MapConfigRows drops a device whose time equals it.
    return time.empty() ? kNotInMapTime : time;
}

std::vector<MapConfigRow> MapConfigRows(const canvas::CNetMap& map, MapConfigPurpose purpose) {
    std::vector<MapConfigRow> rows;
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    for (const canvas::CCompDevice* device : map.GetRealDevices(true)) {
        const std::string host = device->GetDevNmgrID();
        // The type and symbol are taken from what the finder returns for the host, not from the
        // listed device. Devices sharing a host name are not merged and give a row each.
        const canvas::CCompDevice* symbol = map.GetMapCompFinder().FindDevice(host, false);
        if (!symbol)
            continue;
        const int type = factory->GetDeviceTypeBySymbolID(symbol->GetDefaultSymbolID());
        const bool fits = purpose == MapConfigPurpose::Clear ? factory->IsValidAction(type, kConfigFileAction)
                                                             : DeviceType::IsTopoDevice(type);
        if (!fits)
            continue;
        MapConfigRow row;
        row.host = host;
        row.symbol = symbol->GetType();
        row.mapTime = MapConfigFileTime(map, host);
        if (row.mapTime == kNotInMapTime)
            continue;
        // Only copying compares the two sides; for other purposes the workspace time keeps its
        // initial value and the lookup is spared.
        if (purpose == MapConfigPurpose::Copy)
            row.workspaceTime = GetDeviceConfigFileTime(host);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace devicedata
