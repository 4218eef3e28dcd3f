// The main frame's module commands: most hand the command to the outside
// module centre that owns the feature (whose stand-in says plainly when the
// module is not on this platform), to a frame window or to a dialog; the
// device-table imports first refuse an offline shared workspace and ask for
// the protected level.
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
#include "devstock/GlobalDevstock.h"
#include "devstock/TopoDevice.h"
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
#include "maps/CTopologyView.h"
#endif

using namespace shell;

namespace {

// Turns the frame's commands into calls on singleton module centres and keeps almost no state of
// its own here. Guards run before such a call: the offline and level checks gate the three
// device-table commands, IsMonitorLevelAllowed gates the two that monitor a map, and a null
// CBaseline stops those that need an open workspace. Some handlers send or post a message instead,
// so that the frame's command routing finds the handler. The commands over all monitors fetch the
// names first and then act on them one by one. Commands that save a file ask for the path first,
// and a cancelled dialog ends them before anything is written.
bool IsSharedOffline() {
    const QVEnvironment* env = QVEnvironment::Instance();
    return env->IsShareWorkspace() && env->IsOffline();
}

} // namespace

// ---- checks shared by the commands -------------------------------------------

bool CMainFrame::RefuseWhenOffline() {
    // True means refused, so a caller stops on true. A local workspace, or a shared one that is
    // online, gets false and sees no message box.
    if (!IsSharedOffline())
        return false;
    AfxMessageBox(kOfflineRefusal, MB_OK);
    return true;
}

// The order matters: when the offline refusal has been shown, && skips the level check, so the
// user does not meet a password question for an import that cannot run. The offline refusal brings
// its own message, so callers simply stop on false.
bool CMainFrame::PassDeviceImportChecks() {
    return !RefuseWhenOffline() && GuiCenter::Instance()->CheckAdminPassword(kLevelDeviceImports);
}

// The required level is chosen anew on each call from the kind of workspace open at that moment,
// so nothing has to be reset when the user changes from a local workspace to a shared one. This
// method shows no message itself, and its callers return quietly on false.
bool CMainFrame::IsMonitorLevelAllowed() {
    const int level =
        QVEnvironment::Instance()->IsShareWorkspace() ? kLevelMonitorShared : kLevelMonitorLocal;
    return GuiCenter::Instance()->IsLevelAllowed(level);
}

// ---- map centre and layer-2 maps ------------------------------------------------

void CMainFrame::OnMapCentreCommand() {
    outside::TellNotYet("This map list command");
}

void CMainFrame::OnLayer2Map() {
    BridgeviewCenter::Instance()->ShowLayer2Map();
}
void CMainFrame::OnLayer2Connectivity() {
    BridgeviewCenter::Instance()->ShowLayer2Connectivity();
}
void CMainFrame::OnLayer2SwitchTable() {
    BridgeviewCenter::Instance()->ShowSwitchTable("", 0);
}
void CMainFrame::OnLayer2SpanningTree() {
    BridgeviewCenter::Instance()->ShowSpanningTree();
}
void CMainFrame::OnLayer2NeighbourTable() {
    BridgeviewCenter::Instance()->ShowNeighbourTable("", 0);
}

// ---- search, show commands, benchmarks -----------------------------------------

void CMainFrame::OnSearch() {
    GuiSearchCenter::Instance()->Search();
}
void CMainFrame::OnShowCommandPane() {
    ShowcmdpanelCenter::Instance()->ShowCommandPane("");
}
void CMainFrame::OnBenchmarkPane() {
    BenchpanelCenter::Instance()->ShowBenchmarkPane();
}

// The Tools item of the shortcut bar with the workspace pane. The frame's
// shortcut bar selects its item through command 33631; until the frame has
// a handler for it the workspace pane alone comes up.
void CMainFrame::OnShowToolsItem() {
    // Passing a handler-info block makes OnCmdMsg look up the handler without running it. The
    // braces start pTarget as null, so it is set only if a handler was found; the command is then
    // really sent, and otherwise pane 165 is shown directly.
    AFX_CMDHANDLERINFO info{};
    if (OnCmdMsg(ID_SHORTCUT_TOOLS, CN_COMMAND, nullptr, &info) && info.pTarget)
        SendMessage(WM_COMMAND, ID_SHORTCUT_TOOLS, 0);
    else
        ShowDockingPane(165, true);
}

// ---- export of device names ----------------------------------------------------

std::string CMainFrame::DeviceNamesText() {
    // Without a current GlobalDevstock the text stays empty, and the export then writes an empty
    // file. Entries whose subtype is not a real device are left out. Each name, the last one too,
    // ends with CR LF, so devices R1 and R2 give two complete lines.
    std::string text;
    if (GlobalDevstock* topo = GetCurrentGlobalDevstock())
        for (const TopoDevice& d : topo->GetDevices())
            if (DeviceType::IsRealDevice(d.getSubType()))
                text += d.getName() + "\r\n";
    return text;
}

