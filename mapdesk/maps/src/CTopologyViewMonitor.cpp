// The map's own states that a command switches (its lock, the frame's
// "Map Note" pane), the restart of a running instant monitor, and what the
// monitoring module reports to the view. The monitor itself belongs to that
// module; where it is missing no monitor runs, and a restart finds nothing
// to do.
#include "maps/CTopologyView.h"

#include "maps/CChildFrame.h"

#include "maps/MapIds.h"

#include "canvas/CNetMap.h"
#include "mapcommands/MonitorCmdTarget.h"
#include "outside/watchpane/WatchpaneCenter.h"

namespace {
mapcommands::CMonitorCmdTarget* MonitorTargetOf(const CTopologyView& view) {
    return dynamic_cast<mapcommands::CMonitorCmdTarget*>(view.GetCmdByType(mapcommands::kCmdMonitor));
}
} // namespace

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
        if (mapcommands::CMonitorCmdTarget* target = MonitorTargetOf(*this))
            target->StopInstantMonitor();
        else
            watch->StopInstantMonitor(this);
        SetMonitorChartActive(false);
    }
}

// ---- what the monitor module reports --------------------------------------------

int CTopologyView::RemoveMonitorComponentOf(std::uint64_t monitorId) {
    mapcommands::CMonitorCmdTarget* target = MonitorTargetOf(*this);
    return target && m_pNetMap ? target->RemoveMonitorComponent(m_pNetMap->GetId(), monitorId) : 0;
}

int CTopologyView::RemoveMonitorLabelsOf(UINT message, std::uint64_t mapId, const std::string& device,
                                         const std::string& port) {
    mapcommands::CMonitorCmdTarget* target = MonitorTargetOf(*this);
    if (!target)
        return 0;
    return message == maps::kMsgRemoveDeviceMonitorLabels
               ? target->RemoveDeviceMonitorLabels(mapId, device)
               : target->RemoveObjectMonitorLabels(mapId, device, port);
}

void CTopologyView::OpenMonitorComponent() {
    if (mapcommands::CMonitorCmdTarget* target = MonitorTargetOf(*this))
        target->StartSelectedMonitor();
}
