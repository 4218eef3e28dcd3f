// Painting a page. Everything is drawn in map units under one transform
// (scroll, then zoom), so hit testing and drawing agree at every zoom; what
// lies outside the painted rectangle is skipped.
#include "canvas/MapRenderer.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CSymbolManager.h"
#include "canvas/CompMonitor.h"
#include "canvas/CompPath.h"
#include "canvas/PortLabelLayout.h"
#include "canvas/ShapeDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "PathPainting.h"

namespace canvas {

namespace {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

Qt::Alignment TextAlignment(const CCompText& t) {
    switch (t.GetAlignment()) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

const QColor kSelection(0, 120, 215);
// The halo of highlighted devices and links.
const QColor kHighlight(255, 170, 0, 150);
// The frame of devices that differ from the workspace.
const QColor kCheckFail(220, 30, 30);

QFont NameFont() {
    return QFont("Sans", 8);
}

QFont PortFont() {
    return QFont("Sans", 6);
}

// An object's own font for its names, or the map's.
QFont OwnFontOr(const std::string& own, const QFont& map) {
    QFont font;
    return !own.empty() && font.fromString(Q(own)) ? font : map;
}

// What the edit control shows; without one everything is shown.
struct Shown {
    bool labels = true;
    bool names = true;
    const CMapEditCtrl* edit = nullptr; // the view states: port highlight, expand markers
};

Shown ShownBy(const CBaseEditControl* edit) {
    const auto* mapEdit = dynamic_cast<const CMapEditCtrl*>(edit);
    if (!mapEdit)
        return {};
    return {mapEdit->IsShowObjectLables(), mapEdit->GetShowObjectName() == kBaseDevice, mapEdit};
}

bool SameName(const std::string& a, const std::string& b) {
    return QString::compare(Q(a), Q(b), Qt::CaseInsensitive) == 0;
}

// Whether the highlighted port is this end of a link, or this switch port.
bool IsHighlightedPort(const Shown& shown, const std::string& device, const std::string& port) {
    if (!shown.edit)
        return false;
    const CMapEditCtrl::PortHighlight& h = shown.edit->GetPortHighlight();
    return !h.IsEmpty() && !port.empty() && SameName(h.device, device) && SameName(h.port, port);
}

void DrawPortHalo(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kHighlight);
    p.drawRoundedRect(r.adjusted(-3, -3, 3, 3), 3, 3);
}

// A small framed plus in the object's corner.
// "S" and "D" on a symbol chosen as the active path's source or destination.
void DrawPathEndBadges(QPainter& p, const CCompDevice& d) {
    const std::pair<std::uint32_t, const char*> badges[] = {{kStatePathSource, "S"},
                                                            {kStatePathDestination, "D"}};
    int n = 0;
    for (const auto& [bit, letter] : badges) {
        if (!(d.GetState() & bit))
            continue;
        const QRectF r(d.GetRect().left() - 6 + 15 * n++, d.GetRect().top() - 6, 14, 14);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(bit == kStatePathSource ? QColor(30, 140, 60) : QColor(30, 90, 190));
        p.drawEllipse(r);
        QFont f("Sans", 7);
        f.setBold(true);
        p.save();
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, letter);
        p.restore();
    }
}

void DrawExpandMarker(QPainter& p, const CCompBase& d, double zoom) {
    const QRectF r = QRectF(d.GetExpandMarkerRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(0, 90, 170), 1.0 / zoom));
    p.setBrush(Qt::white);
    p.drawRect(r);
    const QPointF c = r.center();
    const double arm = r.width() / 2 - 2.5;
    p.setPen(QPen(QColor(0, 90, 170), 1.5 / zoom));
    p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

// The box of the device's name, measured in the device's own font when it
// has one (fm: the map's name font).
QRectF NameBoxOf(const CCompDevice& d, bool namesShown, const QFontMetrics& fm) {
    if (!namesShown || d.GetName().empty())
        return QRectF();
    if (!d.GetNameFont().empty()) {
        const QFontMetrics own(OwnFontOr(d.GetNameFont(), NameFont()));
        return PortLabelLayout::NameBox(QRectF(d.GetRect()), own.horizontalAdvance(Q(d.GetName())),
                                        own.height());
    }
    return PortLabelLayout::NameBox(QRectF(d.GetRect()), fm.horizontalAdvance(Q(d.GetName())), fm.height());
}

// The size of a port name's box, in the link's own font when it has one.
QSizeF PortLabelSize(const CCompLink& l, const std::string& port, const QFontMetrics& fm) {
    if (!l.GetPortFont().empty()) {
        const QFontMetrics own(OwnFontOr(l.GetPortFont(), PortFont()));
        return QSizeF(own.horizontalAdvance(Q(port)) + 4, own.height());
    }
    return QSizeF(fm.horizontalAdvance(Q(port)) + 4, fm.height());
}

// The label boxes of one link, clear of siblings (the labels of the links
// beside it drawn before it).
MapRenderer::PortLabelBoxes PortLabelBoxesBeside(const CNetMap& map, const CCompLink& l,
                                                 const std::vector<QRectF>& siblings, bool namesShown,
                                                 const QFontMetrics& nameFm, const QFontMetrics& portFm) {
    MapRenderer::PortLabelBoxes out;
    const CCompDevice* dev[2] = {map.GetMapCompFinder().FindDevice(l.GetDevName(0)),
                                 map.GetMapCompFinder().FindDevice(l.GetDevName(1))};
    if (!dev[0] || !dev[1])
        return out;
    const QRectF rect[2] = {QRectF(dev[0]->GetRect()), QRectF(dev[1]->GetRect())};
    const QRectF name[2] = {NameBoxOf(*dev[0], namesShown, nameFm), NameBoxOf(*dev[1], namesShown, nameFm)};
    // The line as drawn: between the symbols' centres, or beside that line
    // when other links join the same two devices.
    QPoint from, to;
    if (!map.GetLinkLine(l, from, to))
        return out;
    const QPointF centre[2] = {QPointF(from), QPointF(to)};
    for (int e = 0; e < 2; ++e) {
        if (l.GetPortName(e).empty())
            continue;
        std::vector<QRectF> avoid{rect[1 - e], name[1 - e]};
        avoid.insert(avoid.end(), siblings.begin(), siblings.end());
        if (e == 1 && out.end[0])
            avoid.push_back(*out.end[0]);
        out.end[e] = PortLabelLayout::LabelRect(QLineF(centre[e], centre[1 - e]), rect[e], name[e],
                                                PortLabelSize(l, l.GetPortName(e), portFm), avoid);
    }
    return out;
}

// The links beside this one drawn before it are laid out in their order, each
// clear of those before it, as they are drawn; one pass, however many links
// join the same two devices.
MapRenderer::PortLabelBoxes PortLabelBoxesOf(const CNetMap& map, const CCompLink& l, bool namesShown,
                                             const QFontMetrics& nameFm, const QFontMetrics& portFm) {
    std::vector<QRectF> siblings;
    for (const CCompLink* other : map.ParallelLinksBefore(l)) {
        const MapRenderer::PortLabelBoxes boxes =
            PortLabelBoxesBeside(map, *other, siblings, namesShown, nameFm, portFm);
        for (const auto& box : boxes.end)
            if (box)
                siblings.push_back(*box);
    }
    return PortLabelBoxesBeside(map, l, siblings, namesShown, nameFm, portFm);
}

// The box's fill and frame, then its text laid out to the box's width and
// cut off at its bottom.
void DrawRichText(QPainter& p, const CCompRichText& t) {
    const QRect box = t.GetRect();
    p.save();
    p.fillRect(box, t.GetFillColor());
    if (t.GetFrameWidth() > 0) {
        p.setPen(QPen(t.GetFrameColor(), t.GetFrameWidth()));
        p.setBrush(Qt::NoBrush);
        // The frame lies inside the box, so nothing is drawn beyond it.
        const double half = t.GetFrameWidth() / 2.0;
        p.drawRect(QRectF(box).adjusted(half, half, -half, -half));
    }
    QTextDocument doc;
    doc.setHtml(Q(t.GetRichText()));
    doc.setTextWidth(box.width());
    p.translate(box.topLeft());
    doc.drawContents(&p, QRectF(0, 0, box.width(), box.height()));
    p.restore();
}

void DrawPortLabel(QPainter& p, const QRectF& r, const std::string& port, const QFontMetrics& fm,
                   bool transparent) {
    if (!transparent) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRect(r);
    }
    p.setPen(QColor(60, 60, 60));
    // A plain baseline draw: much cheaper than laying the text out in a box.
    p.drawText(QPointF(r.left() + 2, r.top() + fm.ascent()), Q(port));
}

} // namespace

