// Route tables (stand-in): the route-table panes of the bottom group.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>
#include <vector>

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
    // The route tables, and the configurations, of the named devices in two
    // data folders (second, first, names): not available here.
    virtual bool CompareRouteTables(const std::string& second, const std::string& first,
                                    const std::vector<std::string>& names) {
        OUTSIDE_RECORD("RoutepanelCenter::CompareRouteTables");
        return outside::TellNotAvailable(kCompareRouteTables);
    }
    virtual bool CompareConfigurations(const std::string& second, const std::string& first,
                                       const std::vector<std::string>& names) {
        OUTSIDE_RECORD("RoutepanelCenter::CompareConfigurations");
        return outside::TellNotAvailable(kCompareRouteTables);
    }
    static constexpr const char* kCompareRouteTables = "Comparing route tables of data folders";
};
