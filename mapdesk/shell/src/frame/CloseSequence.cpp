// The close runs in two halves: the questions, which may abandon it, and the
// steps, which run to the end once the workspace has closed. The workspace is
// saved (when the user asked for it) before it is closed.
#include "shell/CloseSequence.h"

#include "accounts/UserController.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/docbase/NodeFactoryRegistry.h"
#include "outside/livekit/CQVServiceOther.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/reachout/CSeedRouterAssistant.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "outside/versionhub/VersionhubCenterImpl.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "shell/ShellIds.h"

#include "corelib/CGlobalSet.h"
#include "dataport/KOMPlus.h"
#include "netprims/InterfaceTypeCfg.h"

#include <log4cpp/Category.hh>

#include <atomic>

namespace shell {
namespace {

std::atomic<bool> g_restart{false};

void Log(const std::string& line) {
    log4cpp::Category::getInstance("gui").info(line);
}

struct Answers {
    bool cancelUpdate = false;
    bool saveWorkspace = false;
};

enum class Asked {
    GoOn,
    // The workspace data may not be released: the restart request goes too.
    AbandonAndDisarm,
    // The user said No or Cancel, or a map could not be saved: the program
    // stays as it was, a pending restart included.
    AbandonKeepRestart,
};

// The first half: every question, before anything is closed.
Asked AskEverything(CloseHost& host, Answers& answers) {
    if (!host.CanReleaseWorkspaceData())
        return Asked::AbandonAndDisarm;
    if (host.IsUpdateRunning()) {
        if (host.Ask(kUpdatingQuit, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return Asked::AbandonKeepRestart;
        answers.cancelUpdate = true;
    }
    if (host.HasModifiedMaps()) {
        const int r = host.Ask(kSaveMaps, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (r == IDCANCEL)
            return Asked::AbandonKeepRestart;
        // The maps are saved while the close can still be abandoned: a map
        // that could not be saved (its save failed, or Save As was
        // cancelled) stops it, stays modified, and nothing is closed yet.
        if (r == IDYES && !host.SaveAllMaps())
            return Asked::AbandonKeepRestart;
    }
    if (!host.StudioMayClose())
        return Asked::AbandonKeepRestart;
    if (host.HasWorkspace() && host.WorkspaceHasUnsavedChanges())
        answers.saveWorkspace = host.Ask(kSaveWorkspace, MB_YESNO | MB_ICONQUESTION) == IDYES;
    return Asked::GoOn;
}

} // namespace

void RestartRequest::Set() {
    g_restart = true;
}
void RestartRequest::Clear() {
    g_restart = false;
}
bool RestartRequest::IsSet() {
    return g_restart;
}

CloseResult CloseSequence::Run(CloseHost& host) {
    Answers answers;
    switch (AskEverything(host, answers)) {
    case Asked::AbandonAndDisarm:
        RestartRequest::Clear();
        return CloseResult::Abandoned;
    case Asked::AbandonKeepRestart:
        return CloseResult::Abandoned;
    case Asked::GoOn:
        break;
    }

    if (answers.cancelUpdate)
        host.CancelUpdate();
    host.DestroyProcedureEngine();
    host.SaveCommandBarsLayout();
    if (!host.IsSharedWorkspace())
        CGlobalSet::Cleanup();
    SlapanelCenter::Instance()->OnClosing();

    const bool hadWorkspace = host.HasWorkspace();
    if (hadWorkspace) {
        if (answers.saveWorkspace) {
            host.SaveWorkspace();
            Log("CMainFrame::OnClose, CProject Save finished!");
        }
        Log("CMainFrame::OnClose, CGlobalSet::OnClose finished!");
        if (!host.CloseWorkspace()) {
            RestartRequest::Clear();
            return CloseResult::Abandoned;
        }
    }
    host.CloseCliWindows();
    host.ReleaseScheduledUpdate();
    host.StopAllMapMonitors();
    host.Logout();
    Log("Enter CMainFrame::OnClose");
    Log("CMainFrame::OnClose, KomCanBeClean finished!");
    host.MarkMapLabelsClosing();
    NotepanelCenter::Instance()->Cleanup();
    Log("CMainFrame::OnClose, NotepanelCenter::OnClose finished!");
    if (hadWorkspace)
        host.SaveDockingLayout();
    host.DestroyDesignNotePane();
    host.PublishApplicationClose();
    Log("CMainFrame::OnClose, Dispatch Close Event finished!");

    // From here on the close is not abandoned.
    host.HideAndMarkClosing();
    Log("CMainFrame::OnClose, Logout finished!");
    host.CloseEventViewer();
    Log("CMainFrame::OnClose, theApp.m_pEventViewer::OnClose finished!");

    WatchpaneCenter::Instance()->Cleanup();
    Log("CMainFrame::OnClose, WatchpaneCenter::Destroy finished!");
    SMService::Cleanup();
    Log("CMainFrame::OnClose, SMService OnClose finished!");
    InterfaceTypeCfg::Cleanup();
    Log("CMainFrame::OnClose, InterfaceTypeCfg::OnClose finished!");
    RoutepanelCenter::Instance()->Cleanup();
    Log("CMainFrame::OnClose, RoutepanelCenter::OnClose finished!");
    ShowcmdpanelCenter::Instance()->Cleanup();
    Log("CMainFrame::OnClose, ShowcmdpanelCenter::OnClose finished!");
    DevicepanelCenter::Instance()->Cleanup();
    Log("CMainFrame::OnClose, DevicepanelCenter::OnClose finished!");
    GuiCollaborationCenter::Instance()->Cleanup();
    Log("CMainFrame::OnClose, GlobalDevstock::OnClose finished!");
    // The symbol manager of the drawing model keeps its symbols for the
    // process; its clean-up is the exit's.
    Log("CMainFrame::OnClose, CSymbolManager::OnClose finished!");
    KOMPlus::Instance()->Cleanup();
    Log("CMainFrame::OnClose, KOMPlus::OnClose finished!");
    BenchpanelCenter::Instance()->Cleanup();
    Log("CMainFrame::OnClose, BenchpanelCenter::Instance()->OnClose finished!");

    host.KillFrameTimers();
    Log("CMainFrame::OnClose, KillTimer finished!");

    QVUserControllerImpl::Destroy();
    CCliManager::Cleanup();
    NodeFactoryRegistry::Cleanup();
    BridgeviewCenterImpl::Destroy();
    VersionhubCenterImpl::Instance()->CleanUp();
    PathpanelCenter::Instance()->Cleanup();

    host.DestroyFrameWindow();

    CQVServiceOther::Cleanup();
    CSeedRouterAssistant::CleanUp();
    host.DestroyStudio();
    if (RestartRequest::IsSet())
        host.StartInstaller();
    host.ShutdownScriptLibrary();
    return CloseResult::Closed;
}

} // namespace shell
