// The context operations on devices' configuration files: add, replace,
// import, view, compare and remove. Files reach the workspace only through
// its topology manager, which writes them under the device's own safe file
// name through a temporary file and a rename.
#include "centres/ContextHelper.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "corelib/AtomicFile.h"
#include "corelib/CHostName.h"
#include "corelib/FileCopy.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "devicedata/DeviceConfigFileAction.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "netprims/ShowOutput.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "topostore/Topostore.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace centres {
namespace {

// Puts the user's operations on configuration files into effect through the workspace topology
// manager, fetched anew in each operation that needs it, and shows failures as message boxes. The
// import from a dialog and the update from a live file both end in ReplaceConfigFile, so its path
// and host-name checks cover both. Adding a file and importing a folder go through
// AddDeviceFromFile instead and take effect with a Commit. The state kept between calls is a map
// from an id to a device subtype, filled by SetChangeTypeEntry, read by ChangeDeviceSubType and
// guarded by this lock.
std::mutex g_typeMapLock;
std::map<unsigned, int> g_typeMap;

bool MayEditWorkspace() {
    return QVRoot::Instance()->CanModifyWorkspace(QVGuid2(-1), 1);
}

// The host name a configuration file's head gives; empty when unreadable.
std::string HostNameOfFile(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text))
        return {};
    return ShowOutput::HostNameOf(text);
}

// A subtype other than 0 is taken as given. 0 means not known, and the current devstock is asked;
// without a devstock or a valid device the answer stays 0.
int SubTypeOf(const std::string& device, int subType) {
    if (subType != 0)
        return subType;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const TopoDevice known = topo ? topo->FindDevice(device) : TopoDevice();
    return known.isValid() ? known.getSubType() : subType;
}

void Tell(const std::string& text, UINT type = MB_OK) {
    AfxMessageBox(text.c_str(), type);
}

// An existing file chosen in the open-file dialog; empty when cancelled.
std::string ChooseFile(CWnd* owner) {
    // OFN_FILEMUSTEXIST makes the dialog itself refuse a typed name that matches no file, so
    // callers need to handle only the empty string of a cancel.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       CContextHelper::kAllFilesFilter, owner);
    if (dialog.DoModal() != IDOK)
        return {};
    return std::string(dialog.GetPathName());
}

} // namespace

void CContextHelper::SetChangeTypeEntry(unsigned id, int subType) {
    std::lock_guard lock(g_typeMapLock);
    // A second entry for the same id replaces the first.
    g_typeMap[id] = subType;
}

int CContextHelper::GetChangeTypeEntry(unsigned id) {
    std::lock_guard lock(g_typeMapLock);
    const auto it = g_typeMap.find(id);
    // An id never set yields 0. Using find rather than the index operator keeps a mere query from
    // inserting an entry.
    return it == g_typeMap.end() ? 0 : it->second;
}

// The two counters are running totals for a caller that adds several files: they are raised here
// and never reset. A refused edit or an existing destination changes neither of them.
void CContextHelper::AddConfigFile(const std::string& source, const std::string& displayName,
                                   const std::string& destination, int type, int& added, int& failed) {
    if (!MayEditWorkspace())
        return;
    // The device is named by the file's contents, not by its file name or displayName, and this
    // host decides the target folder and the device entry below.
    const std::string host = HostNameOfFile(source);
    if (host.empty()) {
        Tell(kNoHostInFile + source + "'.");
        ++failed;
        return;
    }
    std::error_code ec;
    // The error_code overload does not throw; a failed query reads as "does not exist" and the
    // copy below then decides.
    if (fs::exists(destination, ec)) {
        Tell("The configuration file '" + displayName + "' is existing!");
        return;
    }
    // The file lands only in the configuration data folder, under the name
    // the workspace gives the device's file.
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    const fs::path target = manager ? manager->ConfigFileOf(host) : fs::path();
    // Normalising first stops dot segments from hiding the real folder: with a target in /ws/conf,
    // the destination /ws/conf/sub/../R1.config passes, while /ws/conf/../other/R1.config does
    // not.
    const bool inFolder =
        !target.empty() && fs::path(destination).lexically_normal().parent_path() == target.parent_path();
    std::string text, error;
    // The steps run left to right and stop at the first failure. Without a manager the target is
    // empty and inFolder false, so the null pointer is never used. The copy precedes the
    // registration so that the path given to the manager names a file already in place.
    if (!inFolder || !CopyFileAtomicKeepingTime(source, destination) ||
        !manager->AddDeviceFromFile({host, destination, type}, error) || !manager->Commit(error)) {
        ++failed;
        Tell("Add configuration file '" + displayName + "' failed.");
        return;
    }
    ++added;
}

