// The main frame's side of the property pane: the docking pane's title, the
// refresh after a data change.
#include "shell/MainFrm.h"

#include "devicedata/CPropertyBar.h"
#include "maps/CTopologyView.h"

LRESULT CMainFrame::OnSetPropertyPaneTitle(WPARAM wParam, LPARAM) {
    CXTPDockingPane* pane = FindPane(propertypane::kDockingPaneId);
    if (!pane)
        return 0;
    pane->SetTitle(wParam != 0 ? reinterpret_cast<const char*>(wParam) : "");
    return 1;
}

LRESULT CMainFrame::OnPropertyBarChanged(WPARAM, LPARAM lParam) {
    if (!m_pPropertyBar)
        return 0;
    m_pPropertyBar->RefreshAfterChange(static_cast<int>(lParam));
    return 1;
}
