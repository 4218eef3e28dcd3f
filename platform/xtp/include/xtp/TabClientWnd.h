// The MDI tab client: the MDI frame's children shown as tabs.
#pragma once

#include "mfc/CFrameWnd.h"

class CXTPTabClientWnd {
public:
    BOOL Attach(CMDIFrameWnd* pFrame, BOOL bEnableGroups = FALSE);
    BOOL IsAttached() const { return frame_ != nullptr; }
    int GetItemCount() const;
    // The caption of tab i, as the user sees it.
    CString GetItemText(int i) const;
    int GetCurSel() const;

private:
    CMDIFrameWnd* frame_ = nullptr;
};
