// The frame's map commands: new and opened maps, the map centre's operations, live benchmarks and show
// commands, configuration files, documentation, map update, route table simulation, the switch groups' map
// and the layer-2 working map.
#include "commands/MapCmdTarget.h"

#include "mfc/CFileDialog.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "shell/FrameWorkspaceCommandIds.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "centres/ContextHelper.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "docpanel/DocpanelCenter.h"
#include "mapupdate/CDlgUpdateMap.h"
#include "netdoc/AssetReport.h"
#include "netdoc/CNetworkDocAction.h"
#include "netmodel/Groups.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "topostore/WorkspaceDb.h"

#include <filesystem>
#include <set>

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"
#include "mapcommands/CDlgSimulation.h"
#include "maps/CTopologyView.h"
#endif

using namespace shell;

#include "dataport/QVDataFolderManager.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CMapEditCtrl.h"
#endif

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Carries out the frame's map commands, mostly by finding the active map view or the open
// workspace and handing the work to a module centre, a dialog or the frame itself. The two
// map-wide show commands first offer themselves to the view and fall back on every real device of
// the map when the view does not take them; the helpers below gather those devices and word the
// refusal. Nothing is kept between commands: each handler asks again for the view, its document
// and the workspace, any of which can be absent. Code that needs the map classes is built only
// with MAPDESK_SHELL_HAS_MAPS.
constexpr const char* kSelectDeviceOrNothing =
    "Select one device, or nothing for every device of the map, and try again.";
constexpr const char* kMapWithoutDevices = "This map has no devices to run show commands on.";

#ifdef MAPDESK_SHELL_HAS_MAPS
// The devices a map-wide show command works on: every real device of the
// map while nothing is selected; a selection the view did not take (not a
// single device) names none.
std::vector<std::string> MapWideDevices(CTopologyView& view) {
    std::vector<std::string> names;
    const canvas::CMapEditCtrl* edit = view.GetMapEditCtrl();
    // A missing edit control counts as nothing selected, so the map's devices are still listed.
    // With any selection the list stays empty, and the caller then asks NoDevicesText for the
    // reason.
    if (!view.GetNetMap() || (edit && edit->GetSelectCount() != 0))
        return names;
    for (const canvas::CCompDevice* d : view.GetNetMap()->GetRealDevices())
        names.push_back(d->GetDevNmgrID());
    return names;
}

// Why a map-wide show command found no devices.
const char* NoDevicesText(CTopologyView& view) {
    // Repeats the selection test of MapWideDevices so that the message fits the reason for the
    // empty list. The two tests have to change together, or the engineer is told the wrong cause.
    const canvas::CMapEditCtrl* edit = view.GetMapEditCtrl();
    return edit && edit->GetSelectCount() != 0 ? kSelectDeviceOrNothing : kMapWithoutDevices;
}

// The path of the map's own data folder, or an empty text when it has none.
std::string MapDataFolder(const std::string& mapFile) {
    // The folder is used only when the manager reports success and also filled the pointer. An
    // empty file name ends the test before the manager is asked.
    std::shared_ptr<QVDataFolder> folder;
    if (mapFile.empty() || !QVDataFolderManager::Instance()->GetMapDataFolder(folder, mapFile) || !folder)
        return {};
    return folder->GetDataFolderPath();
}

// The break goes in front of each name but the first, so R1 and R2 become "R1\nR2" with no break
// at the end, and an empty list gives an empty text.
std::string JoinLines(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& n : names)
        joined += (joined.empty() ? "" : "\n") + n;
    return joined;
}

#endif

} // namespace

#include "frame/MainFrmShared.h"
#include "shell/FrameMapMessages.h"

#include "devicedata/CPropertyBar.h"

#include "shell/CDlgChooseDevices.h"

#include "corelib/StrFormat.h"
#include "netmodel/Groups.h"

#include "mfc/CDocument.h"
#include "mfc/CWinApp.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "chartroom/CTopologyBaseView.h"
#include "maps/CTopologyDoc.h"
#endif

#include <filesystem>
#include <functional>

#include <unistd.h>