// Swaps the file of one device after checking the new path and the host inside it. Each failed
// check shows its own message; only a missing manager returns false in silence.
bool CContextHelper::ReplaceConfigFile(const std::string& oldHost, int type, const char* newPath) {
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    if (!manager)
        return false;
    if (newPath == nullptr || *newPath == '\0') {
        Tell(kEmptyNewPath);
        return false;
    }
    const std::string path = newPath;
    // A bare file name is refused because it says nothing of its folder: "R1.config" fails,
    // "./R1.config" passes.
    if (path.find_first_of("/\\") == std::string::npos) {
        Tell(kInvalidNewPath);
        return false;
    }
    const std::string host = HostNameOfFile(path);
    if (host.empty()) {
        Tell(kHostNotConfigured);
        return false;
    }
    // The comparison is exact, case included, so a file whose head says "r1" is not accepted for
    // "R1". It keeps one device's configuration from replacing another's.
    if (host != oldHost) {
        Tell(kHostDiffers);
        return false;
    }
    // A replacement that fails says what failed; the workspace keeps its file.
    std::string error;
    // The result is read from the error text at the end, so a failure that left no text must be
    // given one here or it would count as success.
    if (!manager->ReplaceConfigFile(oldHost, type, path, error) && error.empty())
        error = "The configuration file of " + oldHost + " could not be replaced.";
    if (!error.empty())
        Tell(error, MB_OK | MB_ICONINFORMATION);
    return error.empty();
}

bool CContextHelper::ImportConfigFile(const std::string& device, int type) {
    if (!MayEditWorkspace())
        return false;
    // The dialog opens only after the edit right is confirmed, so nobody picks a file in vain.
    const std::string path = ChooseFile(AfxGetMainWnd());
    if (path.empty())
        return false;
    return ReplaceConfigFile(device, type, path.c_str());
}

void CContextHelper::ImportConfigFilesFromFolder(const std::vector<DeviceNameAndType>& devices,
                                                 std::string folder) {
    // An empty folder gets no slash, since that would turn relative file names into names under
    // the root.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '/';
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    if (!manager)
        return;
    int done = 0;
    for (const DeviceNameAndType& device : devices) {
        const std::string file = folder + CHostName::TransformHostName(device.name) + ".config";
        // The error is local to each turn: a device whose file cannot be added is left out of the
        // count and the loop goes on with the next.
        std::string error;
        if (manager->AddDeviceFromFile({device.name, file, device.type}, error))
            ++done;
    }
    std::string error;
    // One Commit covers the whole batch, and it is skipped when nothing was added.
    if (done > 0 && !manager->Commit(error))
        Tell(error, MB_OK | MB_ICONINFORMATION);
}

void CContextHelper::ImportConfigDelta(const char* device, CWnd* owner) {
    if (device == nullptr || owner == nullptr)
        return;
    QVFileSystem* files = GetWorkspaceFileSystem(device, 0, 0);
    if (files == nullptr)
        return;
    const fs::path delta = files->GetConfigDeltaFolder() / (CHostName::TransformHostName(device) + ".delta");
    std::error_code ec;
    // The question appears only when a delta is already there, and before the file dialog, so that
    // declining leaves the old delta untouched.
    if (fs::exists(delta, ec) && owner->MessageBox(kDeltaExists, "Warning", MB_YESNO) != IDYES)
        return;
    const std::string chosen = ChooseFile(owner);
    if (chosen.empty())
        return;
    if (!CopyFileAtomicKeepingTime(chosen, delta))
        owner->MessageBox(kDeltaCopyFailed, "Error", MB_OK | MB_ICONERROR);
}

