// The documentation actions on paths: the saved paths of the workspace, the
// texts naming their ends, a picture of a path drawn on a fresh map, the
// titled routing paths of a path and their hop tables, and the route-table
// request for the chosen devices.
#include "netdoc/CNetworkDocAction.h"

#include "netdoc/DocPathRoutes.h"
#include "netdoc/NetDocTexts.h"

#include "benchbase/Baseline.h"
#include "benchbase/PathletManager.h"
#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapPathDrawing.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "pathpanel/WorkspacePathEngine.h"

#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"

using namespace docpanel;
using netdoc::VerifiedRoute;

namespace {

// Null without a baseline; the callers pass it on, and FindSavedPath takes null as nothing found.
PathletManager* SavedPaths() {
    CBaseline* baseline = CBaseline::Instance();
    return baseline ? baseline->GetPathletManager() : nullptr;
}

const GlobalDevstock* CurrentTopology() {
    const CBaseline* baseline = CBaseline::Instance();
    return baseline ? baseline->GetGNI() : nullptr;
}

std::string FromToText(const PathletEntity& entity) {
    return "From " + entity.getSource().address + " To " + entity.getDest().address;
}

} // namespace

// Made on first use and then shared, so the names, pictures, titles and hop tables of a path all
// come from one calculation.
netdoc::VerifiedPaths& CNetworkDocAction::VerifiedPathsKept() {
    if (!m_verifiedPaths)
        m_verifiedPaths = std::make_shared<netdoc::VerifiedPaths>();
    return *m_verifiedPaths;
}

namespace {

// The routing paths of the saved path; none without a workspace.
const std::vector<VerifiedRoute>* RoutesOf(netdoc::VerifiedPaths& kept, const PathletEntity* entity) {
    // A missing path, a missing engine and a path without routes all give null, so a caller that
    // gets a list may use its front without a check. The pointer leads into kept, not to a copy.
    if (!entity)
        return nullptr;
    const std::shared_ptr<const PathEngine> engine = CurrentPathEngine();
    if (!engine)
        return nullptr;
    const std::vector<VerifiedRoute>& routes = kept.Of(*entity, *engine);
    return routes.empty() ? nullptr : &routes;
}

} // namespace

// Lists just the paths that have at least one route. Finding that out calculates each saved path
// not yet worked out, so the first call may be slow and later ones use the kept results.
int CNetworkDocAction::GetPathNames(std::vector<std::string>& names) {
    names.clear();
    PathletManager* manager = SavedPaths();
    if (!manager)
        return 0;
    for (const auto& path : manager->GetAll())
        if (RoutesOf(VerifiedPathsKept(), path.get()))
            names.push_back(path->GetName());
    return static_cast<int>(names.size());
}

// An unknown name is no failure here: the text then says that the path does not exist.
void CNetworkDocAction::GetPathFromToText(const std::string& name, std::string& text) {
    const PathletEntity* entity = netdoc::FindSavedPath(SavedPaths(), name);
    text = entity ? FromToText(*entity) : netdoc::kPathNotExisted;
}

bool CNetworkDocAction::GetPathSourceDestinationText(const std::string& name, std::string& picture,
                                                     std::string& text) {
    PathletEntity* entity = netdoc::FindSavedPath(SavedPaths(), name);
    if (!entity)
        return false;
    // Set before the picture is tried, so the text is filled in even when the picture fails and
    // false is returned.
    text = "Source: " + entity->getSource().address + " Destination: " + entity->getDest().address;
    return ExportPathPicture(entity, picture);
}

bool CNetworkDocAction::GetRoutingPathEndpointsText(PathletEntity* entity, std::string& picture,
                                                    std::string& text) {
    if (!entity)
        return false;
    text = FromToText(*entity);
    return ExportPathPicture(entity, picture);
}