// Several ids share a handler here. The show command data ids are entered as ranges of a single id
// because a range handler receives the id, which OnShowCommandData needs to tell its two commands
// apart; a plain ON_COMMAND entry passes nothing.
BEGIN_MESSAGE_MAP(CFrameMapCmdTarget, CFrameCmdTarget)
ON_COMMAND(shell::ID_MAP_LIVE_BENCHMARK, &CFrameMapCmdTarget::OnMapLiveBenchmark)
ON_COMMAND(shell::ID_MAP_SHOW_COMMAND, &CFrameMapCmdTarget::OnMapShowCommand)
ON_COMMAND(shell::ID_MAP_SHOW_COMMAND_RESULTS, &CFrameMapCmdTarget::OnShowCommandResults)
ON_COMMAND(shell::ID_DISCOVER_LIVE_NETWORK, &CFrameMapCmdTarget::OnDiscoverLiveNetwork)
ON_UPDATE_COMMAND_UI(shell::ID_MAP_LIVE_BENCHMARK, &CFrameMapCmdTarget::OnUpdateMapCommand)
ON_UPDATE_COMMAND_UI(shell::ID_MAP_SHOW_COMMAND, &CFrameMapCmdTarget::OnUpdateMapCommand)
ON_UPDATE_COMMAND_UI(shell::ID_MAP_SHOW_COMMAND_RESULTS, &CFrameMapCmdTarget::OnUpdateMapCommand)
ON_COMMAND(ID_FILE_NEW_MAP, &CFrameMapCmdTarget::OnFileNewMap)
ON_COMMAND(ID_FILE_OPEN_MAP, &CFrameMapCmdTarget::OnFileOpenMap)
ON_COMMAND(shell::ID_MAP_SWITCH_GROUPS, &CFrameMapCmdTarget::OnMapSwitchGroupsCommand)
ON_COMMAND(CMainFrame::kCmdLayer2WorkingMap, &CFrameMapCmdTarget::OnLayer2WorkingMap)
ON_COMMAND(ID_MAP_CENTER_OPERATION, &CFrameMapCmdTarget::OnMapCenterOperation)
ON_COMMAND(ID_MAP_CENTER_OPERATION_2, &CFrameMapCmdTarget::OnMapCenterOperation)
ON_COMMAND(ID_MAP_DEVICE_GROUP, &CFrameMapCmdTarget::OnMapDeviceGroupCommand)
ON_COMMAND(ID_LIVE_ACCESS_BROWSER_DEVICE, &CFrameMapCmdTarget::OnLiveAccessForBrowserDevice)
ON_COMMAND(ID_COMPARE_ROUTE_TABLES, &CFrameMapCmdTarget::OnCompareRouteTables)
ON_COMMAND_RANGE(ID_SHOW_COMMAND_DATA, ID_SHOW_COMMAND_DATA, &CFrameMapCmdTarget::OnShowCommandData)
ON_COMMAND_RANGE(ID_SHOW_COMMAND_DATA_2, ID_SHOW_COMMAND_DATA_2, &CFrameMapCmdTarget::OnShowCommandData)
ON_COMMAND(ID_NETWORK_DOCUMENTATION, &CFrameMapCmdTarget::OnDocumentationCommand)
ON_COMMAND(ID_ASSET_REPORT, &CFrameMapCmdTarget::OnAssetReport)
ON_COMMAND(ID_OVERVIEW_MAP, &CFrameMapCmdTarget::OnOverviewMap)
ON_COMMAND(ID_DESIGN_READER_MANAGER, &CFrameMapCmdTarget::OnDesignReaderManager)
ON_COMMAND(ID_MAP_CONFIGURATION_FILES, &CFrameMapCmdTarget::OnMapConfigurationFiles)
ON_COMMAND(ID_MAP_UPDATE_NOW, &CFrameMapCmdTarget::OnMapUpdateNow)
ON_COMMAND(ID_SCHEDULE_MAP_UPDATE, &CFrameMapCmdTarget::OnScheduleMapUpdate)
ON_UPDATE_COMMAND_UI(ID_MAP_UPDATE_NOW, &CFrameMapCmdTarget::OnUpdateMapUpdate)
ON_UPDATE_COMMAND_UI(ID_SCHEDULE_MAP_UPDATE, &CFrameMapCmdTarget::OnUpdateMapUpdate)
ON_COMMAND(ID_ROUTE_TABLE_SIMULATION, &CFrameMapCmdTarget::OnRouteTableSimulation)
ON_UPDATE_COMMAND_UI(ID_ROUTE_TABLE_SIMULATION, &CFrameMapCmdTarget::OnUpdateRouteTableSimulation)
END_MESSAGE_MAP()

void CFrameMapCmdTarget::OnUpdateMapCommand(CCmdUI* pCmdUI) {
    // Serves the live benchmark, show command and results items alike: they need an open workspace
    // as well as an active map.
    pCmdUI->Enable(CBaseline::Instance() != nullptr && m_frame.GetActiveMapView() != nullptr);
}

