// Workspaces on this machine: the root that lists, creates, opens and closes
// them, and the open workspace (baseline) with its network and project.
// A local workspace is a folder holding "workspace.db" and the data folders.
#pragma once

#include "corelib/QVGuid2.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GlobalDevstock;
class TopoDevice;
class QVFileSystem;
class WorkspaceDb;
class CBaseline;
class PathletManager;

// One project of a workspace (the original keeps several; a local workspace has one).
class CProject {
public:
    CProject(QVGuid2 guid, std::string name) : m_guid(guid), m_name(std::move(name)) {}
    static CProject* Instance(); // the current workspace's project, or null
    QVGuid2 GetGuid() const { return m_guid; }
    const std::string& GetName() const { return m_name; }
    int GetNodeType() const { return 5; }

private:
    QVGuid2 m_guid;
    std::string m_name;
};

// The network of a workspace: its topology and the files behind it.
class CNetworkBase {
public:
    explicit CNetworkBase(CBaseline& owner) : m_owner(owner) {}
    GlobalDevstock* GetGNI() const;
    GlobalDevstock* GetBaseGlobalDevstock() const { return GetGNI(); }
    QVFileSystem* GetFileSystem() const;
    std::filesystem::path GetRootDir() const;
    WorkspaceDb* GetAdoDB() const;
    CProject* GetCurrentProject() const;
    // Builds the topology afresh: the links derived again from the devices'
    // interfaces and the tables of the workspace's data folder, then saved.
    bool Rebuild(bool full = true, void* data1 = nullptr, void* data2 = nullptr);
    bool RebuildTopo() { return Rebuild(); }

private:
    CBaseline& m_owner;
};

struct BaselineInfo {
    QVGuid2 guid;
    std::string name;
    std::string description;
    std::filesystem::path folder;
};

// The open workspace.
class CBaseline {
public:
    ~CBaseline();
    static CBaseline* Instance(); // the open workspace, or null

    QVGuid2 GetGuid() const { return m_info.guid; }
    const std::string& GetName() const { return m_info.name; }
    const std::string& GetDescription() const { return m_info.description; }
    // Stores a new description in the workspace; false, and the old one
    // kept, when the store refuses.
    bool SetDescription(const std::string& description);
    const std::filesystem::path& GetFolder() const { return m_info.folder; }
    bool IsModified() const { return false; }

    CNetworkBase* GetNetwork() { return &m_network; }
    CProject* GetProject() { return &m_project; }
    GlobalDevstock* GetGNI() const { return m_topo.get(); }
    std::shared_ptr<GlobalDevstock> GetGNIShared() const { return m_topo; }
    WorkspaceDb* GetDB() const { return m_db.get(); }
    QVFileSystem* GetFileSystem() const { return m_fs.get(); }
    std::shared_ptr<QVFileSystem> GetFileSystemShared() const { return m_fs; }
    // The workspace's saved paths (document manager 1284), read from its
    // folder on first use.
    PathletManager* GetPathletManager();

    // Opens the workspace in folder (it must hold "workspace.db").
    static std::unique_ptr<CBaseline> Load(const std::filesystem::path& folder, std::string& error);
    bool ReloadTopology();
    // The links derived again from the devices and the stored tables, saved
    // in one transaction; false, with the workspace unchanged, when not.
    bool RebuildLinks();
    // Makes an imported topology the workspace's own: saved in one
    // transaction, then read back as the open topology. On failure the
    // workspace keeps what it had.
    bool ApplyTopology(const GlobalDevstock& topo);
    // Writes one device's editable fields to the workspace database, then to
    // the open topology. False, with the reason in error and nothing changed,
    // when the store refuses (read-only database, device gone, failed write).
    bool UpdateDevice(const TopoDevice& device, std::string& error);
    // The same for one interface's description.
    bool UpdateInterfaceDescription(const std::string& device, const std::string& iface,
                                    const std::string& description, std::string& error);

private:
    CBaseline();
    friend class CNetworkBase;
    BaselineInfo m_info;
    std::unique_ptr<WorkspaceDb> m_db;
    std::shared_ptr<GlobalDevstock> m_topo;
    std::shared_ptr<QVFileSystem> m_fs;
    std::unique_ptr<PathletManager> m_pathlets;
    CNetworkBase m_network;
    CProject m_project;
};

// The root of the local workspaces. Workspaces live in the user folder under
// "Workspaces/<id>"; another folder can be opened directly (the bundled sample).
class QVRootImpl {
public:
    static QVRootImpl* Instance();
    static void Destroy();

    // Lists the local workspaces of the user folder.
    std::vector<BaselineInfo> GetBaselineList() const;
    // The workspaces kept in the sub-folders of another folder (a map's own).
    static std::vector<BaselineInfo> GetBaselineList(const std::filesystem::path& root);
    std::vector<CProject> GetProjectList(const QVGuid2& baseline) const;
    bool IsExistBaseline(const std::string& name) const;
    // Creates an empty local workspace and makes it the current one.
    bool CreateBaseline(const QVGuid2& id, const std::string& name, const std::string& description,
                        const char* unused = nullptr, void* p1 = nullptr, void* p2 = nullptr, int type = 0);
    // Copies a workspace folder (e.g. the sample) into a new local workspace; it is not opened.
    bool ImportBaseline(const std::filesystem::path& from, const std::string& name, QVGuid2& newId);
    // Opens a local workspace by id, or a workspace folder by path; closes the current one first.
    bool OpenBaseline(const QVGuid2& id);
    bool OpenBaselineFolder(const std::filesystem::path& folder);
    bool CloseCurrentBaseline(bool save = false, bool force = true, void* progress = nullptr);
    // The bundled sample: "<system folder>/samples/workspace".
    static std::filesystem::path SampleWorkspaceFolder();
    // Opens the user's copy of the sample, making the copy (named "Sample Network")
    // on first use, so that the bundled files are never written.
    bool OpenSampleWorkspace();
    CBaseline* GetCurrentBaseline() const { return m_current.get(); }
    // Whether the workspace data may be released now: not while long work
    // (an import on its worker) holds it (see WorkspaceUse). Both names ask
    // the same question; the arguments are kept for the callers' sake.
    bool IsVadCanBeClean(const QVGuid2& id = QVGuid2(-1), bool ask = true) const;
    bool IsKomCanBeClean(const QVGuid2& id = QVGuid2(-1), bool ask = true) const;

    // Listeners told after a workspace opened or before it closes (settings store, groups).
    using Hook = void (*)(CBaseline*);
    static void AddOpenHook(Hook onOpen, Hook onClose);

private:
    QVRootImpl() = default;
    std::unique_ptr<CBaseline> m_current;
};

// The module root as the program sees it.
class QVRoot {
public:
    static QVRoot* Instance();
    CBaseline* GetCurrentWorkspace() const { return CBaseline::Instance(); }
    CBaseline* GetCurrentBaseline() const { return CBaseline::Instance(); }
    CNetworkBase* GetCurrentNetwork() const;
    bool CloseWorkspace() { return QVRootImpl::Instance()->CloseCurrentBaseline(); }
    bool CanModifyWorkspace(const QVGuid2& id, int level) const { return CBaseline::Instance() != nullptr; }
};
