// The main frame: its message map, its construction and its creation (status
// panes, ribbon, docking panes, tab client, hand-overs to the module centres).
// The handlers live beside it, one file per concern: MainFrmStatus (status
// line and timers), MainFrmPanes, MainFrmEvents, MainFrmRouting,
// MainFrmMessages, MainFrmClose and the command files MainFrm*Commands.
#include "shell/MainFrm.h"
#include "frame/MainFrmShared.h"
#include "shell/GlobalTipConfigEvent.h"

#include "commands/FrameCommandTargets.h"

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
#include "browser/ObjectBrowser.h"
#include "browser/ObjectBrowserManager.h"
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
#include "findindex/FindindexCenter.h"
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

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

namespace {
// The frame's commands are known to the user-privilege controller before the
// application starts, so that the rules for them can be given to the class.
[[maybe_unused]] const CommandPrivilegeRules& kFrameCommandRules =
    QVUserControllerImpl::RegisterCommandTarget(CMainFrame::GetThisClass());
} // namespace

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
// Docking panes, shortcut bar, tab groups and status messages.
// Route propagation's pane (228) from its table entry, so that its button is no dead one.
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
ON_MESSAGE(shell::WM_QV_AUTOSAVE, &CMainFrame::OnSaveWorkspaceMessage)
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
// MDI child windows and tab clicks.
ON_MESSAGE(shell::WM_QV_MAP_VIEW_REQUEST, &CMainFrame::OnMapViewRequest)
ON_MESSAGE(shell::WM_QV_MAP_VIEW_REQUEST_OF_KIND, &CMainFrame::OnMapViewRequestOfKind)
ON_MESSAGE(WM_XTP_TABCLIENT_MOUSE, &CMainFrame::OnTabClientMouse)

// Map and device messages.
ON_MESSAGE(shell::WM_QV_CHANGE_DEVICE_NAME, &CMainFrame::OnChangeDeviceName)
ON_MESSAGE(shell::WM_QV_SHOW_DEVICE_PROPERTY, &CMainFrame::OnShowDeviceProperty)
ON_MESSAGE(shell::WM_QV_FORWARD_TO_MAP_VIEW, &CMainFrame::OnForwardToMapView)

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

// Messages of the module commands.
ON_MESSAGE(shell::WM_QV_ACCEPTED_435, &CMainFrame::OnAccepted435)

// Messages of the help, link, table and tool commands.
ON_MESSAGE(shell::WM_QV_OPTIONS, &CMainFrame::OnOptionsSheet)
ON_MESSAGE(shell::WM_QV_IM_MESSAGE, &CMainFrame::OnImMessage)
ON_MESSAGE(shell::WM_QV_POSTED_OBJECT, &CMainFrame::OnPostedObject)
ON_MESSAGE(shell::WM_QV_HIDE_TOOLTIP, &CMainFrame::OnHideTooltip)

// Files dropped onto the window.
ON_MESSAGE(WM_DROPFILES, &CMainFrame::OnDropFiles)
// The event console.
ON_COMMAND(33110, &CMainFrame::OnEventConsole)
ON_UPDATE_COMMAND_UI(33110, &CMainFrame::OnUpdateEventConsole)
ON_MESSAGE(0x8436, &CMainFrame::OnShowEventConsole)

END_MESSAGE_MAP()

// ---- construction ----------------------------------------------------------

const std::vector<int>& CMainFrame::SubscribedEvents() {
    static const std::vector<int> events = {kEventLiveData, kEventWorkspace, kEvent267, kEventWorkspace,
                                            kEventTextReference};
    return events;
}

CMainFrame::CMainFrame() : m_pCommandTargets(std::make_unique<FrameCommandTargets>(*this)) {
    m_strTitle = kProductTitle;
    m_pPropertyBar = std::make_unique<CPropertyBar>();
    m_pShortcutBar = std::make_unique<CQVShortcutBar>();
    CPropertyBar::SetMain(m_pPropertyBar.get());
    m_pSubscriber = std::make_unique<MainfrmSubscriber>(this);
    for (int id : SubscribedEvents())
        EventDispatcher::Instance()->Register(id, m_pSubscriber.get());
    m_pTipEvent = std::make_unique<CGlobalTipConfigEvent>();
    CGlobalTipConfig::SetTipEvent(m_pTipEvent.get());
    FindindexParserCenter::Instance();
    FindindexCenter::Instance();
}

