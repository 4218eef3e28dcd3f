// The main frame: its creation (status panes, ribbon, docking panes, tab
// client, hand-overs to the module centres), the status line, the timers and
// the routing of commands and window messages. The close runs through
// CloseSequence with the frame as its host.
#include "shell/MainFrm.h"

#include "shell/CommandRouting.h"
#include "shell/FrameCloseHost.h"
#include "shell/FrameGuiCenterHost.h"
#include "shell/FrameReceiverHost.h"
#include "shell/GuiApp.h"
#include "shell/RpcReceiver.h"
#include "shell/ShellIds.h"
#include "shell/SplashWnd.h"
#include "shell/WorkspacePane.h"

#include "devicedata/CPropertyBar.h"
#ifdef MAPDESK_SHELL_HAS_STUDIO
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#endif
#ifdef MAPDESK_SHELL_HAS_MAPS
#include "centres/RunParamTypes.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"
#include "maps/CChildFrame.h"
#include "maps/CTopologyView.h"
#endif

#include "benchbase/Baseline.h"
#include "centres/CMessageReceiverImpl.h"
#include "centres/ContextHelper.h"
#include "centres/GuiCenterHost.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"
#include "mfc/CFileDialog.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/chatpanel/ChatpanelCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/livekit/CQVServiceOther.h"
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
#include "session/CDlgLogin.h"
#include "session/IQVAccessToken.h"
#include "session/SessionMessages.h"
#include "session/SessionWindows.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"

#include <log4cpp/Category.hh>

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <cstdlib>
#include <ctime>

using namespace shell;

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
END_MESSAGE_MAP()

namespace {

log4cpp::Category& GuiLog() {
    return log4cpp::Category::getInstance("gui");
}

bool g_firstWorkspace = true;
UINT_PTR g_startupTimer = 0;
UINT_PTR g_commandBarTimer = 0;
std::function<void(int)> g_fatalExit = [](int code) { std::_Exit(code); };

const UINT kIndicators[] = {kPaneStatusText, kPaneProgress, kPane158, kPaneUser, kPaneConnection, kPaneDate};

// A pane whose module is not part of this program: it says so plainly.
class CPaneWindow : public CWnd {
public:
    explicit CPaneWindow(QString text) : m_text(std::move(text)) {}

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD) override {
        auto* label = new QLabel(m_text, parent);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setMargin(8);
        return label;
    }

private:
    QString m_text;
};

QString PaneTitle(UINT id) {
    const char* s = resdeck::String(id);
    return s ? QString(s).section('\n', 0, 0) : QString("Pane %1").arg(id);
}

struct PanePlace {
    UINT id;
    XTPDockingPaneDirection dir;
    UINT neighbour; // 0: a new group
};

// The pane set of the frame, in creation order.
const std::vector<PanePlace>& PaneSet() {
    static const std::vector<PanePlace> set = [] {
        std::vector<PanePlace> s;
        s.push_back({163, xtpPaneDockBottom, 0});
        for (UINT id : {3988u, 234u, 292u, 293u,   282u,   290u,   551u,   552u,   553u, 241u,  283u,
                        914u,  915u, 284u, 285u,   289u,   286u,   287u,   32950u, 232u, 3474u, 3480u,
                        1434u, 233u, 174u, 32850u, 32775u, 32773u, 32774u, 33715u, 402u, 236u,  291u})
            s.push_back({id, xtpPaneDockBottom, 163});
        s.push_back({226, xtpPaneDockLeft, 0});
        s.push_back({228, xtpPaneDockLeft, 0});
        s.push_back({165, xtpPaneDockLeft, 0});
        s.push_back({164, xtpPaneDockLeft, 165});
        s.push_back({167, xtpPaneDockRight, 0});
        s.push_back({401, xtpPaneDockRight, 167});
        s.push_back({169, xtpPaneDockRight, 0});
        s.push_back({1523, xtpPaneDockRight, 169});
        return s;
    }();
    return set;
}

} // namespace

// ---- construction ----------------------------------------------------------

