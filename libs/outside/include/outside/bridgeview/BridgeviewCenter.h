// Layer-2 map centre (stand-in).
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

#include <string>

class BridgeviewCenter : public CModhubBase {
    MODHUB_CENTRE(BridgeviewCenter, "BridgeviewCenter", "")
public:
    // A device command of this module on one device (name and device type):
    // not available here, so the engineer is told once and the caller fails.
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        return outside::TellDeviceCommandNotAvailable(command);
    }
    virtual void Refresh() { OUTSIDE_RECORD("BridgeviewCenter::Refresh"); }
    virtual void PaneClosed(int paneId) { OUTSIDE_RECORD("BridgeviewCenter::PaneClosed"); }
    virtual void Cleanup() { OUTSIDE_RECORD("BridgeviewCenter::Cleanup"); }
    virtual void DeviceSymbolsReloaded() { OUTSIDE_RECORD("BridgeviewCenter::DeviceSymbolsReloaded"); }
    // Builds the layer-2 topology from the cached live data of a data folder.
    virtual bool BuildL2FromCache(const std::string& dataFolder, int flags) {
        OUTSIDE_RECORD("BridgeviewCenter::BuildL2FromCache " + dataFolder);
        return false;
    }
};

class BridgeviewCenterImpl {
public:
    static void Destroy() { OUTSIDE_RECORD("BridgeviewCenterImpl::Destroy"); }
};
