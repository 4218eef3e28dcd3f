// Routing: keys, window messages and commands, in the order the frame offers
// them (its own handlers, the message dispatcher, the framework).
#include "benchbase/Baseline.h"
#include "commands/FrameCommandTargets.h"
#include "frame/MainFrmShared.h"
#include "shell/MainFrm.h"

#include "centres/RunParamTypes.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "discovery/CLiveSettingDlg.h"
#include "mfc/AfxRes.h"
#include "outside/help/HelpViewer.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "session/SessionMessages.h"
#include "shell/CommandRouting.h"
#include "shell/FramePayloads.h"
#include "shell/ShellIds.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTabWidget>

#include <filesystem>

using namespace shell;
using mainframe::GuiLog;

// Returning TRUE ends the message here, so a key handled by the frame never reaches the control
// that has the focus. Whatever matches no case goes to the framework unchanged.
BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    // WM_KEYDOWN carries a virtual key code, not a character. 0x6E is therefore the decimal key of
    // the keypad here, although the same number is a small n as a character.
    constexpr WPARAM kKeypadDecimal = 0x6E;
    // The modifiers are asked from the system at this moment, not taken from the last Qt event.
    // Only the Ctrl bit is tested, so Ctrl+Shift+N counts as well.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == 'N' || pMsg->wParam == kKeypadDecimal) &&
        (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)) {
        m_pCommandTargets->Run(ID_FILE_NEW_MAP);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1) {
        m_pCommandTargets->Run(ID_HELP);
        return TRUE;
    }
    // The ribbon never changes tabs under the wheel while another window is
    // in front of the frame.
    if (pMsg->message == WM_MOUSEWHEEL && !IsFrameInFront() && IsCursorOverRibbon())
        return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

// Qt reports no active window when none of this program's windows has the focus. That counts as in
// front, so PreTranslateMessage drops the wheel only while another window of the program itself is
// active.
bool CMainFrame::IsFrameInFront() const {
    QWidget* active = QApplication::activeWindow();
    return active == nullptr || active == GetWidget();
}

bool CMainFrame::IsCursorOverRibbon() const {
    CXTPRibbonBar* ribbon = commandBars_ ? commandBars_->GetRibbonBar() : nullptr;
    QWidget* bar = ribbon ? ribbon->GetTabWidget() : nullptr;
    if (bar == nullptr || !bar->isVisible())
        return false;
    // Both sides must be in screen coordinates, hence mapToGlobal. A bar of 800 by 30 with its
    // corner at (100, 50) covers x 100 to 899 and y 50 to 79.
    return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).contains(QCursor::pos());
}

// Run model 6 opens the tutorial and stops there. Otherwise the help file is tried first and the
// viewer is the fallback, with data as its topic; command is used for the log alone.
void CMainFrame::WinHelpInternal(DWORD_PTR data, UINT command) {
    if (QVEnvironment::Instance()->GetCurrentVersion().GetRunModel() == 6) {
        QVFileSystem::ShellOpenResouce(CGlobalSet::GetTutorial(), 0, 1);
        return;
    }
    // The program's help is the bundled HTML help under the system folder;
    // without it the engineer is told that there is none here.
    const std::filesystem::path help = QVFileSystem::GetSystemRootFolder() / kHelpFolder / "index.html";
    // With an error code is_regular_file returns false instead of throwing when the path can't be
    // examined. ShellOpen is tried only on a file that exists, and if it fails the viewer still
    // opens.
    std::error_code ec;
    if (std::filesystem::is_regular_file(help, ec) && QVFileSystem::ShellOpen(help.string(), 0, 1))
        return;
    GuiLog().info("Help asked (command %u, data %lu); no help file at %s", command,
                  static_cast<unsigned long>(data), help.string().c_str());
    HelpViewer::ShowTopic(static_cast<unsigned>(data));
}