// Draws the path on a new hidden map, saves that page as a PNG and closes the map again. The
// picture name is handed out only after the save succeeded.
bool CNetworkDocAction::ExportPathPicture(PathletEntity* entity, std::string& picture) {
    if (!entity)
        return false;
    std::string name;
    if (!TakeTempFile(netdoc::kRoutePrefix, netdoc::kPngExt, name))
        return false;
    CFrameWnd* frame = nullptr;
    CTopologyBaseView* view = nullptr;
    if (!CreateHiddenMapFrame(nullptr, frame, view, false))
        return false;
    bool done = false;
    canvas::CNetMap* map = view->GetNetMap();
    const std::shared_ptr<const PathEngine> engine = CurrentPathEngine();
    if (map && engine) {
        // ShowPath wants a command bundle to work with; this one is local and ends with the block,
        // as the map is thrown away as well.
        canvas::CXCmdMultiple bundle;
        for (const PathEntity& path : VerifiedPathsKept().Drawn(*entity, *engine))
            chartroom::ShowPath(*map, CurrentTopology(), path, bundle);
        // Comes after the drawing and before the picture, so that the page size is worked out with
        // the paths already on it.
        view->ReCropMapSize();
        done = canvas::MapRenderer::PagePicture(*map).save(QString::fromStdString(name), "PNG");
        if (done)
            picture = name;
        else
            QVLastError::Instance()->SetQVError(netdoc::kPngExportFailed, -1);
        // The scratch map is not kept: closing it asks nothing.
        map->SetModified(false);
    }
    // The document keeps a modified mark apart from the map's, so it too is cleared before the
    // close message.
    if (CDocument* doc = view->GetDocument())
        doc->SetModifiedFlag(FALSE);
    // This frame is never entered in m_openedMaps, so it is closed here, whether or not the
    // picture was saved.
    frame->SendMessage(WM_CLOSE);
    return done;
}

// Adds one titled entry for each route and returns how many. The path pointers lead into the kept
// results, so the caller must not delete them or use them after those results are gone.
int CNetworkDocAction::GetRoutingPathTitle(const std::string& name, std::vector<TitledRoutingPath>& out) {
    const std::vector<VerifiedRoute>* routes =
        RoutesOf(VerifiedPathsKept(), netdoc::FindSavedPath(SavedPaths(), name));
    if (!routes)
        return 0;
    for (const VerifiedRoute& route : *routes)
        out.push_back({netdoc::RoutingPathTitle(route), &route.path});
    return static_cast<int>(routes->size());
}

int CNetworkDocAction::GetPathHopTableByName(const std::string& name, HopTable& out) {
    return GetPathHopTable(netdoc::FindSavedPath(SavedPaths(), name), out);
}

// Covers the first route alone. Since forward routes are stored first, that is a forward one
// unless the path runs backward only or has no forward branch. Other routes are reached by passing
// a path from GetRoutingPathTitle to GetRoutingPathHopTable.
int CNetworkDocAction::GetPathHopTable(PathletEntity* entity, HopTable& out) {
    const std::vector<VerifiedRoute>* routes = RoutesOf(VerifiedPathsKept(), entity);
    return routes ? GetRoutingPathHopTable(&routes->front().path, out) : 0;
}

int CNetworkDocAction::GetLastResultHopTable(PathletEntity* entity, HopTable& out) {
    // The last result of a saved path is the one worked out for this run.
    return GetPathHopTable(entity, out);
}

// Without a topology or a path it returns 0 and leaves out unchanged; otherwise the count is that
// of BuildHopTable, rows included.
int CNetworkDocAction::GetRoutingPathHopTable(const RoutingPath* path, HopTable& out) {
    const GlobalDevstock* topo = CurrentTopology();
    if (!topo || !path)
        return 0;
    return netdoc::BuildHopTable(*topo, *path, out);
}

int CNetworkDocAction::GetRouteTableData(const std::string& first, const std::string& second, int,
                                         int fourth) {
    // Without a current baseline file system the request is not made; the error is set and 0
    // returned.
    if (!GetCurrBaselineFileSystem()) {
        QVLastError::Instance()->SetQVError(netdoc::kBaselineNeeded, -1);
        return 0;
    }
    // The devices are those gathered by LoadMaps, from the maps and the named groups, so the maps
    // have to be loaded before this is called.
    std::vector<std::string> devices;
    GetSelectedDeviceNames(devices);
    return RoutepanelCenter::Instance()->GetRouteTableData(first, second, devices, fourth);
}
