// Bitmaps drawn in code: the splash pictures, the pane and drawing-bar icon
// strips, the splitter and zoom-bar buttons and a few small marks.
#include "resdeck/Resdeck.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace resdeck {
namespace {

// A small network drawn on the splash: routers in a ring with links.
void DrawNetwork(QPainter& p, const QRect& area, const QColor& accent) {
    // With the splash's area of 170 x 200 at (0, 40), the centre comes out in whole pixels as (84,
    // 139), and everything else is placed around it.
    const QPointF c = area.center();
    // The shorter side sets the radius, so the ring fits either way round: 170 * 0.38 gives 64.6.
    // With discs of radius 9 the drawing then spans about x 10 to 158, clear of the text that
    // starts at 170.
    const double r = std::min(area.width(), area.height()) * 0.38;
    QPointF nodes[6];
    for (int i = 0; i < 6; ++i) {
        const double a = i * 3.14159265 / 3.0;
        // Scaling the sine by 0.7 flattens the circle into an ellipse, as if the ring were seen at
        // a slant.
        nodes[i] = c + QPointF(r * std::cos(a), r * std::sin(a) * 0.7);
    }
    p.setPen(QPen(QColor(255, 255, 255, 150), 2));
    // Links go down before the nodes so that the filled discs cover the line ends. The modulo
    // joins node 5 back to node 0 and closes the ring.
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

// Paints one 480 x 300 splash that differs between editions only in its subtitle and the colour of
// the network's nodes. The gradient covers the whole pixmap, which is why no fill comes first.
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
    // The painter keeps its own copy of the font, so changing f has no effect on the text until it
    // is set again.
    p.setFont(f);
    p.setPen(QColor(200, 220, 240));
    p.drawText(QRect(172, 114, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, edition);
    return pm;
}

// The arrow points right when the pane is collapsed and left when it is open, centred on y 25 of
// the 50-pixel strip.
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

// The zoom bar of small map windows: a zoom-in button at the top, a zoom-out
// button at the bottom and a groove with ticks between them.
QPixmap ZoomBar() {
    QPixmap pm(16, 78);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(110, 120, 135));
    p.setBrush(QColor(244, 246, 250));
    // The half-pixel offset puts the one-pixel outline on pixel centres, so antialiasing does not
    // smear it over two rows.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 77), 4, 4);
    p.setPen(QPen(QColor(50, 70, 100), 2));
    p.drawLine(QPointF(4, 6.5), QPointF(12, 6.5)); // plus
    p.drawLine(QPointF(8, 2.5), QPointF(8, 10.5));
    // The minus sits as far from the bottom edge as the plus from the top: 78 - 6.5 = 71.5.
    p.drawLine(QPointF(4, 71.5), QPointF(12, 71.5)); // minus
    // The groove and ticks use whole pixel coordinates and stay crisp only without antialiasing.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(150, 160, 175));
    p.setBrush(QColor(215, 222, 232));
    p.drawRect(7, 18, 2, 44);
    // Ticks fall at 18, 29, 40, 51 and 62, the first and last on the groove's ends (18 + 44 = 62).
    // A change to the groove's height needs a matching step here.
    for (int y = 18; y <= 62; y += 11)
        p.drawLine(4, y, 11, y);
    return pm;
}

QPixmap ZoomThumb() {
    QPixmap pm(12, 6);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(20, 60, 120));
    p.setBrush(QColor(60, 120, 200));
    p.drawRoundedRect(QRectF(0.5, 0.5, 11, 5), 2, 2);
    return pm;
}

