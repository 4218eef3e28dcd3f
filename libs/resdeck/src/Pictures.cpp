// Icons and bitmaps drawn in code. A command's icon is a rounded tile whose
// colour and glyph come from a small table, or from the id itself for ids the
// table does not name, so that every command stays recognisable.
#include "resdeck/Resdeck.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace resdeck {
namespace {

struct Glyph {
    QColor color;
    QString text;
};

const std::map<unsigned, Glyph>& Glyphs() {
    static const std::map<unsigned, Glyph> glyphs = {
        {117, {QColor(20, 90, 170), "Q"}},    {3630, {QColor(40, 140, 60), "+"}},
        {4007, {QColor(40, 140, 60), "+"}},   {32823, {QColor(200, 150, 30), "O"}},
        {32824, {QColor(30, 80, 160), "S"}},  {33898, {QColor(30, 80, 160), "S+"}},
        {57607, {QColor(90, 90, 90), "P"}},   {4010, {QColor(90, 90, 90), "P"}},
        {57664, {QColor(30, 110, 200), "?"}}, {4064, {QColor(30, 110, 200), "?"}},
        {9163, {QColor(110, 110, 110), "^"}}, {9164, {QColor(110, 110, 110), "v"}},
        {4121, {QColor(110, 110, 110), "v"}}, {4122, {QColor(110, 110, 110), "^"}},
        {32986, {QColor(120, 70, 160), ">"}}, {32987, {QColor(120, 70, 160), "<"}},
        {33050, {QColor(200, 60, 40), "P"}},  {34817, {QColor(0, 140, 140), "D"}},
        {34823, {QColor(0, 110, 170), "C"}},  {33093, {QColor(160, 90, 20), "B"}},
        {6696, {QColor(60, 60, 140), ">_"}},  {34541, {QColor(150, 60, 150), "R"}},
        {34530, {QColor(150, 60, 150), "M"}}, {34470, {QColor(70, 100, 160), "Py"}},
    };
    return glyphs;
}

Glyph GlyphFor(unsigned id) {
    auto it = Glyphs().find(id);
    if (it != Glyphs().end())
        return it->second;
    const int hue = static_cast<int>((id * 47u) % 360u);
    return {QColor::fromHsv(hue, 150, 170), QString(QChar('A' + static_cast<char>(id % 26u)))};
}

QPixmap Tile(const Glyph& g, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 0, size);
    grad.setColorAt(0, g.color.lighter(130));
    grad.setColorAt(1, g.color.darker(115));
    p.setBrush(grad);
    p.setPen(g.color.darker(140));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 5.0, size / 5.0);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(7, size * 3 / (g.text.size() > 1 ? 7 : 5)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, g.text);
    return pm;
}

// A small network drawn on the splash: routers in a ring with links.
void DrawNetwork(QPainter& p, const QRect& area, const QColor& accent) {
    const QPointF c = area.center();
    const double r = std::min(area.width(), area.height()) * 0.38;
    QPointF nodes[6];
    for (int i = 0; i < 6; ++i) {
        const double a = i * 3.14159265 / 3.0;
        nodes[i] = c + QPointF(r * std::cos(a), r * std::sin(a) * 0.7);
    }
    p.setPen(QPen(QColor(255, 255, 255, 150), 2));
    for (int i = 0; i < 6; ++i) {
        p.drawLine(nodes[i], nodes[(i + 1) % 6]);
        p.drawLine(nodes[i], c);
    }
    p.setBrush(accent);
    p.setPen(QPen(Qt::white, 1.5));
    for (const auto& n : nodes)
        p.drawEllipse(n, 9, 9);
    p.drawEllipse(c, 13, 13);
}

QPixmap Splash(const QString& edition, const QColor& accent) {
    QPixmap pm(480, 300);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 480, 300);
    grad.setColorAt(0, QColor(12, 40, 84));
    grad.setColorAt(1, QColor(24, 92, 150));
    p.fillRect(pm.rect(), grad);
    DrawNetwork(p, QRect(0, 40, 170, 200), accent);
    QFont f = p.font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(170, 70, 300, 44), Qt::AlignLeft | Qt::AlignVCenter, "Quorvane Ke Mapdesk");
    f.setPixelSize(15);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(200, 220, 240));
    p.drawText(QRect(172, 114, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, edition);
    return pm;
}

QPixmap PaneStrip() {
    QPixmap pm(18 * 16, 16);
    pm.fill(QColor(0, 255, 0)); // the strip's mask colour
    QPainter p(&pm);
    const unsigned ids[18] = {164, 165, 166, 167, 168, 169, 170,   163,  161,
                              106, 107, 108, 109, 110, 111, 32993, 1523, 33707};
    for (int i = 0; i < 18; ++i)
        p.drawPixmap(i * 16, 0, Tile(GlyphFor(ids[i]), 16));
    return pm;
}

QPixmap SplitterButton(bool collapsed) {
    QPixmap pm(8, 50);
    pm.fill(QColor(220, 226, 236));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(80, 100, 130));
    p.setPen(Qt::NoPen);
    QPolygonF arrow;
    if (collapsed)
        arrow << QPointF(2, 19) << QPointF(6, 25) << QPointF(2, 31);
    else
        arrow << QPointF(6, 19) << QPointF(2, 25) << QPointF(6, 31);
    p.drawPolygon(arrow);
    return pm;
}

} // namespace

QIcon Icon(unsigned id) {
    QIcon icon;
    const Glyph g = GlyphFor(id);
    for (int size : {16, 24, 32})
        icon.addPixmap(Tile(g, size));
    return icon;
}

QPixmap Bitmap(unsigned id) {
    switch (id) {
    case 256:
        return Splash("Network design and documentation", QColor(230, 120, 40));
    case 3759:
        return Splash("Personal Edition", QColor(60, 170, 90));
    case 3760:
        return Splash("Evaluation Edition", QColor(200, 160, 40));
    case 3773:
        return Splash("Desktop Edition", QColor(40, 150, 200));
    case 3783:
        return Splash("Professional Edition", QColor(170, 70, 170));
    case 6679:
        return Splash("Lite Edition", QColor(120, 180, 60));
    case 6886:
        return Splash("Tutorial", QColor(220, 80, 80));
    case 288:
        return PaneStrip();
    case 7063:
        return SplitterButton(false);
    case 7064:
        return SplitterButton(true);
    default:
        return {};
    }
}

} // namespace resdeck
