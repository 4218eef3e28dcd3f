// The shortcut bar's first-click rule and the tab client's group rules.
#include "shell/QVShortcutBar.h"

#include "shell/MainFrm.h"

#include "maps/CChildFrame.h"
#include "maps/CTopologyView.h"
#include "mfc/CWinApp.h"
#include "win32/Messages.h"

namespace {
bool g_firstClick = true;
} // namespace

BEGIN_MESSAGE_MAP(CQVShortcutBar, CXTPShortcutBar)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

bool CQVShortcutBar::IsFirstClick() {
    return g_firstClick;
}

void CQVShortcutBar::ResetFirstClickForTest() {
    g_firstClick = true;
}

void CQVShortcutBar::OnLButtonUp(UINT nFlags, CPoint point) {
    CXTPShortcutBar::OnLButtonUp(nFlags, point);
    CXTPShortcutBarItem* item = HitTest(point);
    if (item == nullptr || item->GetID() != kMapBrowserItem || !g_firstClick)
        return;
    g_firstClick = false;
    if (CWnd* main = AfxGetMainWnd())
        ::PostMessage(main->GetSafeHwnd(), kMsgFirstMapBrowserClick, 0, 0);
}

BEGIN_MESSAGE_MAP(CQVTabClientWnd2, CXTPTabClientWnd)
ON_COMMAND_RANGE(ID_WINDOW_ARRANGE_PREVIOUS_GROUP, ID_WINDOW_NEW_HORIZONTAL_GROUP,
                 &CQVTabClientWnd2::OnWorkspaceCommand)
END_MESSAGE_MAP()

void CQVTabClientWnd2::AddItem(CWnd* pChildWnd) {
    // Design maps always open in the first group.
    if (dynamic_cast<CChildFrame*>(pChildWnd) != nullptr && GetWorkspaceCount() >= 1)
        SetActiveWorkspace(0);
    CXTPTabClientWnd::AddItem(pChildWnd);
}

void CQVTabClientWnd2::OnWorkspaceCommand(UINT nID) {
    RunWorkspaceCommand(nID);
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        if (CTopologyView* view = frame->GetActiveMapView())
            view->SyncScrollBar(); // the map is laid out again in its new group
}
