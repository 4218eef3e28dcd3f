// The MDI tab client: the MDI frame's children shown as tabs.
#pragma once

#include "mfc/CFrameWnd.h"

// Mouse presses and double clicks on the tabs reach the frame as this
// notification: wParam the mouse message, lParam the point in the MDI
// client's coordinates. A non-zero answer takes the click.
constexpr UINT WM_XTP_TABCLIENT_MOUSE = 0x2868;

class CXTPTabClientWnd {
public:
    BOOL Attach(CMDIFrameWnd* pFrame, BOOL bEnableGroups = FALSE);
    // The child whose tab lies under a point of the MDI client, or null.
    CMDIChildWnd* HitTest(CPoint clientPoint) const;
    BOOL IsAttached() const { return frame_ != nullptr; }
    int GetItemCount() const;
    // The caption of tab i, as the user sees it.
    CString GetItemText(int i) const;
    int GetCurSel() const;

private:
    CMDIFrameWnd* frame_ = nullptr;
};
