// The application object's start-up, log-in hand-off and exit. Each step of
// InitInstance runs in its fixed order; a failing step ends the start-up and
// ExitInstance still runs, tolerating whatever the start-up never made.
#include "shell/GuiApp.h"

#include "shell/CDlgChooseDevices.h"
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

#include "devicepanel/DevicepanelCenterImpl.h"
#include "devicepanel/PropertyCommon.h"
#include "notepanel/CConfigletWnd.h"
#include "notepanel/NotepanelRegistration.h"

#include "shell/AutoSaveTimer.h"
#include "shell/FileTypes.h"
#include "shell/MainFrm.h"
#include "shell/MapFileDoc.h"
#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CanvasIds.h"
#include "chartroom/ChartroomCenter.h"
#include "docpanel/DocpanelCenter.h"
#include "maps/CTopologyView.h"
#include "maps/MapTemplates.h"
#include "netdoc/CNetworkDocAction.h"
#endif
#include "shell/PrintSetupDlg.h"
#include "shell/RpcReceiver.h"
#include "shell/ShellIds.h"
#include "shell/ShellUtils.h"
#include "shell/SplashWnd.h"
#include "shell/StartupProbe.h"
#include "shell/StartupRules.h"
#ifdef MAPDESK_SHELL_HAS_TASKCORE
#include "scriptobjects/ScriptObjects.h"
#include "taskcore/PythonHelper.h"
#include "taskcore/QVPyPGlobalSet.h"
#endif

#include "benchbase/Baseline.h"
#include "centres/DrawingCentres.h"
#include "centres/DriverbaseCallBack.h"
#include "centres/GuiCenterImpl.h"
#include "centres/RunParamTypes.h"
#include "corelib/CGlobalSet.h"
#include "corelib/CoreLog.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVGuid2.h"
#include "crashcatch/CrashReporter.h"
#include "dataport/KOMPlus.h"
#include "devicedata/TableWindows.h"
#include "devstock/GlobalDevstock.h"
#include "discovery/NetDefWindow.h"
#include "discovery/TransportWindow.h"
#include "mapupdate/RunScheduleUpdateMap.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CString.h"
#include "mfc/CView.h"
#include "netprims/DataFolder.h"
#include "netprims/InterfaceTypeCfg.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/docbase/NodeFactoryRegistry.h"
#include "outside/driverbase/DriverbaseCenter.h"
#include "outside/hookapi/CHookAPI.h"
#include "outside/livekit/CQVServiceOther.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/modhub/QVCanvasCenter.h"
#include "outside/remarkscan/QvParserUtil.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/sourcepicker/SourcepickerCenter.h"
#include "outside/versionhub/VersionhubCenterImpl.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "resdeck/Resdeck.h"
#include "session/QVAccessToken.h"
#include "session/SessionWindows.h"
#include "shell/FrameGuiCenterHost.h"
#include "topostore/Topostore.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"

#include <log4cpp/Category.hh>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

using namespace shell;

namespace {

// Each press of a key or a mouse button anywhere in the program is an act of
// the engineer (whatever it then reaches: a shortcut, a start-page link, a
// pane's menu).
class EngineerActs : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                Begin();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut: // a key a shortcut takes comes as no KeyPress
            Begin();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void Begin() {
        outside::BeginAct();
        EndWhenHandled(0);
    }
    // The press is handled when the event loop comes back to its timers; a
    // notice still up keeps the act going until it is answered.
    static void EndWhenHandled(int afterMs) {
        QTimer::singleShot(afterMs, [] {
            if (!outside::EndAct())
                EndWhenHandled(50);
        });
    }
};

} // namespace

namespace {

log4cpp::Category& GuiLog() {
    return log4cpp::Category::getInstance("gui");
}

bool g_startupInProgress = true;
bool g_loginSucceeded = true;
std::function<void(int)> g_hardExit = [](int code) { std::_Exit(code); };

std::string ProgramFileDate() {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    if (!exe.exists())
        return {};
    const std::time_t t = exe.lastModified().toSecsSinceEpoch();
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    return std::string(buf, std::strftime(buf, sizeof buf, "%B %d %Y", &tm));
}

} // namespace

