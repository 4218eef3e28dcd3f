// The program's own device pictures: plain vector shapes in the colours of
// their device family, painted to any size.
#include "canvas/CSymbolManager.h"

#include "canvas/CanvasIds.h"
#include "corelib/QVDeviceFactory.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <strings.h>

namespace canvas {

namespace {

// Paints device symbols from a fixed table and hands them out by symbol id or name. The single
// manager fills its table while it is being constructed, so every lookup finds it ready. A lookup
// yields a symbol, whose Picture renders a square image through Draw and keeps it in a cache by
// pixel size. Draw works purely in fractions of the box it is given, so the same shape code serves
// any size. Ids without a symbol of their own end at one generic symbol when the caller asks for a
// default.
void Arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = to - from;
    // The length is held to at least 1, so equal end points cause no division by zero. For (0,0)
    // to (10,0), u is (1,0), n is (0,1) and head is 3.5, so the two head strokes end at (6.5, 2.1)
    // and (6.5, -2.1).
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u = d / len, n(-u.y(), u.x());
    const double head = len * 0.35;
    p.drawLine(to, to - u * head + n * head * 0.6);
    p.drawLine(to, to - u * head - n * head * 0.6);
}

} // namespace

// Pen, brush and render hint changes stay inside the save and restore pair, so the caller's
// painter comes back as it was. Each case must therefore leave by break, not return.
void CSymbol::Draw(QPainter& p, const QRectF& box) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double w = box.width(), h = box.height();
    const QPointF c = box.center();
    // Line widths follow the box width but never fall below 1: a box 56 wide gets an outline of 2,
    // and one 20 wide still gets 1.
    QPen outline(m_color.darker(160), std::max(1.0, w / 28));
    QPen white(Qt::white, std::max(1.0, w / 16), Qt::SolidLine, Qt::RoundCap);
    p.setPen(outline);
    p.setBrush(m_color);
    switch (m_shape) {
    case Shape::Router: {
        const QRectF body(box.left() + w * 0.05, box.top() + h * 0.2, w * 0.9, h * 0.6);
        p.drawEllipse(body);
        p.setPen(white);
        // Two arrows point in from the upper left and lower right, and two point out to the other
        // corners. The factor 0.15 keeps their inner ends apart: in a 100 by 100 box the first
        // runs from (22, 32) to (45.8, 47.3).
        const double dx = w * 0.28, dy = h * 0.18;
        Arrow(p, c + QPointF(-dx, -dy), c + QPointF(-dx * 0.15, -dy * 0.15));
        Arrow(p, c + QPointF(dx, dy), c + QPointF(dx * 0.15, dy * 0.15));
        Arrow(p, c + QPointF(-dx * 0.15, dy * 0.15), c + QPointF(-dx, dy));
        Arrow(p, c + QPointF(dx * 0.15, -dy * 0.15), c + QPointF(dx, -dy));
        break;
    }
    case Shape::Switch:
    case Shape::L3Switch: {
        const QRectF body(box.left() + w * 0.05, box.top() + h * 0.25, w * 0.9, h * 0.5);
        p.drawRoundedRect(body, w * 0.08, w * 0.08);
        p.setPen(white);
        const double y1 = c.y() - h * 0.1, y2 = c.y() + h * 0.1, x0 = box.left() + w * 0.2,
                     x1 = box.right() - w * 0.2;
        Arrow(p, QPointF(x0, y1), QPointF(x1, y1));
        Arrow(p, QPointF(x1, y2), QPointF(x0, y2));
        // The extra disc ends at 0.25 of the height, exactly where the body begins, so it sits on
        // top of it. The outline pen has to be set again because the arrows left the white one
        // active.
        if (m_shape == Shape::L3Switch) {
            p.setPen(outline);
            p.setBrush(m_color.lighter(130));
            p.drawEllipse(QRectF(c.x() - w * 0.12, box.top() + h * 0.05, w * 0.24, h * 0.2));
        }
        break;
    }
    case Shape::Firewall: {
        const QRectF body(box.left() + w * 0.1, box.top() + h * 0.1, w * 0.8, h * 0.8);
        p.drawRect(body);
        p.setPen(QPen(Qt::white, std::max(1.0, w / 30)));
        for (int row = 1; row < 4; ++row) {
            const double y = body.top() + body.height() * row / 4;
            p.drawLine(QPointF(body.left(), y), QPointF(body.right(), y));
        }
        for (int row = 0; row < 4; ++row) {
            const double y0 = body.top() + body.height() * row / 4, y1 = y0 + body.height() / 4;
            // Even rows have one joint in the middle, odd rows have joints at a quarter and three
            // quarters, which staggers the bricks. In a body 80 wide the joints lie at 40, then at
            // 20 and 60.
            const double off = (row % 2) ? 0.25 : 0.5;
            const double x = body.left() + body.width() * off;
            p.drawLine(QPointF(x, y0), QPointF(x, y1));
            if (row % 2)
                p.drawLine(QPointF(x + body.width() * 0.5, y0), QPointF(x + body.width() * 0.5, y1));
        }
        break;
    }
    case Shape::EndSystem: {
        const QRectF screen(box.left() + w * 0.15, box.top() + h * 0.1, w * 0.7, h * 0.55);
        p.drawRoundedRect(screen, w * 0.04, w * 0.04);
        p.setBrush(Qt::white);
        p.drawRect(screen.adjusted(w * 0.06, h * 0.06, -w * 0.06, -h * 0.06));
        p.setBrush(m_color);
        p.drawRect(QRectF(c.x() - w * 0.06, screen.bottom(), w * 0.12, h * 0.12));
        p.drawRect(QRectF(box.left() + w * 0.25, box.top() + h * 0.77, w * 0.5, h * 0.1));
        break;
    }
    case Shape::Lan: {
        p.drawRoundedRect(QRectF(box.left(), c.y() - h * 0.12, w, h * 0.24), h * 0.1, h * 0.1);
        for (double fx : {0.2, 0.5, 0.8})
            p.drawLine(QPointF(box.left() + w * fx, c.y() - h * 0.12),
                       QPointF(box.left() + w * fx, box.top() + h * 0.15));
        break;
    }
    case Shape::Cloud: {
        QPainterPath path;
        path.addEllipse(QRectF(box.left() + w * 0.05, box.top() + h * 0.35, w * 0.4, h * 0.4));
        path.addEllipse(QRectF(box.left() + w * 0.25, box.top() + h * 0.15, w * 0.45, h * 0.5));
        path.addEllipse(QRectF(box.left() + w * 0.5, box.top() + h * 0.3, w * 0.45, h * 0.45));
        path.addRect(QRectF(box.left() + w * 0.25, box.top() + h * 0.5, w * 0.5, h * 0.25));
        // With the winding rule, places where the parts overlap count as inside; the default
        // odd-even rule would turn them into holes. It must be set before simplified() merges the
        // parts into one outline, which keeps their inner edges from being stroked.
        path.setFillRule(Qt::WindingFill);
        p.drawPath(path.simplified());
        break;
    }
    case Shape::Port:
        p.drawRect(QRectF(box.left() + w * 0.3, box.top() + h * 0.3, w * 0.4, h * 0.4));
        break;
    case Shape::LoadBalancer: {
        p.drawRoundedRect(QRectF(box.left() + w * 0.05, box.top() + h * 0.25, w * 0.9, h * 0.5), w * 0.08,
                          w * 0.08);
        p.setPen(white);
        const QPointF from(box.left() + w * 0.2, c.y());
        Arrow(p, from, QPointF(box.right() - w * 0.2, c.y() - h * 0.15));
        Arrow(p, from, QPointF(box.right() - w * 0.2, c.y()));
        Arrow(p, from, QPointF(box.right() - w * 0.2, c.y() + h * 0.15));
        break;
    }
    case Shape::Generic:
        p.drawRoundedRect(box.adjusted(w * 0.1, h * 0.2, -w * 0.1, -h * 0.2), w * 0.1, w * 0.1);
        break;
    }
    p.restore();
}

