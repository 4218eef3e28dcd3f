// Monitoring (stand-in): the instant-monitor panes and their templates. Live
// monitoring is not available on this platform; the centre only records.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>
#include <utility>
#include <vector>

class InstantMonitor;

// How the monitor module calls back into the GUI: the instant monitor of the
// map view that runs a monitor, and whether the monitor pane is open.
class MonitorModuleMediator {
public:
    virtual ~MonitorModuleMediator() = default;
    virtual InstantMonitor* GetInstantMonitor(void* monitor) = 0;
    virtual bool IsMonitorPaneOpen() = 0;
};

class WatchpaneCenter : public CModhubBase {
    MODHUB_CENTRE(WatchpaneCenter, "WatchpaneCenter", "")
public:
    virtual void SetMonitorMediator(MonitorModuleMediator* mediator) {
        OUTSIDE_RECORD("WatchpaneCenter::SetMonitorMediator");
        m_mediator = mediator;
    }
    MonitorModuleMediator* GetMonitorMediator() const { return m_mediator; }
    // Monitoring maps and devices: not available here, so there is no
    // monitor to list, start, stop or load. Commands the engineer gives to
    // monitors ask first, which tells the engineer once.
    virtual bool IsAvailable() { return outside::TellNotAvailable(kMonitoring); }
    virtual bool MonitorMap(const std::string& mapId, const std::vector<std::string>& items, int flags) {
        return outside::TellNotAvailable(kMonitoring);
    }
    virtual bool ListMonitors(std::vector<std::string>& monitors) {
        monitors.clear();
        return false;
    }
    virtual bool IsMonitorRunning(const std::string& monitor) { return false; }
    virtual bool StartMonitor(const std::string& monitor, int flags) { return false; }
    virtual bool StopMonitor(const std::string& monitor) { return false; }
    virtual bool LoadMonitor(const std::string& monitor) { return false; }
    virtual bool ShowMonitorSettings() { return outside::TellNotAvailable(kMonitoring); }
    // A monitor of devices (host name and type each): its id, 0 for none.
    virtual int CreateMonitor(const std::vector<std::pair<std::string, int>>& devices, int flags) {
        OUTSIDE_RECORD("WatchpaneCenter::CreateMonitor " + std::to_string(devices.size()));
        outside::TellNotAvailable(kMonitoring);
        return 0;
    }
    static constexpr const char* kMonitoring = "Monitoring of devices";
    virtual void CreateDocTemplates() { OUTSIDE_RECORD("WatchpaneCenter::CreateDocTemplates"); }
    virtual void ServerLost(const std::string& server) { OUTSIDE_RECORD("WatchpaneCenter::ServerLost"); }
    virtual void Cleanup() { OUTSIDE_RECORD("WatchpaneCenter::Cleanup"); }
    // Starting the instant monitor of a map view: not available here.
    virtual bool StartInstantMonitor(void* view) { return outside::TellNotAvailable(kInstantMonitor); }
    // Whether a monitor of the module runs; none runs here.
    virtual bool IsAnyMonitorRunning() { return false; }
    // Whether the instant monitor of a map view runs (never here), and
    // stopping it.
    virtual bool IsMonitorActive(void* view) { return false; }
    virtual void StopInstantMonitor(void* view) { OUTSIDE_RECORD("WatchpaneCenter::StopInstantMonitor"); }
    // Restarts the running instant monitor of a map view in a mode (1 after
    // the map changed, 2 after alarm settings changed): stops it, shows it in
    // the monitor pane, reloads its alarm configurations and starts it again.
    // True when it runs again; none runs here.
    virtual bool RestartInstantMonitor(void* view, int mode) {
        OUTSIDE_RECORD("WatchpaneCenter::RestartInstantMonitor " + std::to_string(mode));
        return false;
    }
    // Operation 50: the monitor of the map window being left (null when it
    // has none); the panes follow it.
    virtual void SetActiveMonitor(void* monitor) { OUTSIDE_RECORD("WatchpaneCenter::SetActiveMonitor"); }
    static constexpr const char* kInstantMonitor = "Instant monitoring";

private:
    MonitorModuleMediator* m_mediator = nullptr;
};