QSize MapRenderer::GetTextBoxSize(const CCompText& text) {
    QFont font = QGuiApplication::font();
    if (!text.GetFont().empty())
        font.fromString(Q(text.GetFont()));
    const QFontMetrics metrics(font);
    int width = 0;
    const QStringList lines = Q(text.GetText()).split('\n');
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Room for a note's frame and the space inside it.
    constexpr int kPadding = 8;
    return QSize(width + kPadding, static_cast<int>(lines.size()) * metrics.height() + kPadding);
}

QSize MapRenderer::GetLabelSize(const CCompLabel& label) {
    QFont font = QGuiApplication::font();
    if (!label.GetFont().empty())
        font.fromString(Q(label.GetFont()));
    const QFontMetrics metrics(font);
    int width = 0;
    for (const auto& line : label.GetTexts())
        width = std::max(width, metrics.horizontalAdvance(Q(line)));
    const int lines = std::max<int>(1, static_cast<int>(label.GetTexts().size()));
    // A pixel of room on every side, so that nothing of the text is cut.
    return QSize(width + 2, lines * metrics.height() + 2);
}

QRectF MapRenderer::GetNameBox(const CCompDevice& device, const CBaseEditControl* edit) {
    return NameBoxOf(device, ShownBy(edit).names, QFontMetrics(NameFont()));
}

