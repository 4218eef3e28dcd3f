// The note viewer's border hit test and drag geometry.
#include "scriptbench/NoteBorder.h"

#include <algorithm>

namespace scriptbench {

// Sorts a point of the window into corner, edge, title row or client area, then turns a drag that
// began there into new geometry. The border strips are tested before the title row, so the top
// strip resizes and the rest of the row moves. Dragged takes the rectangle at the press and the
// whole movement since, not the last step.
int NoteBorder::HitTest(const QSize& size, const QPoint& at) {
    const bool left = at.x() < kEdge;
    const bool right = at.x() >= size.width() - kEdge;
    const bool top = at.y() < kEdge;
    const bool bottom = at.y() >= size.height() - kEdge;
    if (top)
        return left ? kHitTopLeft : right ? kHitTopRight : kHitTop;
    if (bottom)
        return left ? kHitBottomLeft : right ? kHitBottomRight : kHitBottom;
    if (left)
        return kHitLeft;
    if (right)
        return kHitRight;
    return at.y() < kTitleHeight ? kHitCaption : kHitClient;
}

QRect NoteBorder::Dragged(const QRect& start, int hit, const QPoint& delta) {
    if (hit == kHitCaption)
        return start.translated(delta);
    int left = start.left(), right = start.right(), top = start.top(), bottom = start.bottom();
    const bool movesLeft = hit == kHitLeft || hit == kHitTopLeft || hit == kHitBottomLeft;
    const bool movesRight = hit == kHitRight || hit == kHitTopRight || hit == kHitBottomRight;
    const bool movesTop = hit == kHitTop || hit == kHitTopLeft || hit == kHitTopRight;
    const bool movesBottom = hit == kHitBottom || hit == kHitBottomLeft || hit == kHitBottomRight;
    // QRect's right is left + width - 1, so stopping at right - kMinWidth + 1 leaves exactly
    // kMinWidth. The opposite side stays put at the limit.
    if (movesLeft)
        left = std::min(left + delta.x(), right - kMinWidth + 1);
    if (movesRight)
        right = std::max(right + delta.x(), left + kMinWidth - 1);
    if (movesTop)
        top = std::min(top + delta.y(), bottom - kMinHeight + 1);
    if (movesBottom)
        bottom = std::max(bottom + delta.y(), top + kMinHeight - 1);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace scriptbench
