// The topology of the open workspace in memory: devices with their interfaces
// and switch ports, the links between them, LANs and end hosts, with the
// look-ups the program needs (by name without regard to case, by address).
#pragma once

#include "devstock/Layer2Tables.h"
#include "devstock/TopoDevice.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GlobalDevstock {
public:
    GlobalDevstock();
    ~GlobalDevstock();
    GlobalDevstock(const GlobalDevstock&) = delete;
    GlobalDevstock& operator=(const GlobalDevstock&) = delete;

    // Building (the workspace store and tests fill it, then the look-ups index themselves).
    bool AddDevice(const TopoDevice& device); // false for a duplicate name
    bool AddInterface(const TopoInterface& iface);
    bool AddSwitchPort(const SwitchPort& port);
    void AddLink(const LinkEntry& link);
    void Clear();
    void OnClose() { Clear(); }

    // Devices. An unknown name gives an invalid device (isValid false).
    TopoDevice FindDevice(const std::string& name, bool withInterfaces = false) const;
    TopoDevice GetDevice(const std::string& name) const { return FindDevice(name, false); }
    bool HasDevice(const std::string& name) const;
    int GetDeviceType(const std::string& name) const;     // sub type, 0 when unknown
    int GetDeviceMainType(const std::string& name) const; // 0 when unknown
    std::vector<TopoDevice> GetDevices() const;
    std::vector<TopoDevice> GetDevicesOfType(int mainType) const;
    std::vector<TopoDevice> FindDeviceObjects(const std::string& name) const;
    std::vector<TopoDevice> GetEndHosts() const;
    std::vector<TopoDevice> GetClouds() const;
    // Takes the editable fields of a known device (vendor, model, site,
    // management address, default gateway, description); false when unknown.
    bool UpdateDevice(const TopoDevice& device);
    // Takes an interface's description; false when the device or interface is unknown.
    bool UpdateInterfaceDescription(const std::string& device, const std::string& iface,
                                    const std::string& description);
    bool DeleteDevice(const std::string& name, int removeLinks = 1, int removeFiles = 0);
    // Deletes every device `doomed` accepts, with its links, indexing once; how many went.
    size_t DeleteDevicesWhere(const std::function<bool(const TopoDevice&)>& doomed);
    size_t DeviceCount() const;

    // Addresses.
    TopoDevice FindDeviceByIp(const IpAddress& ip) const;
    TopoDevice FindDeviceByIp(const std::string& ipText) const;
    // Every (device, interface) whose primary or secondary address is ipText.
    size_t FindDevicesByIp(std::vector<std::pair<TopoDevice, TopoInterface>>& out,
                           const std::string& ipText) const;
    // The interface that owns an address exactly, if any.
    std::optional<TopoInterface> FindInterfaceByIp(const IpAddress& ip) const;
    std::optional<TopoInterface> FindInterfaceByMac(const MacAddress& mac) const; // the first
    std::vector<TopoInterface> FindInterfacesByMac(const MacAddress& mac) const;  // all, in order added
    // Interfaces whose subnet holds ip (not /32 addresses), longest mask first.
    std::vector<TopoInterface> FindInterfacesOnSubnetOf(const IpAddress& ip) const;

    // Interfaces and switch ports (names short or full, without regard to case).
    std::vector<TopoInterface> GetInterfaces(const std::string& device) const;
    std::optional<TopoInterface> FindInterface(const std::string& device, const std::string& iface) const;
    TopoInterface GetInterface(const std::string& device, const std::string& iface) const;
    std::vector<SwitchPort> GetSwitchPorts(const std::string& device) const;
    SwitchPort FindSwitchPort(const std::string& device, const std::string& port) const;
    std::vector<std::string> GetLabelValues(const std::string& device, const std::string& iface,
                                            const std::string& label) const;

    // Links and neighbours.
    const std::vector<LinkEntry>& GetLinks() const { return m_links; }
    std::vector<std::string> GetNeighborDevices(const std::string& device, const std::string& iface = {},
                                                bool layer2 = false) const;
    std::vector<std::string> GetInterfaceNeighbors(const TopoInterface& iface, bool layer2 = false) const;
    // The neighbour's address on its interface that faces the given interface; null when none.
    IpLocation GetFacingLocation(const std::string& neighbor, const TopoInterface& iface) const;
    // Every interface with a primary or secondary address in the subnet.
    LanInfo GetLanInfo(const NetAddress& subnet) const;
    std::vector<NetAddress> GetLans() const; // every subnet an interface is in, ordered

    // The ARP, MAC, CDP and STP tables kept for the devices; a device that
    // leaves takes its tables with it.
    const Layer2Tables& GetLayer2Tables() const { return m_layer2; }
    Layer2Tables& GetLayer2Tables() { return m_layer2; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    std::vector<LinkEntry> m_links;
    Layer2Tables m_layer2;
};
