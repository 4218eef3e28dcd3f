// Stroking lines and simple shapes: the pen of a width and dash style, the
// arrow heads at a line's ends, and a simple shape as a whole. The page
// renderer and the pickers' pictures draw with the same code.
#pragma once

#include <QColor>
#include <QPen>
#include <QPoint>

#include <vector>

class QPainter;

namespace canvas {

class CCompSimple;

// A pen of width map units (at least one pixel at any zoom) in a dash style.
QPen StrokePen(QColor color, int width, int dashStyle, double zoom);
// The heads of an arrow style at the ends of the line from a to b.
void DrawArrowHeads(QPainter& p, QPointF a, QPointF b, int arrowStyle, QColor color, double width);
void DrawSimpleShape(QPainter& p, const CCompSimple& shape, double zoom);
// The shape being drawn: its outline from a to b, before it exists.
void DrawShapeOutline(QPainter& p, int shapeType, QPoint a, QPoint b, double zoom);
// A stroke being drawn: its points so far.
void DrawStrokeOutline(QPainter& p, int shapeType, const std::vector<QPoint>& points, double zoom);

} // namespace canvas
