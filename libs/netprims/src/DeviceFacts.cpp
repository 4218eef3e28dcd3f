// The names of the operating systems the workspace tells apart. The parsers
// of what devices say of themselves live in ShowVersion.cpp,
// ShowInterfaces.cpp, ShowIpBrief.cpp and ShowVlan.cpp, OsOfConfig in ConfigOs.cpp.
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