// The selected devices of the active map go to live access, named one a line.
void CFrameMapCmdTarget::OnMapLiveBenchmark() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CTopologyView* view = m_frame.GetActiveMapView();
    if (!view || !view->GetNetMap())
        return;
    std::string devices;
    // The selection may hold other map objects. Those, and devices that are not real ones, are
    // passed over, so a selection made up only of them ends in the "no device selected" message.
    for (const canvas::CCompBase* c : view->GetMapEditCtrl()->GetSelectObjectList())
        if (const auto* d = dynamic_cast<const canvas::CCompDevice*>(c); d && d->IsRealDevice())
            devices += (devices.empty() ? "" : "\n") + d->GetName();
    if (devices.empty()) {
        m_frame.MessageBox(shell::kNoDeviceSelected, shell::kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A view without a document still opens live access, with an empty package path.
    const CTopologyBaseDoc* doc = view->GetDocument();
    SlapanelCenter::Instance()->OpenLiveAccessForMapObjects(
        devices, view->GetNetMap()->GetName(), doc ? doc->GetMapPath().GetZipPath().string() : std::string());
#endif
}

void CFrameMapCmdTarget::OnDiscoverLiveNetwork() {
    // Discovery brings live data into the map's devices when it succeeds;
    // on &m_frame platform it never does.
    if (SlapanelCenter::Instance()->DiscoverLiveNetwork(&m_frame))
        GuiCenter::Instance()->SaveWorkspaceDataToMap(0, 0, true, false);
}

void CFrameMapCmdTarget::OnFileNewMap() {
    // The cast gives null when there is no application object or it is of another class, and the
    // command then does nothing.
    if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()))
        app->NewMap();
}

void CFrameMapCmdTarget::OnFileOpenMap() {
    // OFN_FILEMUSTEXIST keeps the dialog open on a typed name that does not exist, so the path
    // taken below named an existing file when the dialog closed.
    CFileDialog dlg(TRUE, "map", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, shell::kOpenMapFilter,
                    &m_frame);
    dlg.SetTitle("Open Map");
#ifdef MAPDESK_SHELL_HAS_MAPS
    // Start where the map on screen lives.
    if (CTopologyView* view = m_frame.GetActiveMapView(); view && view->GetDocument())
        dlg.SetInitialFolder(view->GetDocument()->GetMapPath().GetZipPath().parent_path().string().c_str());
#endif
    if (dlg.DoModal() != IDOK)
        return;
    if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()))
        app->OpenMapFile(dlg.GetPathName().GetString());
}

void CFrameMapCmdTarget::OnMapDeviceGroupCommand() {
    // The device-group mapping asks for the groups itself (wParam 0).
    LentFramePayload<TargetMapView> target(m_frame.GetActiveMapView());
    // The handle refers to the local payload object. SendMessage returns only after the message is
    // handled, so the payload still exists while the receiver works; a posted message would arrive
    // after it is gone.
    m_frame.SendMessage(WM_QV_MAP_DEVICE_GROUPS, 0, static_cast<LPARAM>(target.Handle()));
}

void CFrameMapCmdTarget::OnLiveAccessForBrowserDevice() {
    // Passes the work on to another command id, so the browser's device and the tree's device end
    // in the same handler.
    m_frame.SendMessage(WM_COMMAND, ID_LIVE_ACCESS_TREE_DEVICE, 0);
}

// The chosen workspace devices onto the active map (made the master page)
// with their configuration files copied into the map, as one undo step.
void CFrameMapCmdTarget::OnMapConfigurationFiles() {
    GuiCenter* gui = GuiCenter::Instance();
    CBaseline* ws = CBaseline::Instance();
    if (ws == nullptr) {
        gui->AddMasterPage();
        return;
    }
    // The page becomes the master page before the devices are chosen, so this change remains even
    // when the choice is cancelled.
    gui->SetActivePageAsMaster(true, false);
    std::vector<std::string> chosen;
    if (!BenchpanelCenter::Instance()->ChooseDevices(chosen, 3, &m_frame, true))
        return;
    // Devices only, each once: a LAN or WAN cloud is no configuration file.
    std::vector<std::string> devices;
    // Keyed by the name the device store returns, not by the chosen text, so two choices that lead
    // to the same device add it once. The vector beside it keeps the order of choice, which a set
    // alone would lose.
    std::set<std::string> seen;
    if (GlobalDevstock* topo = ws->GetGNI())
        for (const std::string& name : chosen)
            if (const TopoDevice device = topo->GetDevice(name);
                device.isValid() && !device.isLanOrWan() && seen.insert(device.name).second)
                devices.push_back(device.name);
    // Also reached when the workspace has no device store or the choice held nothing but clouds;
    // the map is then left as it is.
    if (devices.empty())
        return;
#ifdef MAPDESK_SHELL_HAS_MAPS
    // The active map is preferred, and a new layer-3 map is made only when there is none. If that
    // fails too, the code goes on to MapDevices below.
    CTopologyView* view = m_frame.GetActiveMapView();
    if (!view)
        view = dynamic_cast<CTopologyView*>(ChartroomCenter::Instance()->NewMap(canvas::kMapL3, 0, 0));
    if (view) {
        // The devices are placed before the save, so that the workspace data is saved to a map
        // that already holds them.
        view->AutoDiagramDevicesByName(devices, 0, true, false, nullptr, true, true);
        gui->SaveWorkspaceDataToMap(0, 0, true, true);
        return;
    }
#endif
    // The set hands the devices over sorted by name, so the order of choice does not reach this
    // path.
    gui->MapDevices(std::set<std::string>(devices.begin(), devices.end()), false);
    gui->SaveWorkspaceDataToMap(0, 0, true, true);
}