// A strip of three 20 x 20 looks of a corner button (normal, under the
// mouse, pressed) with the glyph drawn by draw.
template <class Glyph> QPixmap ButtonStrip(Glyph draw) {
    QPixmap pm(60, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor faces[3] = {QColor(244, 246, 250), QColor(255, 244, 200), QColor(200, 212, 230)};
    for (int i = 0; i < 3; ++i) {
        // Each face is inset by half a pixel within its 20-pixel cell; the second runs from x 20.5
        // to 39.5.
        const QRectF face(i * 20 + 0.5, 0.5, 19, 19);
        p.setPen(QColor(110, 120, 135));
        p.setBrush(faces[i]);
        p.drawRoundedRect(face, 4, 4);
        // Saving the state keeps the glyph's pens, brushes and the shift below from leaking into
        // the next cell.
        p.save();
        // Moves the origin to the cell's corner, so a glyph draws in 0 to 20 coordinates whatever
        // its cell. The pressed look shifts the glyph one pixel right and down.
        p.translate(i * 20 + (i == 2 ? 1 : 0), i == 2 ? 1 : 0);
        draw(p);
        p.restore();
    }
    return pm;
}

// Instant monitor: a pulse line across a small screen.
void MonitorGlyph(QPainter& p) {
    p.setPen(QPen(QColor(60, 70, 90), 1.2));
    p.setBrush(QColor(225, 245, 230));
    p.drawRect(QRectF(3.5, 4.5, 13, 10));
    p.setPen(QPen(QColor(30, 150, 70), 1.6));
    const QPointF pulse[] = {{4, 10}, {7, 10}, {8.5, 6.5}, {10.5, 13}, {12, 9}, {16, 9}};
    // The count must match the number of points in pulse.
    p.drawPolyline(pulse, 6);
}

// Design reader: an open book.
void ReaderGlyph(QPainter& p) {
    p.setPen(QPen(QColor(60, 70, 90), 1.2));
    p.setBrush(QColor(255, 255, 255));
    // The two pages mirror each other about x 10, each x on the left becoming 20 - x on the right,
    // so an edit to one page needs its mirror in the other.
    QPainterPath left;
    left.moveTo(10, 6);
    left.quadTo(7, 4, 3.5, 5);
    left.lineTo(3.5, 15);
    left.quadTo(7, 14, 10, 16);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(10, 6);
    right.quadTo(13, 4, 16.5, 5);
    right.lineTo(16.5, 15);
    right.quadTo(13, 14, 10, 16);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(40, 100, 180), 1));
    for (double y : {8.0, 10.5, 13.0}) {
        // The text lines drop half a pixel towards the spine, following the slant of the pages.
        p.drawLine(QPointF(5, y), QPointF(8.5, y + 0.5));
        p.drawLine(QPointF(11.5, y + 0.5), QPointF(15, y));
    }
}

// The lock button of the validate-map pane: a padlock, shut or open.
QPixmap Padlock(bool locked) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 100), 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(5, 8);
    shackle.lineTo(5, 5);
    // Qt measures angles counter-clockwise from three o'clock, so starting at 180 with a sweep of
    // -180 goes over the top from the left leg to the right one.
    shackle.arcTo(QRectF(5, 1.5, 6, 6), 180, -180);
    // The right leg reaches the body's top edge at y 8 when locked and stops short of it when
    // open.
    shackle.lineTo(11, locked ? 8 : 5.5);
    p.translate(locked ? 0 : 2.5, locked ? 0 : -1);
    p.drawPath(shackle);
    // The shift applies to the shackle alone; without the reset the open padlock's body would move
    // as well.
    p.resetTransform();
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(locked ? QColor(230, 180, 40) : QColor(170, 200, 120));
    p.drawRoundedRect(QRectF(3.5, 8, 9, 7), 1.5, 1.5);
    return pm;
}

// A round help mark.
QPixmap HelpMark() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 110, 200));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    // Text is drawn with the pen, which was switched off for the disc.
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, "?");
    return pm;
}

// The drop-down mark of a menu button.
QPixmap DropArrow() {
    QPixmap pm(9, 9);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 60));
    // The tip at x 4.5 is the middle of the 9-pixel width.
    const QPointF tri[] = {{1, 3}, {8, 3}, {4.5, 7}};
    p.drawPolygon(tri, 3);
    return pm;
}

} // namespace

// Maps a resource id to its picture. The pictures painted in this function's helpers are drawn
// afresh on each call, and QPixmap needs a running QGuiApplication.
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
        return PaneIconStrip();
    case 175:
        return EventImageStrip();
    case 34296:
        return DrawingStrip();
    case 7063:
        return SplitterButton(false);
    case 7064:
        return SplitterButton(true);
    case 6247:
        return ZoomBar();
    case 6254:
        return ZoomThumb();
    case 6249:
        return ButtonStrip(MonitorGlyph);
    case 6288:
        return ButtonStrip(ReaderGlyph);
    case 3545:
        return Padlock(true);
    case 3546:
        return Padlock(false);
    case 6307:
        return HelpMark();
    case 329:
        return DropArrow();
    default:
        // An unknown id gives a null pixmap, which callers can detect with isNull().
        return {};
    }
}

} // namespace resdeck
