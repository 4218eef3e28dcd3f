// Live retrieval of device data (stand-in): the configuration files, route
// tables and ARP, MAC, CDP and STP tables of a list of devices. Live access
// is not available on this platform, so no retrieval ever starts.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>
#include <vector>

// Told when a retrieval that started has ended (on the GUI thread).
class ICallBack {
public:
    virtual ~ICallBack() = default;
    virtual void OnRetrieveFinished() = 0;
};

// True when the retrieval started; the callback hears of its end.
inline bool RetrieveDevices(ICallBack* callback, const std::vector<std::string>& devices, int itemMask,
                            int items, const std::string& dataFolder) {
    OUTSIDE_RECORD("RetrieveDevices " + std::to_string(devices.size()) + " " + std::to_string(itemMask) +
                   " " + std::to_string(items));
    return outside::TellNotAvailable("Retrieving live device data");
}