const std::vector<int>& CMainFrame::SubscribedEvents() {
    static const std::vector<int> events = {kEventLiveData, kEventWorkspace, kEvent267, kEventWorkspace,
                                            kEventTextReference};
    return events;
}

bool CMainFrame::IsFirstWorkspace() {
    return g_firstWorkspace;
}
void CMainFrame::SetFirstWorkspace(bool first) {
    g_firstWorkspace = first;
}
void CMainFrame::SetFatalExit(std::function<void(int)> exitFn) {
    g_fatalExit = std::move(exitFn);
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
    g_startupTimer = SetTimer(kTimerStartup, 300);
    SlapanelCenter::Instance();
    g_commandBarTimer = SetTimer(kTimerCommandBars, 500);
    BenchpanelCenter::Instance()->SetMainFrame(this);
    VersionhubCenterImpl::Instance()->InitUI(this);
    VersionhubCenterImpl::Instance()->StartAutoUpdate();
    return 0;
}

BOOL CMainFrame::CreateStatusBar() {
    if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 6))
        return FALSE;
    statusBar_.SetPaneWidth(statusBar_.CommandToIndex(kPaneProgress), 0);
    statusBar_.SetPaneWidth(statusBar_.CommandToIndex(kPaneUser), 140);
    statusBar_.SetPaneWidth(statusBar_.CommandToIndex(kPaneConnection), 160);
    statusBar_.SetPaneWidth(statusBar_.CommandToIndex(kPaneDate), 140);
    SetPaneTextById(kPaneUser, CGlobalSet::GetCurUser());
    if (QStatusBar* bar = statusBar_.GetStatusBar()) {
        m_progressBar = new QProgressBar(bar);
        m_progressBar->setRange(0, kProgressSteps);
        m_progressBar->setValue(0);
        m_progressBar->setTextVisible(false);
        m_progressBar->setMaximumWidth(160);
        m_progressBar->setMaximumHeight(14);
        bar->addPermanentWidget(m_progressBar);
    }
    SetStatusText(kReady);
    return TRUE;
}

// ---- status line -----------------------------------------------------------

void CMainFrame::SetPaneTextById(UINT paneId, const std::string& text) {
    const int index = statusBar_.CommandToIndex(paneId);
    if (index >= 0)
        statusBar_.SetPaneText(index, text.c_str());
}

CString CMainFrame::GetPaneText(UINT paneId) const {
    const int index = statusBar_.CommandToIndex(paneId);
    return index >= 0 ? statusBar_.GetPaneText(index) : CString();
}

void CMainFrame::SetStatusText(const char* text) {
    m_strStatusText = text ? text : "";
    SetPaneTextById(kPaneStatusText, m_strStatusText.GetString());
}

int CMainFrame::GetProgressPos() const {
    return m_progressBar ? m_progressBar->value() : 0;
}

bool CMainFrame::IsTimerRunning(UINT_PTR id) const {
    switch (id) {
    case kTimerAnimation:
        return m_nTimerAnimation != 0;
    case kTimerConnection:
        return m_nTimerConnection != 0;
    case kTimerDate:
        return m_nTimerDate != 0;
    case kTimer5206:
        return m_nTimer5206 != 0;
    case kTimer5207:
        return m_nTimer5207 != 0;
    case kTimerStartup:
        return g_startupTimer != 0;
    case kTimerCommandBars:
        return g_commandBarTimer != 0;
    default:
        return false;
    }
}

void CMainFrame::ShowProgress(int done, int total) {
    if (done < 0) {
        m_progress.Begin();
        if (m_nTimerAnimation == 0)
            m_nTimerAnimation = SetTimer(kTimerAnimation, 1000);
        const int configured = static_cast<unsigned short>(
            CGlobalSet::GetConf().GetIntValue("global", "ProgressRange", kProgressSteps));
        m_progressMax = configured > 0 ? configured : kProgressSteps;
        if (m_progressBar) {
            m_progressBar->setRange(0, m_progressMax);
            m_progressBar->setValue(0);
        }
    } else if (done != total) {
        if (m_progressBar) {
            m_progressBar->setValue(ProgressPosition(done, total));
            // Work on the GUI thread reports between its steps; the bar is
            // drawn at once, not after the work.
            m_progressBar->repaint();
        }
    } else {
        if (m_progress.End() && m_nTimerAnimation != 0) {
            KillTimer(kTimerAnimation);
            m_nTimerAnimation = 0;
        }
        if (m_progressBar) {
            m_progressBar->setRange(0, kProgressSteps);
            m_progressBar->setValue(0);
        }
    }
}

