// Local workspaces: listing, creating, importing, opening and closing them,
// and the open workspace with its topology. Opening installs the topology as
// the current one and tells the listeners (settings store, groups).
#include "benchbase/Baseline.h"
#include "benchbase/PathletManager.h"
#include "benchbase/WorkspaceUse.h"

#include "corelib/FileCopy.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/NetworkImport.h"
#include "netprims/DataFolder.h"
#include "netprims/DeviceSetting.h"
#include "topostore/Topostore.h"
#include "topostore/WorkspaceDb.h"

#include <log4cpp/Category.hh>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace fs = std::filesystem;

namespace {
log4cpp::Category& logger() {
    return log4cpp::Category::getInstance("benchbase");
}

// Guards g_root, g_hooks and the handover of the open workspace. It is not recursive and
// CBaseline::Instance takes it, so it is held only to copy or swap something and is released
// before hooks run or a workspace is closed.
std::mutex g_rootLock;
QVRootImpl* g_root = nullptr;
// Pairs of an open hook and a close hook, either of which may be null. Opening runs them in the
// order they were added, closing in reverse.
std::vector<std::pair<QVRootImpl::Hook, QVRootImpl::Hook>> g_hooks;

fs::path workspacesFolder() {
    return QVFileSystem::GetCurrentUserFolder() / "Workspaces";
}

// Compares names without regard to case, so "Lab" and "LAB" are the same. The sizes are compared
// first because std::equal reads b as far as a reaches, and the cast is needed because tolower is
// undefined for negative char values.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Fills info from the settings in the folder's database. False means the database did not open,
// and GetBaselineList then passes over the folder. Missing settings are no failure: the name falls
// back to the folder's own name, the description to an empty text and the guid to a default one.
bool readInfo(const fs::path& folder, BaselineInfo& info) {
    std::string error;
    auto db = WorkspaceDb::Open((folder / WorkspaceDb::kFileName).string(), false, error);
    if (!db) {
        return false;
    }
    info.folder = folder;
    info.name = db->GetSetting("name").value_or(folder.filename().string());
    info.description = db->GetSetting("description").value_or("");
    QVGuid2 guid;
    if (auto g = db->GetSetting("guid")) {
        guid.FromString(*g);
    }
    info.guid = guid;
    return true;
}
} // namespace

// --- CProject / CNetworkBase ----------------------------------------------------

CProject* CProject::Instance() {
    CBaseline* b = CBaseline::Instance();
    return b ? b->GetProject() : nullptr;
}

GlobalDevstock* CNetworkBase::GetGNI() const {
    return m_owner.GetGNI();
}
QVFileSystem* CNetworkBase::GetFileSystem() const {
    return m_owner.GetFileSystem();
}
fs::path CNetworkBase::GetRootDir() const {
    return m_owner.GetFolder();
}
WorkspaceDb* CNetworkBase::GetAdoDB() const {
    return m_owner.GetDB();
}
CProject* CNetworkBase::GetCurrentProject() const {
    return m_owner.GetProject();
}
bool CNetworkBase::Rebuild(bool, void*, void*) {
    return m_owner.RebuildLinks();
}

// --- CBaseline --------------------------------------------------------------------

CBaseline::CBaseline()
    : m_topo(std::make_shared<GlobalDevstock>()), m_network(*this), m_project(QVGuid2(), "") {}

CBaseline::~CBaseline() = default;

// The manager is made on the first call, so "paths.xml" is read only once somebody asks for paths.
// It takes its folder from m_info, which Load has to fill first, and it is destroyed with the
// workspace.
PathletManager* CBaseline::GetPathletManager() {
    if (!m_pathlets)
        m_pathlets = std::make_unique<PathletManager>(m_info.folder);
    return m_pathlets.get();
}

CBaseline* CBaseline::Instance() {
    // The lock covers only the lookup. The pointer returned is good until the workspace is closed,
    // so callers should not keep it beyond that.
    std::lock_guard lock(g_rootLock);
    return g_root ? g_root->GetCurrentBaseline() : nullptr;
}

