// Layer-2 map centre (stand-in).
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class BridgeviewCenter : public CModhubBase {
    MODHUB_CENTRE(BridgeviewCenter, "BridgeviewCenter", "")
public:
    virtual void Refresh() { OUTSIDE_RECORD("BridgeviewCenter::Refresh"); }
    virtual void PaneClosed(int paneId) { OUTSIDE_RECORD("BridgeviewCenter::PaneClosed"); }
    virtual void Cleanup() { OUTSIDE_RECORD("BridgeviewCenter::Cleanup"); }
};

class BridgeviewCenterImpl {
public:
    static void Destroy() { OUTSIDE_RECORD("BridgeviewCenterImpl::Destroy"); }
};
