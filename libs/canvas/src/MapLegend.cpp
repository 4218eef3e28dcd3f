// Drawing the legend: a framed box with a title and a swatch and text for
// each category.
#include "canvas/MapLegend.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace canvas {

namespace {

// Space between the frame and its contents on all four sides, so Bounds adds it twice to each
// dimension.
constexpr int kPadding = 6;
constexpr int kSwatch = 12;
constexpr int kGap = 6;

// Bounds measures the text with this font and Draw paints the rows with it, so a change here moves
// both together.
QFont LegendFont() {
    QFont font("Arial");
    font.setPixelSize(12);
    return font;
}

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// Gives one row per colour category in the map's own order, even when none of its devices is
// shown.
std::vector<LegendRow> MapLegend::Rows(const CNetMap& map) {
    std::vector<LegendRow> rows;
    const CMapCompFinder& finder = map.GetMapCompFinder();
    for (const auto& category : map.GetColorCategories()) {
        LegendRow row{category->name, category->color, 0};
        // A name counts only if the finder returns a device that is not marked deleted; a name
        // listed twice counts twice.
        for (const std::string& device : category->devices)
            if (const CCompDevice* shown = finder.FindDevice(device); shown && !shown->IsDeleted())
                ++row.shown;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string MapLegend::RowText(const LegendRow& row) {
    return row.name + " (" + std::to_string(row.shown) + ")";
}

// Without categories the result is a null rectangle, which Draw takes as the sign to paint
// nothing.
QRect MapLegend::Bounds(const CNetMap& map, QPoint topLeft) {
    const std::vector<LegendRow> rows = Rows(map);
    if (rows.empty())
        return {};
    const QFontMetrics metrics(LegendFont());
    const int line = std::max(metrics.height(), kSwatch) + 2;
    int width = metrics.horizontalAdvance(kTitle);
    for (const LegendRow& row : rows)
        width = std::max(width, kSwatch + kGap + metrics.horizontalAdvance(Q(RowText(row))));
    // One line more than there are rows, for the title: 3 rows of 17 pixels give 68, and the
    // padding makes it 80.
    const int height = line * static_cast<int>(rows.size() + 1);
    return QRect(topLeft, QSize(width + 2 * kPadding, height + 2 * kPadding));
}

void MapLegend::Draw(QPainter& painter, const CNetMap& map, QPoint topLeft) {
    const QRect box = Bounds(map, topLeft);
    if (box.isEmpty())
        return;
    painter.save();
    painter.setFont(LegendFont());
    painter.setPen(QColor(120, 120, 120));
    painter.setBrush(QColor(255, 255, 255, 230));
    // An outline one pixel wide is painted one pixel beyond the rectangle's size, so the box is
    // shrunk to stay inside Bounds.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(painter.font());
    // Must stay the same formula as in Bounds, or the rows no longer fit the box.
    const int line = std::max(metrics.height(), kSwatch) + 2;
    int y = box.top() + kPadding;
    const int x = box.left() + kPadding;
    painter.setPen(Qt::black);
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRect(x, y, box.width() - 2 * kPadding, line), Qt::AlignLeft | Qt::AlignVCenter, kTitle);
    painter.setFont(LegendFont());
    for (const LegendRow& row : Rows(map)) {
        // Moves down before drawing, since y still stands at the title's line on the first pass.
        y += line;
        painter.setPen(QColor(80, 80, 80));
        painter.setBrush(row.color);
        // Centres the swatch in its line: a line of 17 leaves (17 - 12) / 2 = 2 pixels above it.
        painter.drawRect(x, y + (line - kSwatch) / 2, kSwatch, kSwatch);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x + kSwatch + kGap, y, box.width() - 2 * kPadding - kSwatch - kGap, line),
                         Qt::AlignLeft | Qt::AlignVCenter, Q(RowText(row)));
    }
    painter.restore();
}

} // namespace canvas
