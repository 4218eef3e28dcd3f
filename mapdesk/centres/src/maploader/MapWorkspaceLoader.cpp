// Opening the workspace a map page carries and closing the open one: the
// road a page takes when it becomes the master page of its map.
#include "centres/MapWorkspaceLoader.h"

#include "benchbase/Baseline.h"
#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/INetMapMediator.h"
#include "mfc/CWinApp.h"
#include "outside/slapanel/SlapanelCenter.h"

#include <log4cpp/Category.hh>

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

log4cpp::Category& Log() {
    return log4cpp::Category::getInstance(MapWorkspaceLoader::kLogCategory);
}

bool IsDiscovering() {
    return SlapanelCenter::Instance()->IsDiscovering();
}

} // namespace

MapWorkspaceLoader::MapWorkspaceLoader(canvas::CNetMap* map, INetMapMediator* container)
    : m_map(map), m_container(container) {}

// A page that was never given a file has no folders of its own: its folder
// names would be relative to wherever the program runs.
bool MapWorkspaceLoader::HasMap() const {
    return m_map != nullptr && !m_map->GetFullName().empty();
}

INetMapMediator* MapWorkspaceLoader::FindContainer(const canvas::CNetMap* map) {
    if (map == nullptr)
        return nullptr;
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    for (CTopologyBaseView* view : views) {
        CTopologyBaseDoc* doc = view ? view->GetDocument() : nullptr;
        INetMapMediator* container = doc ? doc->GetNetMapMediator() : nullptr;
        if (container == nullptr)
            continue;
        std::vector<canvas::CNetMap*> maps;
        container->GetNetMaps(maps);
        if (std::find(maps.begin(), maps.end(), map) != maps.end())
            return container;
    }
    return nullptr;
}

std::optional<MapWorkspaceLoader::StoredWorkspace> MapWorkspaceLoader::FindStoredWorkspace() const {
    if (!HasMap())
        return std::nullopt;
    // Only looked at, never made: a page without a workspace keeps no empty
    // folder in its package.
    const fs::path root = canvas::CDGraphFileSystem(m_map->GetFullName()).GetBaselineRootFolder(false);
    std::error_code ec;
    if (!fs::is_directory(root, ec) || fs::is_empty(root, ec))
        return std::nullopt;
    const std::vector<BaselineInfo> list = QVRootImpl::GetBaselineList(root);
    if (list.empty() || !list.front().guid.IsValid())
        return std::nullopt;
    const BaselineInfo& info = list.front();
    return StoredWorkspace{info.guid, info.folder};
}

// 1. A driver the caller already uses is moved to its second phase; without
//    one, and when asked to, the loader makes its own with a window.
// 2. A map that holds a workspace: nothing when it is the open one already;
//    otherwise the open one is closed (refused while discovery runs or when
//    it cannot be let go) and the map's is opened, then the device settings
//    the map keeps are brought into it.
// 3. A map that holds none would get one made for it (see CreateMapWorkspace).
void MapWorkspaceLoader::OpenMapWorkspace(CProgressInfo* progress, bool ownProgress) {
    if (!HasMap())
        return;
    std::unique_ptr<CProgressInfoEx> own;
    CProgressInfo* driver = progress;
    if (progress != nullptr) {
        progress->SetPos(progress->m_nTotalPhase1);
        progress->m_bSecondPhase = true;
    } else if (ownProgress) {
        own = std::make_unique<CProgressInfoEx>();
        own->CreateOwnDialog(AfxGetMainWnd());
        own->m_pDlg->SetRange(100);
        own->m_nTotalPhase1 = 100;
        driver = own.get();
    }
    m_callback.SetProgress(driver);
    if (driver == nullptr)
        Log().info("OtherProgress is null.");
    Step();

    if (const std::optional<StoredWorkspace> stored = FindStoredWorkspace()) {
        OpenStoredWorkspace(*stored);
    } else {
        CreateMapWorkspace();
        Log().info("end Open MapWorkspace.");
    }
    // The driver made here goes now, and its window with it.
    m_callback.SetProgress(nullptr);
}

void MapWorkspaceLoader::OpenStoredWorkspace(const StoredWorkspace& stored) {
    Step();
    const CBaseline* open = QVRoot::Instance()->GetCurrentWorkspace();
    if (open != nullptr && open->GetGuid() == stored.workspace)
        return;
    if (open != nullptr) {
        Step();
        if (IsDiscovering()) {
            AfxMessageBox(kDiscovering, MB_ICONINFORMATION);
            return;
        }
        if (!CloseCurrentWorkspace(false, false, &m_callback)) {
            AfxMessageBox(kCloseFailed);
            return;
        }
        Step();
    }
    Log().info("begin Open MapWorkspace.");
    if (QVRootImpl::Instance()->OpenBaselineFolder(stored.folder)) {
        ImportDeviceSettingsFromMap(true);
        Log().info("Open MapWorkspace successfull.");
    } else {
        Log().error("error Open MapWorkspace.");
    }
}

// The workspace layer of this platform makes local workspaces only in the
// user's own folder; it cannot make one inside a map's package. So a map
// that carries no workspace gets none, and the open workspace is left open
// rather than closed for a workspace that cannot follow.
bool MapWorkspaceLoader::CreateMapWorkspace() {
    if (IsDiscovering()) {
        AfxMessageBox(kDiscovering, MB_ICONINFORMATION);
        return false;
    }
    Log().error("Failed to create the workspace.");
    return false;
}

bool MapWorkspaceLoader::CloseCurrentWorkspace(bool save, bool force, CCallBackBase* callback) {
    if (!HasMap())
        return false;
    if (!QVRootImpl::Instance()->IsVadCanBeClean(QVGuid2(-1), true))
        return false;
    if (IsDiscovering()) {
        AfxMessageBox(kDiscovering, MB_ICONINFORMATION);
        return false;
    }
    if (QVRoot::Instance()->GetCurrentWorkspace() == nullptr)
        return true;
    SaveDeviceSettingsToMapFile(false);
    QVRootImpl::Instance()->CloseCurrentBaseline(save, force, callback);
    return true;
}