LRESULT CMainFrame::OnStatusProgress(WPARAM wParam, LPARAM lParam) {
    SetPaneTextById(kPaneStatusText, m_strStatusText.GetString());
    ShowProgress(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

LRESULT CMainFrame::OnStatusSet(WPARAM wParam, LPARAM lParam) {
    const auto w = static_cast<LONG_PTR>(wParam);
    if (w < 0) {
        if (lParam != 0) {
            std::unique_ptr<CString> text(reinterpret_cast<CString*>(lParam));
            SetStatusText(text->GetString());
        }
    } else if (w == 0) {
        if (m_progressBar)
            m_progressBar->setRange(0, static_cast<int>(lParam));
    } else if (w == 1) {
        if (m_progressBar)
            m_progressBar->setValue(static_cast<int>(lParam));
    }
    return 0;
}

LRESULT CMainFrame::OnConnectionPane(WPARAM, LPARAM lParam) {
    const int state = static_cast<int>(lParam);
    ConnectionPane pane;
    if (state == 4 || (state == 0 && QVEnvironment::Instance()->IsLocalMode())) {
        // Local mode: the session announces it with state 4.
        pane.text = "Local Workspace";
    } else {
        pane = ConnectionPaneFor(state, QVEnvironment::Instance()->IsOffline(), CGlobalSet::GetSvrIP());
    }
    m_bAppliance = pane.appliance;
    if (pane.text && statusBar_.GetStatusBar())
        SetPaneTextById(kPaneConnection, *pane.text);
    return 0;
}

void CMainFrame::UpdateDatePane() {
    SetPaneTextById(kPaneDate, DatePaneText(std::time(nullptr)));
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case kTimerAnimation:
        if (m_strStatusText.IsEmpty()) {
            if (m_progress.Busy() <= 0) {
                KillTimer(kTimerAnimation);
                m_nTimerAnimation = 0;
            }
            SetPaneTextById(kPaneStatusText, "");
            if (m_progressBar)
                m_progressBar->setValue(0);
        } else {
            SetPaneTextById(kPaneStatusText, m_strStatusText.GetString());
            if (m_progressBar)
                m_progressBar->setValue((m_progressBar->value() + 1) % (m_progressBar->maximum() + 1));
        }
        break;
    case kTimerConnection:
        OnConnectionPane(0, 0);
        break;
    case kTimerDate:
        UpdateDatePane();
        break;
    case kTimerCommandBars:
        if (commandBars_ && commandBars_->GetRibbonBar())
            commandBars_->UpdateCommandBars();
        break;
    case kTimer5206:
        KillTimer(kTimer5206);
        m_nTimer5206 = 0;
        BenchpanelCenter::Instance()->DelayedOperation();
        break;
    case kTimer5207:
        KillTimer(kTimer5207);
        m_nTimer5207 = 0;
        BringWindowToTop();
        break;
    case kTimerStartup:
        KillTimer(kTimerStartup);
        g_startupTimer = 0;
        break;
    default:
        break;
    }
}

LRESULT CMainFrame::OnStartTimer5206(WPARAM, LPARAM) {
    m_nTimer5206 = SetTimer(kTimer5206, 1000);
    return 0;
}

LRESULT CMainFrame::OnStartTimer5207(WPARAM, LPARAM) {
    m_nTimer5207 = SetTimer(kTimer5207, 500);
    return 0;
}

void CMainFrame::OnFileNewMap() {
    if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()))
        app->NewMap();
}

