// The file work behind "Regenerate Map": times of both copies of a device's
// configuration file, and the copies from the workspace into the map.
#include "mapfiles/MapConfigRegeneration.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "corelib/AtomicFile.h"
#include "corelib/CHostName.h"
#include "corelib/FileCopy.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"
#include "notepanel/ConfigFilePlace.h"

#include <filesystem>

namespace mapfiles {

namespace fs = std::filesystem;

std::string WorkspaceConfigFileTime(const GlobalDevstock* topo, const IDataFolder* folder,
                                    const std::string& device) {
    if (topo == nullptr || folder == nullptr)
        return kNotInWorkspaceTime;
    const TopoDevice known = topo->FindDevice(device, false);
    const std::string time =
        known.isValid() ? notepanel::ConfigFilePlace::FileTime(folder->FindConfigFile(known.getName(), true))
                        : "";
    return time.empty() ? kNotInWorkspaceTime : time;
}

std::string MapConfigFileTime(const canvas::CNetMap& map, const std::string& device) {
    if (map.GetFullName().empty())
        return kNotInMapTime;
    const canvas::CDGraphFileSystem files(map.GetFullName());
    const fs::path path =
        files.GetSub_ConfigFolder(false) / (CHostName::TransformHostName(device) + ".config");
    const std::string time = notepanel::ConfigFilePlace::FileTime(path.string());
    return time.empty() ? kNotInMapTime : time;
}

int CopyWorkspaceConfigsToMap(const canvas::CNetMap& map, const IDataFolder& folder,
                              const std::vector<std::string>& devices) {
    if (map.GetFullName().empty())
        return 0;
    const canvas::CDGraphFileSystem files(map.GetFullName());
    const fs::path target = files.GetSub_ConfigFolder(true);
    if (target.empty())
        return 0;
    int copied = 0;
    for (const std::string& device : devices) {
        const std::string from = folder.FindConfigFile(device, true);
        // The host name becomes one plain file name, whatever it holds. The
        // copy keeps the workspace file's time, so both columns then agree.
        if (!from.empty() &&
            CopyFileAtomicKeepingTime(from, target / (CHostName::TransformHostName(device) + ".config")))
            ++copied;
    }
    return copied;
}

} // namespace mapfiles
