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

// Lays the whole page out (chartroom::AutoLayoutMap) with every symbol,
// label and box it moved recorded in the bundle, so that undoing the bundle
// puts them back. Returns how many devices were placed.
int LayoutMapAsStep(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle);

// Lays only the given devices out (those a drop brought): in a grid of
// rows from where the first of them stands, linked ones next to each other
// (in the order of a walk along their links), each cell moved right until it
// is clear of the page's other devices, texts and sites. Every move is
// recorded in the bundle. Returns how many devices moved.
int LayoutNewDevices(canvas::CNetMap& map, const std::vector<canvas::CCompDevice*>& devices,
                     canvas::CXCmdMultiple& bundle);

} // namespace maps