void CMainFrame::OnFileOpenMap() {
    CFileDialog dlg(TRUE, "map", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, shell::kOpenMapFilter, this);
    dlg.SetTitle("Open Map");
#ifdef MAPDESK_SHELL_HAS_MAPS
    // Start where the map on screen lives.
    if (CTopologyView* view = GetActiveMapView(); view && view->GetDocument())
        dlg.SetInitialFolder(view->GetDocument()->GetMapPath().GetZipPath().parent_path().string().c_str());
#endif
    if (dlg.DoModal() != IDOK)
        return;
    if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()))
        app->OpenMapFile(dlg.GetPathName().GetString());
}

CTopologyView* CMainFrame::GetActiveMapView() const {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (auto* child = dynamic_cast<CChildFrame*>(MDIGetActive()))
        return child->GetMapView();
#endif
    return nullptr;
}

// ---- docking panes ---------------------------------------------------------

BOOL CMainFrame::CreateDockingPanes() {
    const CRect bottom(0, 0, 550, 140), left(0, 0, 200, 300), right(0, 0, 350, 260);
    for (const PanePlace& p : PaneSet()) {
        if (paneManager_.FindPane(p.id))
            continue;
        const CRect& rc = p.dir == xtpPaneDockBottom ? bottom : p.dir == xtpPaneDockLeft ? left : right;
        CXTPDockingPane* pane = paneManager_.CreatePane(
            p.id, rc, p.dir, p.neighbour ? paneManager_.FindPane(p.neighbour) : nullptr);
        if (pane)
            pane->SetTitle(PaneTitle(p.id).toStdString().c_str());
    }
    for (const PanePlace& p : PaneSet())
        paneManager_.ClosePane(p.id);
    return TRUE;
}

void CMainFrame::AttachPaneWindow(CXTPDockingPane* pane) {
    if (pane == nullptr || pane->GetChild() != nullptr)
        return;
#ifdef MAPDESK_SHELL_HAS_STUDIO
    // The procedure output pane belongs to the studio, which keeps it.
    if (pane->GetID() == kOutputPaneId) {
        if (CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(this))
            pane->Attach(output);
        return;
    }
#endif
    std::unique_ptr<CWnd> wnd;
    if (pane->GetID() == propertypane::kDockingPaneId) {
        // The property pane belongs to the frame and is made once.
        if (m_pPropertyBar->GetSafeHwnd() == nullptr &&
            !m_pPropertyBar->Create(this, propertypane::kWindowId))
            return;
        pane->Attach(m_pPropertyBar.get());
        return;
    }
    if (pane->GetID() == 165)
        wnd = std::make_unique<CWorkspacePane>();
    else
        wnd = std::make_unique<CPaneWindow>(PaneTitle(pane->GetID()) +
                                            "\n\nThis pane's module is not available on this platform.");
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), this, pane->GetID()))
        return;
    pane->Attach(wnd.get());
    if (pane->GetID() == 290)
        pane->SetTitle("Path Log");
    if (pane->GetID() == 402)
        pane->SetTitle("IP Accounting");
    m_paneWindows.push_back(std::move(wnd));
}

void CMainFrame::ShowDockingPane(UINT nID, bool show) {
    CXTPDockingPane* pane = paneManager_.FindPane(nID);
    if (!pane)
        return;
    if (show) {
        AttachPaneWindow(pane);
        paneManager_.ShowPane(nID);
    } else {
        paneManager_.ClosePane(nID);
    }
}

bool CMainFrame::IsPaneOpen(UINT nID) const {
    CXTPDockingPane* pane = paneManager_.FindPane(nID);
    return pane && !pane->IsClosed();
}

void CMainFrame::SelectPane(UINT nID) {
    if (CXTPDockingPane* pane = paneManager_.FindPane(nID))
        pane->Select();
}

void CMainFrame::OnViewPane(UINT nID) {
    const UINT pane = PaneIdOfViewCommand(nID);
    if (pane == 0)
        return;
    if (pane == 402)
        if (CXTPDockingPane* p = FindPane(402))
            p->SetTitle(SlapanelCenter::Instance()->GetPaneTitle(402).c_str());
    ShowDockingPane(pane, !IsPaneOpen(pane));
}

void CMainFrame::OnUpdateViewPane(CCmdUI* pCmdUI) {
    const UINT pane = PaneIdOfViewCommand(pCmdUI->m_nID);
    if (pane == 0)
        return;
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(IsPaneOpen(pane) ? 1 : 0);
}

