// Painting a page. Everything is drawn in map units under one transform
// (scroll, then zoom), so hit testing and drawing agree at every zoom; what
// lies outside the painted rectangle is skipped.
#include "canvas/MapRenderer.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CSymbolManager.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace canvas {

namespace {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const QColor kSelection(0, 120, 215);

void DrawPortLabel(QPainter& p, QPointF at, const std::string& port, const QFontMetrics& fm) {
    if (port.empty())
        return;
    const QString text = Q(port);
    QRectF r(0, 0, fm.horizontalAdvance(text) + 4, fm.height());
    r.moveCenter(at);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(r);
    p.setPen(QColor(60, 60, 60));
    // A plain baseline draw: much cheaper than laying the text out in a box.
    p.drawText(QPointF(r.left() + 2, r.top() + fm.ascent()), text);
}

} // namespace

void MapRenderer::Draw(IMapPaintTarget& target, const CNetMap& map, const MapViewport& vp, const QRect& wnd,
                       const CBaseEditControl* edit) {
    if (QPainter* p = target.GetPainter())
        Draw(*p, map, vp, wnd, edit);
}

void MapRenderer::Draw(QPainter& p, const CNetMap& map, const MapViewport& vp, const QRect& wnd,
                       const CBaseEditControl* edit) {
    p.save();
    p.fillRect(wnd, map.GetBackColor());
    p.setClipRect(wnd);
    const double zoom = vp.GetZoom();
    p.translate(-vp.GetScroll());
    p.scale(zoom, zoom);
    // The painted rectangle in map units, with room for names and labels.
    const QRect visible =
        QRect(vp.WindowToMap(wnd.topLeft()), vp.WindowToMap(wnd.bottomRight())).adjusted(-80, -40, 80, 40);

    QFont nameFont("Sans", 8);
    QFont portFont("Sans", 6);
    const QFontMetrics portMetrics(portFont);
    const QFontMetrics nameMetrics(nameFont);
    const bool lowDetail = zoom < 0.3; // names would be unreadable specks
    const auto& comps = map.GetComponentList();

    // Sites, at the bottom.
    for (const auto& c : comps) {
        if (c->IsDeleted() || c->GetType() != kTypeSite || !visible.intersects(c->GetRect()))
            continue;
        const auto& s = static_cast<const CCompSite&>(*c);
        p.setPen(QPen(s.GetFillColor().darker(140), 1.5, Qt::DashLine));
        p.setBrush(s.GetFillColor());
        p.drawRoundedRect(s.GetRect(), 8, 8);
        p.setFont(nameFont);
        p.setPen(QColor(50, 60, 80));
        p.drawText(s.GetRect().adjusted(8, 2, -8, 0), Qt::AlignLeft | Qt::AlignTop, Q(s.GetName()));
    }

    // Links between interface ends, with the port names near each end.
    p.setFont(portFont);
    for (const auto& c : comps) {
        if (c->IsDeleted() || c->GetType() != kTypeLink)
            continue;
        const auto& l = static_cast<const CCompLink&>(*c);
        QPoint a, b;
        if (!map.GetLinkLine(l, a, b) || !visible.intersects(QRect(a, b).normalized().adjusted(-1, -1, 1, 1)))
            continue;
        const bool selected = edit && edit->IsSelected(c.get());
        // Cosmetic pens keep thin links visible when zoomed far out.
        QPen pen(selected ? kSelection : l.GetColor(),
                 std::max(1.0, (l.GetWidth() + (selected ? 2 : 0)) * zoom));
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawLine(a, b);
        if (!lowDetail) {
            const QPointF pa(a), pb(b);
            DrawPortLabel(p, pa + (pb - pa) * 0.25, l.GetPortName(0), portMetrics);
            DrawPortLabel(p, pb + (pa - pb) * 0.25, l.GetPortName(1), portMetrics);
        }
    }

    // Device symbols with their names.
    p.setFont(nameFont);
    const CSymbolManager& symbols = CSymbolManager::Instance();
    for (const auto& c : comps) {
        if (c->IsDeleted() || c->GetBaseType() != kBaseDevice || !visible.intersects(c->GetRect()))
            continue;
        const auto& d = static_cast<const CCompDevice&>(*c);
        const int sym = d.GetSymbolID() ? d.GetSymbolID() : d.GetDefaultSymbolID();
        const int pixels = qRound(d.GetRect().width() * zoom);
        if (d.GetRect().width() == d.GetRect().height() && pixels >= 4 && pixels <= 400)
            p.drawImage(QRectF(d.GetRect()), symbols.GetSymbolOrDefault(sym).Picture(pixels));
        else
            symbols.GetSymbolOrDefault(sym).Draw(p, d.GetRect());
        if (!lowDetail && !d.GetName().empty()) {
            p.setPen(Qt::black);
            const QRect r = d.GetRect();
            const QString name = Q(d.GetName());
            p.drawText(QPointF(d.Center().x() - nameMetrics.horizontalAdvance(name) / 2.0,
                               r.top() + r.height() + 1 + nameMetrics.ascent()),
                       name);
        }
    }

    // Texts, notes and labels on top.
    for (const auto& c : comps) {
        if (c->IsDeleted() || !visible.intersects(c->GetRect()))
            continue;
        if (c->GetType() == kTypeText) {
            const auto& t = static_cast<const CCompText&>(*c);
            p.setPen(t.GetTextColor());
            p.drawText(t.GetRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(t.GetText()));
        } else if (c->GetType() == kTypeMapNote) {
            const auto& t = static_cast<const CCompText&>(*c);
            if (t.GetText().empty())
                continue; // an empty note is kept but not shown
            p.setPen(QColor(160, 140, 60));
            p.setBrush(QColor(255, 250, 200));
            p.drawRect(t.GetRect());
            p.setPen(t.GetTextColor());
            p.drawText(t.GetRect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::TextWordWrap, Q(t.GetText()));
        } else if (c->GetType() == kTypeLabel) {
            const auto& l = static_cast<const CCompLabel&>(*c);
            QStringList lines;
            for (const auto& s : l.GetTexts())
                lines << Q(s);
            p.setPen(l.IsAlarm() ? QColor(200, 0, 0) : QColor(30, 30, 30));
            p.drawText(l.GetRect(), Qt::AlignLeft | Qt::AlignTop, lines.join('\n'));
        }
    }

    // Selection frames and the rubber band.
    if (edit) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kSelection, 1.0 / zoom, Qt::DashLine));
        for (const CCompBase* c : edit->GetSelectObjectList())
            if (!c->IsDeleted() && c->GetType() != kTypeLink)
                p.drawRect(c->GetRect().adjusted(-3, -3, 3, 3));
        if (auto band = edit->GetRubberBand()) {
            p.setPen(QPen(kSelection, 1.0 / zoom, Qt::DotLine));
            p.setBrush(QColor(0, 120, 215, 40));
            p.drawRect(*band);
        }
    }
    p.restore();
}

} // namespace canvas
