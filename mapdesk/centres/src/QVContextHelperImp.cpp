// The context-helper centre: the one object the outside modules reach through
// the registry, which builds device menus with the map commands' builder and
// hands everything else to the static context operations.
#include "centres/ContextHelper.h"

#include "mapcommands/DeviceContextMenu.h"

#include "chartroom/CTopologyBaseView.h"

namespace centres {

QVContextHelperImp* QVContextHelperImp::GetInstance() {
    static QVContextHelperImp helper;
    return &helper;
}

int QVContextHelperImp::BuildDeviceMenu(CMenu* menu, int deviceType, const std::string& device) {
    return mapcommands::BuildDeviceContextMenu(menu, deviceType, nullptr, false, device.c_str());
}

int QVContextHelperImp::BuildSharedDeviceMenu(CMenu* menu, int deviceType, const std::string& device) {
    return mapcommands::BuildDeviceContextMenu(menu, deviceType, nullptr, true, device.c_str());
}

int QVContextHelperImp::BuildDeviceMenuForView(CMenu* menu, int deviceType, CView* view, bool shared,
                                               const std::string& device) {
    return mapcommands::BuildDeviceContextMenu(menu, deviceType, dynamic_cast<CTopologyBaseView*>(view),
                                               shared, device.c_str());
}

} // namespace centres