void CMainFrame::SaveDockingLayout() {
    paneManager_.SaveState("Layout");
}

// ---- workspace -------------------------------------------------------------

void CMainFrame::WorkspaceOpened() {
    SetStatusText(kReady);
    SetTitle(kProductTitle);
    SetWindowText(kProductTitle);
    if (g_firstWorkspace) {
        CSplashWnd::Enable(false);
        CSplashWnd::Close();
        ShowWindow(SW_SHOW);
        ShowWindow(SW_SHOWMAXIMIZED);
        RecalcLayout();
        g_firstWorkspace = false;
    }
    if (CBaseline* ws = CBaseline::Instance())
        SetTitle(("Workspace - " + ws->GetName()).c_str());
    // The open workspace shows in the Workspace pane, what is selected in
    // the property pane.
    ShowDockingPane(165, true);
    ShowDockingPane(propertypane::kDockingPaneId, true);
    for (auto& w : m_paneWindows)
        if (auto* pane = dynamic_cast<CWorkspacePane*>(w.get()))
            pane->Refresh();
    Invalidate();
}

void CMainFrame::WorkspaceClosed() {
    SetStatusText(kReady);
    if (m_pPropertyBar->GetSafeHwnd() != nullptr)
        m_pPropertyBar->ClearForView(nullptr);
#ifdef MAPDESK_SHELL_HAS_STUDIO
    ScriptbenchCenter::Instance()->ResetOutputPane();
#endif
    if (QVEnvironment::Instance()->GetCurrentVersion().GetRunModel() != 6) {
        BridgeviewCenter::Instance()->Refresh();
        SelectPane(169);
    }
    ShowDockingPane(1523, false);
    PathpanelCenter::Instance()->WorkspaceClosed();
    SetTitle(kProductTitle);
    for (auto& w : m_paneWindows)
        if (auto* pane = dynamic_cast<CWorkspacePane*>(w.get()))
            pane->Refresh();
}

void CMainFrame::CloseWorkspaceWindows() {
    GuiSearchCenter::Instance()->Reset();
    PathpanelCenter::Instance()->ClearPaths();
    PathpanelCenter::Instance()->ClearLog();
    RoutepanelCenter::Instance()->Cleanup();
    SlapanelCenter::Instance()->Cleanup();
    BridgeviewCenter::Instance()->Cleanup();
    static const std::pair<UINT, const char*> titles[] = {
        {283, "ARP Table"},
        {282, "MAC Table"},
        {551, "CDP Table"},
        {552, "STP Table"},
        {553, "NetFlow"},
        {241, "Procedure Output pane"},
        {915, "L2 Connectivity"},
        {914, "LAN and Switch Table"},
        {284, "One-IP Table"},
        {285, "Compare MAC Table"},
        {289, "Compare CDP Table"},
        {286, "Compare ARP Table"},
        {287, "Compare One-IP Table"},
        {290, "Traffic path log"},
    };
    for (const auto& [id, title] : titles)
        if (CXTPDockingPane* pane = FindPane(id))
            pane->SetTitle(title);
}

int MainfrmSubscriber::IsDoable(PublishData data) {
    if (data.nPublisherID != kEventLiveData || data.nCode != kCodeLiveDataUse)
        return 1;
    const char* refusal = nullptr;
    if (m_frame->m_nLiveData >= 1)
        refusal = kRetrievingTryLater;
    else if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()); app && app->IsAnyMapMonitoring())
        refusal = kMonitoring;
    if (!refusal)
        return 1;
    const bool show = data.pData == nullptr || *static_cast<const unsigned char*>(data.pData) != 0;
    if (show)
        m_frame->MessageBox(refusal, kProductTitle, MB_OK | MB_ICONINFORMATION);
    return 0;
}

