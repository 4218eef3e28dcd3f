// The curves of a path's branch between the centres of the devices it crosses.
#include "canvas/PathGeometry.h"

#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace canvas {

namespace {
// How far the first branch bows out from the straight line between two
// devices, and how much further each later branch bows, in map units.
constexpr double kFirstBow = 16;
constexpr double kBowStep = 12;
} // namespace

// The nearest point is p projected onto the line, with t clamped to 0..1 so that beyond an end the
// distance runs to that end. For p (5,3), a (0,0), b (10,0), t is 50/100 = 0.5 and the result 3.
// When a equals b, t stays 0 and the distance to a is returned.
double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = ab.x() * ab.x() + ab.y() * ab.y();
    double t = len2 > 0 ? ((p - a).x() * ab.x() + (p - a).y() * ab.y()) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return QLineF(p, a + t * ab).length();
}

QPointF PathCurve::PointAt(double t) const {
    const double u = 1 - t;
    return u * u * from + 2 * u * t * control + t * t * to;
}

// Yields pieces + 1 points, both ends included; pieces must be at least 1, as 0 would divide zero
// by zero.
std::vector<QPointF> PathCurve::Polyline(int pieces) const {
    std::vector<QPointF> points;
    points.reserve(pieces + 1);
    for (int i = 0; i <= pieces; ++i)
        points.push_back(PointAt(static_cast<double>(i) / pieces));
    return points;
}

// Hops are skipped when a device isn't found, repeats or nearly coincides with the next, so a
// curve's index need not match its hop's.
std::vector<PathCurve> PathLinkCurves(const CNetMap& map, const CPathLinkBezier& link) {
    std::vector<PathCurve> curves;
    const auto& hops = link.GetHops();
    const CMapCompFinder& finder = map.GetMapCompFinder();
    const double bow = kFirstBow + kBowStep * std::max(0, link.GetBranch());
    for (size_t i = 0; i + 1 < hops.size(); ++i) {
        const CCompDevice* a = finder.FindDevice(hops[i].device);
        const CCompDevice* b = finder.FindDevice(hops[i + 1].device);
        if (!a || !b || a == b)
            continue;
        const QPointF from = a->Center(), to = b->Center();
        const QPointF d = to - from;
        const double len = std::hypot(d.x(), d.y());
        if (len < 1)
            continue;
        // Turning the direction by 90 degrees ties the bow to the direction of travel: the same
        // hop walked backwards bows to the other side.
        const QPointF normal(-d.y() / len, d.x() / len);
        // The bow moves the control point, and the curve follows by half of it: branch 0 has a bow
        // of 16 and passes 8 units from the straight line's middle.
        curves.push_back({from, (from + to) / 2 + normal * bow, to});
    }
    return curves;
}

// A link without curves gives the largest double, so it never counts as near.
double DistanceToPathLink(const CNetMap& map, const CPathLinkBezier& link, QPointF point) {
    double best = std::numeric_limits<double>::max();
    for (const PathCurve& c : PathLinkCurves(map, link)) {
        const std::vector<QPointF> line = c.Polyline();
        for (size_t i = 0; i + 1 < line.size(); ++i)
            best = std::min(best, DistanceToSegment(point, line[i], line[i + 1]));
    }
    return best;
}

} // namespace canvas
