// Pens, arrow heads and simple shapes, in map units under the painter's
// transform.
#include "canvas/ShapeDrawing.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canvas {

namespace {

const QColor kSelection(0, 120, 215);

Qt::PenStyle DashOf(int dash) {
    switch (dash) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// One head with its tip at tip, pointing away from from.
void DrawHead(QPainter& p, QPointF from, QPointF tip, ArrowHead kind, QColor color, double width) {
    // Leaves before save(), so the painter is untouched when there is no head to draw.
    if (kind == ArrowHead::None)
        return;
    const double dx = tip.x() - from.x();
    const double dy = tip.y() - from.y();
    const double length = std::hypot(dx, dy);
    // Coinciding points give no direction, and the divisions below need a length above zero.
    if (length < 1e-6)
        return;
    // The head grows with the line: width 1 gives a length of 10, width 3 gives 14. Its base is as
    // wide as the head is long, half to either side.
    const double size = 8.0 + 2.0 * width;
    const QPointF unit(dx / length, dy / length);
    const QPointF normal(-unit.y(), unit.x());
    const QPointF back = tip - unit * size;
    p.save();
    QPen pen(color, std::max(1.0, width));
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    switch (kind) {
    case ArrowHead::Filled:
        p.setBrush(color);
        p.drawPolygon(QPolygonF({tip, back + normal * (size / 2), back - normal * (size / 2)}));
        break;
    case ArrowHead::Open:
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({back + normal * (size / 2), tip, back - normal * (size / 2)}));
        break;
    case ArrowHead::None:
        break;
    }
    p.restore();
}

// A cloud in the bounds: overlapping bulges round an ellipse.
QPainterPath CloudPath(const QRectF& r) {
    QPainterPath path;
    // With the default odd-even rule, areas covered by two bulges would become holes.
    path.setFillRule(Qt::WindingFill);
    constexpr int kBulges = 8;
    const QPointF c = r.center();
    const double rx = r.width() / 2.0, ry = r.height() / 2.0;
    for (int i = 0; i < kBulges; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kBulges;
        // A bulge reaches 0.7 + 0.35 = 1.05 of the half-width, so a cloud 200 wide extends 5 units
        // past its bounds on the right.
        const QPointF at(c.x() + 0.7 * rx * std::cos(angle), c.y() + 0.7 * ry * std::sin(angle));
        path.addEllipse(at, 0.35 * rx, 0.35 * ry);
    }
    // Fills the middle that the ring of bulges leaves open. simplified() then merges everything
    // into one outline, so the pen doesn't draw the arcs inside the cloud.
    path.addEllipse(c, 0.72 * rx, 0.72 * ry);
    return path.simplified();
}

// A stroke through the points: straight between them, or for a curve
// smoothed through the midpoints between them.
QPainterPath StrokePath(int shapeType, const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points.front());
    // A curve needs at least one point between its ends to serve as a control point; with fewer it
    // is drawn straight.
    if (shapeType != kShapeCurve || points.size() < 3) {
        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        return path;
    }
    // Each inner point is a control point and each piece ends halfway to the next point, where
    // neighbouring pieces share a tangent, so no corner shows. For (0,0), (10,10), (20,0) one
    // curve runs to (15,5), and the line below finishes at (20,0).
    for (size_t i = 1; i + 1 < points.size(); ++i)
        path.quadTo(points[i], (points[i] + points[i + 1]) / 2.0);
    path.lineTo(points.back());
    return path;
}

// The outline of a shape of that type in the bounds (lines excepted).
void DrawShapeIn(QPainter& p, int shapeType, const QRect& r) {
    // Types not named here, unknown ones included, are drawn as a rectangle.
    if (shapeType == kShapeEllipse)
        p.drawEllipse(r);
    else if (shapeType == kShapeRoundRect)
        p.drawRoundedRect(r, 25.0, 25.0, Qt::RelativeSize);
    else if (shapeType == kShapeCloud)
        p.drawPath(CloudPath(r));
    else
        p.drawRect(r);
}

} // namespace

QPen StrokePen(QColor color, int width, int dashStyle, double zoom) {
    // Cosmetic pens keep thin lines visible when zoomed far out.
    QPen pen(color, std::max(1.0, std::max(1, width) * zoom), DashOf(dashStyle));
    pen.setCosmetic(true);
    return pen;
}

void DrawArrowHeads(QPainter& p, QPointF a, QPointF b, int arrowStyle, QColor color, double width) {
    const ArrowHeads heads = ArrowHeadsOf(arrowStyle);
    // Each head takes the opposite end as its origin, so both point outwards.
    DrawHead(p, b, a, heads.start, color, width);
    DrawHead(p, a, b, heads.end, color, width);
}

void DrawSimpleShape(QPainter& p, const CCompSimple& s, double zoom) {
    p.save();
    // A selected shape keeps its own colour: the selection frame marks it.
    p.setPen(StrokePen(s.GetLineColor(), s.GetLineWidth(), s.GetDashStyle(), zoom));
    p.setBrush(s.IsFilled() && !s.IsLine() ? QBrush(s.GetFillColor()) : QBrush(Qt::NoBrush));
    const QRect& r = s.GetRect();
    if (s.IsStroke()) {
        // A path is filled as if closed, so a brush would colour the area between an open stroke
        // and its chord.
        p.setBrush(Qt::NoBrush);
        p.drawPath(StrokePath(s.GetType(), s.GetStroke()));
    } else if (s.IsLine()) {
        QPoint a, b;
        s.GetLine(a, b);
        p.drawLine(a, b);
        // The width goes in unscaled, because the heads' pen and size are in map units and follow
        // the transform.
        DrawArrowHeads(p, a, b, s.GetArrowStyle(), s.GetLineColor(), s.GetLineWidth());
    } else {
        DrawShapeIn(p, s.GetType(), r);
    }
    p.restore();
}

void DrawShapeOutline(QPainter& p, int shapeType, QPoint a, QPoint b, double zoom) {
    p.save();
    // This pen isn't cosmetic; dividing by zoom cancels the painter's scale and keeps the line
    // about one pixel wide. Zoom must not be 0.
    QPen pen(kSelection, 1.0 / zoom, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The two points may come in any order, so the corners are sorted first. A line uses a and b
    // as they are, since sorting would turn (10,0)-(0,10) into the other diagonal.
    const QRect r(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    if (shapeType == kShapeLine)
        p.drawLine(a, b);
    else
        DrawShapeIn(p, shapeType, r);
    p.restore();
}

void DrawStrokeOutline(QPainter& p, int shapeType, const std::vector<QPoint>& points, double zoom) {
    p.save();
    p.setPen(QPen(kSelection, 1.0 / zoom, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // Only a polyline is straightened before drawing; other strokes show the points as given.
    const std::vector<QPoint> drawn =
        shapeType == kShapePolyline ? CBaseEditControl::StraightenedStroke(points) : points;
    p.drawPath(StrokePath(shapeType, std::vector<QPointF>(drawn.begin(), drawn.end())));
    p.restore();
}

} // namespace canvas
