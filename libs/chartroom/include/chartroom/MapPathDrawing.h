// Drawing a calculated path onto a page: the devices it crosses that the
// page lacks, one curve per branch over them, and the path object that
// names the path and lists its branches, all as steps of one undo bundle.
#pragma once

#include "canvas/CDrawObject.h"

#include <QColor>

#include <string>
#include <vector>

class GlobalDevstock;
class PathEntity;
class RoutingPath;
namespace canvas {
class CNetMap;
class CCompPathlet;
class CPathLinkBezier;
class CXCmdMultiple;
struct PathHopData;
} // namespace canvas

namespace chartroom {

// The colour of a branch: the paths of a page take their turns in a palette
// of strong colours, and so do the branches of one path.
QColor PathBranchColor(int pathIndex, int branch);

// The hops of a routing path as the page keeps them, and a drawn branch as
// a routing path again.
std::vector<canvas::PathHopData> PathHopsOf(const RoutingPath& path);
RoutingPath RoutingPathOf(const canvas::CPathLinkBezier& link);

// Draws the path. Devices of the path that the page does not show are drawn
// and linked as the workspace links them, laid out along the path's hops
// from source to destination, left to right, clear of what the page shows;
// a path already on the page with the
// same id is replaced. The path object goes beside the path's first device,
// clear of what the page shows.
// Returns the path object, or null when the path has no branch.
canvas::CCompPathlet* ShowPath(canvas::CNetMap& map, const GlobalDevstock* topo, const PathEntity& path,
                               canvas::CXCmdMultiple& bundle);

} // namespace chartroom
