// The curves of the page's path branches and the boxes of its path objects.
#include "PathPainting.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "canvas/PathGeometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

const QColor kSelection(0, 120, 215);
const QColor kShortEnd(200, 0, 0);

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An arrow head at the middle of the curve, pointing along it.
void DrawArrow(QPainter& p, const PathCurve& c, QColor color, double size) {
    const QPointF tip = c.PointAt(0.55);
    const QPointF back = c.PointAt(0.45);
    const QPointF d = tip - back;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF head;
    head << tip + u * size * 0.5 << tip - u * size * 0.5 + n * size * 0.45
         << tip - u * size * 0.5 - n * size * 0.45;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(head);
}

// A branch that ended before its destination gets a red cross beside the
// device where it ended, with the end's name.
void DrawShortEnd(QPainter& p, const CNetMap& map, const CPathLinkBezier& l) {
    if (l.IsReached() || l.GetHops().empty())
        return;
    const CCompDevice* last = map.GetMapCompFinder().FindDevice(l.GetHops().back().device);
    if (!last)
        return;
    const QRectF r(last->GetRect());
    const QPointF c(r.right() + 8, r.top() + 6 + 12 * l.GetBranch());
    p.setPen(QPen(kShortEnd, 2.5));
    p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
    p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    p.setFont(QFont("Sans", 7));
    p.drawText(c + QPointF(8, 4), Q(l.GetEnd()));
}

// The branch's two texts beside the middle of its middle curve.
void DrawTexts(QPainter& p, const std::vector<PathCurve>& curves, const CPathLinkBezier& l, QColor color) {
    if ((l.GetFirstText().empty() && l.GetSecondText().empty()) || curves.empty())
        return;
    const QPointF at = curves[curves.size() / 2].PointAt(0.5) + QPointF(8, -6);
    QFont font("Sans", 8);
    font.setBold(true);
    p.setFont(font);
    const QFontMetrics fm(font);
    // A light backing keeps the texts readable over links and other curves.
    const int width =
        std::max(fm.horizontalAdvance(Q(l.GetFirstText())), fm.horizontalAdvance(Q(l.GetSecondText())));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawRoundedRect(QRectF(at.x() - 3, at.y() - fm.ascent() - 2, width + 6, fm.height() * 2 + 4), 3, 3);
    p.setPen(color);
    p.drawText(at, Q(l.GetFirstText()));
    font.setBold(false);
    p.setFont(font);
    p.drawText(at + QPointF(0, fm.height()), Q(l.GetSecondText()));
}

// Further labels between the same two devices (a higher branch) stack
// outwards, one box beyond the other.
void DrawCurveLabel(QPainter& p, const PathCurve& c, const QString& label, QColor color, int branch) {
    const QFont font("Sans", 8);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(label) + 6, metrics.height() + 2);
    QPointF out = c.control - (c.from + c.to) / 2;
    const double len = std::hypot(out.x(), out.y());
    out = len > 0.5 ? out / len : QPointF(0, -1);
    // Far enough along the outward normal that the box clears the curve.
    double reach = 4 + std::abs(out.x()) * size.width() / 2 + std::abs(out.y()) * size.height() / 2;
    const double step = std::min(std::abs(out.y()) > 0.05 ? (size.height() + 2) / std::abs(out.y()) : 1e9,
                                 std::abs(out.x()) > 0.05 ? (size.width() + 2) / std::abs(out.x()) : 1e9);
    reach += std::max(0, branch) * step;
    const QPointF centre = c.PointAt(0.5) + out * reach;
    const QRectF box(centre - QPointF(size.width() / 2, size.height() / 2), size);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRect(box);
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, label);
}

} // namespace

void DrawPathLinks(QPainter& p, const CNetMap& map, const CBaseEditControl* edit, double zoom) {
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != kTypePathLink)
            continue;
        const auto& l = static_cast<const CPathLinkBezier&>(*c);
        const bool selected = edit && edit->IsSelected(c.get());
        const QColor color = selected ? kSelection : l.GetColor();
        QPen pen(color, std::max(1.5, (l.GetWidth() + (selected ? 2 : 0)) * zoom), Qt::SolidLine,
                 Qt::RoundCap);
        pen.setCosmetic(true);
        if (l.GetPathType() == CPathLinkBezier::kManualPath)
            pen.setStyle(Qt::DashLine);
        const std::vector<PathCurve> curves = PathLinkCurves(map, l);
        for (const PathCurve& curve : curves) {
            QPainterPath path(curve.from);
            path.quadTo(curve.control, curve.to);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            DrawArrow(p, curve, color, 10 + l.GetWidth());
            // A route illustration carries its label on the outer side of
            // the curve's middle, on a white ground, clear of the line.
            if (l.GetPathType() == CPathLinkBezier::kIllustrativeLink && !l.GetName().empty())
                DrawCurveLabel(p, curve, Q(l.GetName()), color, l.GetBranch());
        }
        DrawTexts(p, curves, l, color);
        DrawShortEnd(p, map, l);
    }
}

void DrawPathlet(QPainter& p, const CNetMap& map, const CCompPathlet& path, bool selected) {
    const QRect r = path.GetRect();
    // A path object saved in the workspace is framed in the saved-path colour,
    // stronger while it is the map's active path (state bit 2).
    const bool saved = path.GetObjectGuid() != 0;
    const bool active = saved && (path.GetState() & CCompPathlet::kStateActive);
    const QColor frame = selected ? kSelection : saved ? QColor(30, 110, 60) : QColor(90, 90, 110);
    p.setPen(QPen(frame, selected || active ? 2.5 : 1, saved && !active ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(saved ? QColor(240, 250, 242) : QColor(255, 255, 245));
    p.drawRoundedRect(r, 4, 4);
    const int m = CCompPathlet::kMargin, h = CCompPathlet::kLineHeight;
    QFont title("Sans", 8);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::black);
    const QFontMetrics tm(title);
    p.drawText(QRect(r.left() + m, r.top() + m / 2, r.width() - 2 * m, h), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(Q(path.GetName()), Qt::ElideRight, r.width() - 2 * m));
    const QFont lineFont("Sans", 7);
    const QFontMetrics lm(lineFont);
    p.setFont(lineFont);
    const std::vector<CPathLinkBezier*> links = map.GetPathLinks(path.GetId());
    const auto& lines = path.GetLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int top = r.top() + m / 2 + h * static_cast<int>(i + 1);
        if (top + h > r.bottom() + 1)
            break;
        // The branch's colour beside its line.
        const CPathLinkBezier* link = i < links.size() ? links[i] : nullptr;
        p.setPen(Qt::NoPen);
        p.setBrush(link ? link->GetColor() : QColor(150, 150, 150));
        p.drawRect(QRect(r.left() + m, top + h / 2 - 2, 10, 4));
        p.setPen(link && !link->IsReached() ? kShortEnd : QColor(30, 30, 30));
        const int textLeft = r.left() + m + 14;
        p.drawText(QRect(textLeft, top, r.right() - m - textLeft, h), Qt::AlignLeft | Qt::AlignVCenter,
                   lm.elidedText(Q(lines[i]), Qt::ElideRight, r.right() - m - textLeft));
    }
}

} // namespace canvas
