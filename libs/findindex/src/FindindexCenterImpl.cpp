// The full-text search centre and its registration.
#include "findindex/FindindexCenterImpl.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"

#include <QCoreApplication>

namespace findindex {
namespace fs = std::filesystem;

namespace {

// What the workspace knows of each device, read on the main thread so that
// the worker never touches the live topology.
DeviceWords ReadDeviceWords(const CBaseline& workspace) {
    DeviceWords words;
    const GlobalDevstock* topo = workspace.GetGNI();
    if (!topo)
        return words;
    // A device "r1" is filed under "R1", and its text starts with the name as written, followed by
    // its addresses, each after one space. Null addresses are left out. Two devices whose names
    // differ only in case share one key, and the later one's text replaces the earlier's.
    for (const TopoDevice& device : topo->GetDevices()) {
        std::string text = device.getName();
        if (!device.getManageIP().isNull())
            text += ' ' + device.getManageIP().textForm();
        for (const TopoInterface& iface : topo->GetInterfaces(device.getName())) {
            if (!iface.ip.isNull())
                text += ' ' + iface.ip.unmaskedAddress().textForm();
            for (const IpLocation& secondary : iface.secondaryIps)
                text += ' ' + secondary.unmaskedAddress().textForm();
        }
        words[StlHelper::toUpper(device.getName())] = std::move(text);
    }
    return words;
}

// Empty when the workspace has no file system. Callers take an empty folder to mean that there is
// nowhere to keep an index, and give up.
fs::path IndexFolderOf(const CBaseline& workspace) {
    const QVFileSystem* files = workspace.GetFileSystem();
    return files ? files->GetRootFolder() / kIndexFolder : fs::path();
}

void OnOpened(CBaseline* workspace) {
    FindindexCenterImpl::GetInstance()->OnWorkspaceOpened(workspace);
}
void OnClosing(CBaseline* workspace) {
    FindindexCenterImpl::GetInstance()->OnWorkspaceClosing(workspace);
}

} // namespace

// --- FindindexCenterImpl ----------------------------------------------------------

FindindexCenterImpl* FindindexCenterImpl::GetInstance() {
    static FindindexCenterImpl instance;
    return &instance;
}

// The hooks are plain functions without an object, so they come back through GetInstance. The
// constructor itself must not do that, as the static is still being built, and so it calls
// OnWorkspaceOpened directly.
FindindexCenterImpl::FindindexCenterImpl() {
    QVRootImpl::AddOpenHook(&OnOpened, &OnClosing);
    // The module may come in after the workspace opened.
    if (CBaseline::Instance())
        OnWorkspaceOpened(CBaseline::Instance());
}

FindindexCenterImpl::~FindindexCenterImpl() {
    OnDestroy();
}

void FindindexCenterImpl::OnDestroy() {
    std::shared_ptr<MapIndexer> indexer;
    {
        // The indexer is taken out under the lock but stopped outside it: Stop joins the worker,
        // which may take a while, and other callers need not wait for m_lock meanwhile.
        std::lock_guard lock(m_lock);
        indexer = std::move(m_indexer);
    }
    if (indexer)
        indexer->Stop();
}

void FindindexCenterImpl::OnWorkspaceOpened(CBaseline* workspace) {
    if (!workspace)
        return;
    int request = 0;
    {
        std::lock_guard lock(m_lock);
        // Each opening and closing raises the number, and a queued opening runs only while its own
        // number is still the latest. Opening (1) and then closing (2) before the event loop turns
        // leaves the queued call with 1 against 2, so it does nothing.
        request = ++m_openRequest;
    }
    // The index opens once the opening (and start-up) has finished, so that
    // neither waits for it.
    QCoreApplication* app = QCoreApplication::instance();
    // No application means no event loop to queue to, so the index opens within this call.
    if (!app) {
        OpenCurrentWorkspace();
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [this, request] {
            {
                std::lock_guard lock(m_lock);
                if (request != m_openRequest)
                    return; // closed, or another workspace opened since
            }
            OpenCurrentWorkspace();
        },
        Qt::QueuedConnection);
}

void FindindexCenterImpl::OnWorkspaceClosing(CBaseline*) {
    std::shared_ptr<MapIndexer> indexer;
    {
        std::lock_guard lock(m_lock);
        // Voids an opening still in the queue. The cleared folder makes StartWorker, WriteState
        // and StopIndexing refuse until a folder is set again.
        ++m_openRequest;
        m_folder.clear();
        indexer = std::move(m_indexer);
    }
    if (indexer)
        indexer->Stop();
}

void FindindexCenterImpl::OpenCurrentWorkspace() {
    CBaseline* workspace = CBaseline::Instance();
    const fs::path folder = workspace ? IndexFolderOf(*workspace) : fs::path();
    if (folder.empty())
        return;
    {
        // The folder is set before WriteState and StartWorker run, since both read it. They also
        // take m_lock themselves, so it has to be free again by then.
        std::lock_guard lock(m_lock);
        if (m_folder == folder && m_indexer)
            return;
        m_folder = folder;
    }
    CConf state((folder / kStateFile).string());
    // A workspace is indexed until the engineer turns it off.
    if (!state.HasKey(kStateSection, kStateKey))
        WriteState(true);
    // A missing key reads as 1, so a workspace seen for the first time starts its worker here.
    if (state.GetIntValue(kStateSection, kStateKey, 1) != 0)
        StartWorker(*workspace);
}

// Holds m_lock throughout, so two callers cannot start two workers on one folder. A worker already
// running is given another full pass instead. The workspace's live topology is read here, on the
// caller's thread.
bool FindindexCenterImpl::StartWorker(CBaseline& workspace) {
    std::lock_guard lock(m_lock);
    if (m_folder.empty())
        return false;
    if (m_indexer && m_indexer->IsRunning()) {
        m_indexer->QueueFullPass();
        return true;
    }
    IndexerSetup setup;
    setup.indexFolder = m_folder;
    if (const QVFileSystem* files = workspace.GetFileSystem())
        for (int kind : {1, 2})
            for (const fs::path& maps : files->GetDocumentFolders(kind))
                setup.mapFolders.push_back(maps);
    // Maps saved by the engineer outside a workspace land in the user's folder.
    setup.mapFolders.push_back(QVFileSystem::GetCurrentUserFolder() / "Maps");
    setup.devices = ReadDeviceWords(workspace);
    auto indexer = std::make_shared<MapIndexer>(std::move(setup));
    // m_indexer is set only after a successful start, so an indexer whose database would not open
    // is never kept.
    if (!indexer->Start())
        return false;
    m_indexer = std::move(indexer);
    return true;
}

// Copies the folder under m_lock and writes without it, so callers must not hold the lock. Does
// nothing while no folder is set.
void FindindexCenterImpl::WriteState(bool on) const {
    fs::path folder;
    {
        std::lock_guard lock(m_lock);
        folder = m_folder;
    }
    if (folder.empty())
        return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    CConf((folder / kStateFile).string()).SetValue(kStateSection, kStateKey, on ? 1 : 0);
}

// Works with indexing turned off too: the searcher then gets a null indexer and reads the rows
// already stored. Null is returned when there is no index folder or the database does not open.
IFullSearcher* FindindexCenterImpl::CreateSearcher() {
    fs::path database;
    std::shared_ptr<MapIndexer> indexer;
    {
        std::lock_guard lock(m_lock);
        if (m_folder.empty() && CBaseline::Instance() == nullptr)
            return nullptr;
        if (m_folder.empty())
            m_folder = IndexFolderOf(*CBaseline::Instance());
        if (m_folder.empty())
            return nullptr;
        database = m_folder / MapIndexStore::kDatabaseName;
        indexer = m_indexer;
    }
    std::error_code ec;
    // SQLite creates a missing file but not its folder.
    fs::create_directories(database.parent_path(), ec);
    auto searcher = std::make_unique<MapFullSearcher>(database, std::move(indexer));
    // Ownership passes to the caller, who gives it back through ReleaseSearcher. A searcher that
    // did not open is deleted here by the unique_ptr.
    return searcher->IsOpen() ? searcher.release() : nullptr;
}

void FindindexCenterImpl::ReleaseSearcher(IFullSearcher* searcher) {
    delete searcher;
}

void FindindexCenterImpl::PauseIndexing() {
    std::lock_guard lock(m_lock);
    if (m_indexer)
        m_indexer->Pause();
}

void FindindexCenterImpl::ResumeIndexing() {
    std::lock_guard lock(m_lock);
    if (!m_indexer)
        return;
    // The new device words go in before the worker is let go, so the next package it reads already
    // uses them.
    if (const CBaseline* workspace = CBaseline::Instance())
        m_indexer->SetDevices(ReadDeviceWords(*workspace));
    m_indexer->Resume();
}

// True means that the package was queued, not that it has been read; WaitUntilIdle waits for that.
// False when the kind is not a map, the path is empty or no worker is running.
bool FindindexCenterImpl::UpdateIndex(int kind, const CQVIndexKey& key) {
    if (kind != kCategoryMap || key.path.empty())
        return false;
    std::lock_guard lock(m_lock);
    if (!m_indexer || !m_indexer->IsRunning())
        return false;
    // The package is read with what the workspace knows of its devices now.
    if (const CBaseline* workspace = CBaseline::Instance())
        m_indexer->SetDevices(ReadDeviceWords(*workspace));
    m_indexer->QueuePackage(key.path);
    return true;
}

bool FindindexCenterImpl::StopIndexing() {
    std::shared_ptr<MapIndexer> indexer;
    {
        std::lock_guard lock(m_lock);
        if (m_folder.empty())
            return false;
        indexer = std::move(m_indexer);
    }
    if (indexer)
        indexer->Stop();
    // Written even if no worker was running, so that the next opening of this workspace leaves
    // indexing off.
    WriteState(false);
    return true;
}

bool FindindexCenterImpl::StartIndexing() {
    CBaseline* workspace = CBaseline::Instance();
    if (!workspace)
        return false;
    {
        std::lock_guard lock(m_lock);
        if (m_folder.empty())
            m_folder = IndexFolderOf(*workspace);
    }
    // The choice is stored first and stays on even when the worker then fails to start.
    WriteState(true);
    return StartWorker(*workspace);
}

bool FindindexCenterImpl::IsIndexing() const {
    std::lock_guard lock(m_lock);
    return m_indexer && m_indexer->IsRunning();
}

bool FindindexCenterImpl::WaitUntilIdle(int timeoutMs) {
    std::shared_ptr<MapIndexer> indexer;
    {
        std::lock_guard lock(m_lock);
        // Waiting goes on without m_lock, because on the main thread it runs events, and a queued
        // opening among them takes the same lock. No indexer counts as idle.
        indexer = m_indexer;
    }
    return !indexer || indexer->WaitUntilIdle(timeoutMs);
}

} // namespace findindex
