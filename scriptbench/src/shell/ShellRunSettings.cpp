// Reading and writing the shell's running options.
#include "scriptbench/ShellRunSettings.h"

#include "corelib/CConf.h"
#include "corelib/QVFileSystem.h"
#include "dataport/QVDataFolderManager.h"

namespace scriptbench {

namespace {
// Reads and writes three options in one section of a configuration file and resolves the stored
// folder to one the data folder manager knows. Both public loaders go through Load and differ only
// in the defaults they pass: the live folder and 300 seconds, or no folder and 5 seconds.
ShellRunSet Load(const std::string& folderDefault, int secondsDefault) {
    CConf conf(ShellRunSettings::File().string());
    ShellRunSet set;
    set.dataFolder = conf.GetStringValue(ShellRunSettings::kSection, "DataFolder", folderDefault);
    if (set.dataFolder.size() > ShellRunSettings::kMaxFolderLength)
        set.dataFolder.resize(ShellRunSettings::kMaxFolderLength);
    set.live = conf.GetBoolValue(ShellRunSettings::kSection, "Live", true);
    set.distanceSecond = conf.GetIntValue(ShellRunSettings::kSection, "DistanceSecond", secondsDefault);
    return set;
}
} // namespace

std::filesystem::path ShellRunSettings::File() {
    return QVFileSystem::GetSystemConfFolder() / kFileName;
}

ShellRunSet ShellRunSettings::LoadForDialog(const std::string& liveFolder) {
    return Load(liveFolder, 300);
}

ShellRunSet ShellRunSettings::LoadForContext() {
    return Load("", 5);
}

bool ShellRunSettings::Save(const ShellRunSet& set) {
    CConf conf(File().string());
    // The chain stops at the first value that fails, so the ones after it are not attempted.
    return conf.SetValue(kSection, "DataFolder", set.dataFolder) &&
           conf.SetValue(kSection, "Live", set.live) &&
           conf.SetValue(kSection, "DistanceSecond", set.distanceSecond);
}

std::string ShellDataFolder(bool& live) {
    const ShellRunSet set = ShellRunSettings::LoadForContext();
    // Set before any folder is looked up, so the caller gets the stored flag even when the path
    // falls back.
    live = set.live;
    QVDataFolderManager* folders = QVDataFolderManager::Instance();
    // A stored path the manager does not know falls through to the live folder.
    if (!set.dataFolder.empty())
        if (QVDataFolder* known = folders->GetDataFolderByPath(set.dataFolder))
            return known->GetPath();
    QVDataFolder* liveFolder = folders->GetLiveDataFolder();
    return liveFolder ? liveFolder->GetPath() : std::string();
}

} // namespace scriptbench