bool CGuiApp::IsStartupInProgress() {
    return g_startupInProgress;
}
bool CGuiApp::LoginSucceeded() {
    return g_loginSucceeded;
}
void CGuiApp::SetHardExit(std::function<void(int)> exitFn) {
    g_hardExit = std::move(exitFn);
}
void CGuiApp::RunHardExit(int code) {
    g_hardExit(code);
}

CGuiApp::CGuiApp() : CWinApp(nullptr) {
    RegisterStrings();
    m_bClosing = false;
    m_pEventViewer = std::make_unique<CGuiEventViewer>();
    m_bUpdateRestart = false;
    m_pAccessToken = std::make_unique<session::QVAccessToken>();
    session::QVAccessToken::SetApplicationToken(m_pAccessToken.get());
}

CGuiApp::~CGuiApp() {
    if (session::QVAccessToken::ApplicationToken() == m_pAccessToken.get())
        session::QVAccessToken::SetApplicationToken(nullptr);
}

session::IQVAccessToken* CGuiApp::GetAccessToken() const {
    return m_pAccessToken.get();
}

void CGuiApp::DestroyEventViewer() {
    if (m_pEventViewer)
        QV_Event::EventViewer::Destroy(m_pEventViewer.get());
}

void CGuiApp::RegisterStrings() {
    for (const auto& [id, text] : resdeck::Strings())
        AfxRegisterString(id, text);
}

// A scripted run has nobody to click the notice away: it goes to standard
// error and the log instead.
void CGuiApp::ShowStartupNotice(const char* text) {
    if (m_bScripted) {
        std::cerr << "mapdesk: " << text << std::endl;
        GuiLog().warn(text);
        return;
    }
    AfxMessageBox(text, MB_OK);
}

