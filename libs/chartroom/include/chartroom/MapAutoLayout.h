// Automatic layout of a whole map page: the devices are arranged by the graph
// their links form, so that an engineer can read the network at a glance.
// Plain model code, without a window; the layout is not an undo step.
#pragma once

namespace canvas {
class CNetMap;
}

namespace chartroom {

// Places every live device of the map (switch ports stay with their switch):
// each connected group of devices in layers from its best-connected device,
// the groups side by side, devices without links in rows below them. Cells
// leave room for the symbol and its name, so no two symbols overlap; labels
// owned by a device move with it; the page grows to hold the result and is
// marked modified. The same map always gives the same layout. Returns how
// many devices were placed. Rich-text boxes that reach into the page's top
// margin (titles) stay where they are and the devices go below them.
int AutoLayoutMap(canvas::CNetMap& map);

} // namespace chartroom
