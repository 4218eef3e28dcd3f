// The monitor commands of a map view (slot 1): the instant monitor, the
// monitors of the workspace shown as monitor components, monitoring mode with
// its value labels and alarms, and the monitor chart. The monitor module
// itself is outside; where this platform lacks it the commands that need it
// say so once and change nothing.
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

#include "outside/watchpane/PerfStatus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCmdUI;

namespace canvas {
class CCompBase;
class CCompPerfLabel;
} // namespace canvas

struct InstantMonitorTargets;

namespace mapcommands {

// Command ids of the monitor target.
enum MonitorCommandId : unsigned {
    ID_MONITOR_START_INSTANT = 32955,
    ID_MONITOR_STOP_INSTANT = 32978,
    ID_MONITOR_INSTANT_SETTINGS = 33566,
    ID_MONITOR_SELECTED_DEVICES = 32989,
    ID_MONITOR_ADD_COMPONENTS = 32990,
    ID_MONITOR_CENTER = 32991,
    ID_MONITOR_OPEN_SELECTED = 33497,
    ID_MONITOR_START_SELECTED_ON_MAP = 32906,
    ID_MONITOR_DELETE_SELECTED = 32907,
    ID_MONITOR_START_SELECTED = 32908,
    ID_MONITOR_STOP_SELECTED = 32909,
    ID_MONITOR_RESTART_SELECTED = 33025,
    ID_MONITOR_SHOW_NAMES = 32896,
    ID_MONITOR_HIDE_LABELS = 32897,
    ID_MONITOR_NOOP_FIRST = 32970,
    ID_MONITOR_NOOP_LAST = 32977,
    ID_MONITOR_START_ALL = 33013,
    ID_MONITOR_STOP_ALL = 33015,
    ID_MONITOR_PATH = 33034,
    ID_MONITOR_DEVICE_COMMAND = 32968,
    ID_MONITOR_SHOW_CHART = 34386,
};

class CMonitorCmdTarget;

// Takes the monitor module's values for one map. The module may call it
// from any thread; the map is only touched on the GUI thread, so a call from
// another thread is carried out there (prepare waits for its list, an update
// is queued). No exception leaves either call.
class CPerfStatusSubs : public APerfStatusSubscriber {
public:
    explicit CPerfStatusSubs(CMonitorCmdTarget* target);
    ~CPerfStatusSubs() override;
    void UpdateStatusDisplay(PerfStatusUpdate update) override;
    PerfComponentList PrepareStatusDisplay(int kind, const std::string& deviceName,
                                           const std::string& interfaceName, std::uint64_t id) override;
    void CreatePerformanceLabels(int kind, const std::string& device, const std::string& interfaceName,
                                 PerfComponentList& list);

private:
    void UpdateOnGuiThread(const PerfStatusUpdate& update);
    PerfComponentList PrepareOnGuiThread(int kind, const std::string& device,
                                         const std::string& interfaceName);
    CMonitorCmdTarget* m_target;
    // Queued updates check that the subscriber still lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A monitored object's state on the map: the monitoring flag and the status
// value of a device, switch port, bus or link, and whether a link shows its
// bandwidth.
struct MonitoringState {
    bool monitoring = false;
    long status = -1;
    bool showBandwidth = false;
};

class CMonitorCmdTarget : public MapCmdTargetBase {
public:
    explicit CMonitorCmdTarget(CTopologyBaseView* view);
    ~CMonitorCmdTarget() override;

    // --- the instant monitor ---
    afx_msg void OnStartInstantMonitor();
    afx_msg void OnStopInstantMonitor();
    void StopInstantMonitor();
    // What the instant monitor is to watch on this map: its monitorable
    // devices and the interfaces of its switch ports and link ends.
    InstantMonitorTargets CollectInstantMonitorTargets() const;
    afx_msg void OnInstantMonitorSettings();
    afx_msg void OnUpdateInstantMonitor(CCmdUI* pCmdUI);
    afx_msg void OnUpdateInstantMonitorSettings(CCmdUI* pCmdUI);
    // --- monitors of the map ---
    void StartMonitorOnMap(std::uint64_t monitorId, bool start);
    void OnMonitorStopped(std::uint64_t monitorId);
    afx_msg void OnStartAllMonitors();
    afx_msg void OnStopAllMonitors();
    void StartAllMapMonitors();
    void StopAllMapMonitors();
    afx_msg void OnMonitorCenterCommand();
    afx_msg void OnShowMonitorNames();
    afx_msg void OnShowObjectLabels();
    afx_msg void OnNothing(UINT) {}
    afx_msg void OnShowMonitorChart();
    afx_msg void OnUpdateBaselineActive(CCmdUI* pCmdUI);
    afx_msg void OnUpdateWithBaseline(CCmdUI* pCmdUI);
    // Monitoring mode's flags on links and devices.
    void SetLinksMonitoring(bool on, bool repaint);
    void SetDevicesMonitoring(bool on, bool repaint);

