// Routing: keys, window messages and commands, in the order the frame offers
// them (its own handlers, the message dispatcher, the framework).
#include "MainFrmShared.h"
#include "benchbase/Baseline.h"
#include "shell/MainFrm.h"

#include "centres/RunParamTypes.h"
#include "corelib/MessageDispatcher.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "session/SessionMessages.h"
#include "shell/CommandRouting.h"
#include "shell/ShellIds.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"
#include <QGuiApplication>

using namespace shell;
using mainframe::GuiLog;

// Takes input at four points and lets the frame act before the framework does. A key press is
// tested before it is translated, a window message passes through WindowProc, and what that hands
// to the base class then reaches OnWndMsg. Commands go through OnCmdMsg, where a decision based on
// the id, the code and whether a workspace is open comes before the dispatcher and the framework.
BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    constexpr WPARAM kKeypadDecimal = 0x6E;
    // The modifier test reads the keyboard's state now and checks only the Ctrl bit, so
    // Ctrl+Shift+N matches too.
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
        // Returning here keeps the message from the base class, and so from OnWndMsg.
        return 1;
    case MessageRoute::OwnHandlerThenDefault:
        if (message == WM_QV_SHOW_PANE_401)
            ShowDockingPane(401, true);
        else if (message == WM_QV_LIVEACCESS_PANE) {
            // The title is set before the pane is shown; when pane 402 is not found, only the
            // title step is skipped.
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
        // The text is borrowed from the sender and not freed here, so it must stay valid until the
        // box closes. With no owner window, MB_TASKMODAL is what blocks the thread's other
        // top-level windows.
        if (lParam != 0)
            ::MessageBox(nullptr, reinterpret_cast<CString*>(lParam)->GetString(), "Warning",
                         MB_ICONEXCLAMATION | MB_TASKMODAL | MB_SETFOREGROUND);
        break;
    case WM_QV_ASK_DISCOVERY:
        if (lParam != 0) {
            // The sender reads its answer from this int: 1 while discovery runs, otherwise 0.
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
    // The cases above only add side effects; the base class still sees the message and decides the
    // result.
    return CMDIFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    switch (DecideCommand(nID, nCode, CBaseline::Instance() != nullptr)) {
    case CommandDecision::Swallow:
        GuiLog().info(InvalidCommandLogText(GetLastError()));
        return TRUE;
    case CommandDecision::DisableAndStop:
        // Only an update request carries a CCmdUI; a handler lookup, with pHandlerInfo set, must
        // not change the control.
        if (pExtra != nullptr && pHandlerInfo == nullptr)
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        // TRUE ends the routing, so no later handler can enable the control again.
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
