// A device configuration read block by block: a line at the start of the
// line opens a block ("interface ...", "router ...") and the indented lines
// under it belong to it. What is kept: per interface the access lists it
// applies, its multicast mode, its VRF, its speed setting, its first address
// and the routing protocols its own lines run; per routing section its
// protocol, process and network statements; the SNMP location and contact.
// Keywords are read without regard to case. Secret lines are never kept.
#pragma once

#include "netprims/IpAddress.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace chartroom {

// A protocol started by a line of an interface or by a routing section:
// the protocol word in lower case ("ospf", "eigrp", "rip", "isis", "bgp";
// "ospfv3" reads as "ospf") and the process that follows it, if any.
struct ConfigProtocol {
    std::string protocol;
    std::string process;
    // "ospf 1", or the protocol alone without a process.
    std::string Name() const { return process.empty() ? protocol : protocol + " " + process; }
    bool operator==(const ConfigProtocol&) const = default;
};

struct ConfigInterface {
    std::string name;    // as the first "interface" line writes it
    std::string inAcl;   // "ip access-group X in"
    std::string outAcl;  // "ip access-group X out"
    std::string pimMode; // "sparse-mode", "dense-mode", "sparse-dense-mode" or empty
    std::string vrf;     // "vrf forwarding X", "ip vrf forwarding X", "vrf member X"
    std::string speed;   // "speed X" as configured ("100", "auto"); empty when not set
    IpLocation ip;       // the first "ip address A M"
    // "ip ospf 1 area 0" (ospf 1), "ip router isis" (isis), each once, in order.
    std::vector<ConfigProtocol> protocols;
};

// "network A [W]" of a routing section: the addresses it names. A mask in
// place of the wildcard ("255.255.0.0") is read as the mask; without either
// the address's class decides.
struct ConfigNetwork {
    std::uint32_t address = 0;
    std::uint32_t wildcard = 0; // bits that may differ
    bool Covers(const IpAddress& ip) const;
};

struct ConfigRouter {
    ConfigProtocol protocol;
    std::vector<ConfigNetwork> networks;
    // Whether the network statements name the interfaces the protocol runs
    // on (not those of BGP and IS-IS, which announce or do not use them).
    bool RunsOnNetworks() const;
};

class ConfigBlocks {
public:
    static ConfigBlocks Parse(std::string_view config);

    // Every interface block in the order of first appearance; a block that
    // is opened again continues the first.
    const std::vector<ConfigInterface>& Interfaces() const { return m_interfaces; }
    // An interface block by name, short or full, without regard to case; null when none.
    const ConfigInterface* FindInterface(std::string_view name) const;
    // The routing sections in their order (a process opened twice is listed twice).
    const std::vector<ConfigRouter>& Routers() const { return m_routers; }
    // The routing sections whose network statements cover the address, in order.
    std::vector<const ConfigRouter*> RoutersCovering(const IpAddress& ip) const;
    const std::string& Location() const { return m_location; }
    const std::string& Contact() const { return m_contact; }
    // The software version the configuration was written by ("version 17.9").
    const std::string& Version() const { return m_version; }

    // Whether a protocol word is one of the dynamic routing protocols.
    static bool IsRoutingProtocol(std::string_view word);
    // The top-level block whose first line begins with head ("router bgp",
    // without regard to case) with the indented lines under it, line ends as
    // written; empty when none.
    static std::string Section(std::string_view config, std::string_view head);

private:
    std::vector<ConfigInterface> m_interfaces;
    std::map<std::string, size_t> m_interfaceIndex; // by upper-case full name
    std::vector<ConfigRouter> m_routers;
    std::string m_location;
    std::string m_contact;
    std::string m_version;
};

} // namespace chartroom
