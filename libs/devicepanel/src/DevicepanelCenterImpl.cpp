// The device panel's centre and its registration.
#include "devicepanel/DevicepanelCenterImpl.h"

#include "devicepanel/CSiteProperty.h"

#include "netmodel/Groups.h"

namespace devicepanel {

DevicepanelCenterImpl* DevicepanelCenterImpl::GetInstance() {
    static DevicepanelCenterImpl instance;
    return &instance;
}

CBaseProperty* DevicepanelCenterImpl::CreateDataObjectProperty(const Site* site) {
    return site ? new CSiteProperty(*site) : nullptr;
}

bool DevicepanelCenterImpl::IsPropertyOfObject(CBaseProperty* source, std::uint64_t id) {
    auto* site = dynamic_cast<CSiteProperty*>(source);
    return site && site->GetSiteGuid().GetValue() == id;
}

void RegisterCentre() {
    CModhubBase::SetFactoryFor(DevicepanelCenter::kModhubKey,
                               ModhubFactory([] { return DevicepanelCenterImpl::GetInstance(); }));
}

} // namespace devicepanel

MODHUB_REGISTER_FACTORY(DevicepanelCenter, &devicepanel::DevicepanelCenterImpl::GetInstance)
