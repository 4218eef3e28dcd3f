// What each step of the close does in this program. Modules that are not part
// of this program are reached through their stand-ins; the map questions ask
// the open map documents themselves.
#include "shell/FrameCloseHost.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "corelib/CGlobalSet.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "mapupdate/CDlgUpdateMapLog.h"
#include "mapupdate/RunScheduleUpdateMap.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "outside/versionhub/VersionhubCenterImpl.h"
#include "session/IQVAccessToken.h"
#include "win32/Shell.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "maps/MapDesignReaderHelper.h"
#endif
#ifdef MAPDESK_SHELL_HAS_TASKCORE
#include "taskcore/QVPyPGlobalSet.h"
#endif
#ifdef MAPDESK_SHELL_HAS_STUDIO
#include "scriptbench/ScriptbenchCenter.h"
#endif
#include "xtp/Xtp.h"

namespace {
CGuiApp* App() {
    return dynamic_cast<CGuiApp*>(AfxGetApp());
}
} // namespace

bool FrameCloseHost::CanReleaseWorkspaceData() {
    return QVRootImpl::Instance()->IsKomCanBeClean(QVGuid2(-1), true);
}

bool FrameCloseHost::IsUpdateRunning() {
    return !VersionhubCenterImpl::Instance()->IsCanClose();
}

bool FrameCloseHost::HasModifiedMaps() {
    CGuiApp* app = App();
    if (!app || !app->GetMapTemplate())
        return false;
    for (CDocument* doc : app->GetMapTemplate()->Documents())
        if (doc->IsModified())
            return true;
    return false;
}

bool FrameCloseHost::HasWorkspace() {
    return QVRootImpl::Instance()->GetCurrentBaseline() != nullptr;
}

bool FrameCloseHost::WorkspaceHasUnsavedChanges() {
    CBaseline* ws = QVRootImpl::Instance()->GetCurrentBaseline();
    return ws != nullptr && ws->IsModified();
}

bool FrameCloseHost::IsSharedWorkspace() {
    return QVEnvironment::Instance()->IsShareWorkspace();
}

int FrameCloseHost::Ask(const std::string& text, UINT type) {
    return m_frame ? m_frame->MessageBox(text.c_str(), shell::kProductTitle, type) : IDCANCEL;
}

bool FrameCloseHost::StudioMayClose() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    return ScriptbenchCenter::Instance()->QueryCloseDocuments();
#else
    return true;
#endif
}

void FrameCloseHost::CancelUpdate() {
    VersionhubCenterImpl::Instance()->CancelUpdate(true, true);
}

void FrameCloseHost::DestroyProcedureEngine() {
#ifdef MAPDESK_SHELL_HAS_TASKCORE
    QVPyPGlobalSet::Instance();
    QVPyPGlobalSet::Destroy();
#endif
}

void FrameCloseHost::SaveCommandBarsLayout() {
    if (m_frame && m_frame->GetCommandBars())
        m_frame->GetCommandBars()->SaveCommandBarsState("CommandBarsPos");
}

bool FrameCloseHost::SaveAllMaps() {
    CGuiApp* app = App();
    if (!app || !app->GetMapTemplate())
        return true;
    // A map that is not saved (its save failed, or its name was not given)
    // keeps the program open with the map as it is.
    for (CDocument* doc : app->GetMapTemplate()->Documents())
        if (doc->IsModified() && !doc->DoFileSave())
            return false;
    return true;
}

void FrameCloseHost::SaveWorkspace() {
    // The local workspace writes its changes as they are made; nothing is
    // held back for the close.
}

bool FrameCloseHost::CloseWorkspace() {
    QVRootImpl* root = QVRootImpl::Instance();
    EventPublisher events(m_frame);
    events.DoBefore(shell::kEventWorkspace, shell::kCodeClosing);
    if (!root->CloseCurrentBaseline(false, false, nullptr))
        return false;
    events.DoAfter(shell::kEventWorkspace, shell::kCodeClosing);
    return true;
}

void FrameCloseHost::CloseCliWindows() {
    if (m_frame)
        m_frame->CloseCliWindows();
}
void FrameCloseHost::ReleaseScheduledUpdate() {
    // The schedule's timer stops with its object; a log window still open
    // after its run goes with the program (writing its status log).
    mapupdate::RunScheduleUpdateMap::Release();
    mapupdate::CDlgUpdateMapLog::DestroyOpenRunWindows();
}

void FrameCloseHost::StopAllMapMonitors() {
    if (m_frame)
        m_frame->StopAllMapMonitors();
}

void FrameCloseHost::Logout() {
    if (CGuiApp* app = App(); app && app->GetAccessToken())
        app->GetAccessToken()->Logout(true);
}

// From here on a map view that becomes active while the frame goes down
// moves no design reader.
void FrameCloseHost::MarkMapLabelsClosing() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    MapDesignReaderHelper::Instance()->SetClosing(true);
#endif
}

void FrameCloseHost::SaveDockingLayout() {
    if (m_frame)
        m_frame->SaveDockingLayout();
}

void FrameCloseHost::DestroyDesignNotePane() {
    if (m_frame)
        m_frame->ShowDockingPane(236, false);
}

void FrameCloseHost::PublishApplicationClose() {
    EventDispatcher::Instance()->DoBefore(shell::kEventApplicationClose, shell::kCodeClosing, m_frame,
                                          nullptr);
}

void FrameCloseHost::HideAndMarkClosing() {
    if (m_frame)
        m_frame->ShowWindow(SW_HIDE);
    if (CGuiApp* app = App())
        app->SetClosing(true);
}

void FrameCloseHost::CloseEventViewer() {
    if (CGuiApp* app = App(); app && app->GetEventViewer()) {
        app->GetEventViewer()->SetMainFrame(nullptr);
        app->DestroyEventViewer();
    }
}

void FrameCloseHost::KillFrameTimers() {
    if (!m_frame)
        return;
    for (UINT_PTR id : {shell::kTimerAnimation, shell::kTimerConnection, shell::kTimer5206,
                        shell::kTimerCommandBars, shell::kTimerStartup, shell::kTimer5207, shell::kTimerDate})
        m_frame->KillTimer(id);
    m_frame->ClearTimerIds();
}

void FrameCloseHost::DestroyFrameWindow() {
    CMainFrame* frame = m_frame;
    m_frame = nullptr;
    if (frame)
        frame->DestroyFromClose();
}

void FrameCloseHost::DestroyStudio() {
#ifdef MAPDESK_SHELL_HAS_STUDIO
    // The frame's destruction has taken the output pane back already.
    ScriptbenchCenter::Destroy();
#endif
}

bool FrameCloseHost::StartInstaller() {
    const std::string installer =
        CGlobalSet::GetConf().GetStringValue("MapDesk", "Installer", shell::kInstaller);
    return win32::ShellExecuteArgs("open", installer, {"reboot"});
}

void FrameCloseHost::ShutdownScriptLibrary() {
#ifdef MAPDESK_SHELL_HAS_TASKCORE
    // The engine went first of all; whatever brought it back since (the
    // studio's own close) has finished, so no run pool outlives the close.
    // The main interpreter stays for the process, which ends next.
    QVPyPGlobalSet::Destroy();
#endif
}
