// The device panel's centre: the property sources of workspace documents.
#pragma once

#include "outside/devicepanel/DevicepanelCenter.h"

namespace devicepanel {

class DevicepanelCenterImpl : public DevicepanelCenter {
public:
    static DevicepanelCenterImpl* GetInstance();
    CBaseProperty* CreateDataObjectProperty(const Site* site) override;
    bool IsPropertyOfObject(CBaseProperty* source, std::uint64_t id) override;
};

// Makes DevicepanelCenter::Instance() answer with the device panel's centre.
// The program calls it at start-up (a static library's own registration may
// be left out by the linker).
void RegisterCentre();

} // namespace devicepanel
