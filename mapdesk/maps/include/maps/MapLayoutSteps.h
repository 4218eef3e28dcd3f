// Layouts of a map page as undo steps: the layout library places the
// devices, and every symbol, label and box it moved is recorded in the
// caller's bundle, already done.
#pragma once

#include <vector>

namespace canvas {
class CNetMap;
class CCompDevice;
class CXCmdMultiple;
} // namespace canvas

namespace maps {

// Lays the whole page out with every symbol, label and box it moved
// recorded in the bundle, so that undoing the bundle puts them back: a
// layer-2 page as such (LayoutL2AsStep), the overview site map (or any page
// of sites without devices) as its tree of sites (LayoutSiteTreeAsStep),
// any other page by chartroom::AutoLayoutMap. Returns how many devices (or
// sites) were placed; 0 leaves the page and the bundle as they were.
int LayoutMapAsStep(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle);

// A layer-2 page: each switch with its ports (chartroom::AutoLayoutL2).
int LayoutL2AsStep(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle);

// The overview site map: sites below their parents (chartroom::LayoutSiteTree).
int LayoutSiteTreeAsStep(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle);

// Lays only the given devices out (those a drop or a diagram brought):
// among themselves by their links, where the first of them stands when that
// is free, else beside what the page shows and near what they link to; the
// page's other devices, texts and sites do not move
// (chartroom::AutoLayoutNewDevices). Every move is recorded in the bundle.
// Returns how many devices moved.
int LayoutNewDevices(canvas::CNetMap& map, const std::vector<canvas::CCompDevice*>& devices,
                     canvas::CXCmdMultiple& bundle);
inline int LayoutNewDevicesAsStep(canvas::CNetMap& map, const std::vector<canvas::CCompDevice*>& devices,
                                  canvas::CXCmdMultiple& bundle) {
    return LayoutNewDevices(map, devices, bundle);
}

} // namespace maps