MapRenderer::PortLabelBoxes MapRenderer::GetPortLabelBoxes(const CNetMap& map, const CCompLink& link,
                                                           const CBaseEditControl* edit) {
    return PortLabelBoxesOf(map, link, ShownBy(edit).names, QFontMetrics(NameFont()),
                            QFontMetrics(PortFont()));
}

void MapRenderer::DrawPrintPage(QPainter& p, const CNetMap& map, const QRectF& page) {
    QRect extent = map.GetExtent();
    extent = extent.isEmpty() ? QRect(QPoint(0, 0), map.GetNetMapSize()) : extent.adjusted(-40, -40, 80, 40);
    extent.setTopLeft(QPoint(std::max(0, extent.left()), std::max(0, extent.top())));
    if (extent.isEmpty() || page.isEmpty())
        return;
    // Drawn at screen resolution, twice over for a sharp print, so that
    // names and labels keep their size against the symbols on any printer.
    const double detail = std::min(2.0, 4000.0 / std::max(extent.width(), extent.height()));
    QImage picture(QSize(qRound(extent.width() * detail), qRound(extent.height() * detail)),
                   QImage::Format_RGB32);
    picture.fill(map.GetBackColor());
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        MapViewport vp;
        vp.SetZoom(detail);
        vp.SetScroll(QPoint(qRound(extent.left() * detail), qRound(extent.top() * detail)));
        Draw(painter, map, vp, picture.rect(), nullptr);
    }
    // The name takes a twentieth of the page's height.
    const double titleHeight = page.height() / 20;
    QFont title("Sans");
    title.setPixelSize(std::max(1, qRound(titleHeight * 0.6)));
    p.save();
    p.setFont(title);
    p.setPen(Qt::black);
    p.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               Q(map.GetName()));
    const QRectF room(page.left(), page.top() + titleHeight, page.width(), page.height() - titleHeight);
    QSizeF size = QSizeF(picture.size()).scaled(room.size(), Qt::KeepAspectRatio);
    const QRectF target(room.left() + (room.width() - size.width()) / 2, room.top(), size.width(),
                        size.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, picture);
    p.restore();
}

