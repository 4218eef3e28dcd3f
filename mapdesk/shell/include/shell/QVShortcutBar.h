// The program's shortcut bar and MDI tab client, thin over the toolkit's:
// the bar asks the map centre for its first map browser once, on the first
// release over item 5559; the tab client opens design maps in the first tab
// group and lays the active map out again after its tab changed groups.
#pragma once

#include "shell/ShellIds.h"

#include "xtp/ShortcutBar.h"
#include "xtp/TabClientWnd.h"

class CQVShortcutBar : public CXTPShortcutBar {
public:
    static constexpr UINT kMapBrowserItem = 5559;
    // Posted to the main window on the first release over item 5559.
    static constexpr UINT kMsgFirstMapBrowserClick = shell::WM_QV_MAP_BROWSER_ITEM;
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    // True until the first release over item 5559 in this process.
    static bool IsFirstClick();
    static void ResetFirstClickForTest();
    DECLARE_MESSAGE_MAP()
};

class CQVTabClientWnd2 : public CXTPTabClientWnd {
public:
    afx_msg void OnWorkspaceCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

protected:
    void AddItem(CWnd* pChildWnd) override;
};
