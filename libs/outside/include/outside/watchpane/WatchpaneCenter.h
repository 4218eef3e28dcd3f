// Monitoring (stand-in): the instant-monitor panes and their templates. Live
// monitoring is not available on this platform; the centre only records.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class WatchpaneCenter : public CModhubBase {
    MODHUB_CENTRE(WatchpaneCenter, "WatchpaneCenter", "")
public:
    virtual void SetMonitorMediator(void* mediator) { OUTSIDE_RECORD("WatchpaneCenter::SetMonitorMediator"); }
    virtual void CreateDocTemplates() { OUTSIDE_RECORD("WatchpaneCenter::CreateDocTemplates"); }
    virtual void ServerLost(const std::string& server) { OUTSIDE_RECORD("WatchpaneCenter::ServerLost"); }
    virtual void Cleanup() { OUTSIDE_RECORD("WatchpaneCenter::Cleanup"); }
    // Starting the instant monitor of a map view: not available here.
    virtual bool StartInstantMonitor(void* view) { return outside::TellNotAvailable(kInstantMonitor); }
    // Operation 50: the monitor of the map window being left (null when it
    // has none); the panes follow it.
    virtual void SetActiveMonitor(void* monitor) { OUTSIDE_RECORD("WatchpaneCenter::SetActiveMonitor"); }
    static constexpr const char* kInstantMonitor = "Instant monitoring";
};
