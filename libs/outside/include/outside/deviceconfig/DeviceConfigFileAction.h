// The viewer of a device's stored configuration file (stand-in until the
// program's own device-data windows take it over): it tells the engineer
// plainly that viewing configuration files is not in this version yet.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class DeviceConfigFileAction {
public:
    DeviceConfigFileAction(std::string device, int subType)
        : m_device(std::move(device)), m_subType(subType) {}
    // Opens the stored configuration: not in this version yet, so false.
    bool ViewConfig(int viewer) const {
        OUTSIDE_RECORD("DeviceConfigFileAction::ViewConfig " + m_device);
        return outside::TellNotYet(kViewConfig);
    }
    const std::string& GetDevice() const { return m_device; }
    int GetSubType() const { return m_subType; }
    static constexpr const char* kViewConfig = "Viewing device configuration files";

private:
    std::string m_device;
    int m_subType;
};