// The returned reference points into the cache, so it lasts only until the cache is cleared, which
// a later call with a new size may do. Use or copy the image before asking for another size.
const QImage& CSymbol::Picture(int pixels) const {
    auto it = m_pictures.find(pixels);
    if (it != m_pictures.end())
        return it->second;
    // Clearing happens before the new image is inserted, so the image about to be returned
    // survives. The test lets the cache reach 17 sizes; the next new size empties it and starts
    // again with one.
    if (m_pictures.size() > 16) // zooming through many sizes; keep the cache small
        m_pictures.clear();
    QImage img(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the area around the shape must be made transparent
    // explicitly.
    img.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is moved into the cache.
        QPainter p(&img);
        Draw(p, QRectF(0, 0, pixels, pixels));
    }
    return m_pictures.emplace(pixels, std::move(img)).first->second;
}

CSymbolManager& CSymbolManager::Instance() {
    static CSymbolManager s_instance;
    return s_instance;
}

CSymbolManager::CSymbolManager() {
    Load();
}

// Can be called again without harm to pointers already handed out: symbols present are kept, and
// only absent ids are filled in. If two rows shared an id, the first would win.
bool CSymbolManager::Load() {
    using S = CSymbol::Shape;
    const QColor router(34, 110, 180), sw(30, 140, 110), fw(190, 60, 50), host(90, 90, 110),
        cloud(150, 170, 200);
    struct Row {
        int id;
        const char* name;
        S shape;
        QColor color;
    };
    const Row rows[] = {
        {kTypeRouter, "Router", S::Router, router},
        {kTypeL3Switch, "L3 Switch", S::L3Switch, sw},
        {kTypeFirewall, "Firewall", S::Firewall, fw},
        {kTypeEndSystem, "End System", S::EndSystem, host},
        {kTypeLan, "LAN", S::Lan, host},
        {kTypeWan, "WAN", S::Cloud, cloud},
        {kTypeLanSwitch, "Switch", S::Switch, sw},
        {kTypeWanCloud, "DMVPN", S::Cloud, cloud},
        {kTypeUnknownDevice, "Unknown Device", S::Generic, host},
        {kTypeSwitch, "L2 Switch", S::Switch, sw},
        {kTypeSwitchPort, "Switch Port", S::Port, sw},
        {kTypeMplsCloud, "MPLS Cloud", S::Cloud, cloud.darker(115)},
        {kTypeIpPhone, "IP Phone", S::EndSystem, host.lighter(120)},
        {kTypeCallManager, "Call Manager", S::EndSystem, router},
        {kTypeLoadBalancer, "Load Balancer", S::LoadBalancer, router.darker(120)},
        {kTypeInternetWan, "Internet", S::Cloud, cloud.lighter(110)},
        {kTypeWap, "Wireless AP", S::Router, sw.lighter(120)},
        {kTypeWlc, "Wireless Controller", S::L3Switch, router.lighter(120)},
    };
    for (const Row& r : rows)
        if (!m_symbols.count(r.id))
            m_symbols[r.id] = std::make_unique<CSymbol>(r.id, r.name, r.shape, r.color);
    // The fallback is held outside m_symbols, so a search for the name "Device" does not find it.
    // GetSymbolOrDefault and CleanupData dereference it unchecked and rely on this step.
    if (!m_generic)
        m_generic = std::make_unique<CSymbol>(0, "Device", S::Generic, host);
    return !m_symbols.empty();
}

