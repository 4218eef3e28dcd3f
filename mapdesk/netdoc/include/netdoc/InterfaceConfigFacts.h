// What a device's configuration says of its interfaces beyond addresses:
// the access lists applied to each, its multicast mode, and the dynamic
// routing protocols that run on it (from the interface's own lines and from
// the network statements of the routing sections).
#pragma once

#include "chartroom/ConfigBlocks.h"
#include "netprims/IpAddress.h"

#include <string>
#include <string_view>
#include <vector>

namespace netdoc {

enum class RoutingProtocol : int { None = 0, Ospf = 1, Eigrp = 2, Rip = 3, Isis = 4, Bgp = 5 };
// "OSPF", "EIGRP", "RIP", "ISIS", "BGP"; empty for None.
const char* RoutingProtocolName(RoutingProtocol protocol);

// Multicast modes of "ip pim ...": 1 sparse, 2 dense, 3 sparse-dense.
enum : int { kPimNone = 0, kPimSparse = 1, kPimDense = 2, kPimSparseDense = 3 };
// "sparse-mode", "dense-mode", "sparse-dense-mode"; empty for any other value.
std::string MulticastModeText(int mode);

class InterfaceConfigFacts {
public:
    struct Interface {
        std::string name;
        std::string aclIn;  // "ip access-group NAME in"
        std::string aclOut; // "ip access-group NAME out"
        int multicastMode = kPimNone;
        std::vector<RoutingProtocol> protocols; // "ip ospf 1 area 0", "ip router isis"
    };

    static InterfaceConfigFacts Parse(std::string_view config);

    // The interface block, names compared short or full without regard to case; null when none.
    const Interface* Find(std::string_view name) const;
    // The protocols the configuration starts ("router ospf 1"), each once, in order.
    const std::vector<RoutingProtocol>& DeviceProtocols() const { return m_deviceProtocols; }
    // The protocols running on an interface with the given primary address,
    // each once, in the order of DeviceProtocols.
    std::vector<RoutingProtocol> InterfaceProtocols(std::string_view name, const IpLocation& ip) const;

    // The top-level block whose first line begins with head ("router bgp")
    // with the indented lines under it, line ends as written; empty when none.
    static std::string Section(std::string_view config, std::string_view head);
    // Protocol names joined with ", ".
    static std::string Join(const std::vector<RoutingProtocol>& protocols);

private:
    chartroom::ConfigBlocks m_blocks;
    std::vector<Interface> m_interfaces;
    std::vector<RoutingProtocol> m_deviceProtocols;
};

} // namespace netdoc