CMainFrame::~CMainFrame() {
    GuiLog().info("Enter CMainFrame::~CMainFrame");
    if (CPropertyBar::GetMain() == m_pPropertyBar.get())
        CPropertyBar::SetMain(nullptr);
    if (CGlobalTipConfig::GetTipEvent() == m_pTipEvent.get())
        CGlobalTipConfig::SetTipEvent(nullptr);
    m_pPropertyBar.reset();
    if (m_pMessageReceiver) {
        MessageDispatcher::Instance()->UnRegister(m_pMessageReceiver->GetID());
        m_pMessageReceiver.reset();
    }
    if (m_pSubscriber) {
        EventDispatcher::Instance()->UnRegister(m_pSubscriber.get());
        m_pSubscriber.reset();
    }
    // The session's callbacks, its windows and the benchmark window.
    m_pSessionWindows.reset();
    GuiLog().info("Out CMainFrame::~CMainFrame");
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The message receiver reaches the frame through its handle, which exists from here on.
    m_pMessageReceiver = std::make_unique<CMessageReceiverImpl>(std::make_shared<FrameReceiverHost>(m_hWnd));
    if (MessageDispatcher::Instance()->Register(m_pMessageReceiver.get()) < 0)
        m_pMessageReceiver.reset();
    if (QWidget* w = GetWidget()) {
        w->setObjectName(kFrameClassName);
        w->setWindowIcon(resdeck::Icon(IDI_APP));
        w->resize(1280, 860);
    }
    ModuleMediatorRegistry::Attach(this);
    // The object browser exists before the Workspace pane that shows it; what
    // it tells the pane (the device list's caption, the base of its own
    // icons) goes through the workspace module's centre, which the pane
    // listens to.
    m_pObjectBrowserManager = std::make_unique<ObjectBrowserManager>();
    if (ObjectBrowser* browser = GetObjectBrowser()) {
        browser->SetCaptionSink(
            [](const std::string& caption) { BenchpanelCenter::Instance()->SetDeviceListCaption(caption); });
        browser->SetOwnBaseSink([](int base) { BenchpanelCenter::Instance()->SetOwnImageBase(base); });
    }
    if (!CreateStatusBar())
        return -1;
    LoadCommandIcons();
    if (!CreateRibbonBar())
        return -1;
    InstallRecentFileList();
    CToolBarRegistry::Instance()->CreateBars(commandBars_.get(), GetWidget());
    if (!tabClient_.Attach(this, TRUE))
        return -1;
    // The command-bar layout the last close saved.
    commandBars_->LoadCommandBarsState(kCommandBarsProfile);

    // Second half.
    SetTitle(kProductTitle);
    SetWindowText(kProductTitle);
    paneManager_.InstallDockingPanes(this);

    HandOverMediators();

    // The property pane has its window from the start, so that a forced
    // show reaches it even while its docking pane is closed.
    CreateDockingPanes();
    LayoutStatusBar();
#ifdef MAPDESK_SHELL_HAS_STUDIO
    // The studio's output pane lives in pane 241 from now on.
    AttachPaneWindow(FindPane(kOutputPaneId));
#endif
    RegisterResourceCommandIcons();
    RegisterDeviceTypeCommandIcons();

    HandOverCliCallback();
    if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()); app && app->GetEventViewer())
        app->GetEventViewer()->SetMainFrame(this);
    MessageDispatcher::Instance()->SetMainWnd(m_hWnd);

    m_nTimerConnection = SetTimer(kTimerConnection, 60000);
    OnConnectionPane(0, QVEnvironment::Instance()->IsOffline() ? 0 : 2);
    OnConnectionPane(0, 0);
    m_nTimerDate = SetTimer(kTimerDate, 600000);
    UpdateDatePane();
    BridgeviewCenter::Instance();
    CGlobalSet::GetConf().SetValue("global", "MouseCapture", 0);
    // The connection-status window and the server token's callbacks: the
    // session's state changes reach this frame from here on.
    if (!m_pSessionWindows)
        if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()))
            m_pSessionWindows = std::make_unique<session::SessionWindows>(m_hWnd, app->GetAccessToken());
    NotepanelCenter::Instance()->Init();
    CSeedRouterAssistant::Instance();
    m_nTimerStartup = SetTimer(kTimerStartup, 300);
    SlapanelCenter::Instance();
    m_nTimerCommandBars = SetTimer(kTimerCommandBars, 500);
    BenchpanelCenter::Instance()->SetMainFrame(this);
    BenchpanelCenter::Instance()->SetMainWindow(m_hWnd);
    VersionhubCenterImpl::Instance()->InitUI(this);
    VersionhubCenterImpl::Instance()->StartAutoUpdate();
    return 0;
}

CTopologyView* CMainFrame::GetActiveMapView() const {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (auto* child = dynamic_cast<CChildFrame*>(MDIGetActive()))
        return child->GetMapView();
#endif
    return nullptr;
}

// ---- docking panes ---------------------------------------------------------
