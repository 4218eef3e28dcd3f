// Monitoring (stand-in): the instant-monitor panes and their templates. Live
// monitoring is not available on this platform; the centre only records.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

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
    static constexpr const char* kInstantMonitor = "Instant monitoring";

private:
    MonitorModuleMediator* m_mediator = nullptr;
};
