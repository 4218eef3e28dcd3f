// A page's selection dragged out of the page: the drag item records another
// page (or any reader of the drag text) receives. Plain model code.
#pragma once

#include "maps/DragItems.h"

#include <list>
#include <string>
#include <vector>

class GlobalDevstock;
namespace canvas {
class CCompBase;
}

namespace maps {

// One record per object, in selection order: a device symbol as a workspace
// object (type 6712) of its device kind (the workspace's types when it knows
// the device, else the symbol's) under its workspace name; a site object as
// a site and a device-group object as a device group. Links, switch ports,
// texts and the rest are not dragged, nor is a name with a carriage return
// (it would cut the text). Ids are 0: a reader finds each object by name.
std::vector<DragItemRecord> MapDragRecords(const std::list<canvas::CCompBase*>& objects,
                                           const GlobalDevstock* topo);
// The records as the drag text; empty when nothing is dragged.
std::string MapDragText(const std::list<canvas::CCompBase*>& objects, const GlobalDevstock* topo);

} // namespace maps
