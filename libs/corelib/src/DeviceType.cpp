// Classification of device-type codes.
#include "corelib/DeviceType.h"

#include "corelib/QVDeviceFactory.h"

namespace {
// A main type of 0 counts as "none", and the code then stands for itself, so main types can be
// passed in as well as subtypes.
int mainOf(int type) {
    const int m = QVDeviceFactory::Instance()->GetMainType(type);
    return m ? m : type;
}
} // namespace

// Looks up the code as given, without going through mainOf.
bool DeviceType::isValidDevice(int type) {
    return QVDeviceFactory::Instance()->GetRegister(type) != nullptr;
}

// Holds the same seven types as GetMainTypesOfNetworkDevices; a change to one needs the same
// change in the other.
bool DeviceType::IsNetworkDevice(int type) {
    switch (mainOf(type)) {
    case router:
    case l3_switch:
    case firewall:
    case lan_switch:
    case load_balancer:
    case wap:
    case wlc:
        return true;
    default:
        return false;
    }
}

bool DeviceType::IsEndSystemDevice(int type) {
    const int m = mainOf(type);
    return m == end_system || m == ip_phone || m == call_manager;
}

bool DeviceType::IsWanOrLan(int type) {
    const int m = mainOf(type);
    return m == lan_segment || m == wan_cloud || m == dmvpn || m == mpls_cloud || m == internet_wan;
}

bool DeviceType::IsMPLSCloud(int type) {
    return mainOf(type) == mpls_cloud;
}

bool DeviceType::IsRealDevice(int type) {
    return IsNetworkDevice(type) || IsEndSystemDevice(type);
}

// Adds unknown_device to the real devices; segments and clouds stay out and are matched by
// IsWanOrLan.
bool DeviceType::IsTopoDevice(int type) {
    return IsRealDevice(type) || mainOf(type) == unknown_device;
}

bool DeviceType::IsRouterClassType(int type) {
    const int m = mainOf(type);
    return m == router || m == l3_switch || m == firewall;
}

// The union of the network, end system, and WAN or LAN groups plus unknown_device: 7 + 3 + 5 + 1 =
// 16 types.
std::vector<int> DeviceType::GetMainDevTypes() {
    return {router,    l3_switch, lan_switch,   firewall,    load_balancer,  wap,
            wlc,       ip_phone,  call_manager, end_system,  unknown_device, lan_segment,
            wan_cloud, dmvpn,     mpls_cloud,   internet_wan};
}

std::vector<int> DeviceType::GetMainTypesOfNetworkDevices() {
    return {router, l3_switch, lan_switch, firewall, load_balancer, wap, wlc};
}

std::string DeviceType::Int2Str(int type, bool plural) {
    const auto* reg = QVDeviceFactory::Instance()->GetRegister(type);
    std::string name = reg ? reg->GetDisplayName() : "Unknown";
    // "Router" becomes "Routers", while a name already ending in 's' stays as it is.
    if (plural && !name.empty() && name.back() != 's') {
        name += "s";
    }
    return name;
}

std::string DeviceType::GetInternetWanNameFromDevInfo(const std::string& device, const std::string& iface) {
    // Device "R1" with interface "Gi0/1" gives "Internet_R1_Gi0/1".
    return "Internet_" + device + "_" + iface;
}
