// The search for free room around a point of a map page.
#include "maps/FreeSpot.h"

#include "canvas/CNetMap.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace maps {

namespace {

constexpr double kTurn = 6.2831852;
constexpr int kNameRoom = 20; // a device's name is written below its symbol

// How far the farthest corner of the bounds lies from the point.
double FarthestCorner(QPoint p, const QRect& r) {
    const double dx = std::max(std::abs(p.x() - r.left()), std::abs(p.x() - r.right()));
    const double dy = std::max(std::abs(p.y() - r.top()), std::abs(p.y() - r.bottom()));
    return std::hypot(dx, dy);
}

} // namespace

FreeSpot::FreeSpot()
    : m_rand(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

QRect FreeSpot::RoomOf(const canvas::CCompBase& c) {
    if (c.IsDeleted() || c.GetType() == canvas::kTypeLink || c.GetType() == canvas::kTypePathLink)
        return QRect();
    if (c.GetBaseType() == canvas::kBaseDevice)
        return c.GetRect().adjusted(0, 0, 0, kNameRoom);
    return c.GetRect();
}

QRegion FreeSpot::BuildObstacleRegion(const canvas::CNetMap& map) {
    QRegion region;
    for (const auto& c : map.GetComponentList()) {
        const QRect room = RoomOf(*c);
        if (!room.isEmpty())
            region += room;
    }
    return region;
}

double FreeSpot::NextStartAngle() {
    return static_cast<double>(m_rand() % 1000) * 0.0062831852;
}

QPoint FreeSpot::FindFreeSpotAround(QPoint centre, const QRegion& region, int w, int h) {
    return FindFreeSpotAround(centre, region, w, h, NextStartAngle());
}

QPoint FreeSpot::FindFreeSpotAround(QPoint centre, const QRegion& region, int w, int h, double startAngle) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    const QRect bounds = region.boundingRect();
    // Past this radius a ring meets nothing the region holds.
    const double reach =
        bounds.isEmpty() ? 0.0 : FarthestCorner(centre, bounds) + std::hypot(w, h) + kRingMargin;
    double from = startAngle;
    for (int ring = 0;; ++ring) {
        const double r = h + 100.0 + static_cast<double>(w) * ring;
        const double step = std::asin(std::min(1.0, h / r));
        for (double theta = from + step;; theta += step) {
            const QPoint candidate(centre.x() + static_cast<int>(r * std::cos(theta)),
                                   centre.y() - static_cast<int>(r * std::sin(theta)));
            const QRect room = CentredRect(candidate, w, h);
            // The page has no room left of or above its origin.
            if (room.left() >= 0 && room.top() >= 0 && !region.intersects(room))
                return candidate;
            if (theta - from - kTurn > 0.0001) {
                from = theta;
                break;
            }
        }
        if (r > reach)
            break;
    }
    // Nothing free within reach: right of everything, at the centre's height.
    return QPoint(std::max(bounds.right() + 1, 0) + kRingMargin / 4 + w / 2, std::max(centre.y(), h / 2));
}

} // namespace maps