// A new map named "Overview Map" shows the workspace's site tree: every site
// joined to its parent, laid out as a tree.
void CFrameMapCmdTarget::OnOverviewMap() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CTopologyBaseView* view = ChartroomCenter::Instance()->NewMap(canvas::kMapL3, 0, 0);
    // Ends here when no map could be made, since the naming and the layout below work on the new
    // view.
    if (!view) {
        AfxMessageBox(CMainFrame::kMapSiteFailed, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The map and its document each hold a name of their own, so both are set; with only one of
    // them the map and its title would differ.
    if (view->GetNetMap())
        view->GetNetMap()->SetName(kOverviewMapName);
    if (CTopologyBaseDoc* doc = view->GetDocument())
        doc->SetTitle(kOverviewMapName);
    // The site layout belongs to CTopologyView. A new view of another class keeps the name but
    // gets no layout.
    if (auto* page = dynamic_cast<CTopologyView*>(view))
        page->LayoutSites(nullptr);
#endif
}

void CFrameMapCmdTarget::OnCompareRouteTables() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    // With a map open, the comparison is left to the map's own command. It is posted, not sent, so
    // it runs after this handler has returned.
    if (dynamic_cast<CTopologyView*>(GuiCenter::Instance()->GetActiveTopologyView(true, false))) {
        m_frame.PostMessage(WM_COMMAND, ID_COMPARE_MAP_ROUTE_TABLES, 0);
        return;
    }
#endif
    // Without an open map the comparison starts with no view and an empty list.
    CContextHelper::CompareRouteTables(nullptr, {});
}

void CFrameMapCmdTarget::OnShowCommandData(UINT nID) {
    // The first id passes 1 and the second passes 0; no other id reaches this handler, since each
    // range in the message map covers one id.
    ShowcmdpanelCenter::Instance()->ShowCommandData(&m_frame, nID == ID_SHOW_COMMAND_DATA ? 1 : 0, "");
}

// Documents the workspace: the map open in the active view (its saved
// package, every page of it, when it has one) and every device group.
void CFrameMapCmdTarget::OnDocumentationCommand() {
    std::vector<std::string> maps, groups;
    if (auto* view =
            dynamic_cast<CTopologyBaseView*>(GuiCenter::Instance()->GetActiveTopologyView(true, false))) {
        // Taking the error code keeps is_regular_file from throwing when the package cannot be
        // examined; the answer is then false and the map's own name is tried.
        std::error_code ec;
        std::filesystem::path package;
#ifdef MAPDESK_SHELL_HAS_MAPS
        if (const CTopologyBaseDoc* doc = view->GetDocument())
            package = doc->GetMapPath().GetZipPath();
#endif
        // A package that is set but not on disk, as when the map's file was moved, falls through
        // to the map's full name. A map with neither adds nothing to the list.
        if (!package.empty() && std::filesystem::is_regular_file(package, ec))
            maps.push_back(package.string());
        else if (view->GetNetMap() && !view->GetNetMap()->GetFullName().empty())
            maps.push_back(view->GetNetMap()->GetFullName().string());
    }
    // Without a workspace, a database or a successful load the group list stays empty, and the
    // documentation still starts with the maps found above.
    if (CBaseline* ws = CBaseline::Instance()) {
        std::vector<DeviceList> lists;
        if (ws->GetDB() && NetmodelStore(*ws->GetDB()).LoadDeviceLists(lists))
            for (const DeviceList& list : lists)
                groups.push_back(list.GetName());
    }
    // Lives on this stack frame and is passed into the call, so it is gone once this method
    // returns.
    CNetworkDocAction action;
    DocpanelCenter::Instance()->DocumentWorkspace(&m_frame, action, maps, groups);
}