BOOL CGuiApp::InitInstance() {
    g_startupInProgress = true;
    g_loginSucceeded = true;
    // A scripted run (a named local workspace, or a timed run with nobody at
    // the screen) logs in locally without the dialog.
    m_bScripted =
        std::getenv("MAPDESK_AUTOLOGIN_LOCAL") != nullptr || std::getenv("MAPDESK_QUIT_AFTER_MS") != nullptr;
    // The settings of this user, before anything reads them.
    CGlobalSet::Load();
    CGlobalSet::AddSimpleRunCount();
    const std::string commandLine = m_lpCmdLine.GetString();
    if (!commandLine.empty() && shell::IsUpdateRestart(commandLine))
        m_bUpdateRestart = true;
    CSplashWnd::Enable(commandLine.find("-Embedding") == std::string::npos &&
                       commandLine.find("-Automation") == std::string::npos);
    CWinApp::InitInstance();

    // One instance per user.
    m_hMutex = CreateMutex(nullptr, TRUE, CGlobalSet::GetMapdeskMutexName().c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        AfxMessageBox(kAlreadyRunning, MB_OK);
        return FALSE;
    }

    // A missing module's notice is told once per act of the engineer: each
    // command given, menu item chosen, key or button pressed says it again.
    CWnd::SetCommandHook(&outside::SetCommandUnderWay);
    // The map view's documentation command: its saved package, with the
    // view as owner.
    CTopologyView::SetNetworkDocumentHook([](CWnd* owner, const std::string& package) {
        CNetworkDocAction action;
        DocpanelCenter::Instance()->DocumentMaps(owner, action, {package}, {});
    });
    static EngineerActs acts;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(&acts);
    // A file under the older "_" form of a name belongs to the one device of
    // the open workspace whose name folds onto it.
    QVDataFolder::SetWorkspaceHosts([] {
        std::vector<std::string> hosts;
        // Asked on procedure threads too: the shared copy keeps the
        // workspace alive while a reload replaces it.
        if (const std::shared_ptr<GlobalDevstock> topo = GetCurrentGlobalDevstockShared())
            for (const TopoDevice& d : topo->GetDevices())
                hosts.push_back(d.getName());
        return hosts;
    });
    centres::RegisterGuiCentre();
    // The device-data tables open in their own windows.
    devicedata::RegisterTableWindows(
        [](unsigned id, CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view) {
            for (centres::TableKind kind :
                 {centres::TableKind::DeviceSpec, centres::TableKind::Oui,
                  centres::TableKind::InternetBoundary, centres::TableKind::VendorModel})
                if (centres::GetTableInfo(kind).resourceId == id)
                    GuiCenterImpl::GetInstance()->SetTableClasses(kind, doc, frame, view);
        });
    // The network definition table opens in its own window.
    GuiCenterImpl::GetInstance()->SetTableClasses(centres::TableKind::NetworkDefinition,
                                                  RUNTIME_CLASS(discovery::netdef::CNetworkDefinitionDoc),
                                                  RUNTIME_CLASS(discovery::netdef::CNetworkDefinitionFrame),
                                                  RUNTIME_CLASS(discovery::netdef::CNetworkDefinitionView));
    // The transport protocols table ("Port to Protocol List") too.
    discovery::RegisterTransportTable([](CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view) {
        GuiCenterImpl::GetInstance()->SetTableClasses(centres::TableKind::PortProtocol, doc, frame, view);
    });
    // The GUI centre reaches the program's windows through its host; it
    // finds no frame until the main frame is made.
    FrameGuiCenterHost::Install();
    // The device and configuration windows' centres, and the map-side
    // procedure values.
    devicepanel::RegisterCentre();
    notepanel::RegisterCentre();
    centres::EnsureRunParamTypesRegistered();
    shell::RegisterWorkspaceCentre();
    // The property pane's interface and module pages show their lines in the
    // note panel's configlet window.
    devicepanel::SetConfigletShower([](CWnd* window, const std::string& device, const std::string& item) {
        if (auto* configlet = dynamic_cast<CConfigletWnd*>(window))
            configlet->ShowConfiglet(device, item);
    });
    DriverbaseCenter::Instance();
    InstallCrashReporter();

    SetRegistryKey(kRegistryKey);
    const std::string profile =
        ProfileName(QVEnvironment::Instance()->GetCurrentVersionShow().GetRunModelStr());
    m_strProfileName = profile.c_str();
    m_pszProfileName = m_strProfileName;
    m_strHelpFile = HelpFileForRunModel((QVFileSystem::GetSystemResourceFolder() / "guide.html").string(),
                                        QVEnvironment::Instance()->GetCurrentVersionShow().GetRunModel());
    LoadStdProfileSettings(10);
    CPrintSetupDlg::LoadStoredPaper();

    CSplashWnd::SetStatusText("Loading...");
    CSplashWnd::Open(nullptr);

    EventDispatcher::Instance();
    centres::RegisterResourceCentre();
    if (!CoreLog::ConfigureDefault())
        std::cout << "Configure Problem "
                  << (QVFileSystem::GetSystemConfFolder() / "fix_log.property").string()
                  << " could not be read" << std::endl;

    StartRpcReceiver();
    VersionhubCenterImpl::Instance()->Init();

    if (!Login()) {
        g_loginSucceeded = false;
        CSplashWnd::Enable(false);
        CSplashWnd::Close();
        return FALSE;
    }

    const std::string version = QVEnvironment::Instance()->GetCurrentVersion().ToString();
    const std::string date = ProgramFileDate();
    GuiLog().info(StartupLogLine(ProductIdText(), date.empty() ? "" : version + " " + date));
    CSplashWnd::SetStatusText("Loading...");

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    QVGuid2::SetHostID(ChooseHostId(QVGuid2::GetHostID(), [] { return std::rand(); }));
    QVFileSystem::CreateUserFolder();
    // The driver centre owns the callback from here and releases it.
    DriverbaseCenter::Instance()->SetCallback(DriverbaseCallBack::Create());
    CGlobalSet::Load();
    QvParserUtil::createParserResource();

    if (!RegisterDocTemplates())
        return FALSE;

    QVDeviceFactory::Instance()->ReloadDeviceTypes();
    // The drawing centre; the program cannot draw maps without it.
    centres::RegisterDrawingCentre();
    if (!QVCanvasCenter::Instance()->Load()) {
        GuiLog().error("The drawing centre could not be started.");
        CSplashWnd::Enable(false);
        CSplashWnd::Close();
        return FALSE;
    }
    CGlobalSet::Load();
#ifdef MAPDESK_SHELL_HAS_TASKCORE
    // The interpreter comes first: the engine's settings and the script
    // objects' device lookups both need it running.
    if (!scriptobjects::InitializePython())
        GuiLog().warn("The Python interpreter could not be started; procedures will not run.");
    // A run may hold the interpreter lock for as long as one statement stays
    // in C: the window thread never waits for it without a bound.
    PythonHelper::SetBoundedLockWaits(PythonHelper::kWindowLockLimitMs);
    DeviceInfoContainer::Instance()->SetProcedureContext(QVPyPGlobalSet::Instance()->GetQVPESRunContext());
#endif
    GuiLog().info("Init 0");

    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
        if (frame->m_hWnd == nullptr)
            delete frame;
        CSplashWnd::Enable(false);
        CSplashWnd::Close();
        return FALSE;
    }
    GuiLog().info("Init 1");
    m_pMainWnd = frame;
    SetMainWindowForRequests(frame->m_hWnd);
    // The scheduled map update checks while a workspace is open.
    mapupdate::InstallScheduleHooks();
