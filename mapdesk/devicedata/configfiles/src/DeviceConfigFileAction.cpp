// The configuration-file operations of one device. The data folders come from
// the workspace's folder manager; the viewer, the folder chooser and the live
// retrieval are the outside centres'; the comparison is asked of the main
// window by message, synchronously, so the two path texts outlive it.
#include "devicedata/DeviceConfigFileAction.h"

#include "corelib/MessageDispatcher.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "topostore/Topostore.h"

#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace {

std::string FolderMessage(const std::string& host, const std::string& folder) {
    std::string text = DeviceConfigFileAction::kNoFileInFolder;
    text.replace(text.find("%s"), 2, host);
    text.replace(text.find("%s"), 2, folder);
    return text;
}

// The device's file in the folder of that path; false (with the message) when
// the folder is known and lacks it. A path that names no data folder leaves
// the file empty and is not reported.
bool FileInFolder(const std::string& folderPath, const std::string& host, std::string& file) {
    file.clear();
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetDataFolderByPath(folderPath);
    if (folder == nullptr) {
        return true;
    }
    file = folder->FindConfigFile(host, true);
    if (file.empty()) {
        AfxMessageBox(FolderMessage(host, folder->GetDisplayName()).c_str(), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// The data folder, other than the one at firstPath (the configuration folder
// when none is given), whose file of the device was written last; empty when
// no other folder has one.
std::string NewestFolderWithFile(const std::string& host, const std::string& firstPath) {
    QVDataFolderManager* manager = QVDataFolderManager::Instance();
    QVDataFolder* config = manager->GetConfigDataFolder();
    const std::string skip = !firstPath.empty()  ? firstPath
                             : config != nullptr ? config->GetPath()
                                                 : std::string();
    const QVDataFolder* skipped = manager->GetDataFolderByPath(skip);
    std::string newest;
    std::error_code ec;
    std::filesystem::file_time_type newestTime{};
    for (QVDataFolder* folder : manager->GetAllDataFolders()) {
        if (folder == nullptr || (skipped != nullptr && folder->GetPath() == skipped->GetPath()))
            continue;
        const std::string file = folder->FindConfigFile(host, true);
        const auto written = file.empty() ? newestTime : std::filesystem::last_write_time(file, ec);
        if (!file.empty() && !ec && (newest.empty() || written > newestTime)) {
            newest = folder->GetPath();
            newestTime = written;
        }
    }
    return newest;
}

} // namespace

DeviceConfigFileAction::DeviceConfigFileAction(std::string hostName, int subType)
    : m_hostName(std::move(hostName)), m_subType(subType) {}

bool DeviceConfigFileAction::GetLiveConfigPath(std::string& path) const {
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetLiveDataFolder();
    if (folder == nullptr) {
        return false;
    }
    path = folder->FindConfigFile(m_hostName, true);
    return !path.empty();
}

bool DeviceConfigFileAction::GetConfigPath(std::string& path) const {
    QVDataFolderManager* manager = QVDataFolderManager::Instance();
    QVDataFolder* folder = QVEnvironment::Instance()->IsShareWorkspace() ? manager->GetBaselineDataFolder()
                                                                         : manager->GetConfigDataFolder();
    if (folder == nullptr) {
        return false;
    }
    path = folder->FindConfigFile(m_hostName, true);
    return !path.empty();
}

bool DeviceConfigFileAction::ViewConfig() const {
    // Without an open workspace there is no device to look up: nothing opens.
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (topo == nullptr) {
        return false;
    }
    const TopoDevice device = topo->FindDevice(m_hostName, false);
    if (!device.isValid() ||
        !QVDeviceFactory::Instance()->IsValidAction(device.getSubType(), kActionConfigFile)) {
        return false;
    }
    std::string path;
    if (!GetConfigPath(path)) {
        AfxMessageBox(kNoConfigFile, MB_OK);
        return false;
    }
    NotepanelCenter::Instance()->ShowStoredConfig(m_hostName, path, 0, 0, m_viewerArgument);
    return true;
}

bool DeviceConfigFileAction::ViewLiveConfig() const {
    std::string path;
    if (GetLiveConfigPath(path)) {
        NotepanelCenter::Instance()->ShowLiveConfig(m_hostName, path, 1, 0);
        return true;
    }
    if (AfxMessageBox(kAskRetrieve, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    SlapanelCenter::Instance()->RetrieveDeviceConfig(m_hostName, m_subType, 0, 0);
    return true;
}

bool DeviceConfigFileAction::CompareConfigs(const std::string* preselectedFolder) const {
    std::string first = preselectedFolder != nullptr ? *preselectedFolder : std::string();
    // The chooser starts its second list on the newest other copy of the file.
    std::string second = NewestFolderWithFile(m_hostName, first);
    if (ShowcmdpanelCenter::Instance()->SelectDataFolderPair(AfxGetMainWnd(), first, second, 0, 1) == 0) {
        return false;
    }
    // The second folder is examined first: with both files missing only it is named.
    std::string secondFile, firstFile;
    if (!FileInFolder(second, m_hostName, secondFile) || !FileInFolder(first, m_hostName, firstFile)) {
        return false;
    }
    const auto w = reinterpret_cast<WPARAM>(firstFile.c_str());
    const auto l = reinterpret_cast<LPARAM>(secondFile.c_str());
    if (CWnd* main = AfxGetMainWnd()) {
        main->SendMessage(kMsgCompareConfigFiles, w, l);
    } else {
        // Without a main window the receivers are asked as the window would.
        LRESULT result = 0;
        MessageDispatcher::Instance()->DispatchMessage(kMsgCompareConfigFiles, w, l, &result);
    }
    return true;
}

std::string GetDeviceConfigFileTime(const std::string& hostName) {
    const char* kNotInWorkspace = "Not in workspace";
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (topo == nullptr || !topo->FindDevice(hostName).isValid()) {
        return kNotInWorkspace;
    }
    std::string path;
    struct stat status {};
    if (!DeviceConfigFileAction(hostName, 0).GetConfigPath(path) || ::stat(path.c_str(), &status) != 0) {
        return kNotInWorkspace;
    }
    const std::time_t t = status.st_mtime;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