// The asset report of the whole workspace, into a folder the engineer picks.
void CFrameMapCmdTarget::OnAssetReport() {
    netdoc::AssetReportWriter writer;
    writer.Run(&m_frame);
}

void CFrameMapCmdTarget::OnDesignReaderManager() {
    GuiCenter::Instance()->ShowDesignReaderManager("");
}

void CFrameMapCmdTarget::OnMapCenterOperation() {
    outside::TellNotYet("Resetting the map centre");
}

// The saved maps brought up to date with the workspace: now, or on a schedule.
void CFrameMapCmdTarget::OnMapUpdateNow() {
    // The dialog runs modally and its answer is not used; whatever it changes is done before
    // DoModal returns.
    mapupdate::CDlgUpdateMap dlg(&m_frame);
    dlg.DoModal();
}

void CFrameMapCmdTarget::OnScheduleMapUpdate() {
    mapupdate::CDlgScheduleUpdateMap dlg(&m_frame);
    dlg.DoModal();
}

void CFrameMapCmdTarget::OnUpdateMapUpdate(CCmdUI* pCmdUI) {
    // Both update commands work against the workspace, so they are greyed while none is open.
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}

void CFrameMapCmdTarget::OnRouteTableSimulation() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    // Without a parent, as a window of its own.
    mapcommands::CDlgSimulation dlg;
    dlg.DoModal();
#else
    outside::TellNotYet("The route table simulation");
#endif
}

void CFrameMapCmdTarget::OnUpdateRouteTableSimulation(CCmdUI* pCmdUI) {
    // Changes whether the control is shown, not whether it is enabled, and finds it by the id in
    // the update call.
    m_frame.SetControlVisible(pCmdUI->m_nID, GuiCenter::Instance()->IsUnavailable());
}

void CFrameMapCmdTarget::OnMapShowCommand() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CTopologyView* view = m_frame.GetActiveMapView();
    // The view gets the command first. A nonzero answer means it took it and nothing is left to
    // do; zero leads on to the devices of the whole map.
    if (!view || view->SendMessage(WM_COMMAND, shell::ID_VIEW_LIVE_ACCESS, 0))
        return;
    const std::vector<std::string> devices = MapWideDevices(*view);
    if (devices.empty()) {
        m_frame.MessageBox(NoDevicesText(*view), kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CTopologyBaseDoc* doc = view->GetDocument();
    // The map cannot be null here: MapWideDevices returns names only after it has found one, and
    // an empty list has already returned.
    SlapanelCenter::Instance()->OpenLiveAccessForMapObjects(JoinLines(devices), view->GetNetMap()->GetName(),
                                                            doc ? doc->GetMapPath().GetZipPath().string()
                                                                : std::string());
#endif
}

void CFrameMapCmdTarget::OnShowCommandResults() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CTopologyView* view = m_frame.GetActiveMapView();
    // Same order as OnMapShowCommand: the view's own results come first, and the whole map's only
    // when it answers zero.
    if (!view || view->SendMessage(WM_COMMAND, shell::ID_VIEW_SHOW_MAP_DATA_RESULTS, 0))
        return;
    std::vector<std::string> devices = MapWideDevices(*view);
    if (devices.empty()) {
        m_frame.MessageBox(NoDevicesText(*view), kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The outputs window of the show-command module shows them, by name
    // without repeats.
    std::sort(devices.begin(), devices.end());
    // unique drops only equal neighbours, which is why the sort comes first: B, A, B is sorted to
    // A, B, B and leaves A, B.
    devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
    const CTopologyBaseDoc* doc = view->GetDocument();
    // The view goes along with the names. The folder text is empty when there is no document or
    // the map has no data folder, and the results are asked for all the same.
    ShowcmdpanelCenter::Instance()->ShowMapDataResults(
        view, devices, doc ? MapDataFolder(doc->GetMapPath().GetZipPath().string()) : std::string());
#endif
}

void CFrameMapCmdTarget::OnLayer2WorkingMap() {
    // The argument selects layer 2.
    m_frame.PrepareWorkingMap(2);
}

void CFrameMapCmdTarget::OnMapSwitchGroupsCommand() {
    // The frame's method takes two message parameters while a command handler takes none, so this
    // wrapper supplies zeros for both.
    m_frame.OnMapSwitchGroups(0, 0);
}