bool CContextHelper::AfterUpdateDeviceConfigFileByLive(const std::string& device, int type,
                                                       const std::string& livePath) {
    if (AfxMessageBox(kConfirmLiveUpdate, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    std::string file = livePath;
    // An empty livePath means the device's own live file. If that lookup leaves the path empty
    // too, ReplaceConfigFile rejects it with its message for an empty path.
    if (file.empty())
        DeviceConfigFileAction(device, type).GetLiveConfigPath(file);
    if (ReplaceConfigFile(device, type, file.c_str()))
        return true;
    Tell(kLiveReplaceFailed);
    return false;
}

void CContextHelper::ViewLiveConfigFile(const std::string& device, int subType) {
    DeviceConfigFileAction(device, SubTypeOf(device, subType)).ViewLiveConfig();
}

void CContextHelper::CompareDeviceConfigFiles(const std::string& device, int type, std::intptr_t,
                                              const char* filePath) {
    // A given file preselects its own data folder as the first one.
    std::string folder;
    if (filePath != nullptr && *filePath != '\0') {
        std::error_code ec;
        folder = fs::is_directory(filePath, ec) ? std::string(filePath)
                                                : fs::path(filePath).parent_path().string();
    }
    DeviceConfigFileAction(device, type).CompareConfigs(folder.empty() ? nullptr : &folder);
}

int CContextHelper::RetrieveLiveConfig(const std::string& device, int type) {
    return SlapanelCenter::Instance()->RetrieveDeviceConfig(device, type, 0, 0) ? 1 : 0;
}

bool CContextHelper::RetrieveLiveConfigForUpdate(const std::string& device, int type) {
    return SlapanelCenter::Instance()->RetrieveDeviceConfig(device, type, 2, 0);
}

// The parameters are ignored: every device gets the file system of the current network. The result
// is null while no network is open, so callers must test it.
QVFileSystem* CContextHelper::GetWorkspaceFileSystem(const std::string&, int, std::intptr_t) {
    CNetworkBase* network = QVRoot::Instance()->GetCurrentNetwork();
    return network ? network->GetFileSystem() : nullptr;
}

bool CContextHelper::RemoveDevices(const char* device, std::intptr_t, bool report) {
    // Only the two together block the removal; offline work on an unshared workspace goes on.
    if (QVEnvironment::Instance()->IsOffline() && QVEnvironment::Instance()->IsShareWorkspace()) {
        Tell(kOffline);
        return false;
    }
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    if (!manager || device == nullptr || !MayEditWorkspace())
        return false;
    CWnd* main = AfxGetMainWnd();
    if (SlapanelCenter::Instance()->IsLiveTaskRunning(main ? main->GetSafeHwnd() : nullptr, 1))
        return false;
    // The confirmation comes after the other checks, so the user is asked only when the removal
    // can be tried.
    if (AfxMessageBox(kConfirmRemove, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    std::string error;
    const bool removed = manager->RemoveDevices({device}, error);
    // With report false only the manager's error is held back; the offline message and the
    // confirmation still appear.
    if (report && !error.empty())
        Tell(error, MB_OK | MB_ICONINFORMATION);
    return removed;
}

void CContextHelper::ChangeDeviceSubType(unsigned id, const std::string& device) {
    if (QVRoot::Instance()->GetCurrentNetwork() == nullptr)
        return;
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    if (!manager)
        return;
    std::string error;
    // The subtype must have been stored under this id beforehand, otherwise 0 is passed on as the
    // new type.
    if (!manager->ChangeDeviceType({device, {}, GetChangeTypeEntry(id)}, error))
        Tell(error, MB_OK | MB_ICONINFORMATION);
}

} // namespace centres