// Builds the whole workspace in a local object and touches nothing global, so a failed load cannot
// disturb a workspace that is already open. On failure it returns null with the reason in error;
// installing the result is left to OpenBaselineFolder.
std::unique_ptr<CBaseline> CBaseline::Load(const fs::path& folder, std::string& error) {
    const fs::path dbPath = folder / WorkspaceDb::kFileName;
    std::error_code ec;
    if (!fs::is_regular_file(dbPath, ec)) {
        error = "The folder \"" + folder.string() + "\" holds no workspace.";
        return nullptr;
    }
    std::unique_ptr<CBaseline> b(new CBaseline());
    b->m_db = WorkspaceDb::Open(dbPath.string(), false, error);
    if (!b->m_db) {
        return nullptr;
    }
    if (!readInfo(folder, b->m_info)) {
        error = "Cannot read the workspace in \"" + folder.string() + "\".";
        return nullptr;
    }
    b->m_project = CProject(b->m_info.guid, b->m_info.name);
    b->m_fs = std::make_shared<QVFileSystem>(folder, b->m_info.guid.ToString());
    if (!b->m_db->LoadTopology(*b->m_topo)) {
        error = "Cannot read the topology of the workspace: " + QVLastError::Instance()->GetLastErrorText();
        return nullptr;
    }
    return b;
}

// Reads the stored topology into a new object instead of refilling the old one. A failed read
// leaves the old topology in place, and whoever still shares the old one keeps a consistent
// picture.
bool CBaseline::ReloadTopology() {
    auto fresh = std::make_shared<GlobalDevstock>();
    if (!m_db->LoadTopology(*fresh)) {
        return false;
    }
    m_topo = fresh;
    // The process-wide topology has to move together with m_topo; otherwise the interface lookups
    // installed by OpenBaselineFolder would go on answering from the old one.
    SetCurrentGlobalDevstock(m_topo);
    return true;
}

bool CBaseline::RebuildLinks() {
    if (!m_db || !m_fs)
        return false;
    // An import without files: the devices stay as they are, the links are
    // derived afresh from their interfaces and the tables kept in the
    // workspace's data folder.
    const QVDataFolder folder(m_fs->GetConfigFileFolder().string(), "Current");
    // The import writes to a separate object, so m_topo stays as it was until ApplyTopology has
    // saved the result.
    GlobalDevstock result;
    NetworkImport::Import(*m_topo, {}, folder, result);
    if (!ApplyTopology(result))
        return false;
    // ApplyTopology has replaced m_topo by now, so these counts are those of the rebuilt topology.
    logger().info("rebuilt the topology of %s: %zu devices, %zu links", m_info.name.c_str(),
                  m_topo->GetDevices().size(), m_topo->GetLinks().size());
    return true;
}

// The steps run strictly in this order, each only if the one before succeeded. What ends up in
// memory is read back from the database, not copied from topo. On false, m_topo is still the old
// object.
bool CBaseline::ApplyTopology(const GlobalDevstock& topo) {
    return m_db && m_db->SaveTopology(topo) && ReloadTopology();
}

// Changes one device in place, without the full save and reload of ApplyTopology. The database is
// written first, so a failed save leaves memory untouched; the device must already be in the
// topology, as this never adds one.
bool CBaseline::UpdateDevice(const TopoDevice& device, std::string& error) {
    if (!m_db) {
        error = "no workspace database is open.";
        return false;
    }
    if (!m_topo->HasDevice(device.name)) {
        error = "the device \"" + device.name + "\" is no longer in the workspace.";
        return false;
    }
    if (!m_db->UpdateDevice(device, error)) {
        logger().warn("device %s not saved: %s", device.name.c_str(), error.c_str());
        return false;
    }
    m_topo->UpdateDevice(device);
    return true;
}

bool CBaseline::SetDescription(const std::string& description) {
    // The copy in memory follows only after the database has taken the text, so the two agree when
    // the write fails.
    if (!m_db || !m_db->SetSetting("description", description))
        return false;
    m_info.description = description;
    return true;
}