// RouteOfMessage picks who sees a message. A case that returns keeps it from the framework; a case
// that breaks passes it on to the base call below, whose result then becomes the answer.
LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (RouteOfMessage(message)) {
    case MessageRoute::OwnHandlerOnly:
        OnRemoteDeviceRequest(wParam);
        return 1;
    case MessageRoute::OwnHandlerThenDefault:
        if (message == WM_QV_SCHEDULED_UPDATE)
            OnScheduledUpdate();
        else if (message == WM_QV_LIVE_SETTINGS) {
            // A non-zero wParam is the handle of the dialog's parent window; with 0 the frame is
            // the parent. lParam holds two values: 0x00020001 gives the flag 1 from its low word
            // and the initial page 2 from its high word.
            discovery::CLiveSettingDlg dlg(
                1, wParam ? CWnd::FromHandle(reinterpret_cast<HWND>(wParam)) : static_cast<CWnd*>(this),
                LOWORD(lParam) != 0 ? 1 : 0);
            dlg.SetInitialPage(HIWORD(lParam));
            // DoModal returns when the dialog is closed, so the framework gets this message only
            // after that.
            dlg.DoModal();
        } else if (message == WM_QV_SHOW_PANE_401)
            ShowDockingPane(401, true);
        else if (message == WM_QV_LIVEACCESS_PANE) {
            // The title is fetched anew at each request and set before the pane shows. A pane that
            // isn't found skips the title but not the call to show it.
            if (CXTPDockingPane* p = FindPane(402))
                p->SetTitle(SlapanelCenter::Instance()->GetPaneTitle(402).c_str());
            ShowDockingPane(402, true);
        } else if (message == WM_QV_UNNUMBERED_PANE)
            ShowDockingPane(3988, true);
        break;
    // A message the dispatcher claims is answered with 1 and goes no further; one it declines
    // continues to the framework.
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

// In MFC the base WindowProc calls OnWndMsg, so these cases see only messages that WindowProc
// above lets through. Each case ends in the base call, which leaves the message map its turn.
BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_QV_WARNING_BOX:
        // The sender keeps its text.
        if (const TextPayload* text = PeekFramePayload<TextPayload>(static_cast<uintptr_t>(lParam), message))
            ::MessageBox(nullptr, text->value.c_str(), "Warning",
                         MB_ICONEXCLAMATION | MB_TASKMODAL | MB_SETFOREGROUND);
        break;
    case WM_QV_ASK_DISCOVERY:
        // The answer goes into the sender's lent value.
        if (IntPayload* busy = PeekFramePayload<IntPayload>(static_cast<uintptr_t>(lParam), message)) {
            if (SlapanelCenter::Instance()->IsDiscovering()) {
                // The answer is stored before the box opens, because the box blocks until the user
                // closes it.
                busy->value = 1;
                MessageBox(kDiscovering, kProductTitle, MB_OK | MB_ICONINFORMATION);
            } else {
                busy->value = 0;
            }
        }
        break;
    case WM_QV_REFRESH_START_PAGE:
        GuiLog().info("Init 101");
        RelayStartPageRefresh();
        break;
    // This message carries its record in wParam, while the two payload messages above use lParam.
    case kMsgShowRunTarget:
        // The value stays the sender's.
        if (const auto* target =
                PeekFramePayload<scriptbench::RunTargetPayload>(static_cast<uintptr_t>(wParam), message))
            ShowRunTarget(target->value);
        break;
    default:
        break;
    }
    return CMDIFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// TRUE tells the caller that the search for a handler is over. Swallowed and disabled commands
// return it without running anything, so neither the dispatcher nor the frame sees them.
BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    switch (DecideCommand(nID, nCode, CBaseline::Instance() != nullptr)) {
    case CommandDecision::Swallow:
        GuiLog().info(InvalidCommandLogText(GetLastError()));
        return TRUE;
    case CommandDecision::DisableAndStop:
        // A non-null pHandlerInfo means the caller only asks who would handle the command, so
        // there is no item to grey. Otherwise pExtra is the CCmdUI of the menu or toolbar item
        // being updated.
        if (pExtra != nullptr && pHandlerInfo == nullptr)
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        return TRUE;
    case CommandDecision::Route:
        break;
    }
    if (MessageDispatcher::Instance()->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The active child and view, the frame's own map and its command groups
    // (OnFrameTargetsCmdMsg), then the application.
    return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The groups of the frame's commands, in their fixed order, as part of the
// frame's own handlers: before the application.
BOOL CMainFrame::OnFrameTargetsCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Without command groups the answer is FALSE and the search goes on, so commands can be routed
    // before the groups exist.
    return m_pCommandTargets && m_pCommandTargets->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Calls the command groups directly, without the decision and the dispatcher of OnCmdMsg.
// m_pCommandTargets must be set by then.
BOOL CMainFrame::RunFrameCommand(UINT nID) {
    return m_pCommandTargets->Run(nID);
}

// This handler and the next do no work: their fixed answer, 0 or 1, is their whole effect.
LRESULT CMainFrame::OnAcceptedZero(WPARAM, LPARAM) {
    return 0;
}
LRESULT CMainFrame::OnAcceptedOne(WPARAM, LPARAM) {
    return 1;
}
