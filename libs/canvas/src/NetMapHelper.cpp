// The free-position search for new symbols.
#include "canvas/NetMapHelper.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"

#include <QRect>

#include <algorithm>

namespace canvas {

namespace {

constexpr int kNameRoom = 20; // a device's name is written below its symbol
constexpr int kColumns = 12;  // spots tried along a row before the next row
constexpr int kRows = 200;

bool TakesRoom(const CCompBase& c) {
    return !c.IsDeleted() && (c.GetBaseType() == kBaseDevice || c.GetType() == kTypeText ||
                              CCompRichText::IsRichTextType(c.GetType()));
}

bool IsFree(const CNetMap& map, const QRect& room) {
    return std::none_of(map.GetComponentList().begin(), map.GetComponentList().end(), [&](const auto& c) {
        if (!TakesRoom(*c))
            return false;
        // Another device's name takes room below it too.
        const QRect taken =
            c->GetBaseType() == kBaseDevice ? c->GetRect().adjusted(0, 0, 0, kNameRoom) : c->GetRect();
        return room.intersects(taken);
    });
}

} // namespace

QPoint NetMapHelper::GetAppropriatePos(QPoint start, const CNetMap& map, int hSpace, int vSpace) {
    const int size = MapRenderer::kSymbolSize;
    const int stepX = size + std::max(hSpace, 0);
    const int stepY = size + kNameRoom + std::max(vSpace, 0);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const QPoint spot(start.x() + column * stepX, start.y() + row * stepY);
            const QRect room =
                QRect(spot, QSize(size, size + kNameRoom)).adjusted(-hSpace, -vSpace, hSpace, vSpace);
            if (IsFree(map, room))
                return spot;
        }
    // A page crowded beyond reason: below everything it holds.
    return QPoint(start.x(), std::max(start.y(), map.GetExtent().bottom() + stepY));
}

} // namespace canvas