bool CBaseline::UpdateInterfaceDescription(const std::string& device, const std::string& iface,
                                           const std::string& description, std::string& error) {
    if (!m_db) {
        error = "no workspace database is open.";
        return false;
    }
    const auto found = m_topo->FindInterface(device, iface);
    if (!found) {
        error = "the interface \"" + device + " " + iface + "\" is no longer in the workspace.";
        return false;
    }
    // The store knows the interface by the name it was stored under.
    if (!m_db->UpdateInterfaceDescription(found->deviceName, found->name, description, error)) {
        logger().warn("interface %s %s not saved: %s", device.c_str(), iface.c_str(), error.c_str());
        return false;
    }
    m_topo->UpdateInterfaceDescription(device, iface, description);
    return true;
}

// --- QVRootImpl ---------------------------------------------------------------------

QVRootImpl* QVRootImpl::Instance() {
    std::lock_guard lock(g_rootLock);
    // The root is made on first use. After Destroy, another call makes a new one, while the hooks
    // in g_hooks stay registered.
    if (!g_root) {
        g_root = new QVRootImpl();
    }
    return g_root;
}

// The pointer is fetched under the lock but the workspace is closed without it, because
// CloseCurrentBaseline takes the same lock and would otherwise deadlock.
void QVRootImpl::Destroy() {
    QVRootImpl* root = nullptr;
    {
        std::lock_guard lock(g_rootLock);
        root = g_root;
    }
    if (root) {
        root->CloseCurrentBaseline();
        std::lock_guard lock(g_rootLock);
        delete g_root;
        g_root = nullptr;
    }
}

// Only records the pair. Hooks added while a workspace is open miss that opening but are still
// called when it closes.
void QVRootImpl::AddOpenHook(Hook onOpen, Hook onClose) {
    std::lock_guard lock(g_rootLock);
    g_hooks.emplace_back(onOpen, onClose);
}

std::vector<BaselineInfo> QVRootImpl::GetBaselineList() const {
    return GetBaselineList(workspacesFolder());
}

std::vector<BaselineInfo> QVRootImpl::GetBaselineList(const fs::path& root) {
    std::vector<BaselineInfo> out;
    std::error_code ec;
    // With the error code passed, a root folder that does not exist yields an empty list instead
    // of an exception.
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        BaselineInfo info;
        if (entry.is_directory() && readInfo(entry.path(), info)) {
            out.push_back(info);
        }
    }
    // The order is by character value, so case matters here: "Zeta" comes before "alpha".
    std::sort(out.begin(), out.end(),
              [](const BaselineInfo& a, const BaselineInfo& b) { return a.name < b.name; });
    return out;
}

// A workspace counts as a project of its own, with the same id and name, so the list normally
// holds one entry.
std::vector<CProject> QVRootImpl::GetProjectList(const QVGuid2& baseline) const {
    std::vector<CProject> out;
    for (const auto& info : GetBaselineList()) {
        if (info.guid == baseline) {
            out.emplace_back(info.guid, info.name);
        }
    }
    // An open workspace may lie outside the user's workspaces folder, where the listing does not
    // see it; it is then answered from m_current.
    if (out.empty() && m_current && m_current->GetGuid() == baseline) {
        out.emplace_back(baseline, m_current->GetName());
    }
    return out;
}

bool QVRootImpl::IsExistBaseline(const std::string& name) const {
    const auto list = GetBaselineList();
    return std::any_of(list.begin(), list.end(),
                       [&](const BaselineInfo& b) { return sameName(b.name, name); });
}

