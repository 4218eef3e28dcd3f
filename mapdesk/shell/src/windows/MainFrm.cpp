// The main frame: its message map, its construction and its creation (status
// panes, ribbon, docking panes, tab client, hand-overs to the module centres).
// The handlers live beside it, one file per concern: MainFrmStatus (status
// line and timers), MainFrmPanes, MainFrmEvents, MainFrmRouting,
// MainFrmMessages, MainFrmClose and the command files MainFrm*Commands.
#include "shell/MainFrm.h"
#include "MainFrmShared.h"
#include "shell/GlobalTipConfigEvent.h"

#include "shell/FrameCommandIds.h"
#include "shell/FrameGuiCenterHost.h"
#include "shell/FrameMapMessages.h"
#include "shell/FrameReceiverHost.h"
#include "shell/FrameWorkspaceCommandIds.h"
#include "shell/GuiApp.h"
#include "shell/RecentFileListCtrl.h"
#include "shell/ShellIds.h"
#include "shell/ToolBarRegistry.h"

#include "devicedata/CPropertyBar.h"
#ifdef MAPDESK_SHELL_HAS_STUDIO
#include "scriptbench/ScriptbenchCenter.h"
#endif
#ifdef MAPDESK_SHELL_HAS_MAPS
#include "maps/CChildFrame.h"
#include "maps/CTopologyView.h"
#endif

#include "accounts/UserController.h"
#include "centres/CMessageReceiverImpl.h"
#include "centres/ContextHelper.h"
#include "centres/GuiCenterHost.h"
#include "centres/ModuleMediators.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "mfc/AfxRes.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/propagation/GuiPropagationCenter.h"
#include "outside/reachout/CSeedRouterAssistant.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "outside/versionhub/VersionhubCenterImpl.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "resdeck/Resdeck.h"
#include "session/IQVAccessToken.h"
#include "session/SessionMessages.h"
#include "session/SessionWindows.h"
#include "win32/Kernel.h"

using namespace shell;
using mainframe::GuiLog;

// Builds the application's main window and ties it to the rest of the program. The constructor
// makes the parts that need no window and lends some of them out as raw pointers. OnCreate then
// builds the visible parts in a fixed order, from status bar and ribbon to tab client and docking
// panes, and hands the frame or its handle to the module centres. The message map sends messages,
// commands and button-state queries to their handlers. The destructor withdraws lent pointers and
// registrations before the objects behind them are freed.
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

namespace {
// The frame's commands are known to the user-privilege controller before the
// application starts, so that the rules for them can be given to the class.
[[maybe_unused]] const CommandPrivilegeRules& kFrameCommandRules =
    QVUserControllerImpl::RegisterCommandTarget(CMainFrame::GetThisClass());
} // namespace

