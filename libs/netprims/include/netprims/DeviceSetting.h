// Per-device and per-interface access settings that the workspace keeps
// alongside the topology: management address, vendor, model, SNMP choice.
#pragma once

#include "netprims/IpAddress.h"

#include <functional>
#include <string>

struct KOMP_Snmpv3 {
    std::string user;
    int securityLevel = 0; // 0 noAuthNoPriv, 1 authNoPriv, 2 authPriv
    int authProtocol = 0;  // 0 MD5, 1 SHA
    std::string authPassword;
    int privProtocol = 0; // 0 DES, 1 AES
    std::string privPassword;
    std::string context;
    bool operator==(const KOMP_Snmpv3&) const = default;
};

class DeviceSetting {
public:
    std::string hostName;
    int deviceType = 0;
    IpAddress manageIp;
    std::string vendor;
    std::string model;
    int telnetInfoId = 0;
    int enablePasswdId = 0;
    int snmpRoInfoId = 0;
    int applianceId = 0;
    int telnetProxyId = 0;
    int snmpVersion = 2;
    int snmpPort = 161;
    std::string driverId;      // the device driver assigned to the device; empty when none
    std::string snmpCommunity; // a secret: never printed, stored encrypted
    KOMP_Snmpv3 snmpV3;

    IpAddress getManageIpAddr() const { return manageIp; }
    int getApplianceID() const { return applianceId; }
    const std::string& getVendor() const { return vendor; }
    const std::string& getModel() const { return model; }
    int getSnmpVersion() const { return snmpVersion; }
    int getSNMPPort() const { return snmpPort; }
    const std::string& GetSnmpInfo() const { return snmpCommunity; }
    void SetSnmpV3(const KOMP_Snmpv3& v3) { snmpV3 = v3; }
    // Writes the non-secret fields as a small XML file (a map keeps one per device).
    bool saveFile(const std::string& path) const;
    // Reads a file written by saveFile. Only the fields such a file carries
    // are set, so the credentials a caller already holds stay as they are;
    // false (and nothing changed) for a missing, unreadable or malformed file.
    bool load(const std::string& path);
    bool operator==(const DeviceSetting&) const = default;
};

class InterfaceSetting {
public:
    std::string deviceName;
    std::string interfaceName;
    std::string description;
    IpLocation ip;
    MacAddress mac;
    int64_t bandwidthKbps = 0;
    bool shutdown = false;

    using Source =
        std::function<bool(const std::string& device, const std::string& iface, InterfaceSetting&)>;
    // The open workspace installs the lookup behind getInterfaceProperty.
    static void setSource(Source source);
    // Fills setting for the named interface of the open workspace; false when unknown.
    static bool getInterfaceProperty(void* noDatabase, const std::string& device, const std::string& iface,
                                     InterfaceSetting& setting, bool fullName);
};
