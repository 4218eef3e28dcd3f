// The compiled tables of the path engine: plain arrays indexed by integer ids
// and hash maps from addresses and prefixes to those ids.
#pragma once

#include "FlatMap.h"
#include "pathpanel/PathEngine.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace pathindex {

struct Device {
    std::string name;
    bool router = false;
    bool hasTable = false;
    uint32_t defaultGateway = 0;
    uint32_t manageIp = 0;
    uint64_t prefixLengths = 0; // bit n: the table holds a prefix of length n
};

struct Interface {
    uint32_t device = 0;
    std::string name;
    uint32_t ip = 0; // 0 when none
    int maskLength = -1;
    bool hasSubnet() const { return ip != 0 && maskLength >= 0 && maskLength < 32; }
    bool holds(uint32_t a) const {
        const uint32_t mask = maskLength == 0 ? 0u : ~0u << (32 - maskLength);
        return hasSubnet() && (a & mask) == (ip & mask);
    }
};

enum class HopKind : uint8_t {
    Gateway,    // to a neighbour's address (resolved at compile time)
    Connected,  // onto a connected subnet: the neighbour is the destination's owner
    Discard,    // Null0
    Unresolved, // a recursive next hop without a route in the device's own table
};

struct NextHop {
    HopKind kind = HopKind::Gateway;
    uint32_t outInterface = PathEngine::kNone;
    uint32_t gateway = 0;
    uint32_t neighborInterface = PathEngine::kNone; // Gateway only
    uint32_t neighborDevice = PathEngine::kNone;    // the neighbour interface's device
    uint32_t route = PathEngine::kNone;
};

// What the walk reads of a device on every hop, packed.
struct DeviceHot {
    uint64_t prefixLengths = 0;
    bool router = false;
    bool hasTable = false;
};

// Once compiled, the prefix index gives a prefix's next hops directly: the
// first one and their count, or (count 0) the group that lists them.
constexpr uint32_t kCountBits = 4;
constexpr uint32_t kCountMask = (1u << kCountBits) - 1;

// A route as its table printed it, its texts kept once for all routes.
struct RouteRec {
    uint32_t network = 0;
    uint32_t nextHop = 0;
    int32_t distance = 0;
    int32_t metric = 0;
    uint32_t code = 0;         // into Index::texts
    uint32_t outInterface = 0; // into Index::texts
    uint8_t length = 0;
};

struct Group {
    uint32_t first = 0, count = 0; // into nextHops
};

inline uint32_t MaskOf(int len) {
    return len <= 0 ? 0u : len >= 32 ? ~0u : ~0u << (32 - len);
}
inline uint64_t PrefixKey(uint32_t device, int len, uint32_t network) {
    return (uint64_t(device) << 38) | (uint64_t(len) << 32) | network;
}
inline uint64_t ArpKey(uint32_t device, uint32_t ip) {
    return (uint64_t(device) << 32) | ip;
}
inline uint64_t SubnetKey(int len, uint32_t network) {
    return (uint64_t(len) << 32) | network;
}

} // namespace pathindex

struct PathEngine::Index {
    std::vector<pathindex::Device> devices;
    std::vector<pathindex::Interface> interfaces;
    std::vector<pathindex::RouteRec> routes;
    std::vector<std::string> texts; // route codes and interface names
    std::vector<pathindex::Group> groups;
    std::vector<pathindex::NextHop> nextHops;
    std::unordered_map<std::string, uint32_t> deviceByName; // lower case

    pathindex::FlatMap owner;    // address -> interface
    pathindex::FlatMap prefixes; // (device, length, network) -> group
    pathindex::FlatMap arp;      // (device, address) -> the interface its ARP entry's MAC names
    pathindex::FlatMap subnets;  // (length, network) -> the first router interface on it
    uint64_t subnetLengths = 0;

    std::vector<pathindex::DeviceHot> hot; // per device

    // The longest-prefix match of the device's table: the prefix index's
    // value, kNone when no prefix holds a. The probes of all lengths are
    // started together, then read longest first.
    uint32_t LookupValue(uint32_t device, uint32_t a) const {
        uint64_t keys[33];
        int n = 0;
        for (uint64_t lengths = hot[device].prefixLengths; lengths; ++n) {
            const int len = 63 - __builtin_clzll(lengths);
            lengths &= ~(1ull << len);
            keys[n] = pathindex::PrefixKey(device, len, a & pathindex::MaskOf(len));
            prefixes.Prefetch(keys[n]);
        }
        for (int i = 0; i < n; ++i) {
            const uint32_t v = prefixes.Find(keys[i]);
            if (v != pathindex::FlatMap::kMissing)
                return v;
        }
        return kNone;
    }
    // The next hops of the longest-prefix match; false when none holds a.
    bool LookupHops(uint32_t device, uint32_t a, uint32_t& first, uint32_t& count) const {
        const uint32_t v = LookupValue(device, a);
        if (v == kNone)
            return false;
        count = v & pathindex::kCountMask;
        first = v >> pathindex::kCountBits;
        if (count == 0) {
            count = groups[first].count;
            first = groups[first].first;
        }
        return true;
    }
    uint32_t OwnerInterface(uint32_t a) const { return owner.Find(a); }
    uint32_t OwnerDevice(uint32_t a) const {
        const uint32_t i = owner.Find(a);
        return i == kNone ? kNone : interfaces[i].device;
    }
    // The interface an address of the device's ARP table, else of the
    // workspace, belongs to.
    uint32_t Neighbor(uint32_t device, uint32_t a) const {
        const uint32_t byArp = arp.Find(pathindex::ArpKey(device, a));
        return byArp != kNone ? byArp : owner.Find(a);
    }
};
