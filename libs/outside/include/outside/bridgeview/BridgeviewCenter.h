// Layer-2 map centre (stand-in).
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

#include <string>

class BridgeviewCenter : public CModhubBase {
    MODHUB_CENTRE(BridgeviewCenter, "BridgeviewCenter", "")
public:
    virtual void Refresh() { OUTSIDE_RECORD("BridgeviewCenter::Refresh"); }
    virtual void PaneClosed(int paneId) { OUTSIDE_RECORD("BridgeviewCenter::PaneClosed"); }
    virtual void Cleanup() { OUTSIDE_RECORD("BridgeviewCenter::Cleanup"); }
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
