// Route tables (stand-in): the route-table panes of the bottom group.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class RoutepanelCenter : public CModhubBase {
    MODHUB_CENTRE(RoutepanelCenter, "RoutepanelCenter", "")
public:
    // A device command of this module on one device (name and device type):
    // not available here, so the engineer is told once and the caller fails.
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        return outside::TellDeviceCommandNotAvailable(command);
    }
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("RoutepanelCenter::SetMainFrame"); }
    virtual void SetCallback(void* callback) { OUTSIDE_RECORD("RoutepanelCenter::SetCallback"); }
    virtual void SetEnabled(bool on) { OUTSIDE_RECORD("RoutepanelCenter::SetEnabled"); }
    virtual void PaneClosed(int paneId) { OUTSIDE_RECORD("RoutepanelCenter::PaneClosed"); }
    virtual void Cleanup() { OUTSIDE_RECORD("RoutepanelCenter::Cleanup"); }
    // Shows a route table retrieved from the live network: not available here.
    virtual bool ShowRouteTable(const std::string& host, const std::string& name, void* device, int a,
                                int b) {
        OUTSIDE_RECORD("RoutepanelCenter::ShowRouteTable");
        return outside::TellNotAvailable(kLiveRouteTables);
    }
    static constexpr const char* kLiveRouteTables = "Route tables from the live network";
};
