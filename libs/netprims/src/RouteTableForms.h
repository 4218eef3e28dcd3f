// The line forms a route table is printed in, one reader per form: the classic
// entry line ("O IA  10.5.0.0/16 [110/20] via ..."), its tail, and the NX-OS
// path line under its prefix ("*via 10.1.1.1, Eth1/1, [1/0], 2d03h, static").
// The walker in RouteTable.cpp tells the forms apart and keeps what lines share.
#pragma once

#include "netprims/ShowTables.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace routeforms {

// Why a line could not be read; nullptr when it was.
using Fault = const char*;

// The fault of a name the firewall printed in place of an address and the map lacks;
// the name itself is in Addresses::missing(). Faults are told apart by address, so
// this is one array for the whole program (each use of a pointer to a literal may
// point at a copy of its own).
inline constexpr char kUnknownName[] = "named address not known: ";

// Addresses as a table prints them: dotted, or (with the firewalls' names
// feature) a name in their place, looked up in the names the caller knows.
class Addresses {
public:
    explicit Addresses(const std::map<std::string, IpAddress>* names) : m_names(names) {}
    bool knows(std::string_view name) const;
    // The name's address; nullopt, remembered in missing(), when it is not known.
    std::optional<IpAddress> ofName(std::string_view name);
    std::string_view missing() const { return m_missing; }

private:
    const std::map<std::string, IpAddress>* m_names;
    std::string_view m_missing;
};

// "00:10:00", "1:02:03", "1d02h", "2w3d", "1y2w", "5d", "never": how long a route has been there.
bool isAge(std::string_view word);

// The code and prefix of an entry line ("B E  10.2.0.0/16", "S  branch-net 255.255.0.0");
// tail is what follows the prefix. subnettedLen is the length an "is subnetted"
// header gave to prefixes printed without one (-1 for none).
Fault readCodeAndPrefix(std::string_view line, int subnettedLen, Addresses& addresses, RouteEntry& e,
                        std::string_view& tail);

// What follows the prefix: "[ad/metric] via a.b.c.d, age, Interface", "is directly
// connected, Interface", "is a summary, age, Null0", "connected by VPN, Interface",
// "[ad/metric], age, Interface". bareVia admits "via ..." without "[ad/metric]",
// as equal-cost continuation lines print it.
Fault readRouteTail(std::string_view tail, Addresses& addresses, RouteEntry& e, bool bareVia);

// NX-OS: "10.2.0.0/16, ubest/mbest: 2/0[, attached]" heads the paths of a prefix.
bool isNxosPrefixLine(std::string_view line);
std::optional<NetAddress> nxosPrefix(std::string_view line);
// The count of unicast paths the prefix line announces ("ubest"); -1 when unreadable.
int nxosUnicastPaths(std::string_view line);

// NX-OS: "*via ...", "**via ..." or "via ..." under the prefix line.
bool isNxosPathLine(std::string_view line);
// Reads a path into e (prefix already set); bestUnicast tells a "*via" path, the
// only kind that forwards unicast traffic.
Fault readNxosPath(std::string_view line, RouteEntry& e, bool& bestUnicast);

// The code the rest of the program knows for an NX-OS protocol word and its detail
// ("ospf-1" with "inter" is "O IA", "direct" is "C"); other words as printed.
std::string codeOfProtocol(std::string_view protocol, std::string_view detail);

} // namespace routeforms
