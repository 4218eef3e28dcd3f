// Site pairs joined by the workspace topology's links.
#include "chartroom/SiteLinks.h"

#include "corelib/StrFormat.h"
#include "devstock/TopoDevice.h"

#include <algorithm>
#include <map>
#include <set>

namespace chartroom {

// Maps each device name, in upper case, to the indexes of the sites that hold it, then looks up
// both ends of every link and pairs the sites found there.
std::vector<std::pair<std::size_t, std::size_t>>
LinkedSitePairs(const std::vector<std::vector<std::string>>& siteDevices,
                const std::vector<LinkEntry>& links) {
    // A device may sit in more than one of the sites drawn.
    std::map<std::string, std::set<std::size_t>> sitesOf;
    for (std::size_t i = 0; i < siteDevices.size(); ++i)
        for (const std::string& device : siteDevices[i])
            sitesOf[StlHelper::toUpper(device)].insert(i);
    // The smaller index goes first and the set drops repeats, so links from site 2 to 0 and from 0
    // to 2 give one pair (0, 2).
    std::set<std::pair<std::size_t, std::size_t>> pairs;
    for (const LinkEntry& link : links) {
        const auto a = sitesOf.find(StlHelper::toUpper(link.device1));
        const auto b = sitesOf.find(StlHelper::toUpper(link.device2));
        // A link with an end outside the drawn sites joins nothing.
        if (a == sitesOf.end() || b == sitesOf.end())
            continue;
        for (std::size_t i : a->second)
            for (std::size_t j : b->second)
                if (i != j)
                    pairs.emplace(std::min(i, j), std::max(i, j));
    }
    return {pairs.begin(), pairs.end()};
}

} // namespace chartroom