int MainfrmSubscriber::OnPublishBefore(PublishData data) {
    if (data.nPublisherID == kEventLiveData && data.nCode == kCodeLiveDataUse) {
        const bool show = data.pData == nullptr || *static_cast<const unsigned char*>(data.pData) != 0;
        if (show && m_frame->m_nLiveData >= 1)
            m_frame->MessageBox(kRetrievingWait, kProductTitle, MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    if (data.nPublisherID != kEventWorkspace)
        return 1;
    if (data.nCode == kCodeOpening) {
        if (g_firstWorkspace) {
            CSplashWnd::Enable(true);
            CSplashWnd::Open(nullptr);
            m_frame->ShowWindow(SW_HIDE);
        }
    } else if (data.nCode == kCodeClosing) {
        if (m_frame->m_nLiveData >= 1) {
            m_frame->MessageBox(kRetrievingWait, kProductTitle, MB_OK | MB_ICONINFORMATION);
        } else {
            m_frame->CloseWorkspaceWindows();
            NotepanelCenter::Instance()->WorkspaceClosing();
        }
    }
    return 1;
}

void MainfrmSubscriber::OnPublishAfter(PublishData data) {
    if (data.nPublisherID == kEventTextReference) {
        if (data.pData != nullptr) {
            auto* text = new std::string(static_cast<const char*>(data.pData));
            if (!m_frame->PostMessage(WM_QV_COMMAND_REFERENCE, reinterpret_cast<WPARAM>(text), 0))
                delete text;
        }
        return;
    }
    if (data.nPublisherID != kEventWorkspace)
        return;
    switch (data.nCode) {
    case kCodeOpening:
        m_frame->WorkspaceOpened();
        break;
    case kCodeClosing:
        m_frame->WorkspaceClosed();
        break;
    case kCodeRenamed165:
    case kCodeRenamed167:
        m_frame->SetStatusText(kReady);
        if (CBaseline* ws = CBaseline::Instance())
            m_frame->SetTitle(("Workspace - " + ws->GetName()).c_str());
        m_frame->SetWindowText(kProductTitle);
        break;
    default:
        break;
    }
}

LRESULT CMainFrame::OnCommandReference(WPARAM wParam, LPARAM) {
    std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(wParam));
    if (text)
        GuiLog().info("Command reference: %s", text->c_str());
    return 0;
}

// ---- routing ---------------------------------------------------------------

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    constexpr WPARAM kKeypadDecimal = 0x6E;
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == 'N' || pMsg->wParam == kKeypadDecimal) &&
        (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)) {
        OnFileNewMap();
        return TRUE;
    }
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (RouteOfMessage(message)) {
    case MessageRoute::OwnHandlerOnly:
        OnRemoteRequest(wParam);
        return 1;
    case MessageRoute::OwnHandlerThenDefault:
        if (message == WM_QV_SHOW_PANE_401)
            ShowDockingPane(401, true);
        else if (message == WM_QV_LIVEACCESS_PANE) {
            if (CXTPDockingPane* p = FindPane(402))
                p->SetTitle(SlapanelCenter::Instance()->GetPaneTitle(402).c_str());
            ShowDockingPane(402, true);
        } else if (message == WM_QV_UNNUMBERED_PANE)
            ShowDockingPane(3988, true);
        break;
    case MessageRoute::DispatcherFirst: {
        LRESULT result = 0;
        if (MessageDispatcher::Instance()->DispatchMessage(message, wParam, lParam, &result))
            return 1;
        break;
    }
    case MessageRoute::DefaultOnly:
        break;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_QV_WARNING_BOX:
        if (lParam != 0)
            ::MessageBox(nullptr, reinterpret_cast<CString*>(lParam)->GetString(), "Warning",
                         MB_ICONEXCLAMATION | MB_TASKMODAL | MB_SETFOREGROUND);
        break;
    case WM_QV_ASK_DISCOVERY:
        if (lParam != 0) {
            auto* busy = reinterpret_cast<int*>(lParam);
            if (SlapanelCenter::Instance()->IsDiscovering()) {
                *busy = 1;
                MessageBox(kDiscovering, kProductTitle, MB_OK | MB_ICONINFORMATION);
            } else {
                *busy = 0;
            }
        }
        break;
    case WM_QV_NO_WORKSPACE:
        GuiLog().info("Init 101");
        break;
    case kMsgShowRunTarget:
        ShowRunTarget(reinterpret_cast<QVPESRunParamTypeDataBase*>(wParam));
        break;
    default:
        break;
    }
    return CMDIFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    switch (DecideCommand(nID, nCode, CBaseline::Instance() != nullptr)) {
    case CommandDecision::Swallow:
        GuiLog().info(InvalidCommandLogText(GetLastError()));
        return TRUE;
    case CommandDecision::DisableAndStop:
        if (pExtra != nullptr && pHandlerInfo == nullptr)
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        return TRUE;
    case CommandDecision::Route:
        break;
    }
    if (MessageDispatcher::Instance()->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CMainFrame::OnAcceptedZero(WPARAM, LPARAM) {
    return 0;
}
LRESULT CMainFrame::OnAcceptedOne(WPARAM, LPARAM) {
    return 1;
}

// ---- private messages ------------------------------------------------------

void CMainFrame::OnRemoteRequest(WPARAM wParam) {
    std::unique_ptr<RemoteRequest> request(reinterpret_cast<RemoteRequest*>(wParam));
    if (!request)
        return;
    GuiLog().info("Request from another program for device %s", request->device.c_str());
    SetStatusText(("Request for device " + request->device).c_str());
    SelectPane(165);
}

BOOL CMainFrame::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct) {
    if (pCopyDataStruct == nullptr || pCopyDataStruct->lpData == nullptr)
        return TRUE;
    const std::string text = CopyDataText(pCopyDataStruct->lpData, pCopyDataStruct->cbData);
    GuiLog().info("Text from another program: %s", text.c_str());
    return TRUE;
}

