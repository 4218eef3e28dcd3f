// The frame's module commands: the commands that the outside modules carry out (layer-2 maps, live access,
// monitors, propagation, route tables, devices, servers, collaboration, updates).
#include "commands/ModuleCmdTarget.h"

#include "shell/FrameCommandIds.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"
#include "shell/StartupView.h"
#include "shell/TechSupportLog.h"

#include "benchbase/Baseline.h"
#include "corelib/AtomicFile.h"
#include "corelib/CGlobalSet.h"
#include "corelib/DeviceType.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "devicedata/GenericDeviceSheet.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/TopoDevice.h"
#include "discovery/SettingsDbIds.h"
#include "mfc/CFileDialog.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/livekit/CQVServiceOther.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/propagation/GuiPropagationCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/versionhub/VersionhubCenterImpl.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "session/IQVAccessToken.h"
#include "topostore/Topostore.h"
#include "win32/MessageBox.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "chartroom/ChartroomCenter.h"
#include "mapcommands/CSelectMapForMonitorDlg.h"
#include "mapcommands/MonitorCmdTarget.h"
#include "maps/CTopologyView.h"
#endif

using namespace shell;

// Connects the frame's command ids to the modules that do the work. Most handlers make one call on
// a module's centre, and some send a further command or message through the frame, so that a job
// has one handler however it is started. The longer ones put their checks in front: a monitor
// level, an open workspace, the offline state or the administrator's password is tested before any
// dialog or import begins. Monitoring differs by build, since with MAPDESK_SHELL_HAS_MAPS the
// engineer picks a map and the open maps are addressed one by one. The handlers share no state
// beyond the frame they are given.
BEGIN_MESSAGE_MAP(CFrameModuleCmdTarget, CFrameCmdTarget)
ON_COMMAND(shell::ID_MAP_CENTRE_LIST, &CFrameModuleCmdTarget::OnMapCentreCommand)
ON_COMMAND(shell::ID_L2_MAP, &CFrameModuleCmdTarget::OnLayer2Map)
ON_COMMAND(shell::ID_L2_MAP_OF_GROUP, &CFrameModuleCmdTarget::OnLayer2Map)
ON_COMMAND(shell::ID_L2_CONNECTIVITY, &CFrameModuleCmdTarget::OnLayer2Connectivity)
ON_COMMAND(shell::ID_L2_SWITCH_TABLE, &CFrameModuleCmdTarget::OnLayer2SwitchTable)
ON_COMMAND(shell::ID_L2_SPANNING_TREE, &CFrameModuleCmdTarget::OnLayer2SpanningTree)
ON_COMMAND(shell::ID_L2_NEIGHBOURS, &CFrameModuleCmdTarget::OnLayer2NeighbourTable)
ON_COMMAND(shell::ID_SEARCH, &CFrameModuleCmdTarget::OnSearch)
ON_COMMAND(shell::ID_SHOW_COMMAND_PANE, &CFrameModuleCmdTarget::OnShowCommandPane)
ON_COMMAND(shell::ID_BENCH_PANEL, &CFrameModuleCmdTarget::OnBenchmarkPane)
ON_COMMAND(shell::ID_TOOLS_ITEM, &CFrameModuleCmdTarget::OnShowToolsItem)
ON_COMMAND(shell::ID_TOOLS_ITEM_2, &CFrameModuleCmdTarget::OnShowToolsItem)
ON_COMMAND(shell::ID_EXPORT_DEVICE_NAMES, &CFrameModuleCmdTarget::OnExportDeviceNames)
ON_COMMAND(shell::ID_LIVE_ACCESS_DEVICES, &CFrameModuleCmdTarget::OnLiveAccessDevices)
ON_COMMAND(shell::ID_LIVE_ACCESS_PANE, &CFrameModuleCmdTarget::OnLiveAccessPane)
ON_COMMAND(shell::ID_OPTIONS, &CFrameModuleCmdTarget::OnOptions)
ON_COMMAND(shell::ID_MONITOR_MAP, &CFrameModuleCmdTarget::OnMonitorMap)
ON_COMMAND(shell::ID_MONITOR_MAP_START, &CFrameModuleCmdTarget::OnMonitorMapAndStart)
ON_COMMAND(shell::ID_CHECK_UPDATE, &CFrameModuleCmdTarget::OnCheckUpdate)
ON_UPDATE_COMMAND_UI(shell::ID_CHECK_UPDATE, &CFrameModuleCmdTarget::OnUpdateCheckUpdate)
ON_COMMAND(shell::ID_START_ALL_MONITORS, &CFrameModuleCmdTarget::OnStartAllMonitors)
ON_COMMAND(shell::ID_STOP_ALL_MONITORS, &CFrameModuleCmdTarget::OnStopAllMonitors)
ON_COMMAND(shell::ID_MONITOR_SETTINGS, &CFrameModuleCmdTarget::OnMonitorSettings)
ON_COMMAND(shell::ID_LOAD_MONITORS, &CFrameModuleCmdTarget::OnLoadMonitors)
ON_COMMAND(shell::ID_PROPAGATION_DEFINITIONS, &CFrameModuleCmdTarget::OnPropagationDefinitions)
ON_COMMAND(shell::ID_PROPAGATION, &CFrameModuleCmdTarget::OnPropagation)
ON_COMMAND(shell::ID_TUNE_LIVE_ACCESS, &CFrameModuleCmdTarget::OnTuneLiveAccess)
ON_COMMAND(shell::ID_TUNE_LIVE_ACCESS_ALL, &CFrameModuleCmdTarget::OnTuneLiveAccessAll)
ON_COMMAND(shell::ID_LIVE_SETTINGS_PANE, &CFrameModuleCmdTarget::OnLiveSettingsPane)
ON_COMMAND(shell::ID_LIVE_SETTINGS, &CFrameModuleCmdTarget::OnLiveSettings)
ON_COMMAND(shell::ID_DO_NOT_SCAN, &CFrameModuleCmdTarget::OnDoNotScanList)
ON_COMMAND(shell::ID_DEVICE_ACCESS_TABLES, &CFrameModuleCmdTarget::OnDeviceAccessTables)
ON_COMMAND(shell::ID_ACTIVATE_LIVE_ACCESS, &CFrameModuleCmdTarget::OnActivateLiveAccess)
ON_COMMAND(shell::ID_ROUTE_TABLE_TEXT, &CFrameModuleCmdTarget::OnRouteTableOfDevice)
ON_COMMAND(shell::ID_ROUTE_TABLE, &CFrameModuleCmdTarget::OnRouteTables)
ON_COMMAND(shell::ID_DEVICE_PANEL, &CFrameModuleCmdTarget::OnDeviceManager)
ON_COMMAND(shell::ID_ADD_CALL_MANAGER, &CFrameModuleCmdTarget::OnAddCallManager)
ON_COMMAND(shell::ID_ADD_IP_PHONE, &CFrameModuleCmdTarget::OnAddIpPhone)
ON_COMMAND(shell::ID_ADD_END_SYSTEM, &CFrameModuleCmdTarget::OnAddEndSystem)
ON_COMMAND(shell::ID_TECH_SUPPORT_LOG, &CFrameModuleCmdTarget::OnTechSupportLog)
ON_COMMAND(shell::ID_IMPORT_SERVERS, &CFrameModuleCmdTarget::OnImportServers)
ON_COMMAND(shell::ID_EXPORT_SERVERS, &CFrameModuleCmdTarget::OnExportServers)
ON_COMMAND(shell::ID_COLLABORATION_IMPORT, &CFrameModuleCmdTarget::OnCollaborationImport)
ON_COMMAND(shell::ID_COLLABORATION_EXPORT, &CFrameModuleCmdTarget::OnCollaborationExport)
ON_COMMAND(shell::ID_MANUAL_UPDATE, &CFrameModuleCmdTarget::OnManualUpdate)
ON_UPDATE_COMMAND_UI(shell::ID_MANUAL_UPDATE, &CFrameModuleCmdTarget::OnUpdateManualUpdate)
ON_COMMAND(shell::ID_ADD_UNCLASSIFIED_DEVICE, &CFrameModuleCmdTarget::OnAddUnclassifiedDevice)
ON_COMMAND(shell::ID_RELOAD_ACCESS_SETTINGS, &CFrameModuleCmdTarget::OnReloadAccessSettings)
ON_COMMAND(33355, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33356, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33357, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33104, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(32949, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33009, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33038, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33087, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33105, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33114, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33505, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33117, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33118, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33590, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(34160, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(34161, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(34163, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(34164, &CFrameModuleCmdTarget::OnNothing)
ON_COMMAND(33123, &CFrameModuleCmdTarget::OnNothing)
ON_UPDATE_COMMAND_UI(33009, &CFrameModuleCmdTarget::OnUpdateKeepState)
ON_UPDATE_COMMAND_UI(33505, &CFrameModuleCmdTarget::OnUpdateKeepState)
ON_NOTIFY(static_cast<UINT>(-5), 103, &CFrameModuleCmdTarget::OnNotifyNothing)
END_MESSAGE_MAP()

void CFrameModuleCmdTarget::OnMapCentreCommand() {
    // Only tells the engineer that the command is not there yet; nothing else changes.
    outside::TellNotYet("This map list command");
}

void CFrameModuleCmdTarget::OnLayer2Map() {
    // Two ids arrive here, the layer-2 map and the layer-2 map of a group, and nothing passed on
    // tells them apart.
    BridgeviewCenter::Instance()->ShowLayer2Map();
}

void CFrameModuleCmdTarget::OnLayer2Connectivity() {
    BridgeviewCenter::Instance()->ShowLayer2Connectivity();
}

void CFrameModuleCmdTarget::OnLayer2SwitchTable() {
    BridgeviewCenter::Instance()->ShowSwitchTable("", 0);
}

void CFrameModuleCmdTarget::OnLayer2SpanningTree() {
    BridgeviewCenter::Instance()->ShowSpanningTree();
}

void CFrameModuleCmdTarget::OnLayer2NeighbourTable() {
    BridgeviewCenter::Instance()->ShowNeighbourTable("", 0);
}

void CFrameModuleCmdTarget::OnSearch() {
    GuiSearchCenter::Instance()->Search();
}

void CFrameModuleCmdTarget::OnShowCommandPane() {
    ShowcmdpanelCenter::Instance()->ShowCommandPane("");
}

void CFrameModuleCmdTarget::OnBenchmarkPane() {
    BenchpanelCenter::Instance()->ShowBenchmarkPane();
}

// The Tools item of the shortcut bar with the workspace pane. The frame's
// shortcut bar selects its item through command 33631; until the frame has
// a handler for it the workspace pane alone comes up.
void CFrameModuleCmdTarget::OnShowToolsItem() {
    // Cleared first, so that pTarget stays null unless a handler fills it in. Passing this
    // structure makes OnCmdMsg only look for the handler and not run it, so the command is carried
    // out once, by the SendMessage below.
    AFX_CMDHANDLERINFO info{};
    if (m_frame.OnCmdMsg(ID_SHORTCUT_TOOLS, CN_COMMAND, nullptr, &info) && info.pTarget)
        m_frame.SendMessage(WM_COMMAND, ID_SHORTCUT_TOOLS, 0);
    else
        m_frame.ShowDockingPane(165, true);
}

void CFrameModuleCmdTarget::OnExportDeviceNames() {
    // The export itself is the frame's; this handler only gives it a place in the message map.
    m_frame.ExportDeviceNames();
}

void CFrameModuleCmdTarget::OnLiveAccessDevices() {
    // Goes through the frame's command routing a second time, so whichever target handles the
    // workspace's live access id does the work.
    m_frame.SendMessage(WM_COMMAND, ID_LIVE_ACCESS_WORKSPACE, 0);
}

void CFrameModuleCmdTarget::OnLiveAccessPane() {
    // Receives the answer of the dispatched message, which is not looked at; a pane that nobody
    // shows goes unreported here.
    LRESULT result = 0;
    MessageDispatcher::Instance()->DispatchMessage(WM_QV_DISPATCH_SHOW_PANE, 402, 1, &result);
}

void CFrameModuleCmdTarget::OnTuneLiveAccess() {
    // Differs from OnTuneLiveAccessAll only in the last argument, 0 here and 1 there, so the two
    // handlers must keep distinct values.
    SlapanelCenter::Instance()->TuneLiveAccess("", 0);
}

void CFrameModuleCmdTarget::OnTuneLiveAccessAll() {
    SlapanelCenter::Instance()->TuneLiveAccess("", 1);
}

void CFrameModuleCmdTarget::OnLiveSettingsPane() {
    SlapanelCenter::Instance()->ShowLiveSettingsPane();
}

void CFrameModuleCmdTarget::OnLiveSettings() {
    SlapanelCenter::Instance()->ShowLiveSettings(0);
}

void CFrameModuleCmdTarget::OnDoNotScanList() {
    GuiCenter::Instance()->ShowDoNotScanList(0);
}

// The device access tables are opened by the message receiver's message 1100,
// which names the parent window; the button sends it as a module would.
void CFrameModuleCmdTarget::OnDeviceAccessTables() {
    // The frame travels as a pointer in the LPARAM, so a receiver must turn it back into the same
    // window type. The answer is collected but not used.
    LRESULT result = 0;
    MessageDispatcher::Instance()->DispatchMessage(discovery::kMsgDeviceAccessTables, 0,
                                                   reinterpret_cast<LPARAM>(&m_frame), &result);
}

void CFrameModuleCmdTarget::OnActivateLiveAccess() {
    SlapanelCenter::Instance()->ActivateLiveAccess();
}

void CFrameModuleCmdTarget::OnOptions() {
    // Sent, not posted, so the handler returns only after the options message has been dealt with.
    // The frame goes along as the WPARAM.
    m_frame.SendMessage(WM_QV_OPTIONS, reinterpret_cast<WPARAM>(&m_frame), 0);
}

void CFrameModuleCmdTarget::OnCheckUpdate() {
    const auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    // While the program restarts for an update the command stays silent. In every other case, also
    // when the application is not a CGuiApp, the message below appears.
    if (app && app->IsUpdateRestart())
        return;
    m_frame.MessageBox(kNoUpdate, kProductTitle, MB_OK);
}

void CFrameModuleCmdTarget::OnUpdateCheckUpdate(CCmdUI*) {
    // The item keeps its text and state.
}

void CFrameModuleCmdTarget::OnManualUpdate() {
    VersionhubCenterImpl::Instance()->ManualUpdate(nullptr);
}

void CFrameModuleCmdTarget::OnUpdateManualUpdate(CCmdUI* pCmdUI) {
    const bool serverEdition = QVEnvironment::Instance()->GetCurrentVersion().GetRunModel() == 4;
    // Only the combination of both conditions greys the item: run model 4 while offline. Run model
    // 4 online stays enabled, and so does any other run model even when offline.
    pCmdUI->Enable(!serverEdition || !QVEnvironment::Instance()->IsOffline());
}

void CFrameModuleCmdTarget::OnUpdateKeepState(CCmdUI*) {
    // The item keeps its state.
}

// --- monitoring a chosen map: the engineer picks an open map (or opens
// one); its devices go to the monitor module as a new monitor, or the map's
// instant monitor starts.
void CFrameModuleCmdTarget::OnMonitorMap() {
    // Tested before the dialog opens, so nobody chooses a map for a monitor that would then be
    // refused.
    if (!MonitorLevelAllowed())
        return;
#ifdef MAPDESK_SHELL_HAS_MAPS
    mapcommands::CSelectMapForMonitorDlg dlg(&m_frame);
    if (dlg.DoModal() != IDOK)
        return;
    MonitorRequest request;
    // Devices and map id come from the dialog, which is still in scope here; they have to be read
    // before this method returns.
    request.AssignDevices(dlg.GetSelectedItems());
    request.mapId = dlg.GetSelectedMapId();
    // Filled by CreateMonitor through its reference; the value is not needed afterwards.
    std::uint64_t id = 0;
    WatchpaneCenter::Instance()->CreateMonitor(id, request, 0);
#else
    // Without the map classes there is no map to choose, so the monitor module is called with no
    // devices.
    WatchpaneCenter::Instance()->MonitorMap("", {}, 0);
#endif
}

void CFrameModuleCmdTarget::OnMonitorMapAndStart() {
    if (!MonitorLevelAllowed())
        return;
#ifdef MAPDESK_SHELL_HAS_MAPS
    // The dialog leaves the chosen map active; its monitor target starts
    // the instant monitor.
    mapcommands::CSelectMapForMonitorDlg dlg(&m_frame);
    // Posted, so the start runs only after this handler has returned and the dialog object is
    // destroyed. Cancelling posts nothing.
    if (dlg.DoModal() == IDOK)
        m_frame.PostMessage(WM_COMMAND, ID_START_MONITOR, 0);
#else
    // Here the module's own answer takes the place of the dialog's OK: a false answer posts no
    // start.
    if (WatchpaneCenter::Instance()->MonitorMap("", {}, 0))
        m_frame.PostMessage(WM_COMMAND, ID_START_MONITOR, 0);
#endif
}
// --- end of monitoring a chosen map

// --- start and stop all monitors: each open map starts or stops the
// monitors bound to it and its instant monitor.
#ifdef MAPDESK_SHELL_HAS_MAPS
namespace {
// Asks each open map view for its monitor target. A view that has none, or one of another class,
// gives null in the cast and is left out. The returned pointers are borrowed: both callers use
// them at once and neither keep nor delete them, and an entry must not be used after its view has
// closed.
std::vector<mapcommands::CMonitorCmdTarget*> OpenMapMonitorTargets() {
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    std::vector<mapcommands::CMonitorCmdTarget*> targets;
    for (CTopologyBaseView* view : views)
        if (auto* target =
                dynamic_cast<mapcommands::CMonitorCmdTarget*>(view->GetCmdByType(mapcommands::kCmdMonitor)))
            targets.push_back(target);
    return targets;
}
} // namespace
#endif

void CFrameModuleCmdTarget::OnStartAllMonitors() {
    // Runs before the availability test, so this removal takes place even when the monitor module
    // is not available and no monitor starts.
    CQVServiceOther::RemoveAllDisConnectAP();
    if (!WatchpaneCenter::Instance()->IsAvailable())
        return;
#ifdef MAPDESK_SHELL_HAS_MAPS
    // Each open map is asked in turn. With no map open the list is empty and the loop does
    // nothing.
    for (mapcommands::CMonitorCmdTarget* target : OpenMapMonitorTargets())
        target->OnStartAllMonitors();
#endif
}

void CFrameModuleCmdTarget::OnStopAllMonitors() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    // Unlike starting, stopping does not ask whether the monitor module is available, so every
    // monitor target of the open maps gets the call in any case.
    for (mapcommands::CMonitorCmdTarget* target : OpenMapMonitorTargets())
        target->OnStopAllMonitors();
#endif
}
// --- end of start and stop all monitors

void CFrameModuleCmdTarget::OnMonitorSettings() {
    WatchpaneCenter::Instance()->ShowMonitorSettings();
}

void CFrameModuleCmdTarget::OnLoadMonitors() {
    // Asked first because both the list and the loading below come from the same module.
    if (!WatchpaneCenter::Instance()->IsAvailable())
        return;
    std::vector<std::string> monitors;
    WatchpaneCenter::Instance()->ListMonitors(monitors);
    // Loads the listed monitors one after another by name. The outcome of a load is not looked at,
    // so the loop simply goes on to the next name, and an empty list loads nothing.
    for (const std::string& m : monitors)
        WatchpaneCenter::Instance()->LoadMonitor(m);
}

void CFrameModuleCmdTarget::OnPropagationDefinitions() {
    // The definitions belong to the open workspace.
    if (!CBaseline::Instance())
        return;
    // The workspace is passed on as a pointer, which the test above has shown to be there, along
    // with the current user.
    PathpanelCenter::Instance()->ShowPropagationDefinitions(CBaseline::Instance(), 1,
                                                            CGlobalSet::GetCurUser());
}

void CFrameModuleCmdTarget::OnPropagation() {
    GuiPropagationCenter::Instance()->ShowPropagation(1, 0);
}

void CFrameModuleCmdTarget::OnRouteTableOfDevice() {
    // This command names no device of its own; OnRouteTables is the sibling that opens the tables
    // in general.
    RoutepanelCenter::Instance()->ShowRouteTable("");
}

void CFrameModuleCmdTarget::OnRouteTables() {
    RoutepanelCenter::Instance()->ShowRouteTables();
}

void CFrameModuleCmdTarget::OnDeviceManager() {
    // The device manager comes up directly, without the checks that stand in front of the device
    // imports below.
    DevicepanelCenter::Instance()->ShowDeviceManager(1);
}

void CFrameModuleCmdTarget::OnAddCallManager() {
    // The import starts only when PassDeviceImportChecks agrees. The three handlers that add call
    // managers, phones and end systems share that test, so a change to it affects them all.
    if (PassDeviceImportChecks())
        DevicepanelCenter::Instance()->ImportCallManagers(&m_frame);
}

void CFrameModuleCmdTarget::OnAddIpPhone() {
    if (PassDeviceImportChecks())
        DevicepanelCenter::Instance()->ImportIpPhones(&m_frame);
}

void CFrameModuleCmdTarget::OnAddEndSystem() {
    if (PassDeviceImportChecks())
        DevicepanelCenter::Instance()->AddEndSystem();
}

void CFrameModuleCmdTarget::OnAddUnclassifiedDevice() {
    // An unclassified device needs a workspace to go into, so the sheet is not opened without one.
    // The import checks of the neighbouring handlers are not made here.
    if (!CBaseline::Instance()) {
        m_frame.MessageBox("Please open or create a workspace first.", "Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The main frame's sheet keeps its Apply button.
    devicedata::generic::GenericDeviceSheetSetup setup;
    setup.caption = kAddUnclassifiedDevice;
    setup.withApply = true;
    devicedata::generic::ShowGenericDeviceSheet(setup, &m_frame);
}

void CFrameModuleCmdTarget::OnTechSupportLog() {
    // FALSE makes this a save dialog, and OFN_OVERWRITEPROMPT has it ask before an existing file
    // is chosen, so no question is needed later.
    CFileDialog dlg(FALSE, "zip", TechSupportLog::kDefaultName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    TechSupportLog::kFilter, &m_frame);
    if (dlg.DoModal() != IDOK)
        return;
    // Repaints what the closed dialog covered, because the work below keeps this thread busy and
    // no paint message would be handled until it ends.
    m_frame.UpdateWindow();
    const std::filesystem::path chosen = dlg.GetPathName().GetString();
    // The answer is the reason for a refusal, and an empty text means the target is accepted.
    // Asking now spares the engineer the checker's run when the file cannot be written there.
    if (const std::string refusal = TechSupportLog::CheckTarget(chosen); !refusal.empty()) {
        AfxMessageBox(refusal.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Shows the wait cursor until this object goes out of scope, which covers every return below
    // as well.
    CWaitCursor wait;
    // The installation's checker writes its findings into the log folder.
    const std::filesystem::path logFolder = QVFileSystem::GetLogFolder();
    const std::filesystem::path checker = QVFileSystem::GetSystemBinFolder() / TechSupportLog::kCheckerScript;
    // A missing script is passed over, and the result of a run is not examined, so the log is made
    // either way. The script has to run before Create, because its output goes into the log folder
    // that is packed below.
    if (std::filesystem::exists(checker))
        QVFileSystem::ExecuteCmd(checker.string(), {}, {}, logFolder / TechSupportLog::kCheckerLog,
                                 0xFFFFFFFFu);
    // The program's log folder is always packed; the workspace's live access logs can join it as a
    // second entry.
    std::vector<std::filesystem::path> folders = {logFolder};
    if (!GuiCenter::Instance()->CheckWorkspaceOpen())
        if (CBaseline* ws = CBaseline::Instance(); ws && ws->GetFileSystem())
            folders.push_back(ws->GetFileSystem()->GetLiveAccessLogFolder());
    std::string error;
    // Create is given the temp folder besides the target and the sources. On failure it returns
    // false with the reason in error, which is shown as it stands, and the success message is
    // skipped.
    if (!TechSupportLog::Create(chosen, folders, QVFileSystem::GetTempFolder(), error)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    AfxMessageBox(TechSupportLog::kCreated, MB_OK | MB_ICONINFORMATION);
}

void CFrameModuleCmdTarget::OnImportServers() {
    outside::TellNotYet("Importing the server list");
}

void CFrameModuleCmdTarget::OnExportServers() {
    outside::TellNotYet("Exporting the server list");
}

void CFrameModuleCmdTarget::OnCollaborationImport() {
    // In a shared workspace the import ends here without a message; the export below follows the
    // same rule.
    if (QVEnvironment::Instance()->IsShareWorkspace())
        return;
    GuiCollaborationCenter::Instance()->Import(&m_frame);
}

void CFrameModuleCmdTarget::OnCollaborationExport() {
    // Tested before the export is called, so in a shared workspace the collaboration module is not
    // reached at all.
    if (QVEnvironment::Instance()->IsShareWorkspace())
        return;
    GuiCollaborationCenter::Instance()->Export(&m_frame);
}

void CFrameModuleCmdTarget::OnReloadAccessSettings() {
    // The reload is finished before the status text is set, so the text does not announce
    // something still under way.
    m_frame.ReloadAccessSettings();
    // Nothing else on screen changes, so the engineer is told it is done.
    m_frame.SetStatusText(kAccessSettingsReloaded);
}

void CFrameModuleCmdTarget::OnNotifyNothing(NMHDR*, LRESULT* result) {
    // The sender may pass no place for the answer, hence the test; where there is one, zero is
    // written so that no stale value is returned.
    if (result)
        *result = 0;
}

// The order matters: when the frame refuses because the program is offline, the && stops there and
// no password is asked for. Online, the result is that of the password check for the device import
// level. A true answer therefore means both tests were passed, and a handler that gets false has
// nothing more to do.
bool CFrameModuleCmdTarget::PassDeviceImportChecks() {
    return !m_frame.RefuseWhenOffline() && GuiCenter::Instance()->CheckAdminPassword(kLevelDeviceImports);
}
