// The open maps of sites brought up to date after a site was split: the
// split command sends each open map view the rebuild request below, and a
// view that is a map of sites showing the split site's object (the overview
// site map, or a page of sites without devices of their own) gets an object
// for every new site beside it, the split site's count of devices as it now
// is, the border devices that left the site moved into their new site's
// object, and its site links recomputed as the page was first drawn: on the
// overview every site joined to its parent and the tree laid out again, on
// another page of sites one link for each two sites that the workspace's
// links join. Each page changes as one undo step of its own.
#pragma once

#include "win32/Win32Types.h"

#include <string>
#include <vector>

namespace mapcommands {

// wParam 0, lParam a SiteRebuildRequest; the view returns 1 when its page
// changed, 0 otherwise.
constexpr UINT kMsgRebuildSiteTopology = 0x6A1;

struct SiteRebuildRequest {
    std::string site;              // the site that was split
    std::vector<std::string> made; // the sites cut off it
};

class SiteTopologyRebuild {
public:
    // Sends the request to every open map view; returns how many changed.
    static int RebuildOpenMaps(const std::string& site, const std::vector<std::string>& made);
};

} // namespace mapcommands