LRESULT CMainFrame::OnServerNotice(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<std::string> server(reinterpret_cast<std::string*>(wParam));
    if (!server || lParam != 2)
        return 0;
    if (CQVServiceOther::ConnectedAP(*server))
        return 0;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char when[64];
    std::snprintf(when, sizeof when, "%4d-%.2d-%.2d %.2d:%.2d:%.2d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    m_connectionLog.push_back("disconnected to " + *server + "(" + when + ")\n");
    GuiLog().info(m_connectionLog.back());
    if (m_pSessionWindows)
        m_pSessionWindows->ShowServerDropped(m_connectionLog.back());
    WatchpaneCenter::Instance()->ServerLost(*server);
    return 0;
}

LRESULT CMainFrame::OnApplianceDisconnected(WPARAM, LPARAM) {
    OnConnectionPane(0, 1);
    OnConnectionPane(0, 0);
    PostMessage(WM_QV_NO_WORKSPACE, 0, 0);
    if (m_pSessionWindows)
        m_pSessionWindows->ShowConnectionLost();
    return 0;
}

LRESULT CMainFrame::OnConnectionLost(WPARAM, LPARAM) {
    VersionhubCenterImpl::Instance()->CancelUpdate(true, true);
    OnConnectionPane(0, 3);
    if (m_pSessionWindows && !m_pSessionWindows->ReloginAfterSessionUnknown()) {
        OnConnectionPane(0, 1);
        OnConnectionPane(0, 0);
        PostMessage(WM_QV_NO_WORKSPACE, 0, 0);
    }
    VersionhubCenterImpl::Instance()->StartAutoUpdate();
    return 0;
}

void CMainFrame::OnChangePassword() {
    if (m_pSessionWindows)
        m_pSessionWindows->ChangePassword();
}

void CMainFrame::OnLocalBenchmark() {
    if (m_pSessionWindows)
        m_pSessionWindows->ShowLocalBenchmark();
}

LRESULT CMainFrame::OnConnectionRestored(WPARAM wParam, LPARAM lParam) {
    OnConnectionPane(wParam, lParam);
    PostMessage(WM_QV_NO_WORKSPACE, 0, 0);
    if (m_pSessionWindows)
        m_pSessionWindows->ChangeExpiredPassword(true); // cannot be cancelled here
    VersionhubCenterImpl::Instance()->StartAutoUpdate();
    return 0;
}

LRESULT CMainFrame::OnConnectionReset(WPARAM, LPARAM) {
    if (m_hWnd == nullptr)
        return 0;
    OnConnectionPane(0, 1);
    OnConnectionPane(0, 3);
    PostMessage(WM_QV_NO_WORKSPACE, 0, 0);
    return 0;
}

LRESULT CMainFrame::OnFatalError(WPARAM, LPARAM lParam) {
    // The text is the session's heap string (the disconnect timer's notice).
    const std::string text = session::TakeSessionText(lParam);
    if (!text.empty())
        ::MessageBox(nullptr, text.c_str(), kProductTitle, MB_OK | MB_ICONERROR);
    g_fatalExit(0);
    return 0;
}

LRESULT CMainFrame::OnRestartRequest(WPARAM, LPARAM) {
    RestartRequest::Set();
    PostMessage(WM_CLOSE, 0, 0);
    return 0;
}

// ---- close -----------------------------------------------------------------

void CMainFrame::OnClose() {
    FrameCloseHost host(this);
    CloseSequence::Run(host);
}

void CMainFrame::ClearTimerIds() {
    m_nTimerAnimation = m_nTimerConnection = m_nTimerDate = m_nTimer5206 = m_nTimer5207 = 0;
    g_startupTimer = g_commandBarTimer = 0;
}

void CMainFrame::DestroyFromClose() {
    // The map question has been answered already (and Yes has saved); the
    // framework's close must not ask it again document by document, so the
    // documents close first, as they are.
    if (CWinApp* app = AfxGetApp())
        app->CloseAllDocuments(FALSE);
    CMDIFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
    ChatpanelCenter::Instance()->OnClosing();
#ifdef MAPDESK_SHELL_HAS_MAPS
    ChartroomCenter::Instance()->SetProgressReporter(nullptr); // it shows progress in this frame
#endif
#ifdef MAPDESK_SHELL_HAS_STUDIO
    // The output pane goes with the frame; the studio centre after it.
    if (CXTPDockingPane* output = FindPane(kOutputPaneId))
        output->Attach(nullptr);
    ScriptbenchCenter::Instance()->DestroyOutputPane();
    ScriptbenchCenter::Destroy();
#endif
    SetMainWindowForRequests(nullptr);
    m_pSessionWindows.reset();
    CMDIFrameWnd::OnDestroy();
}

// ---- procedures ------------------------------------------------------------

void CMainFrame::OnOpenProcedureStudio() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    if (CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(this))
        studio->ShowWindow(SW_SHOW);
#endif
}

