// The path bar's commands on a selected drawn path: the path between its two
// ends discovered again, from the workspace's own tables (the shortest
// path), from the live data set's route tables or from the last route-table
// simulation's tables, and drawn as a new path object; or the path handed
// to the path module.
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/PathCommands.h"

#include "benchbase/PathletManager.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/QVFileSystem.h"
#include "dataport/QVDataFolderManager.h"
#include "netprims/DataFolder.h"
#include "outside/NotAvailable.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "pathpanel/RouteSource.h"
#include "pathpanel/WorkspacePathEngine.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <filesystem>

namespace mapcommands {

namespace {

// The engine over the route tables of one data folder; null without a
// workspace topology or when the folder is not there.
std::shared_ptr<const PathEngine> EngineOverFolder(const QVDataFolder& folder) {
    const std::shared_ptr<GlobalDevstock> topo = GetCurrentGlobalDevstockShared();
    std::error_code ec;
    if (!topo || !std::filesystem::is_directory(folder.GetPath(), ec))
        return nullptr;
    DataFolderRouteSource tables(folder);
    return PathEngine::Compile(*topo, tables);
}

std::optional<PathEntity> DiscoverWith(const std::shared_ptr<const PathEngine>& engine,
                                       const PathletEntity& request) {
    if (!engine)
        return std::nullopt;
    const std::optional<IpAddress> src = IpAddress::parse(request.getSource().address);
    const std::optional<IpAddress> dest = IpAddress::parse(request.getDest().address);
    if (!src || !dest || src->isNull() || dest->isNull())
        return std::nullopt;
    PathEntity path = PathEntity::Discover(*engine, *src, *dest, PathOptions::FromSettings());
    if (path.ReachedCount() == 0)
        return std::nullopt;
    path.SetName(request.getSource().address + " to " + request.getDest().address);
    return path;
}

} // namespace

bool CBarCmdTarget::SelectedPathRequest(PathletEntity& out) const {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const canvas::CNetMap* map = GetNetMap();
    if (!edit || !map || edit->GetSelectCount() != 1)
        return false;
    const auto* drawn = dynamic_cast<const canvas::CPathLinkBezier*>(edit->GetCurrentSelect());
    if (!drawn || drawn->IsDeleted() || drawn->GetType() != canvas::kTypePathLink)
        return false;
    out.setDest(PathEndpoint{drawn->GetDestination(), ""});
    out.setSource(PathEndpoint{drawn->GetSource(), ""});
    out.setPathDirection(1);
    out.setSourceGw(PathEndpoint{});
    out.setDestGw(PathEndpoint{});
    out.setMapId(QVGuid2(map->GetId()));
    return true;
}

void CBarCmdTarget::ShowFoundPath(const std::optional<PathEntity>& path, const char* failed) {
    if (!path) {
        AfxMessageBox(failed, MB_OK);
        return;
    }
    ShowPathOnView(*m_pView, *path);
}

void CBarCmdTarget::OnShortestPath() {
    PathletEntity request;
    if (!m_pView || !SelectedPathRequest(request))
        return;
    std::shared_ptr<const PathEngine> engine;
    {
        CWaitCursor wait;
        engine = CurrentPathEngine();
    }
    ShowFoundPath(DiscoverWith(engine, request), kNoShortestPathText);
}

void CBarCmdTarget::OnLiveTablePath() {
    PathletEntity request;
    if (!m_pView || !SelectedPathRequest(request) || !GetCurrBaselineFileSystem())
        return;
    // The route tables of the data set the workspace works on now.
    const std::string current = ShowcmdpanelCenter::Instance()->GetCurrentDataSet();
    QVDataFolder* folder = nullptr;
    for (QVDataFolder* f : QVDataFolderManager::Instance()->GetAllDataFolders())
        if (f && !current.empty() && f->GetDisplayName() == current)
            folder = f;
    std::shared_ptr<const PathEngine> engine;
    if (folder) {
        CWaitCursor wait;
        engine = EngineOverFolder(*folder);
    }
    ShowFoundPath(DiscoverWith(engine, request), kNoLiveTablePathText);
}

void CBarCmdTarget::OnSimulationPath() {
    PathletEntity request;
    if (!m_pView || !SelectedPathRequest(request) || !GetCurrBaselineFileSystem())
        return;
    // The tables of the last route-table simulation of the workspace.
    std::shared_ptr<const PathEngine> engine;
    {
        CWaitCursor wait;
        engine = SimulatedPathEngine();
    }
    ShowFoundPath(DiscoverWith(engine, request), kNoSimulationPathText);
}

void CBarCmdTarget::OnPathModule() {
    PathletEntity request;
    if (!m_pView || !SelectedPathRequest(request))
        return;
    // The path module of our own that discovers and shows a path request
    // is still to come.
    outside::TellNotYet(kPathModuleFeature);
}

} // namespace mapcommands
