// The main frame's side of the property pane: the docking pane's title, the
// refresh after a data change.
#include "frame/MainFrmShared.h"
#include "shell/MainFrm.h"

#include "devicedata/CPropertyBar.h"
#include "maps/CTopologyView.h"

LRESULT CMainFrame::OnSetPropertyPaneTitle(WPARAM wParam, LPARAM) {
    propertypane::PaneTitlePayload* title = nullptr;
    if (!mainframe::LentOrNone(static_cast<uintptr_t>(wParam), propertypane::kMsgSetPaneTitle, title))
        return 0;
    CXTPDockingPane* pane = FindPane(propertypane::kDockingPaneId);
    if (!pane)
        return 0;
    pane->SetTitle(title ? title->value.c_str() : "");
    return 1;
}

LRESULT CMainFrame::OnPropertyBarChanged(WPARAM, LPARAM lParam) {
    if (!m_pPropertyBar)
        return 0;
    m_pPropertyBar->RefreshAfterChange(static_cast<int>(lParam));
    return 1;
}
