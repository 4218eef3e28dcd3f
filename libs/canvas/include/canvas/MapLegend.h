// The legend of a map page: one row for each colour category of the page
// (a highlighted device group, a band of an analysis), with the colour its
// devices are drawn on and how many of them the page shows. It is drawn in
// a corner of the window, over the page, whatever the zoom and scroll.
#pragma once

#include <QColor>
#include <QRect>

#include <string>
#include <vector>

class QPainter;

namespace canvas {

class CNetMap;

struct LegendRow {
    std::string name;
    QColor color;
    int shown = 0; // devices of the category that the page shows
    bool operator==(const LegendRow&) const = default;
};

class MapLegend {
public:
    // The rows, in the order the categories were made; empty when the page
    // has no category.
    static std::vector<LegendRow> Rows(const CNetMap& map);
    // A row's text: the category's name and the devices the page shows.
    static std::string RowText(const LegendRow& row);
    static constexpr const char* kTitle = "Legend";
    // Where the legend goes with its top-left corner at topLeft (window
    // pixels); empty when there are no rows.
    static QRect Bounds(const CNetMap& map, QPoint topLeft);
    // Draws the legend there; nothing without rows.
    static void Draw(QPainter& painter, const CNetMap& map, QPoint topLeft);
};

} // namespace canvas