bool CSymbolManager::Refresh(const char* name) {
    // FindASymbol tries the id before the name, so the id passed here must be one that no row
    // uses. A null or unknown name gives false.
    const CSymbol* symbol = name ? FindASymbol(-1, name) : nullptr;
    if (!symbol)
        return false;
    symbol->DropPictures();
    return true;
}

bool CSymbolManager::CleanupData() {
    for (const auto& [id, symbol] : m_symbols)
        symbol->DropPictures();
    m_generic->DropPictures();
    return true;
}

std::string CSymbolManager::GetTypeNameBySymbolID(int symbolId) const {
    // The answer comes from the device factory, not from this table; type 0 means no match and
    // gives an empty string.
    const int type = QVDeviceFactory::Instance()->GetDeviceTypeBySymbolID(symbolId);
    return type == 0 ? std::string() : QVDeviceFactory::Instance()->GetSubTypeName(type);
}

// The name counts only when the id is not in the table, and it is compared without regard to case.
// The manager keeps ownership of the result, and callers must handle null.
const CSymbol* CSymbolManager::FindASymbol(int symbolId, const char* name) const {
    if (auto it = m_symbols.find(symbolId); it != m_symbols.end())
        return it->second.get();
    if (name) {
        for (const auto& [id, sym] : m_symbols)
            if (strcasecmp(sym->GetName().c_str(), name) == 0)
                return sym.get();
    }
    return nullptr;
}

const CSymbol& CSymbolManager::GetSymbolOrDefault(int symbolId) const {
    const CSymbol* s = FindASymbol(symbolId);
    return s ? *s : *m_generic;
}

} // namespace canvas
