// The property pane of the main frame (stand-in until the program's own
// device-data windows provide it): showing a device's properties tells the
// engineer plainly that the pane is not in this version yet.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class CPropertyBar {
public:
    // The device's properties in the pane, even while it is hidden (force):
    // not in this version yet, so false.
    static bool ShowDeviceProperty(const std::string& device, bool force) {
        OUTSIDE_RECORD("CPropertyBar::ShowDeviceProperty " + device);
        return outside::TellNotYet(kDeviceProperties);
    }
    static constexpr const char* kDeviceProperties = "The device property pane";
};
