// Placeholder until the show-version, interfaces and VLAN parsers land.
#include "netprims/DeviceFacts.h"

const char* DeviceOsName(DeviceOs os) {
    switch (os) {
    case DeviceOs::Ios:
        return "IOS";
    case DeviceOs::IosXe:
        return "IOS-XE";
    case DeviceOs::NxOs:
        return "NX-OS";
    case DeviceOs::IosXr:
        return "IOS-XR";
    case DeviceOs::Eos:
        return "EOS";
    case DeviceOs::Asa:
        return "ASA";
    case DeviceOs::Unknown:
        break;
    }
    return "";
}

namespace DeviceFacts {
ParseResult<VersionInfo> parseShowVersion(std::string_view) {
    return {};
}
ParseResult<InterfaceStatus> parseShowInterfaces(std::string_view) {
    return {};
}
ParseResult<InterfaceStatus> parseIpInterfaceBrief(std::string_view) {
    return {};
}
ParseResult<VlanEntry> parseShowVlan(std::string_view) {
    return {};
}
DeviceOs OsOfConfig(std::string_view) {
    return DeviceOs::Unknown;
}
} // namespace DeviceFacts
