// Monitoring (stand-in): the instant-monitor panes and their templates. Live
// monitoring is not available on this platform; the centre only records.
#pragma once

#include "corelib/QVDeviceFactory.h"
#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/watchpane/PerfStatus.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include <string>
#include <utility>
#include <vector>

class InstantMonitor;

// A device a monitor watches (its management id) with the interfaces it
// watches on it (device management id and interface name each).
struct MonitoredDeviceInfo {
    std::string mgrId;
    std::vector<std::pair<std::string, std::string>> interfaces;
};

// What a map view's instant monitor is to watch: the monitorable devices of
// the map (management ids, map order) and the interfaces of its switch
// ports and link ends (device and interface name each).
struct InstantMonitorTargets {
    std::vector<std::string> devices;
    std::vector<std::pair<std::string, std::string>> interfaces;
};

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
    // The devices and interfaces a map view's instant monitor watches, given
    // before it starts.
    virtual void SetInstantMonitorTargets(void* view, const InstantMonitorTargets& targets) {
        OUTSIDE_RECORD("WatchpaneCenter::SetInstantMonitorTargets " + std::to_string(targets.devices.size()) +
                       " devices " + std::to_string(targets.interfaces.size()) + " interfaces");
    }
    // Starting the instant monitor of a map view: not available here.
    virtual bool StartInstantMonitor(void* view) { return outside::TellNotAvailable(kInstantMonitor); }
    // Whether a monitor of the module runs; none runs here.
    virtual bool IsAnyMonitorRunning() { return false; }
    // Whether the instant monitor of a map view runs (never here), and
    // stopping it.
    virtual bool IsMonitorActive(void* view) { return false; }
    virtual void StopInstantMonitor(void* view) { OUTSIDE_RECORD("WatchpaneCenter::StopInstantMonitor"); }
    // The id of a map view's instant monitor (0 while it has none: none
    // exists here), and the notice that it stopped.
    virtual std::uint64_t GetInstantMonitorId(void* view) { return 0; }
    virtual void OnInstantMonitorStopped(void* view) {
        OUTSIDE_RECORD("WatchpaneCenter::OnInstantMonitorStopped");
    }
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

    // --- the monitors of a map, by monitor id ---
    // A monitor of the request's devices or path; none can be made here.
    virtual bool CreateMonitor(std::uint64_t& id, const MonitorRequest& request, int flags) {
        OUTSIDE_RECORD("WatchpaneCenter::CreateMonitor request " + std::to_string(request.devices.size()) +
                       " map " + std::to_string(request.mapId));
        id = 0;
        return outside::TellNotAvailable(kMonitoring);
    }
    // The monitor centre's own window.
    virtual bool RunCenterCommand() { return outside::TellNotAvailable(kMonitoring); }
    // Whether the module knows the monitor; it knows none here (silent: the
    // caller tells what it could not do).
    virtual bool FindMonitor(std::uint64_t id) { return false; }
    // The monitors bound to a map, and a monitor's state (0 stopped, 1
    // running, 2 active otherwise).
    virtual std::vector<std::uint64_t> GetMapMonitors(std::uint64_t mapId) { return {}; }
    virtual int GetMonitorState(std::uint64_t id) { return 0; }
    // What a monitor (an instant monitor's too) watches, in device order;
    // nothing here.
    virtual std::vector<MonitoredDeviceInfo> GetMonitoredDevices(std::uint64_t id) { return {}; }
    // What the engineer asks of one monitor: said once, nothing done.
    virtual bool OpenMonitor(std::uint64_t id) { return outside::TellNotAvailable(kMonitoring); }
    virtual bool LoadMonitor(std::uint64_t id) { return outside::TellNotAvailable(kMonitoring); }
    virtual bool StartMonitor(std::uint64_t id, bool restart) {
        return outside::TellNotAvailable(kMonitoring);
    }
    virtual bool StopMonitor(std::uint64_t id) { return outside::TellNotAvailable(kMonitoring); }
    virtual bool DeleteMonitor(std::uint64_t id) { return outside::TellNotAvailable(kMonitoring); }
    virtual void OnMonitorDeleted(std::uint64_t id) { OUTSIDE_RECORD("WatchpaneCenter::OnMonitorDeleted"); }
    virtual bool RunDeviceCommand(const std::string& device, const std::string& text) {
        return outside::TellNotAvailable(kMonitoring);
    }
    virtual bool ShowChart() { return outside::TellNotAvailable(kMonitoring); }
    // Whether the module can monitor devices of that main and sub type: the
    // types the device-type registry lets monitor (action 44).
    virtual bool IsValidDeviceType(int mainType, int subType) {
        return QVDeviceFactory::Instance()->IsValidAction(subType, 44);
    }

    // The map subscribers that take a monitor's values. The module hands
    // each value to the subscribers of its monitor, from any thread.
    void Subscribe(APerfStatusSubscriber* subscriber, std::uint64_t monitorId) {
        OUTSIDE_RECORD("WatchpaneCenter::Subscribe");
        std::lock_guard lock(m_subscriberMutex);
        for (const auto& s : m_subscribers)
            if (s.first == subscriber && s.second == monitorId)
                return;
        m_subscribers.emplace_back(subscriber, monitorId);
    }
    void Unsubscribe(APerfStatusSubscriber* subscriber) {
        OUTSIDE_RECORD("WatchpaneCenter::Unsubscribe");
        std::lock_guard lock(m_subscriberMutex);
        m_subscribers.erase(std::remove_if(m_subscribers.begin(), m_subscribers.end(),
                                           [&](const auto& s) { return s.first == subscriber; }),
                            m_subscribers.end());
    }
    std::vector<APerfStatusSubscriber*> GetSubscribers(std::uint64_t monitorId) {
        std::lock_guard lock(m_subscriberMutex);
        std::vector<APerfStatusSubscriber*> found;
        for (const auto& s : m_subscribers)
            if (s.second == monitorId)
                found.push_back(s.first);
        return found;
    }

private:
    MonitorModuleMediator* m_mediator = nullptr;
    std::mutex m_subscriberMutex;
    std::vector<std::pair<APerfStatusSubscriber*, std::uint64_t>> m_subscribers;
};
