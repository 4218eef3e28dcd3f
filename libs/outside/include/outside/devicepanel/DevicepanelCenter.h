// Device manager GUI (stand-in).
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class DevicepanelCenter : public CModhubBase {
    MODHUB_CENTRE(DevicepanelCenter, "DevicepanelCenter", "")
public:
    virtual void Cleanup() { OUTSIDE_RECORD("DevicepanelCenter::Cleanup"); }
};
