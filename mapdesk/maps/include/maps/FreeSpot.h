// Free room on a map page around a point: where a note or a symbol of a
// given size may go near an object without covering anything the page shows.
// Plain map work, without a window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <random>

namespace canvas {
class CNetMap;
class CCompBase;
} // namespace canvas

namespace maps {

class FreeSpot {
public:
    // The start angle of a search is drawn from a generator seeded with the
    // time; a given seed makes the searches repeatable.
    FreeSpot();
    explicit FreeSpot(std::uint32_t seed) : m_rand(seed) {}

    // The room the page's live objects take (map units, zoom 1): every
    // component's rectangle, a device's with its name below it; links and
    // path branches are lines and take no room.
    static QRegion BuildObstacleRegion(const canvas::CNetMap& map);
    // What one component adds to the region (an empty rectangle for none).
    static QRect RoomOf(const canvas::CCompBase& comp);

    // The centre of a free w x h rectangle near centre: candidates are tried
    // on rings around it (radius h + 100 + w * ring, steps of asin(h / r)),
    // starting at a random angle; a rectangle reaching left of or above the
    // page's origin is not free. The rings end once they lie wholly beyond
    // the region's bounds plus a margin; then the rectangle goes right of
    // everything, at centre's height.
    QPoint FindFreeSpotAround(QPoint centre, const QRegion& region, int w, int h);
    // The same from a given start angle (radians).
    static QPoint FindFreeSpotAround(QPoint centre, const QRegion& region, int w, int h, double startAngle);
    // The rectangle of that size centred on a point (integer halves).
    static QRect CentredRect(QPoint centre, int w, int h) {
        return QRect(centre.x() - w / 2, centre.y() - h / 2, w, h);
    }
    // A start angle of the generator: (draw mod 1000) thousandths of a turn.
    double NextStartAngle();

    static constexpr int kRingMargin = 200;

private:
    std::mt19937 m_rand;
};

} // namespace maps
