// The map view's monitor commands: the instant monitor, monitoring mode of
// the map and the monitors bound to it. The monitor module is reached
// through its centre; a command that needs it where it is missing is told so
// once by the centre and changes nothing on the map.
#include "mapcommands/MonitorCmdTarget.h"

#include "benchbase/Baseline.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompMonitor.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/MapOpContext.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include "mfc/CCmdTarget.h"
#include "xtp/CommandBars.h"

namespace mapcommands {

BEGIN_MESSAGE_MAP(CMonitorCmdTarget, CCmdTarget)
ON_COMMAND(ID_MONITOR_START_INSTANT, &CMonitorCmdTarget::OnStartInstantMonitor)
ON_UPDATE_COMMAND_UI(ID_MONITOR_START_INSTANT, &CMonitorCmdTarget::OnUpdateInstantMonitor)
ON_COMMAND(ID_MONITOR_STOP_INSTANT, &CMonitorCmdTarget::OnStopInstantMonitor)
ON_UPDATE_COMMAND_UI(ID_MONITOR_STOP_INSTANT, &CMonitorCmdTarget::OnUpdateInstantMonitor)
ON_COMMAND(ID_MONITOR_INSTANT_SETTINGS, &CMonitorCmdTarget::OnInstantMonitorSettings)
ON_UPDATE_COMMAND_UI(ID_MONITOR_INSTANT_SETTINGS, &CMonitorCmdTarget::OnUpdateInstantMonitorSettings)
ON_COMMAND(ID_MONITOR_SELECTED_DEVICES, &CMonitorCmdTarget::OnMonitorSelectedDevices)
ON_UPDATE_COMMAND_UI(ID_MONITOR_SELECTED_DEVICES, &CMonitorCmdTarget::OnUpdateBaselineActive)
ON_COMMAND(ID_MONITOR_ADD_COMPONENTS, &CMonitorCmdTarget::OnAddMonitorComponents)
ON_UPDATE_COMMAND_UI(ID_MONITOR_ADD_COMPONENTS, &CMonitorCmdTarget::OnUpdateBaselineActive)
ON_COMMAND(ID_MONITOR_CENTER, &CMonitorCmdTarget::OnMonitorCenterCommand)
ON_COMMAND(ID_MONITOR_OPEN_SELECTED, &CMonitorCmdTarget::OnOpenSelectedMonitor)
ON_COMMAND(ID_MONITOR_START_SELECTED_ON_MAP, &CMonitorCmdTarget::StartSelectedMonitor)
ON_COMMAND(ID_MONITOR_DELETE_SELECTED, &CMonitorCmdTarget::OnDeleteSelectedMonitor)
ON_UPDATE_COMMAND_UI(ID_MONITOR_DELETE_SELECTED, &CMonitorCmdTarget::OnUpdateBaselineActive)
ON_COMMAND(ID_MONITOR_START_SELECTED, &CMonitorCmdTarget::OnStartSelectedMonitor)
ON_UPDATE_COMMAND_UI(ID_MONITOR_START_SELECTED, &CMonitorCmdTarget::OnUpdateWithBaseline)
ON_COMMAND(ID_MONITOR_STOP_SELECTED, &CMonitorCmdTarget::OnStopSelectedMonitor)
ON_UPDATE_COMMAND_UI(ID_MONITOR_STOP_SELECTED, &CMonitorCmdTarget::OnUpdateWithBaseline)
ON_COMMAND(ID_MONITOR_RESTART_SELECTED, &CMonitorCmdTarget::OnRestartSelectedMonitor)
ON_UPDATE_COMMAND_UI(ID_MONITOR_RESTART_SELECTED, &CMonitorCmdTarget::OnUpdateBaselineActive)
ON_COMMAND(ID_MONITOR_SHOW_NAMES, &CMonitorCmdTarget::OnShowMonitorNames)
ON_COMMAND(ID_MONITOR_HIDE_LABELS, &CMonitorCmdTarget::OnShowObjectLabels)
ON_COMMAND_RANGE(ID_MONITOR_NOOP_FIRST, ID_MONITOR_NOOP_LAST, &CMonitorCmdTarget::OnNothing)
ON_COMMAND(ID_MONITOR_START_ALL, &CMonitorCmdTarget::OnStartAllMonitors)
ON_UPDATE_COMMAND_UI(ID_MONITOR_START_ALL, &CMonitorCmdTarget::OnUpdateBaselineActive)
ON_COMMAND(ID_MONITOR_STOP_ALL, &CMonitorCmdTarget::OnStopAllMonitors)
ON_UPDATE_COMMAND_UI(ID_MONITOR_STOP_ALL, &CMonitorCmdTarget::OnUpdateBaselineActive)
ON_COMMAND(ID_MONITOR_PATH, &CMonitorCmdTarget::OnMonitorPath)
ON_COMMAND(ID_MONITOR_DEVICE_COMMAND, &CMonitorCmdTarget::OnMonitorDeviceCommand)
ON_COMMAND(ID_MONITOR_SHOW_CHART, &CMonitorCmdTarget::OnShowMonitorChart)
END_MESSAGE_MAP()

namespace {
WatchpaneCenter& Watch() {
    return *WatchpaneCenter::Instance();
}
} // namespace

CMonitorCmdTarget::CMonitorCmdTarget(CTopologyBaseView* view)
    : MapCmdTargetBase(view), m_subscriber(std::make_unique<CPerfStatusSubs>(this)) {}

CMonitorCmdTarget::~CMonitorCmdTarget() {
    // The module hands this map nothing more.
    Watch().Unsubscribe(m_subscriber.get());
    m_subscriber.reset();
}

void CMonitorCmdTarget::Repaint(bool erase) const {
    if (m_pView)
        m_pView->Invalidate(erase ? TRUE : FALSE);
}

std::uint64_t CMonitorCmdTarget::MapId() const {
    const canvas::CNetMap* map = GetNetMap();
    return map ? map->GetId() : 0;
}

bool CMonitorCmdTarget::HasNetworkDocument() const {
    MapOpContext context;
    return m_pView && m_pView->GetMapOpContext(&context) && context.pDocument;
}

// ---- monitoring mode ---------------------------------------------------------

MonitoringState CMonitorCmdTarget::GetMonitoringState(const canvas::CCompBase* component) const {
    std::lock_guard lock(m_stateMutex);
    const auto it = m_states.find(component);
    return it == m_states.end() ? MonitoringState{} : it->second;
}

void CMonitorCmdTarget::SetLinksMonitoring(bool on, bool repaint) {
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    {
        std::lock_guard lock(m_stateMutex);
        for (const auto& c : map->GetComponentList())
            if (c->GetType() == canvas::kTypeLink) {
                m_states[c.get()].showBandwidth = on;
                m_states[c.get()].monitoring = on;
            }
    }
    if (repaint)
        Repaint();
}

void CMonitorCmdTarget::SetDevicesMonitoring(bool on, bool repaint) {
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    {
        std::lock_guard lock(m_stateMutex);
        for (const auto& c : map->GetComponentList())
            switch (c->GetType()) {
            case canvas::kTypeRouter:
            case canvas::kTypeL3Switch:
            case canvas::kTypeFirewall:
            case canvas::kTypeLanSwitch:
            case canvas::kTypeSwitch:
            case canvas::kTypeSwitchPort:
            case canvas::kTypeWap:
                m_states[c.get()].monitoring = on;
                break;
            default:
                break;
            }
    }
    if (repaint)
        Repaint();
}

void CMonitorCmdTarget::StartMonitorOnMap(std::uint64_t monitorId, bool start) {
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    ClearAlarms();
    if (!map->IsMonitoring()) {
        SetLinksMonitoring(true, true);
        SetDevicesMonitoring(true, true);
        map->SetMonitoring(true);
    }
    Watch().Subscribe(m_subscriber.get(), monitorId);
    if (start && Watch().GetMonitorState(monitorId) == 0 && HasNetworkDocument())
        Watch().StartMonitor(monitorId, false);
}

void CMonitorCmdTarget::OnMonitorStopped(std::uint64_t monitorId) {
    canvas::CNetMap* map = GetNetMap();
    if (!m_pView || !map)
        return;
    ClearAlarms();
    // The labels of every device and interface the monitor watched go with it.
    RemoveMonitorLabels(monitorId);
    for (std::uint64_t id : Watch().GetMapMonitors(MapId())) {
        const int state = Watch().GetMonitorState(id);
        if (state == 1 || state == 2)
            return; // another monitor keeps the map in monitoring mode
    }
    if (Watch().IsMonitorActive(m_pView))
        return;
    SetDevicesMonitoring(false, true);
    if (map->IsMonitoring()) {
        SetLinksMonitoring(false, true);
        map->SetMonitoring(false);
        Watch().Unsubscribe(m_subscriber.get());
        Repaint();
    }
}

// ---- the instant monitor -----------------------------------------------------

void CMonitorCmdTarget::OnStartInstantMonitor() {
    ClearAlarms();
    canvas::CNetMap* map = GetNetMap();
    MapOpContext context;
    if (!m_pView || !map || !m_pView->GetMapOpContext(&context) || Watch().IsMonitorActive(m_pView))
        return;
    // A workspace without devices has nothing to watch: the tip says how to
    // add one.
    if (GuiCenter::Instance()->ShowAddDeviceTip(true))
        return;
    Watch().SetInstantMonitorTargets(m_pView, CollectInstantMonitorTargets());
    // The map enters monitoring mode for the instant monitor's values.
    StartMonitorOnMap(Watch().GetInstantMonitorId(m_pView), false);
    // The instant monitor is the module's: where it is missing the centre
    // says so, and the map leaves monitoring mode again.
    if (!Watch().StartInstantMonitor(m_pView)) {
        SetLinksMonitoring(false, true);
        SetDevicesMonitoring(false, true);
        map->SetMonitoring(false);
        Repaint();
        return;
    }
    ChartroomCenter::Instance()->OnMonitoringChanged();
    m_legendShown = m_pView->IsShowLegend();
    m_pView->ShowLegend(false);
}

void CMonitorCmdTarget::OnStopInstantMonitor() {
    MapOpContext context;
    if (m_pView && m_pView->GetMapOpContext(&context) && Watch().IsMonitorActive(m_pView))
        StopInstantMonitor();
}

void CMonitorCmdTarget::StopInstantMonitor() {
    if (!m_pView)
        return;
    const std::uint64_t id = Watch().GetInstantMonitorId(m_pView);
    Watch().StopInstantMonitor(m_pView);
    OnMonitorStopped(id);
    ChartroomCenter::Instance()->OnMonitoringChanged();
    ClearAlarms();
    Watch().OnInstantMonitorStopped(m_pView);
    m_pView->SetMonitorChartActive(false);
    // The legend comes back as it was, except on a map of type 1 that has
    // no colour categories to explain.
    const canvas::CNetMap* map = GetNetMap();
    const bool nothingToShow = map && map->GetNetMapType() == 1 && map->GetColorCategories().empty();
    m_pView->ShowLegend(m_legendShown && !nothingToShow);
    m_legendShown = false;
}

void CMonitorCmdTarget::OnInstantMonitorSettings() {
    if (!GetNetMap())
        return;
    Watch().ShowMonitorSettings();
}

void CMonitorCmdTarget::OnUpdateInstantMonitor(CCmdUI* pCmdUI) {
    if (!m_pView || m_pView->IsOverviewSiteMap()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    const bool baseline = CBaseline::Instance() != nullptr;
    const bool active = Watch().IsMonitorActive(m_pView);
    const bool running = baseline && active;
    const bool start = pCmdUI->m_nID == ID_MONITOR_START_INSTANT;
    pCmdUI->Enable(start ? (!running && baseline) : running);
    // The start button shows while the instant monitor is off, the stop
    // button while it runs; a button that is no ribbon control is the main
    // window's to show, which it does by the same rule.
    if (CXTPControl* control = CXTPControl::FromUI(pCmdUI))
        control->SetVisible(start ? !active : active);
    else
        pCmdUI->ContinueRouting();
}

void CMonitorCmdTarget::OnUpdateInstantMonitorSettings(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CBaseline::Instance() != nullptr && !(m_pView && Watch().IsMonitorActive(m_pView)));
}

void CMonitorCmdTarget::OnUpdateBaselineActive(CCmdUI* pCmdUI) {
    if (m_pView)
        m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
}

void CMonitorCmdTarget::OnUpdateWithBaseline(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}

// ---- all monitors of the map -------------------------------------------------

void CMonitorCmdTarget::StartAllMapMonitors() {
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    for (const auto& c : map->GetComponentList())
        if (const auto* probe = dynamic_cast<const canvas::CCompProbe*>(c.get());
            probe && !probe->IsDeleted())
            StartMonitorOnMap(probe->GetObjectGuid(), true);
    for (std::uint64_t id : Watch().GetMapMonitors(MapId()))
        StartMonitorOnMap(id, true);
}

void CMonitorCmdTarget::StopAllMapMonitors() {
    Watch().Unsubscribe(m_subscriber.get());
    canvas::CNetMap* map = GetNetMap();
    if (!map || !HasNetworkDocument())
        return;
    for (const auto& c : map->GetComponentList())
        if (const auto* probe = dynamic_cast<const canvas::CCompProbe*>(c.get());
            probe && !probe->IsDeleted() && static_cast<std::int64_t>(probe->GetObjectGuid()) > 0)
            Watch().StopMonitor(probe->GetObjectGuid());
    for (std::uint64_t id : Watch().GetMapMonitors(MapId()))
        if (Watch().GetMonitorState(id) == 1)
            Watch().StopMonitor(id);
}

void CMonitorCmdTarget::OnStartAllMonitors() {
    // Starting needs the module; where it is missing it says so once and
    // the map does not enter monitoring mode.
    if (!Watch().IsAvailable())
        return;
    StartAllMapMonitors();
    OnStartInstantMonitor();
}

void CMonitorCmdTarget::OnStopAllMonitors() {
    StopAllMapMonitors();
    OnStopInstantMonitor();
}

void CMonitorCmdTarget::OnMonitorCenterCommand() {
    Watch().RunCenterCommand();
}

void CMonitorCmdTarget::OnShowMonitorNames() {
    if (canvas::CMapEditCtrl* edit = GetMapEditCtrl()) {
        edit->ShowObjectName(canvas::kBaseMonitor);
        Repaint();
    }
}

void CMonitorCmdTarget::OnShowObjectLabels() {
    if (canvas::CMapEditCtrl* edit = GetMapEditCtrl()) {
        edit->ShowObjectLables(false);
        Repaint();
    }
}

void CMonitorCmdTarget::OnShowMonitorChart() {
    // The chart shows what the instant monitor measured; without a running
    // instant monitor there is nothing to show.
    if (!m_pView || !Watch().IsMonitorActive(m_pView))
        return;
    m_pView->SetMonitorChartActive(true);
    Watch().ShowChart();
}

} // namespace mapcommands