#ifdef MAPDESK_SHELL_HAS_MAPS
    // Saving a map shows its progress in the status bar.
    ChartroomCenter::Instance()->SetProgressReporter(
        [frame](int done, int total) { frame->ShowProgress(done, total); });
#endif

    QV_Event::EventViewer::Register("GuiEventViewer", m_pEventViewer.get());
    SlapanelCenter::Instance()->SetMainFrame(frame);
    CGlobalSet::SetTypeCalMethod(CGlobalSet::GetTypeCalMethod());
    GuiCollaborationCenter::Instance()->SetMainFrame(frame);

    frame->DragAcceptFiles();
    RegisterFileTypes(FileTypeTable(QVEnvironment::Instance()->GetCurrentVersion().GetRunModel()),
                      QCoreApplication::applicationFilePath().toStdString());

    ShellCommand command = ParseCommandLine();
    m_strFileToOpen = command.fileName;
    command.kind = ShellCommand::FileNothing;
    if (!ProcessShellCommand(command)) {
        CSplashWnd::Enable(false);
        CSplashWnd::Close();
        return FALSE;
    }

    // The start page is the first window; a map named on the command line
    // opens over it below.
    frame->ShowStartPage();

    CQVServiceOther::Init(&shell::PostStatusText);
    AutoSaveTimer::Instance()->Restart();
    GuiLog().info("Init 2");
    GuiLog().info("Init 3");

    OpenStartupWorkspace();
    if (QVRootImpl::Instance()->GetCurrentBaseline() == nullptr)
        frame->SendMessage(WM_QV_REFRESH_START_PAGE, 0, 0);

    if (IsMapFile(m_strFileToOpen)) {
        OpenDocumentFile(m_strFileToOpen.c_str());
        frame->PostMessage(WM_QV_START_TIMER_5207, 0, 0);
    } else {
        DriverbaseCenter::Instance()->UseUserDataFolder(QVFileSystem::GetUserDataFolder().string(), false);
    }

    CSplashWnd::Enable(false);
    CSplashWnd::Close();
    frame->ShowWindow(SW_SHOW);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->RecalcLayout();
    CMainFrame::SetFirstWorkspace(false);
    g_startupInProgress = false;
    CHookAPI::InitHook();
    TellOfEarlierCrash();
    StartupProbe::FromEnvironment().Arm(frame);
    return TRUE;
}