bool QVRootImpl::CreateBaseline(const QVGuid2& id, const std::string& name, const std::string& description,
                                const char*, void*, void*, int) {
    if (!id.IsValid() || name.empty()) {
        return SetQVErrorFalse("A workspace needs a name and an identifier.");
    }
    if (IsExistBaseline(name)) {
        return SetQVErrorFalse(
            "The workspace of the same name already exists. Please enter a different name.");
    }
    // The folder is named after the id, not the name, so the name need not be a valid file name.
    const fs::path folder = workspacesFolder() / id.ToString();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return SetQVErrorFalse("Cannot create the workspace folder \"" + folder.string() +
                               "\": " + ec.message());
    }
    QVFileSystem(folder, id.ToString()).CreateBaselineFolders();
    std::string error;
    {
        // The inner scope closes this database before OpenBaselineFolder opens it again.
        auto db = WorkspaceDb::Open((folder / WorkspaceDb::kFileName).string(), true, error);
        if (!db || !db->SetSetting("name", name) || !db->SetSetting("description", description) ||
            !db->SetSetting("guid", id.ToString())) {
            // Open reports through error, but SetSetting is not given it, so an empty error means
            // the reason has to come from the last error.
            return SetQVErrorFalse(error.empty() ? QVLastError::Instance()->GetLastErrorText() : error);
        }
    }
    logger().info("created workspace %s", name.c_str());
    return OpenBaselineFolder(folder);
}

// Copies a workspace folder in under a new id and name but does not open it; the caller does that
// with newId. As newId is set before the copying starts, it means something only when the result
// is true.
bool QVRootImpl::ImportBaseline(const fs::path& from, const std::string& name, QVGuid2& newId) {
    if (IsExistBaseline(name)) {
        return SetQVErrorFalse(
            "The workspace of the same name already exists. Please enter a different name.");
    }
    newId = QVGuid2::GenerateGuid();
    const fs::path folder = workspacesFolder() / newId.ToString();
    std::error_code ec;
    // Only the parent is made here; the folder itself is left to the copy.
    fs::create_directories(folder.parent_path(), ec);
    CopyKeepingTimes(from, folder, fs::copy_options::recursive, ec);
    if (ec) {
        fs::remove_all(folder, ec);
        return SetQVErrorFalse("Cannot copy the workspace from \"" + from.string() + "\".");
    }
    std::string error;
    auto db = WorkspaceDb::Open((folder / WorkspaceDb::kFileName).string(), false, error);
    // The copied database still carries the name and guid of its source. Both are replaced, since
    // OpenBaseline finds a workspace by its guid and two with the same one could not be told
    // apart.
    if (!db || !db->SetSetting("name", name) || !db->SetSetting("guid", newId.ToString())) {
        // The database is closed before its folder is removed, because Windows does not delete a
        // file that is held open.
        db.reset();
        fs::remove_all(folder, ec);
        return SetQVErrorFalse(error.empty() ? "Cannot write the copied workspace." : error);
    }
    return true;
}

bool QVRootImpl::OpenBaseline(const QVGuid2& id) {
    for (const auto& info : GetBaselineList()) {
        if (info.guid == id) {
            return OpenBaselineFolder(info.folder);
        }
    }
    return SetQVErrorFalse("The workspace does not exist.");
}

