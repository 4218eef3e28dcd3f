// Where a path's branch runs on a page: one curve for each step between two
// devices the page shows, bowed to the side by the branch's place so that
// equal-cost branches over the same devices lie apart.
#pragma once

#include "canvas/CDrawObject.h"

#include <QPointF>

#include <vector>

namespace canvas {

class CNetMap;
class CPathLinkBezier;

struct PathCurve {
    QPointF from, control, to; // a quadratic curve from one device's centre to the next
    QPointF PointAt(double t) const;
    // The curve as a line of short pieces, for drawing arrows and hit tests.
    std::vector<QPointF> Polyline(int pieces = 12) const;
};

// The curves of one branch, in hop order; a step whose device the page does
// not show (or has deleted) is left out.
std::vector<PathCurve> PathLinkCurves(const CNetMap& map, const CPathLinkBezier& link);
// The shortest distance from a map point to the branch's curves; a large
// number when the page shows none of them.
double DistanceToPathLink(const CNetMap& map, const CPathLinkBezier& link, QPointF point);
// The shortest distance from p to the segment a-b (to a when they meet).
double DistanceToSegment(QPointF p, QPointF a, QPointF b);

} // namespace canvas
