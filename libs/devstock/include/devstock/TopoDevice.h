// The workspace's records of devices, interfaces, switch ports, links and LANs:
// plain values that the topology (GlobalDevstock) hands out as copies.
#pragma once

#include "netprims/IpAddress.h"

#include <cstdint>
#include <string>
#include <vector>

class QVDeviceTypeRegister;

class TopoInterface {
public:
    std::string deviceName;
    std::string name; // full name, as the configuration writes it
    std::string description;
    IpLocation ip; // primary address; null for an interface without one
    std::vector<IpLocation> secondaryIps;
    MacAddress mac;
    int64_t bandwidthKbps = 0;
    bool shutdown = false;

    bool isValid() const { return !deviceName.empty() && !name.empty(); }
    bool isShutDown() const { return shutdown; }
    bool doesShutdown() const { return shutdown; }
    IpLocation getPrimaryIp() const { return ip; }
    bool isDuplicateIpDisable() const { return false; }
    // A loopback interface ("Loopback0", "Lo1"): it faces no neighbour.
    bool isLoopback() const;
    bool operator==(const TopoInterface&) const = default;
};

class SwitchPort {
public:
    std::string deviceName;
    std::string name; // full name
    std::string mode; // "access", "trunk" or "" (routed)
    int accessVlan = 0;
    std::string trunkVlans;
    std::string duplex; // "", "full", "half", "auto"
    int channelGroup = 0;
    bool connectsEndHost = false; // an end system was learned on the port

    bool isValid() const { return !deviceName.empty() && !name.empty(); }
    bool isChannelPort() const;
    bool isSubIf() const { return name.find('.') != std::string::npos; }
    bool isLanPort() const { return mode == "access" || connectsEndHost; }
    std::string getVlansString() const;
    std::string getStrDuplex() const;
    bool operator==(const SwitchPort&) const = default;
};

class TopoDevice {
public:
    std::string name;
    int mainType = 0;
    int subType = 0;
    std::string vendor;
    std::string model;
    std::string site;
    IpAddress manageIp;
    IpAddress defaultGateway; // end systems and layer-2 switches
    std::string configFileName;
    std::string description;               // the engineer's own note on the device
    std::vector<TopoInterface> interfaces; // filled when asked for

    bool isValid() const { return !name.empty() && subType != 0; }
    int getMainType() const { return mainType; }
    int getSubType() const { return subType; }
    const std::string& getName() const { return name; }
    const QVDeviceTypeRegister* getTypeRegister() const;
    bool isRouter() const; // forwards by a route table (router, layer-3 switch, firewall)
    bool isSwitch() const; // layer-2 or layer-3 switch
    bool isLanOrWan() const;
    bool isEndSystem() const;
    bool isSNMPConfigFile() const { return false; }
    bool isConfigedNetflow() const { return false; }
    const std::string& getConfigFileName() const { return configFileName; }
    IpAddress getManageIP() const { return manageIp; }
    std::vector<IpAddress> getAllIps() const;
    bool operator==(const TopoDevice& other) const { return name == other.name && subType == other.subType; }
};

// One link between two device interfaces; layer 3 from a shared subnet, layer 2 from CDP.
struct LinkEntry {
    enum class Kind { L3 = 3, L2 = 2 };
    Kind kind = Kind::L3;
    std::string device1, interface1, device2, interface2;
    NetAddress subnet; // layer-3 links only
    bool operator==(const LinkEntry&) const = default;
    bool touches(const std::string& device) const;
    bool touches(const std::string& device, const std::string& iface) const;
};

// A broadcast segment: one subnet and every interface that sits in it.
struct LanMember {
    std::string deviceName;
    std::string interfaceName;
    IpAddress ip;
};
class LanInfo {
public:
    NetAddress subnet;
    std::vector<LanMember> members;
    bool isValid() const { return !members.empty(); }
    // The name the topology gives the LAN's device: its subnet, "10.1.1.0/24".
    std::string getName() const { return subnet.textForm(); }
};
