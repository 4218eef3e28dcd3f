// Device manager GUI (stand-in).
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <cstdint>
#include <string>

class CBaseProperty;
class Site;

class DevicepanelCenter : public CModhubBase {
    MODHUB_CENTRE(DevicepanelCenter, "DevicepanelCenter", "")
public:
    // A device command of this module on one device (name and device type):
    // not available here, so the engineer is told once and the caller fails.
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        return outside::TellDeviceCommandNotAvailable(command);
    }
    virtual void Cleanup() { OUTSIDE_RECORD("DevicepanelCenter::Cleanup"); }
    // The property source of a workspace document (a site); the caller owns
    // it. Null while the device panel is not installed.
    virtual CBaseProperty* CreateDataObjectProperty(const Site* site) { return nullptr; }
    // Whether the source shows the workspace document with that 64-bit id.
    virtual bool IsPropertyOfObject(CBaseProperty* source, std::uint64_t id) { return false; }
};
