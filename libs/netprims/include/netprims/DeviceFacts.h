// What a device says of itself in its show output: its version (maker,
// model, serial number, software), its interfaces with their state and
// addresses ("show interfaces", "show ip interface brief") and its VLANs
// ("show vlan"), as the router, switch and firewall platforms print them.
#pragma once

#include "netprims/IpAddress.h"
#include "netprims/ShowTables.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The operating system a configuration or show output was written by.
enum class DeviceOs { Unknown, Ios, IosXe, NxOs, IosXr, Eos, Asa };
// "IOS", "IOS-XE", "NX-OS", "IOS-XR", "EOS", "ASA"; empty for Unknown.
const char* DeviceOsName(DeviceOs os);

// "show version".
struct VersionInfo {
    DeviceOs os = DeviceOs::Unknown;
    std::string vendor;   // the maker as the workspace names it ("Cisco", "Arista")
    std::string model;    // "C9300-48P", "N9K-C93180YC-EX", "DCS-7050SX-64", "ASA5516"
    std::string serial;   // the chassis serial number
    std::string software; // the version string ("17.3.4a", "9.3(8)", "7.3.2", "4.27.1F")
    std::string hostname; // when the output names it ("R1 uptime is ...")
    std::string uptime;   // as printed
    MacAddress mac;       // the system's base MAC address, when printed (EOS, IOS-XE switches)
};

// One interface of "show interfaces" or "show ip interface brief".
struct InterfaceStatus {
    std::string name;     // as printed
    std::string status;   // "up", "down", "administratively down", "disabled"...
    std::string protocol; // line protocol: "up", "down"; empty when not printed
    IpLocation ip;        // null when unassigned (brief tables give no mask: length 32)
    MacAddress mac;       // "show interfaces" only
    std::string description;
    int64_t bandwidthKbps = 0;
    int mtu = 0;
    std::string vrf; // from the brief tables that name it (NX-OS, IOS-XR); empty otherwise
};

// One VLAN of "show vlan [brief]" or a configuration's "vlan N" / " name X".
struct VlanEntry {
    int id = 0;
    std::string name;
    std::string status;             // "active", "act/lshut", "suspended"; empty from a configuration
    std::vector<std::string> ports; // access ports as printed
};

namespace DeviceFacts {
ParseResult<VersionInfo> parseShowVersion(std::string_view text); // one entry, or none when unreadable
ParseResult<InterfaceStatus> parseShowInterfaces(std::string_view text);
ParseResult<InterfaceStatus> parseIpInterfaceBrief(std::string_view text);
ParseResult<VlanEntry> parseShowVlan(std::string_view text);
// The operating system a configuration's text shows it was written by.
DeviceOs OsOfConfig(std::string_view configText);
} // namespace DeviceFacts
