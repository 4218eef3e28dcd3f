// The internet boundary interfaces of the workspace: the interfaces at which
// the engineer's network meets the internet, each with its device, address
// and description. Kept in the workspace database; one entry per device and
// interface.
#pragma once

#include "netprims/IpAddress.h"

#include <cstdint>
#include <set>
#include <string>
#include <tuple>

// One interface of one device, as the pick dialog names it.
struct InterfaceRef {
    std::string deviceName;
    int subType = 0;
    std::string interfaceName;
    IpLocation ip;
    bool operator<(const InterfaceRef& o) const {
        return std::tie(deviceName, interfaceName) < std::tie(o.deviceName, o.interfaceName);
    }
};

struct BoundInterface {
    std::string deviceName;
    int subType = 0;
    std::string interfaceName;
    IpLocation ip;
    std::uintptr_t tag = 0; // the store's row; 0 in an entry not stored yet
    std::string description;

    BoundInterface() = default;
    explicit BoundInterface(const InterfaceRef& ref)
        : deviceName(ref.deviceName), subType(ref.subType), interfaceName(ref.interfaceName), ip(ref.ip) {}
    InterfaceRef Ref() const { return {deviceName, subType, interfaceName, ip}; }
    // Device and interface name identify an entry.
    bool operator<(const BoundInterface& o) const {
        return std::tie(deviceName, interfaceName) < std::tie(o.deviceName, o.interfaceName);
    }
};

class BoundInterfaceTable {
public:
    explicit BoundInterfaceTable(std::set<BoundInterface> entries = {}) : m_entries(std::move(entries)) {}
    const std::set<BoundInterface>& GetAllEntries() const { return m_entries; }
    bool Contains(const BoundInterface& entry) const { return m_entries.count(entry) > 0; }

private:
    std::set<BoundInterface> m_entries;
};

class InternetInterfaceManager {
public:
    static InternetInterfaceManager* Instance();
    // The stored table; empty (and QVLastError set) when it cannot be read.
    BoundInterfaceTable GetInternetInterfaceTable();
    // All or nothing, in one transaction. Adding an entry that is stored
    // already, or deleting one that is not, fails; on false QVLastError
    // holds the reason.
    bool AddInterfaces(const std::set<BoundInterface>& entries);
    bool DeleteInterfaces(const std::set<BoundInterface>& entries);
};
