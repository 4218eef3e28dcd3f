// Device-type codes and the questions the program asks of a code: is it a real
// device, a network device, an end system, a WAN or LAN, a topology device.
#pragma once

#include <string>
#include <vector>

class DeviceType {
public:
    // Main types (a main type is also registered as a sub type of itself).
    enum : int {
        router = 1000,
        l3_switch = 1001,
        firewall = 1002,
        end_system = 1004,
        lan_segment = 1007,
        wan_cloud = 1008,
        lan_switch = 1009,
        dmvpn = 1010,
        unknown_device = 1021,
        mpls_cloud = 1024,
        ip_phone = 1027,
        call_manager = 1028,
        load_balancer = 1030,
        traced_address = 1036,
        internet_wan = 1037,
        wap = 1047,
        wlc = 1048,
        // Sub types of their own.
        ios_l3_switch = 2001,
        asa_firewall = 2002,
        lwap = 2010,
    };

    static bool isValidDevice(int type);
    static bool IsRealDevice(int type);
    static bool IsNetworkDevice(int type);
    static bool IsTopoDevice(int type);
    static bool IsEndSystemDevice(int type);
    static bool IsWanOrLan(int type);
    static bool IsMPLSCloud(int type);
    static bool IsLWAP(int type) { return type == lwap; }
    static int GetLWAPType() { return lwap; }
    static bool IsRouterClassType(int type);
    // Main types in the order menus and trees list them.
    static std::vector<int> GetMainDevTypes();
    static std::vector<int> GetMainTypesOfNetworkDevices();
    // Display name of a code ("Router", "L3 Switch", ...); "Unknown" for an unregistered code.
    static std::string Int2Str(int type, bool plural = false);
    static std::string toString(int type) { return Int2Str(type); }
    // Name of the internet node that stands for a boundary interface.
    static std::string GetInternetWanNameFromDevInfo(const std::string& device, const std::string& iface);
};