void CMainFrame::OnActiveStudioFrame() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    ScriptbenchCenter::Instance()->GetActiveStudioFrame();
#endif
}

void CMainFrame::OnShowResultManager() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    ScriptbenchCenter::Instance()->ShowResultManager(this);
#endif
}

// Without an open map the run dialog opens without a target; with one, the
// map view hands over its saved map.
void CMainFrame::OnRunProceduresOnMap() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (CTopologyView* view = GetActiveMapView(); view && view->GetDocument()) {
        view->RunProceduresOnMap();
        return;
    }
#endif
    ScriptbenchCenter::Instance()->RunOnTarget(nullptr);
#endif
}

void CMainFrame::OnOutputPaneTitle() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(this);
    CXTPDockingPane* pane = FindPane(kOutputPaneId);
    if (output == nullptr || pane == nullptr)
        return;
    CString title;
    output->GetWindowText(title);
    pane->SetTitle(title);
    ShowDockingPane(kOutputPaneId, true);
#endif
}

// A target picked in a result page: a map opens, a device shows in the
// Workspace pane. Paths are drawn by the path panel, which this platform
// does not have yet. The value stays the sender's.
void CMainFrame::ShowRunTarget(QVPESRunParamTypeDataBase* target) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (target == nullptr)
        return;
    if (auto* map = dynamic_cast<QVPESRunParamTypeDataMap*>(target)) {
        const std::string file = map->GetMapFile();
        if (auto* app = dynamic_cast<CGuiApp*>(AfxGetApp()); app && !file.empty())
            app->OpenMapFile(file);
    } else if (dynamic_cast<QVPESRunParamTypeDataDevice*>(target)) {
        ShowDockingPane(165, true);
        SelectPane(165);
    }
#else
    (void)target;
#endif
}