// Makes the workspace in the folder the current one. The new one is loaded before the old one is
// closed, so a folder that cannot be read leaves the engineer in the workspace that was open.
bool QVRootImpl::OpenBaselineFolder(const fs::path& folder) {
    std::string error;
    auto baseline = CBaseline::Load(folder, error);
    if (!baseline) {
        logger().error("cannot open workspace %s: %s", folder.string().c_str(), error.c_str());
        return SetQVErrorFalse(error);
    }
    // A refused close has already set the last error; the freshly loaded workspace is simply
    // dropped.
    if (!CloseCurrentBaseline()) {
        return false;
    }
    {
        std::lock_guard lock(g_rootLock);
        m_current = std::move(baseline);
    }
    // The global topology, file system and interface source are installed before the open hooks
    // run, so hooks can already use them.
    SetCurrentGlobalDevstock(m_current->GetGNIShared());
    QVFileSystem::SetCurrBaselineFileSystem(m_current->GetFileSystemShared());
    // The source captures nothing and asks for the current topology at each call, so it keeps
    // working after ReloadTopology swaps it. The shared pointer keeps that topology alive during
    // the lookup, and out is left alone when the interface is not found.
    InterfaceSetting::setSource([](const std::string& dev, const std::string& ifName, InterfaceSetting& out) {
        auto topo = GetCurrentGlobalDevstockShared();
        auto i = topo ? topo->FindInterface(dev, ifName) : std::nullopt;
        if (!i) {
            return false;
        }
        out.deviceName = i->deviceName;
        out.interfaceName = i->name;
        out.description = i->description;
        out.ip = i->ip;
        out.mac = i->mac;
        out.bandwidthKbps = i->bandwidthKbps;
        out.shutdown = i->shutdown;
        return true;
    });
    std::vector<std::pair<Hook, Hook>> hooks;
    {
        std::lock_guard lock(g_rootLock);
        // Hooks run from a copy without the lock, so they may call CBaseline::Instance or
        // AddOpenHook themselves.
        hooks = g_hooks;
    }
    for (auto& [open, close] : hooks) {
        if (open) {
            open(m_current.get());
        }
    }
    logger().info("opened workspace %s (%zu devices)", m_current->GetName().c_str(),
                  m_current->GetGNI()->DeviceCount());
    return true;
}

fs::path QVRootImpl::SampleWorkspaceFolder() {
    return QVFileSystem::GetSystemRootFolder() / "samples" / "workspace";
}

bool QVRootImpl::OpenSampleWorkspace() {
    const std::string name = "Sample Network";
    // A sample imported earlier is opened again with whatever was changed in it; the import
    // happens only when no workspace has that name.
    for (const auto& info : GetBaselineList()) {
        if (sameName(info.name, name)) {
            return OpenBaselineFolder(info.folder);
        }
    }
    QVGuid2 id;
    if (!ImportBaseline(SampleWorkspaceFolder(), name, id)) {
        return false;
    }
    return OpenBaseline(id);
}

bool QVRootImpl::IsVadCanBeClean(const QVGuid2& id, bool ask) const {
    return IsKomCanBeClean(id, ask);
}

// Neither the id nor the flag is looked at: long work registered anywhere in the process makes the
// answer no.
bool QVRootImpl::IsKomCanBeClean(const QVGuid2&, bool) const {
    return !WorkspaceUse::InUse();
}

bool QVRootImpl::CloseCurrentBaseline(bool, bool, void*) {
    // Closing with nothing open counts as success, which lets OpenBaselineFolder call this
    // unconditionally.
    if (!m_current) {
        return true;
    }
    // Even a forced close leaves the data to the work still reading it.
    if (WorkspaceUse::InUse()) {
        logger().warn("workspace %s not closed: in use by %s", m_current->GetName().c_str(),
                      WorkspaceUse::What().c_str());
        return SetQVErrorFalse("The workspace is in use by " + WorkspaceUse::What() + ".");
    }
    std::vector<std::pair<Hook, Hook>> hooks;
    {
        std::lock_guard lock(g_rootLock);
        hooks = g_hooks;
    }
    // Close hooks run last added first, while the workspace and its globals are still in place, so
    // a later listener can let go before the ones it builds on.
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        if (it->second) {
            it->second(m_current.get());
        }
    }
    InterfaceSetting::setSource(nullptr);
    SetCurrentGlobalDevstock(nullptr);
    QVFileSystem::SetCurrBaselineFileSystem(nullptr);
    logger().info("closed workspace %s", m_current->GetName().c_str());
    // Declared outside the locked scope so that the workspace is destroyed after the lock is
    // released. From the move on, CBaseline::Instance returns null.
    std::unique_ptr<CBaseline> old;
    {
        std::lock_guard lock(g_rootLock);
        old = std::move(m_current);
    }
    return true;
}

// --- QVRoot ------------------------------------------------------------------------------

QVRoot* QVRoot::Instance() {
    static QVRoot root;
    return &root;
}

CNetworkBase* QVRoot::GetCurrentNetwork() const {
    CBaseline* b = CBaseline::Instance();
    return b ? b->GetNetwork() : nullptr;
}