// The crash reporter writes into the user folder; its report quotes the
// end of the log.
void CGuiApp::InstallCrashReporter() {
    crashcatch::ReporterSettings settings;
    settings.reportFolder = CrashReportFolder();
    settings.programVersion = QVEnvironment::Instance()->GetCurrentVersion().ToString();
    settings.logFile = QVFileSystem::GetLogFolder() / "mapdesk.log";
    if (!crashcatch::Install(settings)) {
        ShowStartupNotice(kNoCrashReporter);
        return;
    }
    crashcatch::SetSingleMutex(&m_hMutex);
}

std::filesystem::path CGuiApp::CrashReportFolder() {
    return QVFileSystem::GetCurrentUserFolder() / "crash";
}

// Once after a crash: where the report of the last session is.
void CGuiApp::TellOfEarlierCrash() {
    const std::vector<std::filesystem::path> reports = crashcatch::TakePendingReports(CrashReportFolder());
    if (reports.empty())
        return;
    const std::string text =
        "Mapdesk ended unexpectedly last time. A crash report was saved in " + reports.back().string() + ".";
    GuiLog().warn(text);
    if (m_bScripted) {
        // Nobody may be there to click a box away: the status line says it.
        std::cerr << "mapdesk: " << text << std::endl;
        const std::string brief = "Mapdesk ended unexpectedly last time; its crash report is " +
                                  reports.back().filename().string() + " in the crash folder.";
        if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
            frame->SetStatusText(brief.c_str());
        return;
    }
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}

// The design map first (it is the map template), then the table windows of
// the GUI centre and the other centres, in their fixed order. The
// application owns every template it is given.
bool CGuiApp::RegisterDocTemplates() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    m_pMapTemplate = maps::RegisterMapTemplates(*this);
#else
    m_pMapTemplate = new CMultiDocTemplate(IDR_MAPTYPE, RUNTIME_CLASS(CMapFileDoc),
                                           RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CMapFileView));
    AddDocTemplate(m_pMapTemplate);
#endif
    if (m_pMapTemplate == nullptr)
        return false;
    BenchpanelCenter::Instance();
    GuiCenter* gui = GuiCenter::Instance();
    for (CDocTemplate* table :
         {gui->GetVendorModelTemplate(), gui->GetNetworkDefinitionTemplate(), gui->GetDeviceSpecTemplate(),
          gui->GetPortProtocolTemplate(), GuiCenterImpl::GetInstance()->GetOuiTemplate()})
        if (table != nullptr)
            AddDocTemplate(table);
    WatchpaneCenter::Instance()->CreateDocTemplates();
    ShowcmdpanelCenter::Instance()->CreateDocTemplates();
    if (CDocTemplate* boundary = gui->GetInternetBoundaryTemplate())
        AddDocTemplate(boundary);
    SourcepickerCenter::Instance()->CreateDocTemplates();
    SourcepickerCenter::Instance()->CreateSettingTemplates();
    KOMPlus::Instance();
    return true;
}

// The file to open is the first argument that is neither an option nor
// the update checker's restart marker.
CGuiApp::ShellCommand CGuiApp::ParseCommandLine() const {
    ShellCommand command;
    for (int i = 1; i < m_argv.GetSize(); ++i) {
        const std::string arg = m_argv[i].GetString();
        if (!arg.empty() && arg[0] != '-' && !shell::IsUpdateRestart(arg)) {
            command.kind = ShellCommand::FileOpen;
            command.fileName = arg;
            break;
        }
    }
    return command;
}

BOOL CGuiApp::ProcessShellCommand(const ShellCommand& command) {
    switch (command.kind) {
    case ShellCommand::FileNothing:
        return TRUE;
    case ShellCommand::FileOpen:
        return OpenDocumentFile(command.fileName.c_str()) != nullptr;
    case ShellCommand::FileNew:
    default:
        OnFileNew();
        return TRUE;
    }
}
