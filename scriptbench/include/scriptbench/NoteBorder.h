// The note viewer's border: which part of the frameless pop-up a point is
// on, and where dragging that part takes the window. The title row moves
// it; its edges and corners resize it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace scriptbench {

class NoteBorder {
public:
    // The window system's hit codes for the same places.
    enum Hit : int {
        kHitClient = 1,
        kHitCaption = 2,
        kHitLeft = 10,
        kHitRight = 11,
        kHitTop = 12,
        kHitTopLeft = 13,
        kHitTopRight = 14,
        kHitBottom = 15,
        kHitBottomLeft = 16,
        kHitBottomRight = 17,
    };
    static constexpr int kTitleHeight = 22;
    // How near an edge a point grabs it.
    static constexpr int kEdge = 4;
    static constexpr int kMinWidth = 160;
    static constexpr int kMinHeight = 80;

    // The part of a window of that size under a point of it.
    static int HitTest(const QSize& size, const QPoint& at);
    // The window's place after a drag by delta that began on hit with the
    // window at start; a resize never goes below the least size.
    static QRect Dragged(const QRect& start, int hit, const QPoint& delta);
};

} // namespace scriptbench
