// Drawing of the flow-chart control: box shapes, arrows by their route with
// their heads, labels, texts and the formatting each item carries, and the
// hit test of arrows.
#include "activex/FlowChartControl.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace activex {

namespace {

// Where a line from the box's centre towards target leaves the box (its
// outline for a diamond, its rectangle otherwise).
QPointF EdgePoint(const FlowBox& box, const QPointF& target) {
    // As a QRectF the right edge is left plus width, where QRect::right() is one less, so the
    // centre is exact.
    const QRectF r(box.rect);
    const QPointF c = r.center();
    const QPointF d = target - c;
    // Two boxes with the same centre give no direction, and the divisions below would have nothing
    // to work with.
    if (qFuzzyIsNull(d.x()) && qFuzzyIsNull(d.y()))
        return c;
    const double hw = r.width() / 2.0, hh = r.height() / 2.0;
    // On the outline |x| / hw + |y| / hh is 1, so dividing by that sum lands on it. For a 140 by
    // 50 diamond and an offset of (70, 25) the sum is 2, giving (35, 12.5) from the centre.
    if (box.shape == kShapeDiamond)
        return c + d / (std::abs(d.x()) / hw + std::abs(d.y()) / hh);
    // Each factor stretches the offset to one pair of sides, and the smaller one is reached first.
    // For a 100 by 30 box and an offset of (200, 30) they are 0.25 and 0.5, giving (50, 7.5). The
    // 1e9 rules out sides the line runs parallel to.
    const double sx = d.x() != 0 ? hw / std::abs(d.x()) : 1e9;
    const double sy = d.y() != 0 ? hh / std::abs(d.y()) : 1e9;
    return c + d * std::min(sx, sy);
}

QPainterPath ShapePath(const FlowBox& box) {
    QPainterPath path;
    const QRectF r(box.rect);
    switch (box.shape) {
    case kShapeDiamond:
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.center().x(), r.bottom());
        path.lineTo(r.left(), r.center().y());
        path.closeSubpath();
        break;
    case kShapeTerminator:
        // A radius of half the height turns the short sides into half circles.
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        break;
    case kShapeStart:
        path.addEllipse(r);
        break;
    case kShapeJump: {
        // The slant shrinks with narrow boxes: a width of 100 gives 15, a width of 50 gives 10.
        const double slant = std::min(15.0, r.width() / 5);
        path.moveTo(r.left() + slant, r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right() - slant, r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        break;
    }
    // Shape codes without a case of their own are drawn as rectangles too.
    default:
        path.addRect(r);
    }
    return path;
}

double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // Clamping t measures points beyond an end to that end: for (0, 0) to (10, 0) and the point
    // (13, 4), t goes from 1.3 to 1 and the distance is 5. A segment of no length counts as the
    // point a.
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + ab * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

QColor ToQColor(FlowColor color) {
    // Red is in the low byte: 0xD6F6FF becomes red 0xFF, green 0xF6, blue 0xD6.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

Qt::PenStyle PenStyle(int style) {
    switch (style) {
    case kLineDash:
        return Qt::DashLine;
    case kLineDot:
        return Qt::DotLine;
    case kLineDashDot:
        return Qt::DashDotLine;
    case kLineDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

QFont ToQFont(const std::optional<FlowFont>& font, const QFont& fallback) {
    if (!font)
        return fallback;
    QFont f(QString::fromStdString(font->name));
    // A stored size of 100000 is 10 points.
    f.setPointSizeF(static_cast<double>(font->size) / 10000.0);
    f.setBold(font->bold);
    f.setItalic(font->italic);
    f.setUnderline(font->underline);
    return f;
}

// The path an arrow takes from p1 to p2 by its route.
QPainterPath ArrowPath(const FlowArrow& a, const QPointF& p1, const QPointF& p2) {
    QPainterPath path(p1);
    if (a.route == kRoutePerpendicular) {
        // The bend lies at half height: from (0, 0) to (100, 60) the path goes through (0, 30) and
        // (100, 30).
        path.lineTo(p1.x(), (p1.y() + p2.y()) / 2);
        path.lineTo(p2.x(), (p1.y() + p2.y()) / 2);
        path.lineTo(p2);
    } else if (a.route == kRouteCurve) {
        const QPointF mid = (p1 + p2) / 2;
        const QPointF d = p2 - p1;
        // The control point sits a fifth of the length to one side: from (0, 0) to (100, 0) it is
        // (50, 20). Swapping the ends swaps the side, so arrows running both ways between two
        // boxes bend apart.
        path.quadTo(mid + QPointF(-d.y(), d.x()) * 0.2, p2);
    } else {
        path.lineTo(p2);
    }
    return path;
}

// Where an arrow leaves its origin and meets its destination: the edges of
// the two boxes on the line between their centres. False when a box is gone.
bool ArrowEnds(const FlowDrawing& drawing, const FlowArrow& a, QPointF& p1, QPointF& p2) {
    const FlowBox* from = drawing.Box(a.origin);
    const FlowBox* to = drawing.Box(a.destination);
    if (!from || !to)
        return false;
    p1 = EdgePoint(*from, QRectF(to->rect).center());
    p2 = EdgePoint(*to, QRectF(from->rect).center());
    return true;
}
} // namespace

void PaintArrowHead(QPainter& p, int head, const QPointF& tip, double angle, const QColor& color) {
    // Gives a point measured back from the tip and sideways from the shaft, so the heads below are
    // written without regard to direction. At angle 0, at(10, 4) is the tip minus (10, 4).
    auto at = [&](double along, double across) {
        return tip - QPointF(std::cos(angle) * along - std::sin(angle) * across,
                             std::sin(angle) * along + std::cos(angle) * across);
    };
    const QPolygonF triangle({tip, at(10, 4), at(10, -4)});
    p.setBrush(Qt::NoBrush);
    switch (head) {
    case 2: // open
        p.drawPolyline(QPolygonF({at(10, 4), tip, at(10, -4)}));
        break;
    case 3: // none
        break;
    case 4:
    case 5: // circle, filled or open
        if (head == 4)
            p.setBrush(color);
        // A radius of 4 around a centre 4 behind the tip makes the circle just touch it.
        p.drawEllipse(at(4, 0), 4, 4);
        break;
    case 6:
    case 7: // diamond, filled or open
        if (head == 6)
            p.setBrush(color);
        p.drawPolygon(QPolygonF({tip, at(6, 4), at(12, 0), at(6, -4)}));
        break;
    case 8: // bar
        p.drawLine(at(0, 5), at(0, -5));
        break;
    case 9: // double
        p.setBrush(color);
        p.drawPolygon(triangle);
        // The second triangle starts 8 behind the tip while the first is 10 long, so they overlap
        // and leave no gap.
        p.drawPolygon(QPolygonF({at(8, 0), at(18, 4), at(18, -4)}));
        break;
    case 10: // half
        p.setBrush(color);
        p.drawPolygon(QPolygonF({tip, at(10, 4), at(10, 0)}));
        break;
    case 11: // square
        p.setBrush(color);
        p.drawRect(QRectF(at(4, 0) - QPointF(4, 4), QSizeF(8, 8)));
        break;
    default: // filled
        p.setBrush(color);
        p.drawPolygon(triangle);
    }
}

int FlowChartControl::ArrowAt(const QPoint& point) const {
    for (const FlowArrow& a : m_drawing.Arrows()) {
        QPointF p1, p2;
        if (!ArrowEnds(m_drawing, a, p1, p2))
            continue;
        // The reach of 4 is in drawing units, so it is 8 pixels at 200 percent. The first arrow in
        // drawing order that is near enough wins.
        if (DistanceToSegment(point, p1, p2) < 4)
            return a.key;
    }
    // Keys start at 1, so 0 can stand for no arrow.
    return 0;
}

void FlowChartControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // With this scale everything below works in drawing units, line widths included; ToDrawing is
    // its inverse for the mouse.
    p.scale(m_zoom / 100.0, m_zoom / 100.0);
    const QColor highlight(0, 90, 200);
    for (const FlowArrow& a : m_drawing.Arrows()) {
        QPointF p1, p2;
        if (!ArrowEnds(m_drawing, a, p1, p2))
            continue;
        const QPainterPath path = ArrowPath(a, p1, p2);
        if (m_selectedArrows.count(a.key)) {
            // The translucent band is painted first so the arrow's own line stays visible on it; a
            // line of width 1 gets a band of 6.
            p.setPen(QPen(QColor(0, 90, 200, 90), a.lineWidth + 5, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
        const QColor color = a.color ? ToQColor(*a.color) : QColor(Qt::black);
        p.setPen(QPen(color, a.lineWidth, PenStyle(a.lineStyle)));
        // The head of the arrow before may have left a brush set, and drawPath would then fill the
        // area inside a curve or a bend.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // The head follows the path's last direction.
        const QPointF before = path.pointAtPercent(0.97);
        // The head gets a solid pen at most 2 wide, so that dashes do not break its outline and a
        // thick line does not swell it.
        p.setPen(QPen(color, std::min(a.lineWidth, 2)));
        PaintArrowHead(p, a.head, p2, std::atan2(p2.y() - before.y(), p2.x() - before.x()), color);
        if (!a.label.empty()) {
            // Near the origin, above the line, so it names the branch it leaves on.
            const QPointF at = path.pointAtPercent(0.35);
            p.setFont(ToQFont(a.font, font()));
            p.setPen(color);
            p.drawText(QRectF(at.x() + 2, at.y() - 18, 80, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(a.label));
        }
    }
    if (m_drawingArrow) {
        // The box is looked up by key at each repaint, since it may have been deleted while the
        // arrow was being drawn.
        if (const FlowBox* from = m_drawing.Box(m_pressedBox)) {
            p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
            p.drawLine(QRectF(from->rect).center(), m_lastPoint);
        }
    }
    // Boxes come after the arrows and cover them where they overlap; among themselves, later boxes
    // lie on top.
    for (const FlowBox& b : m_drawing.Boxes()) {
        const QColor fill = ToQColor(b.fillColor.value_or(DefaultFill(b.shape)));
        p.setBrush(fill);
        p.setPen(QPen(b.frameColor ? ToQColor(*b.frameColor) : QColor(Qt::black), b.frameWidth,
                      PenStyle(b.frameStyle)));
        p.drawPath(ShapePath(b));
        if (m_selectedBoxes.count(b.key)) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(highlight, 1.5, Qt::DashLine));
            // The selection frame stands 3 units outside the box, clear of a thin frame.
            p.drawRect(QRectF(b.rect).adjusted(-3, -3, 3, 3));
        }
        p.setPen(b.textColor ? ToQColor(*b.textColor) : QColor(Qt::black));
        p.setFont(ToQFont(b.font, font()));
        // A diamond narrows towards its corners, so its text keeps a sixth of the width free on
        // each side: 23 units for a width of 140.
        const QRect inner = b.rect.adjusted(b.shape == kShapeDiamond ? b.rect.width() / 6 : 4, 2,
                                            b.shape == kShapeDiamond ? -b.rect.width() / 6 : -4, -2);
        p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(b.text));
    }
}

} // namespace activex