// The names are collected after the dialog has closed, so the file shows the devices as they are
// at the moment of writing. The dialog itself asks before an existing file is replaced, which is
// why no such test follows. Success is silent; a failed write is reported.
void CMainFrame::ExportDeviceNames() {
    CFileDialog dlg(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTextFileFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName().GetString();
    // Written whole or not at all: a failed write leaves an old file as it was.
    if (!WriteFileAtomic(path, DeviceNamesText()))
        AfxMessageBox(("The system failed to write the file " + path + ".").c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnExportDeviceNames() {
    ExportDeviceNames();
}

// ---- live access -------------------------------------------------------------

void CMainFrame::OnLiveAccessDevices() {
    // SendMessage returns only after the handler of the other command has finished, so both menu
    // items share one implementation.
    SendMessage(WM_COMMAND, ID_LIVE_ACCESS_WORKSPACE, 0);
}

void CMainFrame::OnLiveAccessPane() {
    // DispatchMessage takes a place for an answer, but the answer is not read here. This handler
    // does not touch pane 402 itself; it only passes the request on.
    LRESULT result = 0;
    MessageDispatcher::Instance()->DispatchMessage(WM_QV_DISPATCH_SHOW_PANE, 402, 1, &result);
}

void CMainFrame::OnTuneLiveAccess() {
    SlapanelCenter::Instance()->TuneLiveAccess("", 0);
}
void CMainFrame::OnTuneLiveAccessAll() {
    SlapanelCenter::Instance()->TuneLiveAccess("", 1);
}
void CMainFrame::OnLiveSettingsPane() {
    SlapanelCenter::Instance()->ShowLiveSettingsPane();
}
void CMainFrame::OnLiveSettings() {
    SlapanelCenter::Instance()->ShowLiveSettings(0);
}
void CMainFrame::OnDoNotScanList() {
    GuiCenter::Instance()->ShowDoNotScanList(0);
}
void CMainFrame::OnActivateLiveAccess() {
    SlapanelCenter::Instance()->ActivateLiveAccess();
}

void CMainFrame::SendMapDevicesToLiveAccess(const std::string& devices, const std::string& mapName,
                                            const std::string& mapPath) {
    SlapanelCenter::Instance()->OpenLiveAccessForMapObjects(devices, mapName, mapPath);
}

// An empty name stands for no selection: the user is told so and the centre is not called. Any
// other name is passed on as it is, without a check that the workspace knows such a device.
void CMainFrame::SendDeviceToLiveAccess(const std::string& device) {
    if (device.empty()) {
        MessageBox(kNoDeviceSelected, kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SlapanelCenter::Instance()->OpenLiveAccessForDevice(device);
}

// ---- options, password, updates --------------------------------------------------

void CMainFrame::OnOptions() {
    // The frame's address travels as a plain number in wParam. Sending rather than posting means
    // the receiver is done with the message before this handler returns.
    SendMessage(WM_QV_OPTIONS, reinterpret_cast<WPARAM>(this), 0);
}

void CMainFrame::OnCheckUpdate() {
    // The cast gives null if the application object is not a CGuiApp, and the command then still
    // answers with the no-update message. That message is skipped only when IsUpdateRestart says
    // true.
    const auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    if (app && app->IsUpdateRestart())
        return;
    MessageBox(kNoUpdate, kProductTitle, MB_OK);
}

void CMainFrame::OnUpdateCheckUpdate(CCmdUI*) {
    // The item keeps its text and state.
}

void CMainFrame::OnManualUpdate() {
    VersionhubCenterImpl::Instance()->ManualUpdate(nullptr);
}

void CMainFrame::OnUpdateManualUpdate(CCmdUI* pCmdUI) {
    // Run model 4 counts as the server edition here. The item is greyed in just one case, the
    // server edition while offline: model 4 online gives false || true and stays enabled, and any
    // other model is enabled whether offline or not.
    const bool serverEdition = QVEnvironment::Instance()->GetCurrentVersion().GetRunModel() == 4;
    pCmdUI->Enable(!serverEdition || !QVEnvironment::Instance()->IsOffline());
}

void CMainFrame::OnUpdateKeepState(CCmdUI*) {
    // The item keeps its state.
}

// ---- monitoring --------------------------------------------------------------

void CMainFrame::OnMonitorMap() {
    if (!IsMonitorLevelAllowed())
        return;
    // The map-for-monitor choice belongs to the monitoring module, which
    // says that it is not here.
    WatchpaneCenter::Instance()->MonitorMap("", {}, 0);
}

void CMainFrame::OnMonitorMapAndStart() {
    if (!IsMonitorLevelAllowed())
        return;
    // The start command is posted, so it is handled after this handler has returned and MonitorMap
    // is complete. If MonitorMap returns false, nothing is posted and no start is attempted.
    if (WatchpaneCenter::Instance()->MonitorMap("", {}, 0))
        PostMessage(WM_COMMAND, ID_START_MONITOR, 0);
}

void CMainFrame::OnStartAllMonitors() {
    // This call stands before the availability test, so it also takes place when the monitoring
    // module is absent and the command ends right after it.
    CQVServiceOther::RemoveAllDisConnectAP();
    if (!WatchpaneCenter::Instance()->IsAvailable())
        return;
    std::vector<std::string> monitors;
    WatchpaneCenter::Instance()->ListMonitors(monitors);
    // Monitors that already run are passed over, so choosing the command again does not start them
    // a second time. With one monitor running and another stopped, only the stopped one gets
    // StartMonitor.
    for (const std::string& m : monitors)
        if (!WatchpaneCenter::Instance()->IsMonitorRunning(m))
            WatchpaneCenter::Instance()->StartMonitor(m, 0);
}

// StopMonitor is called for each listed name without first asking whether that monitor runs. The
// names sit in a local list, so the loop does not walk the module's own data while monitors are
// being stopped.
void CMainFrame::OnStopAllMonitors() {
    std::vector<std::string> monitors;
    WatchpaneCenter::Instance()->ListMonitors(monitors);
    for (const std::string& m : monitors)
        WatchpaneCenter::Instance()->StopMonitor(m);
}

void CMainFrame::OnMonitorSettings() {
    WatchpaneCenter::Instance()->ShowMonitorSettings();
}

// Loads the listed monitors but starts none of them; starting is left to the other monitor
// commands. Without the module the command ends quietly.
void CMainFrame::OnLoadMonitors() {
    if (!WatchpaneCenter::Instance()->IsAvailable())
        return;
    std::vector<std::string> monitors;
    WatchpaneCenter::Instance()->ListMonitors(monitors);
    for (const std::string& m : monitors)
        WatchpaneCenter::Instance()->LoadMonitor(m);
}

// ---- routes ------------------------------------------------------------------

void CMainFrame::OnPropagationDefinitions() {
    // The definitions belong to the open workspace.
    if (!CBaseline::Instance())
        return;
    PathpanelCenter::Instance()->ShowPropagationDefinitions(CBaseline::Instance(), 1,
                                                            CGlobalSet::GetCurUser());
}
void CMainFrame::OnPropagation() {
    GuiPropagationCenter::Instance()->ShowPropagation(1, 0);
}
void CMainFrame::OnRouteTableOfDevice() {
    RoutepanelCenter::Instance()->ShowRouteTable("");
}
void CMainFrame::OnRouteTables() {
    RoutepanelCenter::Instance()->ShowRouteTables();
}

// ---- devices of the workspace -----------------------------------------------------

void CMainFrame::OnDeviceManager() {
    DevicepanelCenter::Instance()->ShowDeviceManager(1);
}
void CMainFrame::OnAddCallManager() {
    // The checks come before the centre is fetched, so a refused user leaves the device panel
    // untouched. The phone and end-system commands below keep the same order, and a new command
    // that imports into the device tables needs the same gate.
    if (PassDeviceImportChecks())
        DevicepanelCenter::Instance()->ImportCallManagers(this);
}
void CMainFrame::OnAddIpPhone() {
    if (PassDeviceImportChecks())
        DevicepanelCenter::Instance()->ImportIpPhones(this);
}
void CMainFrame::OnAddEndSystem() {
    if (PassDeviceImportChecks())
        DevicepanelCenter::Instance()->AddEndSystem();
}

// The missing workspace is reported first, because that is something the user can put right. Only
// with a workspace open does the command say that it is not ready yet.
void CMainFrame::OnAddUnclassifiedDevice() {
    if (!CBaseline::Instance()) {
        MessageBox("Please open or create a workspace first.", "Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    outside::TellNotYet(kAddUnclassifiedDevice);
}

// ---- server pages and files ----------------------------------------------------

void CMainFrame::OnTechSupportLog() {
    CFileDialog dlg(FALSE, "zip", TechSupportLog::kDefaultName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    TechSupportLog::kFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    // Repaints the area the file dialog covered, since the work below runs on this same thread and
    // would delay the normal repaint.
    UpdateWindow();
    const std::filesystem::path chosen = dlg.GetPathName().GetString();
    // An empty string from CheckTarget means the chosen path can be used; any other text is the
    // message to show. Testing here spares the user the wait for the checker when the target is
    // refused.
    if (const std::string refusal = TechSupportLog::CheckTarget(chosen); !refusal.empty()) {
        AfxMessageBox(refusal.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The wait cursor lasts until this object is destroyed at the end of the method, so it covers
    // both the checker run and the packing.
    CWaitCursor wait;
    // The installation's checker writes its findings into the log folder.
    const std::filesystem::path logFolder = QVFileSystem::GetLogFolder();
    const std::filesystem::path checker = QVFileSystem::GetSystemBinFolder() / TechSupportLog::kCheckerScript;
    // The checker is optional: without the script the archive is still made. It has to run before
    // TechSupportLog::Create, because its output goes into logFolder, which is the first folder
    // packed. Its outcome is not looked at, so a failing checker does not stop the command.
    if (std::filesystem::exists(checker))
        QVFileSystem::ExecuteCmd(checker.string(), {}, {}, logFolder / TechSupportLog::kCheckerLog,
                                 0xFFFFFFFFu);
    // The program's log folder is in the list in every case. For the second folder the workspace
    // and its file system are both tested for null, because the path is fetched through the two
    // pointers.
    std::vector<std::filesystem::path> folders = {logFolder};
    if (!GuiCenter::Instance()->CheckWorkspaceOpen())
        if (CBaseline* ws = CBaseline::Instance(); ws && ws->GetFileSystem())
            folders.push_back(ws->GetFileSystem()->GetLiveAccessLogFolder());
    std::string error;
    // On false, error holds the text for the user, and the success message below is not reached.
    if (!TechSupportLog::Create(chosen, folders, QVFileSystem::GetTempFolder(), error)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    AfxMessageBox(TechSupportLog::kCreated, MB_OK | MB_ICONINFORMATION);
}
void CMainFrame::OnImportServers() {
    outside::TellNotYet("Importing the server list");
}
void CMainFrame::OnExportServers() {
    outside::TellNotYet("Exporting the server list");
}

// In a shared workspace the command ends without a message, and the collaboration centre is not
// called.
void CMainFrame::OnCollaborationImport() {
    if (QVEnvironment::Instance()->IsShareWorkspace())
        return;
    GuiCollaborationCenter::Instance()->Import(this);
}

// Follows the same rule as the import: nothing happens in a shared workspace.
void CMainFrame::OnCollaborationExport() {
    if (QVEnvironment::Instance()->IsShareWorkspace())
        return;
    GuiCollaborationCenter::Instance()->Export(this);
}

// ---- reloading the access settings ------------------------------------------------

void CMainFrame::ReloadAccessSettings() {
    // A null token only skips the logout; the rest of the reload still runs.
    if (session::IQVAccessToken* token = GuiCenter::Instance()->GetAccessToken())
        token->Logout(false);
    CGlobalSet::SetTypeCalMethod(CGlobalSet::GetTypeCalMethod());
    // The token and the live mode are dealt with before the start page is refilled, so that the
    // page is built from the state this method leaves behind.
    SlapanelCenter::Instance()->SetLiveMode(true);
    // The start page shows what the settings allow: it is filled again.
    if (CMDIChildWnd* child = MDIGetActive())
        if (auto* start = dynamic_cast<CStartupView*>(child->GetActiveView()))
            start->RefreshContent();
}

void CMainFrame::OnReloadAccessSettings() {
    ReloadAccessSettings();
    // Nothing else on screen changes, so the engineer is told it is done.
    SetStatusText(kAccessSettingsReloaded);
}

// ---- texts and keys ----------------------------------------------------------

std::string CMainFrame::ShortenText(const std::string& text, int maxLength) {
    // With a limit of 3 or less there is no room for any text beside the dots, so the text comes
    // back whole even if it is longer. Lengths are counted in bytes, not characters.
    if (maxLength <= 3 || static_cast<int>(text.size()) <= maxLength)
        return text;
    // Three bytes are set aside for the dots: the 11 bytes of "RouterTable" with a limit of 8 are
    // cut at 5 and give "Route...". The loop looks at the first byte to be dropped. If a two-byte
    // UTF-8 character fills bytes 4 and 5, byte 5 is a continuation byte, so cut moves back to 4
    // and the result is 7 bytes long.
    size_t cut = static_cast<size_t>(maxLength - 3);
    // Never split a character of more than one byte.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "...";
}

// Claims no key: the message is not examined and the answer is false for each one.
bool CMainFrame::FilterShortcutKey(MSG*) {
    return false;
}

void CMainFrame::OnNothing() {}

// Sets the notification's answer to 0 and tolerates a null result pointer.
void CMainFrame::OnNotifyNothing(NMHDR*, LRESULT* result) {
    if (result)
        *result = 0;
}

// Answers 1 whatever the parameters hold, so the sender sees a non-zero result.
LRESULT CMainFrame::OnAccepted435(WPARAM, LPARAM) {
    return 1;
}
