// The pieces of the configuration reader that live in files of their own:
// static routes of every platform's form, and the clues to the operating
// system that wrote a configuration. Private to netprims.
#pragma once

#include "netprims/DeviceConfig.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace configparts {

using Words = std::vector<std::string_view>;

// A line read as a static route: the route, or a reason it cannot be read;
// neither when the line is a static-route setting that is no route
// ("ip route static bfd ...", a DHCP-learnt default route).
struct RouteLine {
    std::optional<StaticRoute> route;
    std::string problem;
};

// "ip route [vrf V] NET MASK|NET/LEN ..." (IOS, IOS-XE, NX-OS, EOS); vrf is
// the table of an enclosing NX-OS "vrf context", a "vrf V" in the line wins.
RouteLine IpRouteLine(const Words& w, std::string_view vrf);
// "NET/LEN [vrf V] [INTERFACE] [NEXTHOP] [DISTANCE] ..." inside an IOS-XR
// "router static" address family.
RouteLine XrStaticRouteLine(const Words& w, std::string_view vrf);
// "route NAMEIF NET MASK GATEWAY [DISTANCE] ..." of an ASA, where the network
// and the gateway may be names of "name" lines.
RouteLine AsaRouteLine(const Words& w, const std::map<std::string, IpAddress>& names);

// The address and mask of two words ("10.0.0.1", "255.255.255.0"), or of one
// in prefix form ("10.0.0.1/30") when mask is empty.
std::optional<IpLocation> LocationOf(std::string_view address, std::string_view mask = {});

// What the lines of a configuration tell of the system that wrote it; fed
// line by line, so that the reader learns it in the same pass.
class OsClues {
public:
    void See(std::string_view raw);
    DeviceOs Verdict() const;

private:
    void SeeVersion(std::string_view version);

    bool m_xr = false, m_asa = false, m_eos = false, m_nxos = false;
    int m_versionMajor = 0; // of an IOS-style "version 15.7"
};

} // namespace configparts
