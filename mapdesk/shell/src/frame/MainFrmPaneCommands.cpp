// The messages with which modules show the frame's panes (the layer-2 data
// panes, the design-note pane and the panes a module only shows); the pane
// commands themselves are the pane command target's.
#include "shell/MainFrm.h"

#include "benchbase/Baseline.h"
#include "shell/FramePayloads.h"
#include "win32/Kernel.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

LRESULT CMainFrame::OnShowPathPane(WPARAM, LPARAM) {
    ShowDockingPane(174, true);
    return 1;
}

LRESULT CMainFrame::OnShowPaneMessage(WPARAM wParam, LPARAM lParam) {
    ShowDockingPane(static_cast<UINT>(wParam), lParam != 0);
    return 1;
}

LRESULT CMainFrame::OnTrafficPathPane(WPARAM wParam, LPARAM lParam) {
    if (wParam == 10) {
        ShowDockingPane(290, lParam != 0);
    } else if (wParam == 11) {
        // The text is the handler's, whether the pane exists or not.
        if (const auto title = TakeFramePayload<TextPayload>(static_cast<uintptr_t>(lParam), 0x684))
            SetPaneTitle(290, title->value.c_str());
    }
    return 0;
}

LRESULT CMainFrame::OnStatusTextMessage(WPARAM wParam, LPARAM) {
    // The text stays the sender's (0xC81, 0xC82 and 0xC85 are sent).
    if (const TextPayload* text = PeekFramePayload<TextPayload>(static_cast<uintptr_t>(wParam), 0xC81))
        SetStatusText(text->value.c_str());
    return 1;
}

// ---- tab groups ---------------------------------------------------------------

LRESULT CMainFrame::OnTabGroupMessage(WPARAM wParam, LPARAM) {
    tabClient_.UpdateContents();
    tabClient_.OnWorkspaceCommand(static_cast<UINT>(wParam));
    return 1;
}

// 9157 and 9158 as messages: the command to the tab client.
LRESULT CMainFrame::OnNewVerticalGroupMessage(WPARAM, LPARAM) {
    tabClient_.OnCmdMsg(ID_WINDOW_NEW_VERTICAL_GROUP, CN_COMMAND, nullptr, nullptr);
    return 0;
}

LRESULT CMainFrame::OnNewHorizontalGroupMessage(WPARAM, LPARAM) {
    tabClient_.OnCmdMsg(ID_WINDOW_NEW_HORIZONTAL_GROUP, CN_COMMAND, nullptr, nullptr);
    return 0;
}
