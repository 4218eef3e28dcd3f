// Route tables (stand-in): the route-table panes of the bottom group.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class RoutepanelCenter : public CModhubBase {
    MODHUB_CENTRE(RoutepanelCenter, "RoutepanelCenter", "")
public:
    // The route-table panes of the main frame's commands: not available here.
    virtual bool ShowRouteTable(const std::string& device) { return outside::TellNotAvailable(kRouteTables); }
    virtual bool ShowRouteTables() { return outside::TellNotAvailable(kRouteTables); }
    virtual bool ShowRouteSummary() { return outside::TellNotAvailable(kRouteTables); }
    virtual bool ShowRouteChanges() { return outside::TellNotAvailable(kRouteTables); }
    static constexpr const char* kRouteTables = "The route table panes";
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
};
