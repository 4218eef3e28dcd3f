// Device manager GUI (stand-in).
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class DevicepanelCenter : public CModhubBase {
    MODHUB_CENTRE(DevicepanelCenter, "DevicepanelCenter", "")
public:
    // A device command of this module on one device (name and device type):
    // not available here, so the engineer is told once and the caller fails.
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        return outside::TellDeviceCommandNotAvailable(command);
    }
    virtual void Cleanup() { OUTSIDE_RECORD("DevicepanelCenter::Cleanup"); }
};
