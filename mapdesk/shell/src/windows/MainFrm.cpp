// The main frame: its message map, its construction and its creation (status
// panes, ribbon, docking panes, tab client, hand-overs to the module centres).
// The handlers live beside it, one file per concern: MainFrmStatus (status
// line and timers), MainFrmPanes, MainFrmEvents, MainFrmRouting,
// MainFrmMessages, MainFrmClose and the command files MainFrm*Commands.
#include "shell/MainFrm.h"
#include "MainFrmShared.h"

#include "shell/FrameGuiCenterHost.h"
#include "shell/FrameReceiverHost.h"
#include "shell/GuiApp.h"
#include "shell/ShellIds.h"

#include "devicedata/CPropertyBar.h"
#ifdef MAPDESK_SHELL_HAS_STUDIO
#include "scriptbench/ScriptbenchCenter.h"
#endif
#ifdef MAPDESK_SHELL_HAS_MAPS
#include "maps/CChildFrame.h"
#include "maps/CTopologyView.h"
#endif

#include "centres/CMessageReceiverImpl.h"
#include "centres/ContextHelper.h"
#include "centres/GuiCenterHost.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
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

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_COPYDATA()
ON_MESSAGE(WM_QV_STATUS_PROGRESS, &CMainFrame::OnStatusProgress)
ON_MESSAGE(propertypane::kMsgSetPaneTitle, &CMainFrame::OnSetPropertyPaneTitle)
ON_MESSAGE(propertypane::kMsgRefreshPropertyBar, &CMainFrame::OnPropertyBarChanged)
ON_MESSAGE(propertypane::kMsgGetActiveMapView, &CMainFrame::OnGetActiveMapView)
ON_MESSAGE(CMainFrame::kMsgMapSiteFile, &CMainFrame::OnMapSiteFile)
ON_MESSAGE(CMainFrame::kMsgMapDeviceGroupFile, &CMainFrame::OnMapDeviceGroupFile)
ON_MESSAGE(WM_QV_STATUS_SET, &CMainFrame::OnStatusSet)
ON_MESSAGE(WM_QV_CONNECTION_PANE, &CMainFrame::OnConnectionPane)
ON_MESSAGE(WM_QV_SERVER_NOTICE, &CMainFrame::OnServerNotice)
ON_MESSAGE(WM_QV_START_TIMER_5206, &CMainFrame::OnStartTimer5206)
ON_MESSAGE(WM_QV_START_TIMER_5207, &CMainFrame::OnStartTimer5207)
ON_MESSAGE(WM_QV_APPLIANCE_DISCONNECTED, &CMainFrame::OnApplianceDisconnected)
ON_MESSAGE(WM_QV_CONNECTION_LOST, &CMainFrame::OnConnectionLost)
ON_MESSAGE(WM_QV_CONNECTION_RESTORED, &CMainFrame::OnConnectionRestored)
ON_MESSAGE(WM_QV_CONNECTION_RESET, &CMainFrame::OnConnectionReset)
ON_MESSAGE(WM_QV_FATAL_ERROR, &CMainFrame::OnFatalError)
ON_MESSAGE(WM_QV_COMMAND_REFERENCE, &CMainFrame::OnCommandReference)
ON_MESSAGE(WM_QV_RESTART_REQUEST, &CMainFrame::OnRestartRequest)
ON_MESSAGE(0x840D, &CMainFrame::OnAcceptedZero)
ON_MESSAGE(0x46A, &CMainFrame::OnAcceptedZero)
ON_MESSAGE(0xC83, &CMainFrame::OnAcceptedOne)
ON_MESSAGE(0xC84, &CMainFrame::OnAcceptedOne)
ON_COMMAND_RANGE(32792, 32817, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34348, 34365, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33485, 33485, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33525, 33525, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33548, 33548, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33630, 33630, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33668, 33668, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33714, 33714, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33744, 33747, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33780, 33780, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33843, 33843, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33917, 33917, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(33932, 33932, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34061, 34062, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34423, 34423, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34539, 34539, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(34742, 34742, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(5015, 5015, &CMainFrame::OnViewPane)
ON_COMMAND(34470, &CMainFrame::OnOpenProcedureStudio)
ON_COMMAND(34504, &CMainFrame::OnActiveStudioFrame)
ON_COMMAND(34532, &CMainFrame::OnShowResultManager)
ON_COMMAND(34530, &CMainFrame::OnRunProceduresOnMap)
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
ON_COMMAND(shell::ID_IMPORT_CONFIG_FILES, &CMainFrame::OnImportConfigFiles)
// MDI child windows and tab clicks.

// Map and device messages.

// Private messages and connection notices.

// Module commands.

// Help, link, table and tool commands.

// Workspace, map, procedure and search commands.
ON_MESSAGE(WM_DROPFILES, &CMainFrame::OnDropFiles)

END_MESSAGE_MAP()

// ---- construction ----------------------------------------------------------

const std::vector<int>& CMainFrame::SubscribedEvents() {
    static const std::vector<int> events = {kEventLiveData, kEventWorkspace, kEvent267, kEventWorkspace,
                                            kEventTextReference};
    return events;
}

CMainFrame::CMainFrame() {
    m_strTitle = kProductTitle;
    m_pSubscriber = std::make_unique<MainfrmSubscriber>(this);
    m_pPropertyBar = std::make_unique<CPropertyBar>();
    CPropertyBar::SetMain(m_pPropertyBar.get());
    for (int id : SubscribedEvents())
        EventDispatcher::Instance()->Register(id, m_pSubscriber.get());
    FindindexParserCenter::Instance();
    FindindexCenter::Instance();
}

CMainFrame::~CMainFrame() {
    GuiLog().info("Enter CMainFrame::~CMainFrame");
    if (m_pMessageReceiver) {
        MessageDispatcher::Instance()->UnRegister(m_pMessageReceiver->GetID());
        m_pMessageReceiver.reset();
    }
    if (m_pSubscriber) {
        EventDispatcher::Instance()->UnRegister(m_pSubscriber.get());
        m_pSubscriber.reset();
    }
    GuiLog().info("Out CMainFrame::~CMainFrame");
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The message receiver reaches the frame through its handle, which exists from here on.
    m_pMessageReceiver = std::make_unique<CMessageReceiverImpl>(std::make_shared<FrameReceiverHost>(m_hWnd));
    if (MessageDispatcher::Instance()->Register(m_pMessageReceiver.get()) < 0)
        m_pMessageReceiver.reset();
    // The outside modules reach the device and address commands through the
    // context helper from here on, and the GUI centre the frame through its host.
    QVContextHelperImp::Register(AfxGetApp());
    FrameGuiCenterHost::Install();
    if (QWidget* w = GetWidget()) {
        w->setObjectName(kFrameClassName);
        w->setWindowIcon(resdeck::Icon(IDI_APP));
        w->resize(1280, 860);
    }
    if (!CreateStatusBar())
        return -1;
    LoadCommandIcons();
    if (!CreateRibbonBar())
        return -1;
    if (!tabClient_.Attach(this, TRUE))
        return -1;

    // Second half.
    SetTitle(kProductTitle);
    SetWindowText(kProductTitle);
    paneManager_.InstallDockingPanes(this);

    RoutepanelCenter::Instance()->SetMainFrame(this);
    GuiCollaborationCenter::Instance()->SetMainFrame(this);
    RoutepanelCenter::Instance()->SetCallback(nullptr);
    GuiSearchCenter::Instance()->SetMediator(nullptr, this);
    GuiSearchCenter::Instance()->SetSearchState(0, 0);
    RoutepanelCenter::Instance()->SetEnabled(true);
    PathpanelCenter::Instance()->SetMediator(nullptr, this);
    WatchpaneCenter::Instance()->SetMonitorMediator(nullptr);
    GuiPropagationCenter::Instance();

    CreateDockingPanes();
    // The property pane has its window from the start, so that a forced
    // show reaches it even while its docking pane is closed.
    AttachPaneWindow(FindPane(propertypane::kDockingPaneId));
#ifdef MAPDESK_SHELL_HAS_STUDIO
    // Loads the studio module once; its output pane lives in pane 241 from now on.
    ScriptbenchCenter::Instance();
    AttachPaneWindow(FindPane(kOutputPaneId));
#endif

    GuiTermclientCenter::Instance()->SetMainFrame(this);
    GuiTermclientCenter::Instance()->SetCliCallback(nullptr);
    if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()); app && app->GetEventViewer())
        app->GetEventViewer()->SetOwner(this);
    MessageDispatcher::Instance()->SetMainWnd(m_hWnd);

    // The session's state changes reach this frame from here on.
    if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()))
        m_pSessionWindows = std::make_unique<session::SessionWindows>(m_hWnd, app->GetAccessToken());
    session::RegisterSessionDialogs(&centres::GuiCenterHost::LendDialog);
    m_nTimerConnection = SetTimer(kTimerConnection, 60000);
    OnConnectionPane(0, QVEnvironment::Instance()->IsOffline() ? 0 : 2);
    OnConnectionPane(0, 0);
    m_nTimerDate = SetTimer(kTimerDate, 600000);
    UpdateDatePane();
    BridgeviewCenter::Instance();
    CGlobalSet::GetConf().SetValue("global", "MouseCapture", 0);
    NotepanelCenter::Instance()->Init();
    CSeedRouterAssistant::Instance();
    m_nTimerStartup = SetTimer(kTimerStartup, 300);
    SlapanelCenter::Instance();
    m_nTimerCommandBars = SetTimer(kTimerCommandBars, 500);
    BenchpanelCenter::Instance()->SetMainFrame(this);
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
