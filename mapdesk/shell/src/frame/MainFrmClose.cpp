// The frame's close: the ordered sequence runs with the frame as its host.
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/RpcReceiver.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "chartroom/ChartroomCenter.h"
#endif
#include "outside/chatpanel/ChatpanelCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "session/SessionWindows.h"
#include "shell/FrameCloseHost.h"
#include "shell/LongWorkWait.h"
#include "shell/ShellIds.h"
#include "win32/Kernel.h"

#include "benchbase/WorkspaceUse.h"

#include <log4cpp/Category.hh>

using namespace shell;

void CMainFrame::OnClose() {
    // A close (the window's, the timed quit's, a restart's) that comes while
    // an import reads the files would tear the workspace down under it from
    // inside the import's loop: it waits, then asks as usual. A pending
    // restart stays pending meanwhile.
    if (LongWorkWait::Defer(GetWidget(), "close", [this] { PostMessage(WM_CLOSE); })) {
        log4cpp::Category::getInstance("gui").info("CMainFrame::OnClose waits: the workspace is in use by %s",
                                                   WorkspaceUse::What().c_str());
        return;
    }
    FrameCloseHost host(this);
    CloseSequence::Run(host);
}

void CMainFrame::StopAllMapMonitors() {
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    for (CTopologyBaseView* view : views)
        if (WatchpaneCenter::Instance()->IsMonitorActive(view))
            WatchpaneCenter::Instance()->StopInstantMonitor(view);
}

bool CMainFrame::IsAnyMapMonitoring() const {
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    for (CTopologyBaseView* view : views)
        if (WatchpaneCenter::Instance()->IsMonitorActive(view))
            return true;
    return false;
}

void CMainFrame::CloseCliWindows() {
    GuiTermclientCenter::Instance()->CloseAll();
}

void CMainFrame::ClearTimerIds() {
    m_nTimerAnimation = m_nTimerConnection = m_nTimerDate = m_nTimer5206 = m_nTimer5207 = 0;
    m_nTimerStartup = m_nTimerCommandBars = 0;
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
    // The studio centre itself goes at the end of the close.
#endif
    SetMainWindowForRequests(nullptr);
    m_pSessionWindows.reset();
    CMDIFrameWnd::OnDestroy();
}

// ---- procedures ------------------------------------------------------------
