// The commands on monitor components: opening, loading, starting, stopping,
// restarting and deleting the selected component's monitor, placing the
// workspace's monitors, the component of a monitor deleted elsewhere, and
// the monitor centre's device command for the selected devices.
#include "mapcommands/MonitorCmdTarget.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompMonitor.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/MapOpContext.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include <list>

namespace mapcommands {
namespace {

WatchpaneCenter& Watch() {
    return *WatchpaneCenter::Instance();
}

// The selected monitor component, or null.
canvas::CCompProbe* SelectedProbe(const CMonitorCmdTarget& target) {
    const canvas::CMapEditCtrl* edit = target.GetMapEditCtrl();
    if (!edit)
        return nullptr;
    canvas::CCompBase* current = edit->GetCurrentSelect();
    if (!current || current->IsDeleted() || current->GetBaseType() != canvas::kBaseMonitor)
        return nullptr;
    return dynamic_cast<canvas::CCompProbe*>(current);
}

} // namespace

void CMonitorCmdTarget::StartSelectedMonitor() {
    canvas::CCompProbe* probe = SelectedProbe(*this);
    if (!probe)
        return;
    const std::uint64_t id = probe->GetObjectGuid();
    if (!Watch().FindMonitor(id)) {
        // The component's monitor is missing: it is drawn so, and where the
        // module is missing the engineer is told why.
        probe->SetState(probe->GetState() | canvas::kStateMonitorMissing);
        Repaint();
        Watch().IsAvailable();
        return;
    }
    probe->SetState(probe->GetState() & ~canvas::kStateMonitorMissing);
    Watch().OpenMonitor(id);
    if (Watch().GetMonitorState(id) == 1)
        StartMonitorOnMap(id, false);
    Repaint();
}

void CMonitorCmdTarget::OnOpenSelectedMonitor() {
    canvas::CCompProbe* probe = SelectedProbe(*this);
    if (!probe)
        return;
    if (!Watch().FindMonitor(probe->GetObjectGuid())) {
        Watch().IsAvailable();
        return;
    }
    Watch().LoadMonitor(probe->GetObjectGuid());
}

// The selected component's monitor id, when the map has its operation
// context and the module knows the monitor (where the module is missing the
// engineer is told so); network tells whether that context has the network
// document, without which a monitor is not started or stopped by id.
bool CMonitorCmdTarget::SelectedMonitorOf(std::uint64_t& id, bool& network) const {
    const canvas::CCompProbe* probe = SelectedProbe(*this);
    MapOpContext context;
    if (!probe || !m_pView->GetMapOpContext(&context))
        return false;
    id = probe->GetObjectGuid();
    network = context.pDocument != nullptr;
    if (!Watch().FindMonitor(id)) {
        Watch().IsAvailable();
        return false;
    }
    return true;
}

void CMonitorCmdTarget::OnStartSelectedMonitor() {
    std::uint64_t id = 0;
    bool network = false;
    if (!SelectedMonitorOf(id, network))
        return;
    if (network)
        Watch().StartMonitor(id, false);
    ChartroomCenter::Instance()->OnMonitoringChanged();
}

void CMonitorCmdTarget::OnStopSelectedMonitor() {
    std::uint64_t id = 0;
    bool network = false;
    if (!SelectedMonitorOf(id, network))
        return;
    if (network)
        Watch().StopMonitor(id);
    ChartroomCenter::Instance()->OnMonitoringChanged();
}

void CMonitorCmdTarget::OnRestartSelectedMonitor() {
    // The id alone: a monitor the module does not know is its to refuse.
    const canvas::CCompProbe* probe = SelectedProbe(*this);
    if (probe && HasNetworkDocument())
        Watch().StartMonitor(probe->GetObjectGuid(), true);
}

void CMonitorCmdTarget::OnDeleteSelectedMonitor() {
    canvas::CCompProbe* probe = SelectedProbe(*this);
    if (!probe)
        return;
    const std::uint64_t id = probe->GetObjectGuid();
    // The monitor goes first; a monitor the module keeps keeps its component.
    if (!Watch().DeleteMonitor(id))
        return;
    RemoveMonitorComponent(MapId(), id);
    Watch().OnMonitorDeleted(id);
}

int CMonitorCmdTarget::RemoveMonitorComponent(std::uint64_t, std::uint64_t monitorId) {
    canvas::CNetMap* map = GetNetMap();
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!map || !edit)
        return 0;
    canvas::CCompProbe* probe = canvas::FindMonitorComp(*map, monitorId);
    if (!probe)
        return 0;
    // Only the component goes, as one undo step; the rest of the selection
    // stays selected.
    std::list<canvas::CCompBase*> kept;
    for (canvas::CCompBase* c : edit->GetSelectObjectList())
        if (c != probe)
            kept.push_back(c);
    edit->SelectClear();
    edit->SetObjectSelect(probe);
    RunUndoable([&](canvas::CXCmdMultiple& bundle) { edit->DelSelect(&bundle); });
    edit->SelectClear();
    for (canvas::CCompBase* c : kept)
        edit->SetObjectSelect(c);
    return 1;
}

void CMonitorCmdTarget::OnAddMonitorComponents() {
    // The workspace's monitors are the module's to list; where it is
    // missing there is none to place, and the engineer is told so.
    if (m_pView && GetNetMap())
        Watch().IsAvailable();
}

void CMonitorCmdTarget::OnMonitorDeviceCommand() {
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!m_pView || !edit)
        return;
    std::vector<std::string> devices;
    for (const canvas::CCompBase* c : edit->GetSelectObjectList())
        switch (c->GetType()) {
        case canvas::kTypeRouter:
        case canvas::kTypeL3Switch:
        case canvas::kTypeFirewall:
        case canvas::kTypeWap:
            if (const auto* d = dynamic_cast<const canvas::CCompDevice*>(c))
                devices.push_back(d->GetDevNmgrID());
            break;
        default:
            break;
        }
    edit->SelectClear();
    Repaint();
    for (const std::string& device : devices)
        Watch().RunDeviceCommand(device, "");
}

} // namespace mapcommands
