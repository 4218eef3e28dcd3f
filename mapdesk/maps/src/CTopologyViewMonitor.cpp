// The map's own states that a command switches (its lock, the frame's
// "Map Note" pane) and the restart of a running instant monitor. The
// monitor itself belongs to the monitoring module; where that module is
// missing no monitor runs, and a restart finds nothing to do.
#include "maps/CTopologyView.h"

#include "maps/CChildFrame.h"

#include "canvas/CNetMap.h"
#include "outside/watchpane/WatchpaneCenter.h"

void CTopologyView::OnToggleMapLock() {
    if (!m_pNetMap)
        return;
    m_pNetMap->SetLock(!m_pNetMap->IsLock());
    // The lock is saved with the map; the document's title follows the mark.
    m_pNetMap->SetModified(true);
}

void CTopologyView::OnToggleMapNotePane() {
    if (CChildFrame* frame = GetChildFrame())
        frame->ShowPane(CChildFrame::kPaneMapNote, !frame->IsMapNotePaneShown());
}

void CTopologyView::OnUpdateToggleMapNotePane(CCmdUI* pCmdUI) {
    if (const CChildFrame* frame = GetChildFrame())
        pCmdUI->SetCheck(frame->IsMapNotePaneShown() ? 1 : 0);
}

void CTopologyView::RestartInstantMonitor() {
    RestartMonitor(1);
}

LRESULT CTopologyView::OnRestartMonitorRequest(WPARAM, LPARAM) {
    RestartMonitor(2);
    return 1;
}

void CTopologyView::RestartMonitor(int mode) {
    WatchpaneCenter* watch = WatchpaneCenter::Instance();
    if (!watch->IsMonitorActive(this))
        return;
    // After a change of the map a monitor that does not come back is
    // stopped, so that the map shows no stale states.
    if (!watch->RestartInstantMonitor(this, mode) && mode == 1) {
        watch->StopInstantMonitor(this);
        SetMonitorChartActive(false);
    }
}
