// Unknown devices on a LAN: the addresses that the ARP tables of the
// routers and switches on a LAN hold in the LAN's subnet but that no
// workspace device owns, and how they join a map: as unknown devices named
// by their address, around the LAN's symbol (or the device's) and linked to
// it. Nothing here needs a window.
#pragma once

#include "netprims/IpAddress.h"

#include <string>
#include <vector>

class GlobalDevstock;
namespace canvas {
class CNetMap;
class CCompDevice;
class CXCmdMultiple;
} // namespace canvas

namespace chartroom {

struct UnknownOnLan {
    NetAddress lan;
    IpAddress address;
    // The device whose ARP table holds the address, and the interface it learned it on.
    std::string seenBy, seenOn;
};

// The LANs of a map symbol: a LAN's subnet (its name, "10.1.1.0/24"), or
// the subnets of a workspace device's addressed interfaces that are up.
std::vector<NetAddress> LansOfSymbol(const GlobalDevstock& topo, const canvas::CCompDevice& symbol);

// The addresses in the subnet that the ARP tables of the devices on it hold
// and that no workspace device owns, once each, in address order.
std::vector<UnknownOnLan> FindUnknownOnLan(const GlobalDevstock& topo, const NetAddress& lan);

// Puts each address the map does not show yet onto it as an unknown device
// around the symbol, linked to it (a LAN's symbol without a port, a device
// through its interface on the address's subnet); each addition goes into
// the bundle. Returns how many devices were added.
int AddUnknownOnLan(canvas::CNetMap& map, const GlobalDevstock& topo, const canvas::CCompDevice& symbol,
                    const std::vector<UnknownOnLan>& unknown, canvas::CXCmdMultiple& bundle);

} // namespace chartroom
