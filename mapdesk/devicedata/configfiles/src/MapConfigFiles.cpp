// Which of a map's devices carry configuration files, and where they are.
#include "devicedata/MapConfigFiles.h"

#include "devicedata/DeviceConfigFileAction.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "corelib/CHostName.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "notepanel/ConfigFilePlace.h"

namespace devicedata {

namespace {

// The device action of a device type that has configuration files.
constexpr int kConfigFileAction = 18;

} // namespace

std::filesystem::path MapConfigFilePath(const canvas::CNetMap& map, const std::string& host) {
    if (map.GetFullName().empty())
        return {};
    const canvas::CDGraphFileSystem files(map.GetFullName());
    return files.GetSub_ConfigFolder(false) / (CHostName::TransformHostName(host) + ".config");
}

std::string MapConfigFileTime(const canvas::CNetMap& map, const std::string& host) {
    const std::filesystem::path path = MapConfigFilePath(map, host);
    const std::string time =
        path.empty() ? std::string() : notepanel::ConfigFilePlace::FileTime(path.string());
    return time.empty() ? kNotInMapTime : time;
}

std::vector<MapConfigRow> MapConfigRows(const canvas::CNetMap& map, MapConfigPurpose purpose) {
    std::vector<MapConfigRow> rows;
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    for (const canvas::CCompDevice* device : map.GetRealDevices(true)) {
        const std::string host = device->GetDevNmgrID();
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
        if (purpose == MapConfigPurpose::Copy)
            row.workspaceTime = GetDeviceConfigFileTime(host);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace devicedata
