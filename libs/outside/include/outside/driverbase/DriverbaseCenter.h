// Device drivers (stand-in): the driver callback and the user data folder.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

#include <string>

class DriverbaseCenter : public CModhubBase {
    MODHUB_CENTRE(DriverbaseCenter, "DriverbaseCenter", "")
public:
    virtual void SetCallback(void* callback) { OUTSIDE_RECORD("DriverbaseCenter::SetCallback"); }
    virtual void UseUserDataFolder(const std::string& folder, bool flag) {
        OUTSIDE_RECORD("DriverbaseCenter::UseUserDataFolder");
    }
};
