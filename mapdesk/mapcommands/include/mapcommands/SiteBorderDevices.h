// The border devices of an overview map's sites: each link between two site
// objects stands for the workspace links that join devices of the two sites.
// Showing them draws those devices inside their site objects (each device
// remembers its site object as its parent) with the device links between
// them, in place of the site link; hiding them folds every such pair (and
// every cloud between them) back into one link between the two sites.
#pragma once

#include <string>

class GlobalDevstock;
class SiteManager;

namespace canvas {
class CNetMap;
class CXCmdMultiple;
} // namespace canvas

namespace mapcommands {

class SiteBorderDevices {
public:
    // 0 the map has no site object, 2 border devices are shown, 1 they can
    // be shown.
    static int MenuType(const canvas::CNetMap& map);

    // Replaces each site link whose sites the workspace links join by the
    // devices that carry it and their links, as steps of the bundle; a link
    // whose devices cannot be placed (unknown to the workspace, or drawn
    // elsewhere on the map already) stays. Devices that meet over a WAN or
    // LAN segment are joined through the segment's cloud object, placed
    // midway between them, or directly when the segment is drawn as a link.
    // Site objects too small for their devices grow about their centre.
    // The devices write their names, and the new links their ports (short
    // names), in a small bold Arial, the ports without a box behind them.
    // Returns the links replaced. A map without links between site objects
    // has nothing to show: the engineer is told so and the map stays.
    static int Show(canvas::CNetMap& map, const GlobalDevstock& topo, SiteManager& sites,
                    canvas::CXCmdMultiple& bundle);

    // Deletes the border devices with their links and joins each two sites
    // they linked by one site link, as steps of the bundle. Returns the site
    // links added.
    static int Hide(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle);

    static constexpr const char* kShowText = "Show All Border Devices";
    static constexpr const char* kHideText = "Hide All Border Devices";
    static constexpr const char* kNoSiteLinks =
        "This map has no links between sites to show border devices for.";

    // Whether a link joins two site objects of the map.
    static bool HasSiteLinks(const canvas::CNetMap& map);
};

} // namespace mapcommands