// Entries are tried from the top and the first match wins; the map of CMDIFrameWnd is asked only
// when none fits. A narrow entry must therefore stand above a wide one that covers it.
// Neighbouring ids often belong to different handlers: 33622 to 33628 go to OnShowLayer2Pane,
// 33629 to OnShortcutItemCommand, 33630 to OnViewPane and 33631 to OnShortcutItemCommand again, so
// look at both ends before widening a range. Commands and button states are matched separately:
// 33548 runs OnViewPane, while its state comes from OnUpdateTogglePane.
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_COPYDATA()
ON_MESSAGE(WM_QV_STATUS_PROGRESS, &CMainFrame::OnStatusProgress)
ON_MESSAGE(propertypane::kMsgSetPaneTitle, &CMainFrame::OnSetPropertyPaneTitle)
ON_MESSAGE(propertypane::kMsgRefreshPropertyBar, &CMainFrame::OnPropertyBarChanged)
ON_MESSAGE(CMainFrame::kMsgMapSiteFile, &CMainFrame::OnMapSiteFile)
ON_MESSAGE(CMainFrame::kMsgMapDeviceGroupFile, &CMainFrame::OnMapDeviceGroupFile)
ON_MESSAGE(WM_QV_STATUS_SET, &CMainFrame::OnStatusSet)
ON_MESSAGE(WM_QV_CONNECTION_PANE, &CMainFrame::OnConnectionPane)
ON_MESSAGE(WM_QV_SERVER_NOTICE, &CMainFrame::OnServerNotice)
ON_MESSAGE(CMainFrame::kMsgWorkspaceTreeChanged, &CMainFrame::OnWorkspaceTreeChanged)
ON_MESSAGE(CMainFrame::kMsgServerTopologyChanged, &CMainFrame::OnServerTopologyChanged)
ON_MESSAGE(WM_QV_START_TIMER_5206, &CMainFrame::OnStartTimer5206)
ON_MESSAGE(WM_QV_START_TIMER_5207, &CMainFrame::OnStartTimer5207)
ON_MESSAGE(session::WM_QV_SESSION_LOST, &CMainFrame::OnApplianceDisconnected)
ON_MESSAGE(session::WM_QV_SESSION_UNKNOWN, &CMainFrame::OnConnectionLost)
ON_MESSAGE(session::WM_QV_RELOGIN_DONE, &CMainFrame::OnConnectionRestored)
ON_MESSAGE(session::WM_QV_SESSION_ENDED, &CMainFrame::OnConnectionReset)
ON_MESSAGE(session::WM_QV_DISCONNECTED_TOO_LONG, &CMainFrame::OnFatalError)
ON_MESSAGE(WM_QV_COMMAND_REFERENCE, &CMainFrame::OnCommandReference)
ON_MESSAGE(WM_QV_RESTART_REQUEST, &CMainFrame::OnRestartRequest)
ON_MESSAGE(CMonitorAndGuiMediator::kMsgGetInstantMonitor, &CMainFrame::OnGetInstantMonitor)
ON_MESSAGE(CMainFrame::kMsgRemovePathDrawing, &CMainFrame::OnRemovePathDrawing)
ON_MESSAGE(CMainFrame::kMsgRunDeviceCommand, &CMainFrame::OnRunDeviceCommand)
ON_MESSAGE(0x840D, &CMainFrame::OnAcceptedZero)
ON_MESSAGE(0x46A, &CMainFrame::OnAcceptedZero)
ON_MESSAGE(0xC83, &CMainFrame::OnAcceptedOne)
ON_MESSAGE(0xC84, &CMainFrame::OnAcceptedOne)
ON_COMMAND_RANGE(32792, 32817, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34348, 34365, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33525, 33525, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33630, 33630, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33714, 33714, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33747, 33747, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33843, 33843, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33917, 33917, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33932, 33932, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34061, 34062, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34423, 34423, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34539, 34539, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34742, 34742, &CMainFrame::OnViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33525, 33525, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33630, 33630, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33714, 33714, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33747, 33747, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33843, 33843, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33917, 33917, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(33932, 33932, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(34061, 34062, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(34423, 34423, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(34539, 34539, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(34742, 34742, &CMainFrame::OnUpdateViewPane)
// Docking panes, shortcut bar, tab groups and status messages.
ON_COMMAND_RANGE(5015, 5015, &CMainFrame::OnTogglePane)
ON_COMMAND_RANGE(33780, 33780, &CMainFrame::OnTogglePane)
ON_COMMAND_RANGE(33744, 33744, &CMainFrame::OnTogglePane)
ON_UPDATE_COMMAND_UI_RANGE(5015, 5015, &CMainFrame::OnUpdateTogglePane)
ON_UPDATE_COMMAND_UI_RANGE(33780, 33780, &CMainFrame::OnUpdateTogglePane)
ON_UPDATE_COMMAND_UI_RANGE(33744, 33744, &CMainFrame::OnUpdateTogglePane)
ON_UPDATE_COMMAND_UI_RANGE(33548, 33548, &CMainFrame::OnUpdateTogglePane)
// Route propagation's pane (228) from its table entry, so that its button is no dead one.
ON_COMMAND_RANGE(33548, 33548, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34741, 34741, &CMainFrame::OnShowLayer2Pane)
ON_COMMAND_RANGE(33622, 33628, &CMainFrame::OnShowLayer2Pane)
ON_COMMAND_RANGE(33916, 33916, &CMainFrame::OnShowLayer2Pane)
ON_COMMAND_RANGE(34422, 34422, &CMainFrame::OnShowLayer2Pane)
ON_COMMAND_RANGE(34039, 34039, &CMainFrame::OnShowLayer2Pane)
ON_COMMAND_RANGE(33450, 33450, &CMainFrame::OnShowLayer2Pane)
ON_COMMAND_RANGE(33933, 33934, &CMainFrame::OnShowLayer2Pane)
ON_COMMAND_RANGE(33485, 33485, &CMainFrame::OnShowPaneCommand)
ON_COMMAND_RANGE(33668, 33668, &CMainFrame::OnShowPaneCommand)
ON_COMMAND_RANGE(33925, 33925, &CMainFrame::OnShowPaneCommand)
ON_COMMAND_RANGE(33896, 33896, &CMainFrame::OnDesignNotePane)
ON_COMMAND_RANGE(33900, 33900, &CMainFrame::OnDesignNotePane)
ON_UPDATE_COMMAND_UI_RANGE(33896, 33896, &CMainFrame::OnUpdateDesignNotePane)
ON_UPDATE_COMMAND_UI_RANGE(33900, 33900, &CMainFrame::OnUpdateDesignNotePane)
ON_COMMAND_RANGE(33888, 33890, &CMainFrame::OnShortcutItemCommand)
ON_COMMAND_RANGE(33629, 33629, &CMainFrame::OnShortcutItemCommand)
ON_COMMAND_RANGE(33631, 33631, &CMainFrame::OnShortcutItemCommand)
ON_COMMAND_RANGE(34137, 34138, &CMainFrame::OnShortcutItemChoice)
ON_UPDATE_COMMAND_UI_RANGE(33888, 33890, &CMainFrame::OnUpdateShortcutItemCommand)
ON_UPDATE_COMMAND_UI_RANGE(33629, 33629, &CMainFrame::OnUpdateShortcutItemCommand)
ON_UPDATE_COMMAND_UI_RANGE(33631, 33631, &CMainFrame::OnUpdateShortcutItemCommand)
ON_UPDATE_COMMAND_UI_RANGE(34050, 34050, &CMainFrame::OnUpdateShortcutItemCommand)
ON_COMMAND_RANGE(9155, 9158, &CMainFrame::OnTabGroupCommand)
ON_UPDATE_COMMAND_UI_RANGE(9155, 9158, &CMainFrame::OnUpdateTabGroupCommand)
ON_MESSAGE(CXTPDockingPaneManager::kNotifyMessage, &CMainFrame::OnDockingPaneNotify)
ON_MESSAGE(XTPWM_SHORTCUTBAR_NOTIFY, &CMainFrame::OnShortcutBarNotify)
ON_MESSAGE(0x423, &CMainFrame::OnShowPathPane)
ON_MESSAGE(0xC81, &CMainFrame::OnStatusTextMessage)
ON_MESSAGE(0xC82, &CMainFrame::OnStatusTextMessage)
ON_MESSAGE(0xC85, &CMainFrame::OnStatusTextMessage)
ON_MESSAGE(0x451, &CMainFrame::OnShowPaneMessage)
ON_MESSAGE(0x684, &CMainFrame::OnTrafficPathPane)
ON_MESSAGE(0x470, &CMainFrame::OnTabGroupMessage)
ON_MESSAGE(0x23C5, &CMainFrame::OnNewVerticalGroupMessage)
ON_MESSAGE(0x23C6, &CMainFrame::OnNewHorizontalGroupMessage)
ON_WM_SIZE()
ON_COMMAND(34470, &CMainFrame::OnOpenProcedureStudio)
ON_COMMAND(34504, &CMainFrame::OnActiveStudioFrame)
ON_COMMAND(34532, &CMainFrame::OnShowResultManager)
ON_COMMAND(34530, &CMainFrame::OnRunProceduresOnMap)
ON_COMMAND(32911, &CMainFrame::OnCalculatePath)
ON_UPDATE_COMMAND_UI(32911, &CMainFrame::OnUpdateWorkspaceOpen)
ON_COMMAND(33138, &CMainFrame::OnRouteTable)
ON_UPDATE_COMMAND_UI(33138, &CMainFrame::OnUpdateWorkspaceOpen)
ON_COMMAND_RANGE(34704, 34704, &CMainFrame::OnTreeDeviceCommand)
ON_COMMAND_RANGE(34706, 34706, &CMainFrame::OnTreeDeviceCommand)
ON_COMMAND_RANGE(33057, 33057, &CMainFrame::OnTreeDeviceCommand)
ON_COMMAND_RANGE(33604, 33604, &CMainFrame::OnTreeDeviceCommand)
ON_COMMAND(3892, &CMainFrame::OnTraceRouteResults)
ON_UPDATE_COMMAND_UI(34704, &CMainFrame::OnUpdateWorkspaceOpen)
ON_UPDATE_COMMAND_UI(34706, &CMainFrame::OnUpdateWorkspaceOpen)
ON_UPDATE_COMMAND_UI(33057, &CMainFrame::OnUpdateWorkspaceOpen)
ON_UPDATE_COMMAND_UI(33604, &CMainFrame::OnUpdateWorkspaceOpen)
ON_COMMAND(shell::ID_MAP_LIVE_BENCHMARK, &CMainFrame::OnMapLiveBenchmark)
ON_COMMAND(shell::ID_MAP_SHOW_COMMAND, &CMainFrame::OnMapShowCommand)
ON_COMMAND(shell::ID_MAP_SHOW_COMMAND_RESULTS, &CMainFrame::OnShowCommandResults)
ON_COMMAND(shell::ID_DISCOVER_LIVE_NETWORK, &CMainFrame::OnDiscoverLiveNetwork)
ON_UPDATE_COMMAND_UI(shell::ID_MAP_LIVE_BENCHMARK, &CMainFrame::OnUpdateMapCommand)
ON_UPDATE_COMMAND_UI(shell::ID_MAP_SHOW_COMMAND, &CMainFrame::OnUpdateMapCommand)
ON_UPDATE_COMMAND_UI(shell::ID_MAP_SHOW_COMMAND_RESULTS, &CMainFrame::OnUpdateMapCommand)
ON_COMMAND(34543, &CMainFrame::OnOutputPaneTitle)
ON_COMMAND(shell::ID_LOCAL_BENCHMARK, &CMainFrame::OnLocalBenchmark)
ON_COMMAND(shell::ID_CHANGE_PASSWORD, &CMainFrame::OnChangePassword)
ON_UPDATE_COMMAND_UI_RANGE(32792, 32817, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI_RANGE(34348, 34365, &CMainFrame::OnUpdateViewPane)
ON_COMMAND(ID_RIBBON_MINIMIZE, &CMainFrame::OnMinimizeRibbon)
ON_COMMAND(ID_RIBBON_EXPAND, &CMainFrame::OnExpandRibbon)
ON_UPDATE_COMMAND_UI(ID_RIBBON_MINIMIZE, &CMainFrame::OnUpdateMinimizeRibbon)
ON_UPDATE_COMMAND_UI(ID_RIBBON_EXPAND, &CMainFrame::OnUpdateExpandRibbon)
ON_COMMAND(ID_FILE_NEW_MAP, &CMainFrame::OnFileNewMap)
ON_COMMAND(ID_FILE_OPEN_MAP, &CMainFrame::OnFileOpenMap)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CMainFrame::OnOpenRecentFile)
ON_COMMAND(CMainFrame::kCmdCollapseMapToolBar, &CMainFrame::OnCollapseMapToolBar)
ON_COMMAND(CMainFrame::kCmdExpandMapToolBar, &CMainFrame::OnExpandMapToolBar)
ON_COMMAND(shell::ID_IMPORT_CONFIG_FILES, &CMainFrame::OnImportConfigFiles)
ON_COMMAND(shell::ID_EXIT, &CMainFrame::OnAppExit)
ON_COMMAND(shell::ID_NEW_WORKSPACE, &CMainFrame::OnNewWorkspace)
ON_COMMAND(shell::ID_WORKSPACE_WIZARD, &CMainFrame::OnWorkspaceWizard)
ON_COMMAND(shell::ID_REBUILD_TOPOLOGY, &CMainFrame::OnRebuildTopology)
ON_COMMAND(shell::ID_BUILD_TOPOLOGY, &CMainFrame::OnBuildTopology)
ON_UPDATE_COMMAND_UI(shell::ID_BUILD_TOPOLOGY, &CMainFrame::OnUpdateWorkspaceOpen)
ON_COMMAND(shell::ID_SAVE_WORKSPACE, &CMainFrame::OnSaveWorkspace)
ON_COMMAND(shell::ID_SWITCH_USER, &CMainFrame::OnSwitchUser)
ON_UPDATE_COMMAND_UI(shell::ID_SAVE_WORKSPACE, &CMainFrame::OnUpdateSaveWorkspace)
ON_MESSAGE(shell::WM_QV_AUTOSAVE, &CMainFrame::OnSaveWorkspaceMessage)
ON_COMMAND_RANGE(shell::ID_WORKSPACE_MODULE_REQUEST, shell::ID_WORKSPACE_MODULE_REQUEST,
                 &CMainFrame::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_WORKSPACE_CHANGE_LOG, shell::ID_WORKSPACE_CHANGE_LOG,
                 &CMainFrame::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_EXPORT_WORKSPACE_PACKAGE, shell::ID_EXPORT_WORKSPACE_PACKAGE,
                 &CMainFrame::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_IMPORT_WORKSPACE_PACKAGE, shell::ID_IMPORT_WORKSPACE_PACKAGE,
                 &CMainFrame::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_PROJECT_SCHEDULE, shell::ID_PROJECT_SCHEDULE,
                 &CMainFrame::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_PATH_BASELINES, shell::ID_PATH_BASELINES, &CMainFrame::OnWorkspaceModuleCommand)
ON_COMMAND_RANGE(shell::ID_COMPARE_PATH_BASELINES, shell::ID_COMPARE_PATH_BASELINES,
                 &CMainFrame::OnWorkspaceModuleCommand)
ON_COMMAND(shell::ID_WORKSPACE_NOTHING_1, &CMainFrame::OnNothing)
ON_COMMAND(shell::ID_WORKSPACE_NOTHING_2, &CMainFrame::OnNothing)
ON_UPDATE_COMMAND_UI(shell::ID_PROJECT_SCHEDULE, &CMainFrame::OnUpdateProjectCommand)
ON_UPDATE_COMMAND_UI(shell::ID_PATH_BASELINES, &CMainFrame::OnUpdateProjectCommand)
ON_UPDATE_COMMAND_UI(shell::ID_COMPARE_PATH_BASELINES, &CMainFrame::OnUpdateProjectCommand)
ON_UPDATE_COMMAND_UI(shell::ID_RELOAD_ACCESS_SETTINGS, &CMainFrame::OnUpdateReloadAccessSettings)
ON_COMMAND_RANGE(33421, 33421, &CMainFrame::OnCollaborationCommand)
ON_COMMAND_RANGE(33459, 33459, &CMainFrame::OnCollaborationCommand)
ON_COMMAND_RANGE(33473, 33473, &CMainFrame::OnCollaborationCommand)
ON_COMMAND_RANGE(33482, 33483, &CMainFrame::OnCollaborationCommand)
ON_COMMAND_RANGE(33503, 33504, &CMainFrame::OnCollaborationCommand)
ON_COMMAND_RANGE(33554, 33554, &CMainFrame::OnCollaborationCommand)
ON_COMMAND_RANGE(33602, 33603, &CMainFrame::OnCollaborationCommand)
ON_COMMAND_RANGE(33971, 33971, &CMainFrame::OnCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33421, 33421, &CMainFrame::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33459, 33459, &CMainFrame::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33473, 33473, &CMainFrame::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33482, 33483, &CMainFrame::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33503, 33504, &CMainFrame::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33554, 33554, &CMainFrame::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33602, 33603, &CMainFrame::OnUpdateCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(33971, 33971, &CMainFrame::OnUpdateCollaborationCommand)
ON_MESSAGE(shell::WM_QV_WORKSPACE_MODULE_2691, &CMainFrame::OnWorkspaceModuleMessage)
ON_MESSAGE(shell::WM_QV_WORKSPACE_MODULE_2692, &CMainFrame::OnWorkspaceModuleMessage)
ON_MESSAGE(shell::WM_QV_WORKSPACE_MODULE_RELAY, &CMainFrame::OnWorkspaceModuleRelay)
ON_MESSAGE(shell::WM_QV_WORKSPACE_SYNCHRONIZED, &CMainFrame::OnWorkspaceSynchronized)
ON_MESSAGE(shell::WM_QV_QUERY_SYNCHRONIZE, &CMainFrame::OnQuerySynchronize)
ON_MESSAGE(shell::WM_QV_IMPORT_DATA, &CMainFrame::OnImportData)
ON_MESSAGE(shell::WM_QV_COMPARE_CONFIG_FILES, &CMainFrame::OnCompareConfigFilesMessage)
ON_MESSAGE(shell::WM_QV_UPDATE_DATA_RELOAD, &CMainFrame::OnUpdateDataReload)
ON_MESSAGE(shell::WM_QV_MAP_DEVICE_GROUPS, &CMainFrame::OnMapDeviceGroups)
ON_MESSAGE(shell::WM_QV_MAP_SWITCH_GROUPS, &CMainFrame::OnMapSwitchGroups)
ON_MESSAGE(shell::WM_QV_MAP_SITES, &CMainFrame::OnMapSites)
ON_MESSAGE(shell::WM_QV_MAP_LINK_GROUPS, &CMainFrame::OnMapLinkGroups)
ON_MESSAGE(shell::WM_QV_MAP_LINK_GROUP_FILE, &CMainFrame::OnMapLinkGroupFile)
ON_MESSAGE(shell::WM_QV_DOCUMENT_DEVICE_GROUP, &CMainFrame::OnDocumentDeviceGroup)
ON_COMMAND(shell::ID_MAP_SWITCH_GROUPS, &CMainFrame::OnMapSwitchGroupsCommand)
// MDI child windows and tab clicks.
ON_MESSAGE(shell::WM_QV_MAP_VIEW_REQUEST, &CMainFrame::OnMapViewRequest)
ON_MESSAGE(shell::WM_QV_MAP_VIEW_REQUEST_OF_KIND, &CMainFrame::OnMapViewRequestOfKind)
ON_MESSAGE(WM_XTP_TABCLIENT_MOUSE, &CMainFrame::OnTabClientMouse)

// Map and device messages.
ON_MESSAGE(shell::WM_QV_CHANGE_DEVICE_NAME, &CMainFrame::OnChangeDeviceName)
ON_MESSAGE(shell::WM_QV_SHOW_DEVICE_PROPERTY, &CMainFrame::OnShowDeviceProperty)
ON_MESSAGE(shell::WM_QV_FORWARD_TO_MAP_VIEW, &CMainFrame::OnForwardToMapView)
ON_COMMAND(CMainFrame::kCmdLayer2WorkingMap, &CMainFrame::OnLayer2WorkingMap)

// Private messages and connection notices.
ON_MESSAGE(WM_QV_LIVE_DATA_RESULT, &CMainFrame::OnLiveDataResult)
ON_MESSAGE(WM_QV_L2_START_PRECOMPUTE, &CMainFrame::OnL2CacheMessage)
ON_MESSAGE(WM_QV_L2_GET_DATA, &CMainFrame::OnL2CacheMessage)
ON_MESSAGE(WM_QV_SYNC_NOTICE, &CMainFrame::OnSyncNotice)
ON_MESSAGE(WM_QV_SELECT_RIBBON_GROUP, &CMainFrame::OnSelectRibbonGroup)
ON_MESSAGE(WM_QV_SHOW_IPSLA_LABELS, &CMainFrame::OnShowIpSlaLabels)
ON_MESSAGE(WM_QV_RUN_MAP_UPDATE, &CMainFrame::OnRunMapUpdate)
ON_MESSAGE(WM_QV_DEVICE_TYPES_CHANGED, &CMainFrame::OnDeviceTypesChanged)
ON_MESSAGE(WM_QV_DEVICE_SYMBOLS_RELOADED, &CMainFrame::OnDeviceSymbolsReloaded)
ON_MESSAGE(WM_QV_MAP_CENTER_TEXT, &CMainFrame::OnMapCenterText)
ON_MESSAGE(WM_QV_DOCK_NEW_WINDOW, &CMainFrame::OnDockNewWindow)
ON_MESSAGE(WM_QV_MAP_BROWSER_ITEM, &CMainFrame::OnMapBrowserItem)
ON_MESSAGE(WM_QV_SEARCH_INDEX_CHANGED, &CMainFrame::OnSearchIndexChanged)
ON_MESSAGE(WM_QV_SEARCH_PANE_STATE, &CMainFrame::OnSearchPaneState)
ON_MESSAGE(WM_QV_FORWARD_TO_FOCUS, &CMainFrame::OnForwardToFocus)
ON_COMMAND(ID_HELP, &CMainFrame::OnHelp)

// Module commands.
ON_COMMAND(shell::ID_MAP_CENTRE_LIST, &CMainFrame::OnMapCentreCommand)
ON_COMMAND(shell::ID_L2_MAP, &CMainFrame::OnLayer2Map)
ON_COMMAND(shell::ID_L2_MAP_OF_GROUP, &CMainFrame::OnLayer2Map)
ON_COMMAND(shell::ID_L2_CONNECTIVITY, &CMainFrame::OnLayer2Connectivity)
ON_COMMAND(shell::ID_L2_SWITCH_TABLE, &CMainFrame::OnLayer2SwitchTable)
ON_COMMAND(shell::ID_L2_SPANNING_TREE, &CMainFrame::OnLayer2SpanningTree)
ON_COMMAND(shell::ID_L2_NEIGHBOURS, &CMainFrame::OnLayer2NeighbourTable)
ON_COMMAND(shell::ID_SEARCH, &CMainFrame::OnSearch)
ON_COMMAND(shell::ID_SHOW_COMMAND_PANE, &CMainFrame::OnShowCommandPane)
ON_COMMAND(shell::ID_BENCH_PANEL, &CMainFrame::OnBenchmarkPane)
ON_COMMAND(shell::ID_TOOLS_ITEM, &CMainFrame::OnShowToolsItem)
ON_COMMAND(shell::ID_TOOLS_ITEM_2, &CMainFrame::OnShowToolsItem)
ON_COMMAND(shell::ID_EXPORT_DEVICE_NAMES, &CMainFrame::OnExportDeviceNames)
ON_COMMAND(shell::ID_LIVE_ACCESS_DEVICES, &CMainFrame::OnLiveAccessDevices)
ON_COMMAND(shell::ID_LIVE_ACCESS_PANE, &CMainFrame::OnLiveAccessPane)
ON_COMMAND(shell::ID_OPTIONS, &CMainFrame::OnOptions)
ON_COMMAND(shell::ID_MONITOR_MAP, &CMainFrame::OnMonitorMap)
ON_COMMAND(shell::ID_MONITOR_MAP_START, &CMainFrame::OnMonitorMapAndStart)
ON_COMMAND(shell::ID_CHECK_UPDATE, &CMainFrame::OnCheckUpdate)
ON_UPDATE_COMMAND_UI(shell::ID_CHECK_UPDATE, &CMainFrame::OnUpdateCheckUpdate)
ON_COMMAND(shell::ID_START_ALL_MONITORS, &CMainFrame::OnStartAllMonitors)
ON_COMMAND(shell::ID_STOP_ALL_MONITORS, &CMainFrame::OnStopAllMonitors)
ON_COMMAND(shell::ID_MONITOR_SETTINGS, &CMainFrame::OnMonitorSettings)
ON_COMMAND(shell::ID_LOAD_MONITORS, &CMainFrame::OnLoadMonitors)
ON_COMMAND(shell::ID_PROPAGATION_DEFINITIONS, &CMainFrame::OnPropagationDefinitions)
ON_COMMAND(shell::ID_PROPAGATION, &CMainFrame::OnPropagation)
ON_COMMAND(shell::ID_TUNE_LIVE_ACCESS, &CMainFrame::OnTuneLiveAccess)
ON_COMMAND(shell::ID_TUNE_LIVE_ACCESS_ALL, &CMainFrame::OnTuneLiveAccessAll)
ON_COMMAND(shell::ID_LIVE_SETTINGS_PANE, &CMainFrame::OnLiveSettingsPane)
ON_COMMAND(shell::ID_LIVE_SETTINGS, &CMainFrame::OnLiveSettings)
ON_COMMAND(shell::ID_DO_NOT_SCAN, &CMainFrame::OnDoNotScanList)
ON_COMMAND(shell::ID_ACTIVATE_LIVE_ACCESS, &CMainFrame::OnActivateLiveAccess)
ON_COMMAND(shell::ID_ROUTE_TABLE_TEXT, &CMainFrame::OnRouteTableOfDevice)
ON_COMMAND(shell::ID_SHOW_START_PAGE, &CMainFrame::OnShowStartPageCommand)
ON_COMMAND(shell::ID_ROUTE_TABLE, &CMainFrame::OnRouteTables)
ON_COMMAND(shell::ID_DEVICE_PANEL, &CMainFrame::OnDeviceManager)
ON_COMMAND(shell::ID_ADD_CALL_MANAGER, &CMainFrame::OnAddCallManager)
ON_COMMAND(shell::ID_ADD_IP_PHONE, &CMainFrame::OnAddIpPhone)
ON_COMMAND(shell::ID_ADD_END_SYSTEM, &CMainFrame::OnAddEndSystem)
ON_COMMAND(shell::ID_SERVER_BENCHMARK_PAGE, &CMainFrame::OnServerBenchmarkPage)
ON_COMMAND(shell::ID_TECH_SUPPORT_LOG, &CMainFrame::OnTechSupportLog)
ON_COMMAND(shell::ID_IMPORT_SERVERS, &CMainFrame::OnImportServers)
ON_COMMAND(shell::ID_EXPORT_SERVERS, &CMainFrame::OnExportServers)
ON_COMMAND(shell::ID_COLLABORATION_IMPORT, &CMainFrame::OnCollaborationImport)
ON_COMMAND(shell::ID_COLLABORATION_EXPORT, &CMainFrame::OnCollaborationExport)
ON_COMMAND(shell::ID_MANUAL_UPDATE, &CMainFrame::OnManualUpdate)
ON_UPDATE_COMMAND_UI(shell::ID_MANUAL_UPDATE, &CMainFrame::OnUpdateManualUpdate)
ON_COMMAND(shell::ID_ADD_UNCLASSIFIED_DEVICE, &CMainFrame::OnAddUnclassifiedDevice)
ON_COMMAND(shell::ID_RELOAD_ACCESS_SETTINGS, &CMainFrame::OnReloadAccessSettings)
ON_COMMAND(33355, &CMainFrame::OnNothing)
ON_COMMAND(33356, &CMainFrame::OnNothing)
ON_COMMAND(33357, &CMainFrame::OnNothing)
ON_COMMAND(33104, &CMainFrame::OnNothing)
ON_COMMAND(32949, &CMainFrame::OnNothing)
ON_COMMAND(33009, &CMainFrame::OnNothing)
ON_COMMAND(33038, &CMainFrame::OnNothing)
ON_COMMAND(33087, &CMainFrame::OnNothing)
ON_COMMAND(33105, &CMainFrame::OnNothing)
ON_COMMAND(33114, &CMainFrame::OnNothing)
ON_COMMAND(33505, &CMainFrame::OnNothing)
ON_COMMAND(33117, &CMainFrame::OnNothing)
ON_COMMAND(33118, &CMainFrame::OnNothing)
ON_COMMAND(33590, &CMainFrame::OnNothing)
ON_COMMAND(34160, &CMainFrame::OnNothing)
ON_COMMAND(34161, &CMainFrame::OnNothing)
ON_COMMAND(34163, &CMainFrame::OnNothing)
ON_COMMAND(34164, &CMainFrame::OnNothing)
ON_COMMAND(33123, &CMainFrame::OnNothing)
ON_UPDATE_COMMAND_UI(33009, &CMainFrame::OnUpdateKeepState)
ON_UPDATE_COMMAND_UI(33505, &CMainFrame::OnUpdateKeepState)
ON_NOTIFY(static_cast<UINT>(-5), 103, &CMainFrame::OnNotifyNothing)
ON_MESSAGE(shell::WM_QV_ACCEPTED_435, &CMainFrame::OnAccepted435)

// Help, link, table and tool commands.
ON_COMMAND(shell::ID_HELP_FEEDBACK, &CMainFrame::OnHelpFeedback)
ON_COMMAND(shell::ID_HELP_TUTORIAL, &CMainFrame::OnHelpTutorial)
ON_COMMAND(shell::ID_HELP_MANUAL, &CMainFrame::OnHelpManual)
ON_COMMAND(shell::ID_HELP_ONLINE, &CMainFrame::OnHelpOnline)
ON_COMMAND(shell::ID_HELP_FORUM, &CMainFrame::OnHelpForum)
ON_COMMAND(shell::ID_HELP_EMAIL, &CMainFrame::OnHelpEmail)
ON_COMMAND(shell::ID_NETWORK_DEFINITION_TABLE, &CMainFrame::OnNetworkDefinitionTable)
ON_COMMAND(shell::ID_VENDOR_MODEL_TABLE, &CMainFrame::OnVendorModelTable)
ON_COMMAND(shell::ID_INTERNET_BOUNDARY_TABLE, &CMainFrame::OnInternetBoundaryTable)
ON_COMMAND(shell::ID_OUI_TABLE, &CMainFrame::OnOuiTable)
ON_COMMAND(shell::ID_DO_NOT_SCAN_CURRENT, &CMainFrame::OnDoNotScanCurrentList)
ON_COMMAND(shell::ID_DATA_SOURCES, &CMainFrame::OnDataSources)
ON_COMMAND(shell::ID_DATA_SOURCE_SETTINGS, &CMainFrame::OnDataSourceSettings)
ON_COMMAND(shell::ID_CHECK_WORKSPACE, &CMainFrame::OnCheckWorkspace)
ON_COMMAND(shell::ID_EXTERNAL_TOOLS, &CMainFrame::OnExternalTools)
ON_COMMAND(shell::ID_DEMO_LIST, &CMainFrame::OnDemoList)
ON_COMMAND(shell::ID_DUPLICATE_IP, &CMainFrame::OnDuplicateIpInterfaces)
ON_COMMAND(shell::ID_UNNUMBERED_TABLE, &CMainFrame::OnUnnumberedTable)
ON_COMMAND(shell::ID_LIVE_NETWORK_SETTINGS, &CMainFrame::OnLiveNetworkSettings)
ON_COMMAND(shell::ID_CLI_CREDENTIALS, &CMainFrame::OnCliCredentials)
ON_COMMAND(shell::ID_ROUTE_SUMMARY, &CMainFrame::OnRouteSummary)
ON_COMMAND(shell::ID_ROUTE_SUMMARY_SHARED, &CMainFrame::OnRouteSummary)
ON_COMMAND(shell::ID_ROUTE_CHANGES_SHARED, &CMainFrame::OnRouteChanges)
ON_COMMAND(shell::ID_OPSWARE, &CMainFrame::OnAutomationTasks)
ON_COMMAND(shell::ID_BENCHMARK_TASK, &CMainFrame::OnBenchmarkTask)
ON_COMMAND(shell::ID_DESIGN_NOTES, &CMainFrame::OnDesignNotes)
ON_COMMAND(shell::ID_DESIGN_READER_RULES, &CMainFrame::OnDesignReaderRules)
ON_COMMAND(shell::ID_DESIGN_READER_RESULTS, &CMainFrame::OnDesignReaderResults)
ON_COMMAND(shell::ID_SHOW_COMMAND_WINDOW, &CMainFrame::OnShowCommandWindow)
ON_COMMAND(shell::ID_SHOW_COMMAND_DATA_SET, &CMainFrame::OnShowDataSet)
ON_COMMAND(shell::ID_SHOW_COMMAND_RESULTS, &CMainFrame::OnShowCommandResultsOfLive)
ON_COMMAND(shell::ID_RECEIVER_2057, &CMainFrame::OnDispatch2057)
ON_COMMAND(shell::ID_START_IM, &CMainFrame::OnStartIm)
ON_COMMAND(shell::ID_IM_CONTACTS, &CMainFrame::OnImContacts)
ON_COMMAND(shell::ID_SITE_DEVICES, &CMainFrame::OnSiteDevices)
ON_COMMAND(shell::ID_ADD_MPLS_CLOUD, &CMainFrame::OnAddMplsCloud)
ON_COMMAND(shell::ID_ADD_MPLS_CLOUD_2, &CMainFrame::OnAddMplsCloud)
ON_COMMAND(shell::ID_ADD_MPLS_CLOUD_3, &CMainFrame::OnAddMplsCloud)
ON_COMMAND(shell::ID_TIP_IP, &CMainFrame::OnTipIp)
ON_COMMAND(shell::ID_IGNORE_MANAGEMENT_IP, &CMainFrame::OnIgnoreManagementIp)
ON_COMMAND(33474, &CMainFrame::OnNothing)
ON_COMMAND(33429, &CMainFrame::OnNothing)
ON_COMMAND(33426, &CMainFrame::OnNothing)
ON_COMMAND(33455, &CMainFrame::OnNothing)
ON_COMMAND(33616, &CMainFrame::OnNothing)
ON_COMMAND(33751, &CMainFrame::OnNothing)
ON_COMMAND(33806, &CMainFrame::OnNothing)
ON_MESSAGE(shell::WM_QV_OPTIONS, &CMainFrame::OnOptionsSheet)
ON_MESSAGE(shell::WM_QV_IM_MESSAGE, &CMainFrame::OnImMessage)
ON_MESSAGE(shell::WM_QV_POSTED_OBJECT, &CMainFrame::OnPostedObject)
ON_MESSAGE(shell::WM_QV_HIDE_TOOLTIP, &CMainFrame::OnHideTooltip)

// Workspace, map, procedure and search commands.
ON_COMMAND(ID_WORKSPACE_BACKUP, &CMainFrame::OnWorkspaceBackup)
ON_COMMAND(ID_WORKSPACE_RESTORE, &CMainFrame::OnWorkspaceRestore)
ON_COMMAND(ID_RESET_WORKSPACE, &CMainFrame::OnResetWorkspace)
ON_COMMAND(ID_MAP_CENTER_OPERATION, &CMainFrame::OnMapCenterOperation)
ON_COMMAND(ID_MAP_CENTER_OPERATION_2, &CMainFrame::OnMapCenterOperation)
ON_COMMAND(ID_OPEN_SERVER_WORKSPACE, &CMainFrame::OnOpenServerWorkspace)
ON_UPDATE_COMMAND_UI(ID_OPEN_SERVER_WORKSPACE, &CMainFrame::OnUpdateOpenServerWorkspace)
ON_COMMAND(shell::ID_OPEN_WORKSPACE, &CMainFrame::OnOpenWorkspace)
ON_COMMAND(shell::ID_CLOSE_WORKSPACE, &CMainFrame::OnCloseWorkspace)
ON_UPDATE_COMMAND_UI(shell::ID_CLOSE_WORKSPACE, &CMainFrame::OnUpdateCloseWorkspace)
ON_COMMAND_RANGE(ID_ADD_ROUTER_2, ID_ADD_ROUTER_2, &CMainFrame::OnAddDeviceOfType)
ON_COMMAND_RANGE(ID_ADD_ROUTER, ID_ADD_LOAD_BALANCER, &CMainFrame::OnAddDeviceOfType)
ON_COMMAND(ID_REFRESH_SHARED_WORKSPACE, &CMainFrame::OnWorkspacePaneCommand)
ON_COMMAND(ID_SYNC_PANE, &CMainFrame::OnSyncPaneClicked)
ON_COMMAND(ID_SEARCH_INDEX_TOGGLE, &CMainFrame::OnSearchIndexToggle)
ON_COMMAND(ID_MAP_DEVICE_GROUP, &CMainFrame::OnMapDeviceGroupCommand)
ON_COMMAND(ID_LIVE_ACCESS_BROWSER_DEVICE, &CMainFrame::OnLiveAccessForBrowserDevice)
ON_COMMAND(ID_COMPARE_ROUTE_TABLES, &CMainFrame::OnCompareRouteTables)
ON_COMMAND_RANGE(ID_SHOW_COMMAND_DATA, ID_SHOW_COMMAND_DATA, &CMainFrame::OnShowCommandData)
ON_COMMAND_RANGE(ID_SHOW_COMMAND_DATA_2, ID_SHOW_COMMAND_DATA_2, &CMainFrame::OnShowCommandData)
ON_COMMAND(ID_NETWORK_DOCUMENTATION, &CMainFrame::OnDocumentationCommand)
ON_COMMAND(ID_OVERVIEW_MAP, &CMainFrame::OnOverviewMap)
ON_COMMAND(ID_DESIGN_READER_MANAGER, &CMainFrame::OnDesignReaderManager)
ON_COMMAND(ID_MAP_CONFIGURATION_FILES, &CMainFrame::OnMapConfigurationFiles)
ON_UPDATE_COMMAND_UI(ID_SHARED_NODE_1, &CMainFrame::OnUpdateSharedNodeCommand)
ON_UPDATE_COMMAND_UI(ID_SHARED_NODE_2, &CMainFrame::OnUpdateSharedNodeCommand)
ON_UPDATE_COMMAND_UI(ID_SHARED_NODE_3, &CMainFrame::OnUpdateSharedNodeCommand)
ON_UPDATE_COMMAND_UI(ID_STOP_ALL_MONITORS, &CMainFrame::OnUpdateStopAllMonitors)
ON_UPDATE_COMMAND_UI(ID_START_MONITOR, &CMainFrame::OnUpdateStartMonitor)
ON_UPDATE_COMMAND_UI(ID_STOP_MONITOR, &CMainFrame::OnUpdateStopMonitor)
ON_COMMAND(ID_MAP_UPDATE_NOW, &CMainFrame::OnMapUpdateNow)
ON_COMMAND(ID_SCHEDULE_MAP_UPDATE, &CMainFrame::OnScheduleMapUpdate)
ON_UPDATE_COMMAND_UI(ID_MAP_UPDATE_NOW, &CMainFrame::OnUpdateMapUpdate)
ON_UPDATE_COMMAND_UI(ID_SCHEDULE_MAP_UPDATE, &CMainFrame::OnUpdateMapUpdate)
ON_COMMAND(ID_ROUTE_TABLE_SIMULATION, &CMainFrame::OnRouteTableSimulation)
ON_UPDATE_COMMAND_UI(ID_ROUTE_TABLE_SIMULATION, &CMainFrame::OnUpdateRouteTableSimulation)
ON_COMMAND(ID_TOGGLE_SEARCH_OPTION, &CMainFrame::OnToggleSearchOption)
ON_UPDATE_COMMAND_UI(ID_TOGGLE_SEARCH_OPTION, &CMainFrame::OnUpdateToggleSearchOption)
ON_COMMAND(ID_OPEN_SEARCH, &CMainFrame::OnOpenSearch)
ON_COMMAND(ID_SEARCH_GROUP_OPTION, &CMainFrame::OnSearchGroupOption)
ON_COMMAND(ID_TRAFFIC_PATH_GROUP_OPTION, &CMainFrame::OnTrafficPathGroupOption)
ON_COMMAND(ID_ANALYZE_GROUP_OPTION, &CMainFrame::OnAnalyzeGroupOption)
ON_COMMAND(ID_EXPORT_GROUP_OPTION, &CMainFrame::OnExportGroupOption)
ON_COMMAND(ID_SEARCH_TIP, &CMainFrame::OnSearchTip)
ON_COMMAND(ID_SHOW_MAP_BROWSER_ITEM, &CMainFrame::OnShowMapBrowserItem)
ON_COMMAND(ID_OPEN_DISCUSSION_FORUM, &CMainFrame::OnOpenDiscussionForum)
ON_COMMAND(ID_CONTROL_2626, &CMainFrame::OnCommandWithoutWork)
ON_COMMAND(ID_CONTROL_2713, &CMainFrame::OnCommandWithoutWork)
ON_COMMAND(ID_CONTROL_34336, &CMainFrame::OnCommandWithoutWork)
ON_COMMAND(ID_COMMAND_6274, &CMainFrame::OnCommandWithoutWork)
ON_UPDATE_COMMAND_UI(ID_CONTROL_2626, &CMainFrame::OnUpdateAlwaysEnabled)
ON_MESSAGE(WM_DROPFILES, &CMainFrame::OnDropFiles)

// The shared command-state rules; last, so that a command family's own
// update handler above comes first.
ON_UPDATE_COMMAND_UI_RANGE(1, 0xFFFF, &CMainFrame::OnUpdateSharedCommandState)

END_MESSAGE_MAP()

// ---- construction ----------------------------------------------------------

const std::vector<int>& CMainFrame::SubscribedEvents() {
    // Built on the first call and unchanged afterwards. kEventWorkspace stands in the list twice,
    // so the constructor's loop calls Register five times for at most four distinct ids. An id
    // added here is registered without further work in the constructor, but the subscriber still
    // has to know what to do with it.
    static const std::vector<int> events = {kEventLiveData, kEventWorkspace, kEvent267, kEventWorkspace,
                                            kEventTextReference};
    // The vector is static, so the reference outlives the call and can be iterated without a copy.
    return events;
}

// All of this runs before the window exists. Work that needs a handle, such as the message
// receiver, the timers and the panes, has to wait for OnCreate. The constructor must stay callable
// without arguments, because the runtime class behind IMPLEMENT_DYNCREATE creates the frame that
// way.
CMainFrame::CMainFrame() {
    m_strTitle = kProductTitle;
    m_pPropertyBar = std::make_unique<CPropertyBar>();
    m_pShortcutBar = std::make_unique<CQVShortcutBar>();
    // Only a raw pointer is lent out; m_pPropertyBar remains the owner. Whoever fetches the bar
    // through GetMain may use it only while this frame lives, and replacing the member means
    // calling SetMain again.
    CPropertyBar::SetMain(m_pPropertyBar.get());
    // The subscriber points back to this frame, and the dispatcher knows it by its address. It
    // must therefore stay the same object while it is registered: to replace it, unregister the
    // old one first.
    m_pSubscriber = std::make_unique<MainfrmSubscriber>(this);
    // Each listed id is registered with the same subscriber. From here on an event can arrive
    // although OnCreate has not run yet, so event handling must not take the window, the bars or
    // the panes for granted.
    for (int id : SubscribedEvents())
        EventDispatcher::Instance()->Register(id, m_pSubscriber.get());
    m_pTipEvent = std::make_unique<CGlobalTipConfigEvent>();
    // Lent in the same way as the property bar: the configuration gets the address, the frame
    // keeps the object.
    CGlobalTipConfig::SetTipEvent(m_pTipEvent.get());
    // The results of this call and the next are dropped. What counts is that both instances are
    // reached while the frame is being constructed, the parser centre before the other one.
    FindindexParserCenter::Instance();
    FindindexCenter::Instance();
}

// Each shared object goes in two steps: first the place that knows its address or id is told to
// forget it, then the owner frees it. With the steps swapped, the property bar class, the tip
// configuration or a dispatcher would for a while point at freed memory. The body also works for a
// frame whose OnCreate never ran or stopped early, because the members made there are tested first
// or merely reset, and resetting an empty unique_ptr does nothing.
CMainFrame::~CMainFrame() {
    GuiLog().info("Enter CMainFrame::~CMainFrame");
    // The main bar is shared state, so it is cleared only if it is still this frame's. If a second
    // frame has set its own bar in the meantime, destroying the first one leaves the second one's
    // pointer in place.
    if (CPropertyBar::GetMain() == m_pPropertyBar.get())
        CPropertyBar::SetMain(nullptr);
    // The same test as for the bar. The tip event is not reset in this body but is destroyed with
    // the other members after it, so the pointer has to be withdrawn here at the latest.
    if (CGlobalTipConfig::GetTipEvent() == m_pTipEvent.get())
        CGlobalTipConfig::SetTipEvent(nullptr);
    // Freed by hand, after the shared pointer to it is gone and before the receiver and the
    // subscriber are taken down. The shortcut bar made next to it in the constructor is left to
    // the destruction of the members.
    m_pPropertyBar.reset();
    // Empty if OnCreate did not get as far as making the receiver, or if the dispatcher refused
    // it; in both cases there is no registration to take back.
    if (m_pMessageReceiver) {
        // The dispatcher is told the receiver's id and not its address, so the id must be read
        // while the receiver still exists. That rules out moving the reset above this call.
        MessageDispatcher::Instance()->UnRegister(m_pMessageReceiver->GetID());
        m_pMessageReceiver.reset();
    }
    if (m_pSubscriber) {
        // This call names only the subscriber and no event id, whereas the constructor made one
        // Register call for each id. It has to come before the reset, since the dispatcher was
        // given the bare pointer.
        EventDispatcher::Instance()->UnRegister(m_pSubscriber.get());
        m_pSubscriber.reset();
    }
    // The session's callbacks, its windows and the benchmark window.
    m_pSessionWindows.reset();
    // Marks the end of the explicit teardown only. The shortcut bar, the tip event and the other
    // remaining members are destroyed after this message, followed by the base classes. A log that
    // has the "Enter" message without this one points to one of the steps in between.
    GuiLog().info("Out CMainFrame::~CMainFrame");
}

// Returning -1 makes MFC give up the window, 0 lets the creation go on. Only four steps are
// checked this way: the base class, the status bar, the ribbon and the tab client. Nothing is
// undone on an early return; a receiver that is registered by then stays so until the destructor
// removes it. The order of the steps matters, because later ones use the bars, panes and handles
// that earlier ones made.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The base class comes first because MFC creates the MDI client area in its handler, and the
    // bars, tabs and panes below are arranged around that area.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The message receiver reaches the frame through its handle, which exists from here on.
    m_pMessageReceiver = std::make_unique<CMessageReceiverImpl>(std::make_shared<FrameReceiverHost>(m_hWnd));
    // A negative result means that the dispatcher did not take the receiver. The frame then goes
    // on without one: the pointer is emptied, which also tells the destructor that there is
    // nothing to unregister. On success the dispatcher holds a raw pointer and the frame stays the
    // owner.
    if (MessageDispatcher::Instance()->Register(m_pMessageReceiver.get()) < 0)
        m_pMessageReceiver.reset();
    // Name, icon and size belong to the Qt widget behind the frame. Without a widget they are
    // skipped, and the creation continues.
    if (QWidget* w = GetWidget()) {
        // Qt matches object names in findChild and in style sheet selectors, so a change of this
        // name also affects any lookup or style that uses it.
        w->setObjectName(kFrameClassName);
        w->setWindowIcon(resdeck::Icon(IDI_APP));
        // A starting size and not a lower limit: resize leaves the user free to make the window
        // smaller, down to what its contents allow.
        w->resize(1280, 860);
    }
    // The mediators get the frame while it has neither bars nor panes, so attaching must not
    // depend on them. HandOverMediators follows further down, when the pane manager is installed.
    ModuleMediatorRegistry::Attach(this);
    // Creates the bar only; its layout is done after the docking panes are made. It has to exist
    // before the connection and date panes are filled near the end of this method.
    if (!CreateStatusBar())
        return -1;
    // Done ahead of the ribbon and the tool bars, so that the command icons are loaded by the time
    // buttons are made for them. Two more sets of icons are registered after the docking panes.
    LoadCommandIcons();
    if (!CreateRibbonBar())
        return -1;
    // Placed behind the ribbon check, so it does not run for a frame whose ribbon could not be
    // created.
    InstallRecentFileList();
    // The tool bars have to be created before the saved layout is loaded below, as a layout can
    // only arrange bars that are there. Loading it goes through commandBars_ directly, so that
    // object must be set by the time CreateRibbonBar has succeeded.
    CToolBarRegistry::Instance()->CreateBars(commandBars_.get(), GetWidget());
    // The last step that can stop the creation. Everything from here to the end runs through to
    // the final 0, so a new step that may fail fatally belongs above this point, before timers are
    // started and centres are given the frame.
    if (!tabClient_.Attach(this, TRUE))
        return -1;
    // The command-bar layout the last close saved.
    commandBars_->LoadCommandBarsState(kCommandBarsProfile);

    // Second half.
    SetTitle(kProductTitle);
    // SetTitle keeps the text that MFC later combines with the name of the active document, while
    // this call changes the visible caption at once. Both use the same constant, so the caption
    // reads the same before the first document is opened.
    SetWindowText(kProductTitle);
    // The pane manager has to be tied to the frame before CreateDockingPanes, which needs a
    // manager that knows its window.
    paneManager_.InstallDockingPanes(this);

    // Sits between installing the pane manager and creating the panes: code called from here can
    // rely on the manager but not yet on a single pane made by CreateDockingPanes.
    HandOverMediators();

    // The property pane has its window from the start, so that a forced
    // show reaches it even while its docking pane is closed.
    CreateDockingPanes();
    // Comes after the panes are made, although the status bar itself has existed since the early
    // part of this method.
    LayoutStatusBar();
#ifdef MAPDESK_SHELL_HAS_STUDIO
    // The studio's output pane lives in pane 241 from now on.
    AttachPaneWindow(FindPane(kOutputPaneId));
#endif
    // The second round of icons, first those from the resources and then those of the device
    // types. Both run when ribbon, tool bars and panes exist, unlike LoadCommandIcons, which runs
    // before them.
    RegisterResourceCommandIcons();
    RegisterDeviceTypeCommandIcons();

    HandOverCliCallback();
    // The viewer is given its owner only if the application is a CGuiApp and has a viewer. With
    // another application class the cast gives null, the condition stops at the first test, and
    // the step is skipped without an error.
    if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()); app && app->GetEventViewer())
        app->GetEventViewer()->SetOwner(this);
    // The receiver was registered near the start, but the dispatcher learns the window only now,
    // when bars and panes exist. Moving this up would let it address a half-built frame.
    MessageDispatcher::Instance()->SetMainWnd(m_hWnd);

    // 60000 milliseconds make one tick a minute. A timer repeats until it is killed, so the
    // returned id is kept in a member. Ticks come through the message loop and cannot interrupt
    // the rest of OnCreate, as long as nothing below pumps messages.
    m_nTimerConnection = SetTimer(kTimerConnection, 60000);
    // Calls the handler of WM_QV_CONNECTION_PANE directly instead of posting the message, so its
    // work is done before OnCreate returns. The second argument is 0 when the environment is
    // offline and 2 otherwise.
    OnConnectionPane(0, QVEnvironment::Instance()->IsOffline() ? 0 : 2);
    // Runs in both cases: an online start passes 2 and then 0, an offline start passes 0 twice.
    OnConnectionPane(0, 0);
    // 600000 milliseconds are ten minutes, so the first tick comes long after the window is
    // visible.
    m_nTimerDate = SetTimer(kTimerDate, 600000);
    // Fills the date at once instead of leaving it to the first tick ten minutes from now.
    UpdateDatePane();
    // Called only to reach the instance during start-up; the result is not used. The same holds
    // for the seed router assistant and the SLA panel centre below.
    BridgeviewCenter::Instance();
    // Written each time a frame is created, so a value that was set earlier does not carry over
    // into this one.
    CGlobalSet::GetConf().SetValue("global", "MouseCapture", 0);
    // The connection-status window and the server token's callbacks: the
    // session's state changes reach this frame from here on.
    if (!m_pSessionWindows)
        if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()))
            m_pSessionWindows = std::make_unique<session::SessionWindows>(m_hWnd, app->GetAccessToken());
    // The session windows above are made only if none exist yet and the application is a CGuiApp,
    // so this Init must be able to run without them. Unlike the centres that are merely reached
    // through Instance, this one gets an explicit start.
    NotepanelCenter::Instance()->Init();
    CSeedRouterAssistant::Instance();
    // 300 milliseconds is a minimum: the tick is handled only when the message loop runs, which
    // puts the work behind it after the creation of the frame. The id is kept because the timer
    // goes on ticking until it is killed.
    m_nTimerStartup = SetTimer(kTimerStartup, 300);
    SlapanelCenter::Instance();
    // Due at 500 milliseconds, later than the start-up timer set just before. Code that needs the
    // two in a certain order should not rest on these delays, since a busy message loop can hold
    // both back until they are due together.
    m_nTimerCommandBars = SetTimer(kTimerCommandBars, 500);
    // This centre gets the frame twice, here as an object and in the next call as a window handle.
    // The handle is valid because the window already exists while OnCreate runs.
    BenchpanelCenter::Instance()->SetMainFrame(this);
    BenchpanelCenter::Instance()->SetMainWindow(m_hWnd);
    // The version centre receives the frame for its user interface before its automatic update is
    // started, so that the update does not begin while the interface has no frame to belong to.
    VersionhubCenterImpl::Instance()->InitUI(this);
    // One of the last steps on purpose of order: by now the bars, the panes, the dispatcher's
    // window and the session windows have had their turn, so work started here meets a finished
    // frame.
    VersionhubCenterImpl::Instance()->StartAutoUpdate();
    // Also returned when optional steps were skipped, such as a refused receiver or an application
    // without an event viewer. Success therefore means a usable window, not that each part is
    // present.
    return 0;
}

// Gives null if no child window is active, if the active one is not a CChildFrame, or if the maps
// are not built in; the child may also have no map view to give. Unlike the lookup of the same
// name in FrameReceiverHost, this one leaves the choice to the child frame and does not go through
// the document's views or tab pages, so the two can differ for the same window.
CTopologyView* CMainFrame::GetActiveMapView() const {
#ifdef MAPDESK_SHELL_HAS_MAPS
    // The cast turns a missing child and a child of another class into the same null, so one test
    // covers both. Nothing is cached: the answer holds only until another child becomes active,
    // and callers should ask again instead of keeping the pointer.
    if (auto* child = dynamic_cast<CChildFrame*>(MDIGetActive()))
        return child->GetMapView();
#endif
    // Reached when no map child is active, and the whole body of the method when
    // MAPDESK_SHELL_HAS_MAPS is not defined. Callers therefore need no such switch of their own,
    // only a test for null.
    return nullptr;
}

// ---- docking panes ---------------------------------------------------------