    // --- creating monitors (MonitorCreation.cpp) ---
    afx_msg void OnMonitorSelectedDevices();
    // The devices the command would monitor: management id -> sub type.
    std::vector<std::pair<std::string, int>> CollectMonitoredDevices() const;
    void CreateMonitorForDevices(const std::vector<std::pair<std::string, int>>& devices);
    afx_msg void OnMonitorPath();

    // --- monitor components (MonitorComponents.cpp) ---
    afx_msg void OnAddMonitorComponents();
    afx_msg void OnOpenSelectedMonitor();
    afx_msg void StartSelectedMonitor();
    afx_msg void OnDeleteSelectedMonitor();
    afx_msg void OnStartSelectedMonitor();
    afx_msg void OnStopSelectedMonitor();
    afx_msg void OnRestartSelectedMonitor();
    afx_msg void OnMonitorDeviceCommand();
    // The component of a monitor that was deleted elsewhere goes, as one
    // undo step; 1 when one went.
    int RemoveMonitorComponent(std::uint64_t mapId, std::uint64_t monitorId);

    // --- values, labels and alarms (PerformanceLabels.cpp) ---
    CPerfStatusSubs* GetSubscriber() const { return m_subscriber.get(); }
    void ClearAlarms();
    void SetAlarm(const std::string& deviceId, int alarmKey, bool flag);
    bool HasAlarm(const std::string& deviceId);
    void UpdateAlarms(const PerfComponentList& list);
    void UpdateLabelValue(canvas::CCompPerfLabel* label, const std::string& value, const std::string& device,
                          const std::string& interfaceName);
    void SetDeviceStatus(const std::string& device, long status, bool monitoring);
    void SetInterfaceStatus(const std::string& device, const std::string& interfaceName, long status,
                            bool monitoring);
    void SetObjectStatus(canvas::CCompBase* component, int type, long status, bool monitoring);
    void FindDeviceComponents(const std::string& device, PerfComponentList& list);
    void FindInterfaceComponents(const std::string& device, const std::string& interfaceName,
                                 PerfComponentList& list);
    int RemoveDeviceMonitorLabels(std::uint64_t mapId, const std::string& device);
    int RemoveObjectMonitorLabels(std::uint64_t mapId, const std::string& device,
                                  const std::string& interfaceName);
    // The labels of everything a monitor watched, when it leaves the map.
    void RemoveMonitorLabels(std::uint64_t monitorId);
    // The monitoring state of a map object (a default one when it has none).
    MonitoringState GetMonitoringState(const canvas::CCompBase* component) const;
    // Sets the monitoring flag and status value of a device, switch port,
    // bus or link.
    void SetComponentState(const canvas::CCompBase* component, long status, bool monitoring);

    // The lock held while labels are made and removed, and the map's
    // monitoring lock held over a whole update; taken one at a time, never
    // together, and the alarm mutex only inside them.
    std::recursive_mutex& LabelLock() { return m_labelLock; }
    std::recursive_mutex& MapLock() { return m_mapLock; }

    DECLARE_MESSAGE_MAP()

private:
    void Repaint(bool erase = false) const;
    std::uint64_t MapId() const;
    bool HasNetworkDocument() const;
    bool SelectedMonitorOf(std::uint64_t& id, bool& network) const;

    std::unique_ptr<CPerfStatusSubs> m_subscriber;
    std::recursive_mutex m_labelLock;
    std::recursive_mutex m_mapLock;
    std::map<std::string, std::map<int, bool>> m_alarms;
    std::mutex m_alarmMutex;
    mutable std::mutex m_stateMutex;
    std::map<const canvas::CCompBase*, MonitoringState> m_states;
    bool m_legendShown = false;
};

} // namespace mapcommands
