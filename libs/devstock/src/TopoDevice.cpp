// Questions about one device, interface or switch port.
#include "devstock/TopoDevice.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <cctype>

const QVDeviceTypeRegister* TopoDevice::getTypeRegister() const {
    return QVDeviceFactory::Instance()->GetRegister(subType);
}

// A subType of 0 counts as unset, so the test falls back to mainType; isLanOrWan and isEndSystem
// choose the same way.
bool TopoDevice::isRouter() const {
    return DeviceType::IsRouterClassType(subType ? subType : mainType);
}

// Looks at mainType alone, so a switch subType does not count here.
bool TopoDevice::isSwitch() const {
    return mainType == DeviceType::l3_switch || mainType == DeviceType::lan_switch;
}

bool TopoDevice::isLanOrWan() const {
    return DeviceType::IsWanOrLan(subType ? subType : mainType);
}

bool TopoDevice::isEndSystem() const {
    return DeviceType::IsEndSystemDevice(subType ? subType : mainType);
}

// Addresses come in interface order, the primary before its secondaries, with masks dropped and
// duplicates kept. Only the primary is checked for null.
std::vector<IpAddress> TopoDevice::getAllIps() const {
    std::vector<IpAddress> out;
    for (const auto& i : interfaces) {
        if (!i.ip.isNull()) {
            out.push_back(i.ip.unmaskedAddress());
        }
        for (const auto& s : i.secondaryIps) {
            out.push_back(s.unmaskedAddress());
        }
    }
    return out;
}

// True for a member of a channel group as well as for a port whose short name starts with "Po".
bool SwitchPort::isChannelPort() const {
    return channelGroup > 0 || InterfaceTypeCfg::Instance().getShortIfName(name).rfind("Po", 0) == 0;
}

std::string SwitchPort::getVlansString() const {
    if (mode == "access") {
        // VLAN 0 means none was set and reads as VLAN 1.
        return std::to_string(accessVlan ? accessVlan : 1);
    }
    if (mode == "trunk") {
        // An empty list stands for the full VLAN range.
        return trunkVlans.empty() ? "1-4094" : trunkVlans;
    }
    return {};
}

// The match is case-sensitive; any other value, even an empty one, gives "Auto".
std::string SwitchPort::getStrDuplex() const {
    if (duplex == "full") {
        return "Full";
    }
    if (duplex == "half") {
        return "Half";
    }
    return "Auto";
}

bool LinkEntry::touches(const std::string& device) const {
    auto eq = [](const std::string& a, const std::string& b) {
        // The sizes are compared first because std::equal reads as many characters of b as a has.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    return eq(device1, device) || eq(device2, device);
}

bool LinkEntry::touches(const std::string& device, const std::string& iface) const {
    const auto& cfg = InterfaceTypeCfg::Instance();
    auto eq = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    // Device and interface must match at the same end: for R1 Gi0/1 to R2 Gi0/2, asking for R1
    // with Gi0/2 gives false.
    return (eq(device1, device) && cfg.sameInterface(interface1, iface)) ||
           (eq(device2, device) && cfg.sameInterface(interface2, iface));
}

bool TopoInterface::isLoopback() const {
    // The full name, or the short one a configuration may use.
    const std::string full = InterfaceTypeCfg::Instance().getFullIfNameFromBkn(name);
    // Sized beforehand, as std::transform overwrites characters and does not append.
    std::string lower(full.size(), ' ');
    std::transform(full.begin(), full.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.rfind("loopback", 0) == 0;
}
