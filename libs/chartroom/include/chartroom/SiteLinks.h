// Which sites of a drawing are joined: two sites get one link when the
// workspace topology links a device of one to a device of the other.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct LinkEntry;

namespace chartroom {

// siteDevices[i] holds the device names of site i (with those of the sites
// below it). Returns each pair of site indexes (lower first) that a topology
// link joins, once, in ascending order; device names compare without case.
// A link whose two ends lie in the same site joins nothing.
std::vector<std::pair<std::size_t, std::size_t>>
LinkedSitePairs(const std::vector<std::vector<std::string>>& siteDevices,
                const std::vector<LinkEntry>& links);

} // namespace chartroom