QImage MapRenderer::PagePicture(const CNetMap& map, int maxSide) {
    maxSide = std::clamp(maxSide, 1, kMaxPictureSide);
    QSize size = map.GetNetMapSize();
    if (size.isEmpty())
        size = QSize(1000, 1000);
    MapViewport vp;
    const double zoom =
        vp.SetZoom(std::min({1.0, double(maxSide) / size.width(), double(maxSide) / size.height()}));
    const auto side = [zoom, maxSide](int length) {
        return static_cast<int>(std::clamp(std::lround(length * zoom), 1L, long(maxSide)));
    };
    QImage image(side(size.width()), side(size.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Draw(painter, map, vp, image.rect(), nullptr);
    return image;
}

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

    const QFont nameFont = NameFont();
    const QFont portFont = PortFont();
    const QFontMetrics portMetrics(portFont);
    const QFontMetrics nameMetrics(nameFont);
    const bool lowDetail = zoom < 0.3; // names would be unreadable specks
    const Shown shown = ShownBy(edit);
    const auto& comps = map.GetComponentList();

    // Sites and device groups, at the bottom.
    for (const auto& c : comps) {
        if (c->IsDeleted() || (c->GetType() != kTypeSite && c->GetType() != kTypeDeviceGroup) ||
            !visible.intersects(c->GetRect()))
            continue;
        if (const auto* group = dynamic_cast<const CCompDeviceGroup*>(c.get())) {
            p.setPen(QPen(group->GetFillColor().darker(150), 1.5));
            p.setBrush(group->GetFillColor());
            p.drawRect(group->GetRect());
            p.setFont(nameFont);
            p.setPen(QColor(50, 60, 80));
            p.drawText(group->GetRect().adjusted(6, 2, -6, 0), Qt::AlignHCenter | Qt::AlignTop,
                       Q(group->GetName()));
            continue;
        }
        const auto* s = dynamic_cast<const CCompSite*>(c.get());
        if (!s)
            continue;
        p.setPen(QPen(s->GetFillColor().darker(140), 1.5, Qt::DashLine));
        p.setBrush(s->GetFillColor());
        p.drawRoundedRect(s->GetRect(), 8, 8);
        QFont title = nameFont;
        if (!s->GetTitleFont().empty())
            title.fromString(Q(s->GetTitleFont()));
        p.setFont(title);
        p.setPen(QColor(50, 60, 80));
        const QRect inside = s->GetRect().adjusted(8, 2, -8, 0);
        p.drawText(inside, Qt::AlignLeft | Qt::AlignTop, Q(s->GetTitle()));
        if (s->IsDescriptionShown() && !s->GetDescription().empty()) {
            QFont description = nameFont;
            if (!s->GetDescriptionFont().empty())
                description.fromString(Q(s->GetDescriptionFont()));
            p.setFont(description);
            p.drawText(inside.adjusted(0, QFontMetrics(title).height() + 2, 0, 0),
                       Qt::AlignLeft | Qt::AlignTop, Q(s->GetDescription()));
        }
    }

    // Drawn shapes above the sites and below everything else.
    for (const auto& c : comps) {
        if (c->IsDeleted() || c->GetBaseType() != kBaseShape ||
            !visible.intersects(c->GetRect().adjusted(-1, -1, 1, 1)))
            continue;
        if (const auto* shape = dynamic_cast<const CCompSimple*>(c.get()))
            DrawSimpleShape(p, *shape, zoom);
    }

    // Links between interface ends, with the port names near each end but
    // clear of the symbols and their names.
    map.IndexParallelLinks();
    p.setFont(portFont);
    for (const auto& c : comps) {
        if (c->IsDeleted() || c->GetType() != kTypeLink)
            continue;
        const auto& l = static_cast<const CCompLink&>(*c);
        QPoint a, b;
        if (!map.GetLinkLine(l, a, b) || !visible.intersects(QRect(a, b).normalized().adjusted(-1, -1, 1, 1)))
            continue;
        const bool selected = edit && edit->IsSelected(c.get());
        if (l.IsHighlighted()) {
            QPen halo(kHighlight, std::max(6.0, (l.GetWidth() + 6) * zoom), Qt::SolidLine, Qt::RoundCap);
            halo.setCosmetic(true);
            p.setPen(halo);
            p.drawLine(a, b);
        }
        p.setPen(StrokePen(selected ? kSelection : l.GetColor(), l.GetWidth() + (selected ? 2 : 0),
                           l.GetDashStyle(), zoom));
        p.drawLine(a, b);
        if (l.GetArrowStyle() != 0) {
            // The heads sit where the line meets the symbols, not under them.
            const QPointF along = QPointF(b - a) / std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y()));
            const double inset = kSymbolSize / 2.0 + 2;
            DrawArrowHeads(p, QPointF(a) + along * inset, QPointF(b) - along * inset, l.GetArrowStyle(),
                           l.GetColor(), l.GetWidth());
        }
        if (!lowDetail) {
            const PortLabelBoxes boxes = PortLabelBoxesOf(map, l, shown.names, nameMetrics, portMetrics);
            const bool ownFont = !l.GetPortFont().empty();
            if (ownFont)
                p.setFont(OwnFontOr(l.GetPortFont(), portFont));
            const QFontMetrics metrics = ownFont ? QFontMetrics(p.font()) : portMetrics;
            for (int e = 0; e < 2; ++e) {
                if (!boxes.end[e])
                    continue;
                if (IsHighlightedPort(shown, l.GetDevName(e), l.GetPortName(e)))
                    DrawPortHalo(p, *boxes.end[e]);
                DrawPortLabel(p, *boxes.end[e], l.GetPortName(e), metrics, l.IsPortLabelTransparent());
            }
            if (ownFont)
                p.setFont(portFont);
        }
    }

    // Calculated paths over the links, under the symbols they run between.
    DrawPathLinks(p, map, edit, zoom);

    // Device symbols with their names.
    p.setFont(nameFont);
    const CSymbolManager& symbols = CSymbolManager::Instance();
    for (const auto& c : comps) {
        if (c->IsDeleted() || c->GetBaseType() != kBaseDevice || !visible.intersects(c->GetRect()))
            continue;
        const auto& d = static_cast<const CCompDevice&>(*c);
        if (const auto* port = dynamic_cast<const CCompSwitchPort*>(&d);
            port && IsHighlightedPort(shown, port->GetSwitchName(), port->GetName()))
            DrawPortHalo(p, QRectF(d.GetRect()));
        if (d.GetBackColor().isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(d.GetBackColor());
            p.drawRoundedRect(d.GetRect().adjusted(-3, -3, 3, 3), 6, 6);
        }
        if (d.IsHighlighted()) {
            p.setPen(Qt::NoPen);
            p.setBrush(kHighlight);
            p.drawRoundedRect(d.GetRect().adjusted(-6, -6, 6, 6), 8, 8);
        }
        if (map.IsShowCheckFailState() && map.IsCheckFailed(d.GetName())) {
            p.setPen(QPen(kCheckFail, 2.0 / zoom));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(d.GetRect()).adjusted(-4, -4, 4, 4));
        }
        const int sym = d.GetSymbolID() ? d.GetSymbolID() : d.GetDefaultSymbolID();
        const int pixels = qRound(d.GetRect().width() * zoom);
        const QImage* own = pixels >= 4 && pixels <= 400 ? symbols.DeviceImage(d.GetName(), pixels) : nullptr;
        if (own)
            p.drawImage(QRectF(d.GetRect()), *own);
        else if (d.GetRect().width() == d.GetRect().height() && pixels >= 4 && pixels <= 400)
            p.drawImage(QRectF(d.GetRect()), symbols.GetSymbolOrDefault(sym).Picture(pixels));
        else
            symbols.GetSymbolOrDefault(sym).Draw(p, d.GetRect());
        DrawPathEndBadges(p, d);
        if (!lowDetail) {
            const QRectF box = NameBoxOf(d, shown.names, nameMetrics);
            if (!box.isEmpty()) {
                p.setPen(Qt::black);
                if (d.GetNameFont().empty()) {
                    p.drawText(QPointF(box.left(), box.top() + nameMetrics.ascent()), Q(d.GetName()));
                } else {
                    p.setFont(OwnFontOr(d.GetNameFont(), nameFont));
                    p.drawText(QPointF(box.left(), box.top() + QFontMetrics(p.font()).ascent()),
                               Q(d.GetName()));
                    p.setFont(nameFont);
                }
            }
        }
    }

    // Monitor components and the alarm marks of devices.
    DrawMonitorObjects(p, map, visible, edit);
    p.setFont(nameFont);

    // Texts, notes and labels on top.
    for (const auto& c : comps) {
        if (c->IsDeleted() || !visible.intersects(c->GetRect()))
            continue;
        if (c->GetType() == kTypeText) {
            const auto& t = static_cast<const CCompText&>(*c);
            p.save();
            if (QFont font; !t.GetFont().empty() && font.fromString(Q(t.GetFont())))
                p.setFont(font);
            if (t.GetFillColor().alpha() != 0)
                p.fillRect(t.GetRect(), t.GetFillColor());
            p.setPen(t.GetTextColor());
            p.drawText(t.GetRect(), TextAlignment(t) | Qt::AlignTop | Qt::TextWordWrap, Q(t.GetText()));
            p.restore();
        } else if (c->GetType() == kTypeMapNote) {
            const auto& t = static_cast<const CCompText&>(*c);
            if (t.GetText().empty())
                continue; // an empty note is kept but not shown
            p.save();
            if (QFont font; !t.GetFont().empty() && font.fromString(Q(t.GetFont())))
                p.setFont(font);
            // A transparent note keeps its frame, so it is still seen as one.
            p.setPen(QColor(160, 140, 60));
            if (t.GetFillColor().alpha() != 0)
                p.setBrush(t.GetFillColor());
            else
                p.setBrush(Qt::NoBrush);
            p.drawRect(t.GetRect());
            p.setPen(t.GetTextColor());
            p.drawText(t.GetRect().adjusted(4, 2, -4, -2), TextAlignment(t) | Qt::TextWordWrap,
                       Q(t.GetText()));
            p.restore();
        } else if (CCompRichText::IsRichTextType(c->GetType())) {
            DrawRichText(p, static_cast<const CCompRichText&>(*c));
        } else if (c->GetType() == kTypePathlet) {
            DrawPathlet(p, map, static_cast<const CCompPathlet&>(*c), edit && edit->IsSelected(c.get()));
            p.setFont(nameFont);
        } else if (c->GetType() == kTypeLabel) {
            const auto& l = static_cast<const CCompLabel&>(*c);
            // A label whose owner is gone (deleted, or missing from a page
            // written before labels went with their owner) is not shown.
            if (!shown.labels || map.IsLabelOwnerGone(l) ||
                (shown.edit && !shown.edit->IsDeviceLabelKindShown(l.GetValueType())))
                continue;
            QStringList lines;
            for (const auto& s : l.GetTexts())
                lines << Q(s);
            p.save();
            if (QFont font; !l.GetFont().empty() && font.fromString(Q(l.GetFont())))
                p.setFont(font);
            if (l.GetFillColor().alpha() != 0)
                p.fillRect(l.GetRect(), l.GetFillColor());
            p.setPen(l.IsAlarm() ? QColor(200, 0, 0) : QColor(30, 30, 30));
            p.drawText(l.GetRect(), Qt::AlignLeft | Qt::AlignTop, lines.join('\n'));
            p.restore();
        }
    }

    // Selection frames and the rubber band.
    if (edit) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kSelection, 1.0 / zoom, Qt::DashLine));
        for (const CCompBase* c : edit->GetSelectObjectList())
            if (!c->IsDeleted() && c->GetType() != kTypeLink && c->GetType() != kTypePathLink)
                p.drawRect(c->GetRect().adjusted(-3, -3, 3, 3));
        if (shown.edit)
            for (const CCompBase* c : edit->GetSelectObjectList())
                if (!c->IsDeleted() && shown.edit->IsExpandable(*c)) {
                    DrawExpandMarker(p, *c, zoom);
                    p.setBrush(Qt::NoBrush);
                    p.setPen(QPen(kSelection, 1.0 / zoom, Qt::DashLine));
                }
        if (auto drawing = edit->GetDrawingShape()) {
            if (CCompSimple::IsStrokeType(drawing->type))
                DrawStrokeOutline(p, drawing->type, drawing->stroke, zoom);
            else
                DrawShapeOutline(p, drawing->type, drawing->from, drawing->to, zoom);
        }
        if (auto band = edit->GetRubberBand()) {
            p.setPen(QPen(kSelection, 1.0 / zoom, Qt::DotLine));
            p.setBrush(QColor(0, 120, 215, 40));
            p.drawRect(*band);
        }
    }
    p.restore();
}

} // namespace canvas
