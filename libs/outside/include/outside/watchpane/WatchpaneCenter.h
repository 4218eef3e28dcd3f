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
    // Whether the instant monitor of a map view runs (never here), and
    // stopping it.
    virtual bool IsMonitorActive(void* view) { return false; }
    virtual void StopInstantMonitor(void* view) { OUTSIDE_RECORD("WatchpaneCenter::StopInstantMonitor"); }
    static constexpr const char* kInstantMonitor = "Instant monitoring";
};
