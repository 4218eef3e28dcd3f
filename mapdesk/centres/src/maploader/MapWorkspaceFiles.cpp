// The open workspace's data that a map keeps a copy of: one configuration
// file and one device-setting file per device, in the page's folders of the
// package (the same configuration folder the page's own save fills).
#include "centres/MapWorkspaceLoader.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "chartroom/INetMapMediator.h"
#include "corelib/AtomicFile.h"
#include "corelib/CHostName.h"
#include "corelib/FileCopy.h"
#include "dataport/KOMPlus.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include <strings.h>

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Host names are unique in a workspace without regard to case.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};
using HostNames = std::set<std::string, NoCase>;

// A host name comes from whatever a device or its configuration said; as
// one plain file-name component it cannot lead out of the page's folder.
fs::path FileOf(const fs::path& folder, const std::string& host, const char* suffix) {
    return folder / (CHostName::TransformHostName(host) + suffix);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void AddDevicesOf(const canvas::CNetMap& map, HostNames& names) {
    for (const canvas::CCompDevice* dev : map.GetRealDevices(true))
        if (!dev->GetDevNmgrID().empty())
            names.insert(dev->GetDevNmgrID());
}

std::vector<std::string> WorkspaceDeviceNames(const GlobalDevstock& topo) {
    std::vector<std::string> names;
    for (const TopoDevice& dev : topo.GetDevices())
        names.push_back(dev.name);
    return names;
}

} // namespace

bool MapWorkspaceLoader::SaveWorkspaceConfigsToMap(bool step, bool overwrite) {
    std::set<std::string> names;
    if (const GlobalDevstock* topo = GetCurrentGlobalDevstock(false)) {
        for (const std::string& name : WorkspaceDeviceNames(*topo))
            names.insert(name);
    }
    SaveDeviceConfigsToMapFile(names, step, overwrite);
    return true;
}

bool MapWorkspaceLoader::SaveDeviceConfigsToMapFile(const std::set<std::string>& hostNames, bool step,
                                                    bool overwrite) {
    if (!HasMap())
        return false;
    if (GetCurrentGlobalDevstock(false) == nullptr)
        return true;
    const fs::path folder = canvas::CDGraphFileSystem(m_map->GetFullName()).GetSub_ConfigFolder(true);
    for (const std::string& host : hostNames) {
        if (step)
            Step();
        const fs::path target = FileOf(folder, host, kConfigSuffix);
        if (Exists(target) && !overwrite)
            continue;
        const QVDataFolder* data = QVDataFolderManager::Instance()->GetConfigDataFolder();
        const std::string from = data ? data->FindConfigFile(host, true) : std::string();
        // Through a temporary file: a copy cut short must not stand in for
        // the device's configuration.
        if (!from.empty())
            CopyFileAtomicKeepingTime(from, target);
    }
    return true;
}

bool MapWorkspaceLoader::SaveDeviceSettingsToMapFile(bool step) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!HasMap() || topo == nullptr)
        return false;
    const canvas::CDGraphFileSystem files(m_map->GetFullName());
    KOMPlus* settings = KOMPlus::Instance();
    for (const std::string& host : WorkspaceDeviceNames(*topo)) {
        DeviceSetting setting;
        if (settings->GetDeviceSetting(host, setting))
            setting.saveFile(FileOf(files.GetDeviceSettingFolder(true), host, kSettingSuffix).string());
        if (step)
            Step();
    }
    return true;
}

bool MapWorkspaceLoader::ImportDeviceSettingsFromMap(bool step) {
    if (!HasMap())
        return false;
    HostNames names;
    if (m_container != nullptr) {
        std::vector<canvas::CNetMap*> pages;
        m_container->GetNetMaps(pages);
        for (const canvas::CNetMap* page : pages)
            if (page)
                AddDevicesOf(*page, names);
    } else {
        AddDevicesOf(*m_map, names);
    }
    if (const GlobalDevstock* topo = GetCurrentGlobalDevstock(false)) {
        for (const std::string& name : WorkspaceDeviceNames(*topo))
            names.insert(name);
    }

    const fs::path folder = canvas::CDGraphFileSystem(m_map->GetFullName()).GetDeviceSettingFolder(false);
    KOMPlus* settings = KOMPlus::Instance();
    for (const std::string& host : names) {
        if (step)
            Step();
        const fs::path file = FileOf(folder, host, kSettingSuffix);
        if (!Exists(file))
            continue;
        // The file carries no credentials: the ones the workspace holds for
        // the device stay, the file's fields go over them.
        DeviceSetting setting;
        settings->GetDeviceSetting(host, setting);
        if (!setting.load(file.string()))
            continue;
        // Two names can make the same file name ("a/b", "a_b"); a file
        // written for another device is not this one's.
        if (strcasecmp(setting.hostName.c_str(), host.c_str()) != 0)
            continue;
        settings->SetDeviceSetting(setting);
    }
    return true;
}
