// The data folders of the open workspace. The configuration folder is the
// workspace's own file folder; the live folder and the user's folders are
// data sets under the workspace; a map keeps its own folder beside its file.
#include "dataport/QVDataFolderManager.h"

#include "benchbase/Baseline.h"
#include "corelib/QVFileSystem.h"

#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {
// Caches the data folders of the open workspace in a fixed order: configuration, baseline, live,
// then the user's own. Each access to the list takes g_lock and calls EnsureLoaded, which rebuilds
// it when the workspace root has changed, and a hook on the workspace empties it through Reset.
// The list owns its folders, so the raw pointers handed out end with the next Reset or rebuild.
// Map folders stay outside the list and are shared with their caller.
std::mutex g_lock;
constexpr const char* kConfigName = "Configuration";
constexpr const char* kBaselineName = "Baseline";
constexpr const char* kLiveName = QVFileSystem::kLiveDataSet;

void onOpen(CBaseline*) {
    QVDataFolderManager::Instance()->Reset();
}
// The comma expression registers the hook while the static objects are initialized and then yields
// true for the constant.
const bool g_hooked = (QVRootImpl::AddOpenHook(&onOpen, &onOpen), true);
} // namespace

QVDataFolderManager* QVDataFolderManager::Instance() {
    (void)g_hooked;
    static QVDataFolderManager manager;
    return &manager;
}

// Clearing m_root as well makes the next EnsureLoaded rebuild the list even if the same workspace
// is opened again. Pointers given out earlier are invalid afterwards.
void QVDataFolderManager::Reset() {
    std::lock_guard lock(g_lock);
    m_folders.clear();
    m_root.clear();
}

// The caller must hold g_lock. The function does not lock it itself, because a std::mutex cannot
// be locked twice by one thread.
void QVDataFolderManager::EnsureLoaded() {
    QVFileSystem* fsys = GetCurrBaselineFileSystem();
    const std::string root = fsys ? fsys->GetRootFolder().string() : std::string();
    // The list is kept when the root is the same and either folders are loaded or no workspace is
    // open. With no workspace both roots are empty, so the call returns at once.
    if (root == m_root && (!m_folders.empty() || root.empty())) {
        return;
    }
    m_folders.clear();
    m_root = root;
    if (!fsys) {
        return;
    }
    const std::string config = fsys->GetConfigFileFolder().string();
    // The getters read the first three folders by index: 0 configuration, 1 baseline, 2 live. A
    // new folder has to come after them.
    m_folders.push_back(std::make_unique<QVDataFolder>(config, kConfigName));
    // A local workspace's baseline is its configuration folder.
    m_folders.push_back(std::make_unique<QVDataFolder>(config, kBaselineName));
    m_folders.push_back(std::make_unique<QVDataFolder>(fsys->GetLiveDataFolder().string(), kLiveName));
    std::error_code ec;
    // With the error code, a missing DataSet folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(fsys->GetRootFolder() / "DataSet", ec)) {
        const std::string name = entry.path().filename().string();
        // The live folder was added above and would otherwise appear twice.
        if (entry.is_directory() && name != kLiveName) {
            m_folders.push_back(std::make_unique<QVDataFolder>((entry.path() / "Data").string(), name));
        }
    }
}

QVDataFolder* QVDataFolderManager::GetConfigDataFolder() {
    std::lock_guard lock(g_lock);
    EnsureLoaded();
    // The list is empty only when no workspace is open, and the result is then null.
    return m_folders.empty() ? nullptr : m_folders[0].get();
}

QVDataFolder* QVDataFolderManager::GetBaselineDataFolder() {
    std::lock_guard lock(g_lock);
    EnsureLoaded();
    return m_folders.size() < 2 ? nullptr : m_folders[1].get();
}

QVDataFolder* QVDataFolderManager::GetLiveDataFolder() {
    std::lock_guard lock(g_lock);
    EnsureLoaded();
    return m_folders.size() < 3 ? nullptr : m_folders[2].get();
}

bool QVDataFolderManager::GetMapDataFolder(std::shared_ptr<QVDataFolder>& out,
                                           const std::string& mapFullFileName) {
    out = LoadMapDataFolder(mapFullFileName);
    return out != nullptr;
}

// Builds a new object on every call, so Reset does not affect it. For maps/site.map the folder is
// maps/site.map.data and the display name is site; keeping the full file name in the path
// separates maps that differ only in extension.
std::shared_ptr<QVDataFolder> QVDataFolderManager::LoadMapDataFolder(const std::string& mapFullFileName) {
    if (mapFullFileName.empty()) {
        return nullptr;
    }
    const fs::path map(mapFullFileName);
    return std::make_shared<QVDataFolder>((map.parent_path() / (map.filename().string() + ".data")).string(),
                                          map.stem().string());
}

// Compares normalized text without consulting the disk, so a/./b equals a/b but a symbolic link is
// not resolved. Configuration and baseline share one path, and the search returns the
// configuration folder.
QVDataFolder* QVDataFolderManager::GetDataFolderByPath(const std::string& path) {
    std::lock_guard lock(g_lock);
    EnsureLoaded();
    const fs::path wanted = fs::path(path).lexically_normal();
    for (const auto& f : m_folders) {
        if (fs::path(f->GetPath()).lexically_normal() == wanted ||
            fs::path(f->GetDataFolderPath()).lexically_normal() == wanted) {
            return f.get();
        }
    }
    return nullptr;
}

bool QVDataFolderManager::AddLocalFolder(const std::string& name, QVDataFolder*& out) {
    out = nullptr;
    std::string message;
    if (!QVDataFolder::CheckIsValidName(name, message)) {
        return false;
    }
    std::lock_guard lock(g_lock);
    // Loads first, so that the name is compared with the folders of the workspace that is open
    // now, the three built-in names included.
    EnsureLoaded();
    QVFileSystem* fsys = GetCurrBaselineFileSystem();
    if (!fsys) {
        return false;
    }
    for (const auto& f : m_folders) {
        if (f->GetDisplayName() == name) {
            return false;
        }
    }
    const fs::path folder = fsys->GetDataSetSubFolder(name, "Data");
    std::error_code ec;
    // A folder that already exists on disk is not an error and is taken over as it is.
    fs::create_directories(folder, ec);
    if (ec) {
        return false;
    }
    // Appending keeps the three fixed indexes valid.
    m_folders.push_back(std::make_unique<QVDataFolder>(folder.string(), name));
    out = m_folders.back().get();
    return true;
}

std::vector<QVDataFolder*> QVDataFolderManager::GetAllDataFolders() {
    std::lock_guard lock(g_lock);
    EnsureLoaded();
    std::vector<QVDataFolder*> out;
    for (const auto& f : m_folders) {
        out.push_back(f.get());
    }
    return out;
}
