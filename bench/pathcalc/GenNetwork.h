// A generated IOS-style network for the path benchmark: a WAN ring of one
// router per site with chords; at each site two cores that summarise the
// site, two distribution pairs and access routers with their LANs, all links
// of equal OSPF cost, so that equal-cost splits are everywhere. One static
// loop, one recursive static route and one WAN router without the route to
// one site are planted on purpose, and one ARP entry is left out.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pathbench {

struct Pair {
    std::string src, dst;
};

// Writes "<host>.config", "<host>.route.txt" and "<host>.arp.txt" of every
// router into dir and returns the 200 address pairs to trace.
std::vector<Pair> WriteNetwork(int routers, const std::filesystem::path& dir);

} // namespace pathbench
