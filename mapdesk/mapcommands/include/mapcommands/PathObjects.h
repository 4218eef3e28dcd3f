// The saved paths (D-routes) of the open workspace as the map shows them:
// finding them from a view, the lines a path object shows before its path is
// calculated, the source and destination marks of the device symbols, and
// the calculation of a saved path between its ends.
#pragma once

#include "corelib/QVGuid2.h"
#include "pathpanel/PathEntity.h"

#include <optional>
#include <string>
#include <vector>

class CTopologyBaseView;
class CWnd;
class GlobalDevstock;
class TopoDevice;
struct PathEndpoint;
class PathletEntity;
class PathletManager;
namespace canvas {
class CCompPathlet;
class CNetMap;
} // namespace canvas

namespace mapcommands {

// The least width of a path object, in map units.
constexpr int kPathletWidth = 220;

// The saved paths of the workspace the view's map is operated under; null
// without an open workspace.
PathletManager* PathletManagerOf(const CTopologyBaseView* view);
PathletEntity* FindPathletEntity(const CTopologyBaseView* view, QVGuid2 guid);

// "From: 10.1.10.21" and "To: (not set)": a saved path's ends.
std::vector<std::string> PathletEndLines(const PathletEntity& entity);
// The map's objects of the saved path take its name, and those not
// calculated yet its ends.
void RefreshPathletObjects(canvas::CNetMap& map, const PathletEntity& entity);
// The device symbols that own the saved path's source and destination carry
// the source and destination marks; every other symbol loses them. A null
// entity clears them all.
void MarkPathEnds(canvas::CNetMap& map, const PathletEntity* entity, const GlobalDevstock* topo);

// The end a segment or host symbol stands for: a LAN or WAN gives its
// subnet and the gateway the engineer chooses among the interfaces in it; a
// host its own address and its default gateway. False (the engineer told
// why, or the chooser cancelled) when there is none.
bool SegmentEnd(CWnd* parent, const GlobalDevstock& topo, const TopoDevice& dev, PathEndpoint& end,
                PathEndpoint& gateway);

// Every branch of the saved path between its two ends (from the destination
// back to the source for direction 2); none, with the engineer told why,
// when an end is not an address or no workspace is open.
std::optional<PathEntity> CalculatePathletPath(const PathletEntity& entity);

// Draws the path again over the drawing of the same id, as one undo step:
// its branches keep their colours and texts, its object its place and its
// saved path. The redrawn object is selected; null (the engineer told) when
// the path has no branch.
canvas::CCompPathlet* RedrawPath(CTopologyBaseView& view, const PathEntity& path);

} // namespace mapcommands
