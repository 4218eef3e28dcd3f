// Automatic layouts of a map page, made by a graph-layout library: the whole
// page, the devices just added to it, a calculated path, a layer-2 page and
// the tree of sites on the overview site map. Plain model code, without a
// window; the layouts are not undo steps (maps/MapLayoutSteps.h records them
// as such).
//
// What every layout keeps: no device symbol or name over another, over a
// label or over a text, note or title box; no link drawn through a device
// other than its ends; labels owned by a device (and a switch's ports) move
// with it; the page grows to hold the result and is marked modified; the
// same page always gives the same layout. A layout the library cannot make
// leaves the page as it was; the reason is logged and kept in
// LastLayoutError.
#pragma once

#include <string>
#include <vector>

namespace canvas {
class CNetMap;
class CCompDevice;
} // namespace canvas

namespace chartroom {

// Places every live device of the page: linked devices by the shape of
// their graph (in ranks for trees and hierarchies, as a mesh otherwise),
// the devices of each site together inside it and the site drawn around
// them, devices without links in rows below. Rich-text boxes that reach
// into the page's top margin (titles) stay where they are and the devices
// go below them. Returns how many devices were placed.
int AutoLayoutMap(canvas::CNetMap& map);

// A layer-2 page: the same, each switch with its ports as one block.
int AutoLayoutL2(canvas::CNetMap& map);

// Places only the given devices (those just added): laid out among
// themselves and put beside what the page already shows (near the devices
// they link to), which does not move. Returns how many devices moved.
int AutoLayoutNewDevices(canvas::CNetMap& map, const std::vector<canvas::CCompDevice*>& devices);

// Places the given devices of a calculated path along its hops from source
// to destination, left to right; each branch is its devices' names in hop
// order. On a page that shows nothing else the path starts at the page's
// left edge; otherwise it goes beside what the page shows, which does not
// move. Returns how many devices moved.
int LayoutPathDevices(canvas::CNetMap& map, const std::vector<std::vector<std::string>>& branches,
                      const std::vector<canvas::CCompDevice*>& devices);

// The overview site map: every site below its parent, as a tree from the
// top down (a link between two sites runs from the child, its first end, to
// the parent). Devices standing in a site move with it. Returns how many
// sites were placed.
int LayoutSiteTree(canvas::CNetMap& map);

// Why the last layout of this thread failed; empty after one that did not.
const std::string& LastLayoutError();

} // namespace chartroom
