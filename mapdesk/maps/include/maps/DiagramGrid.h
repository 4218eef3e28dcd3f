// Where automatic diagrams put the things they draw: a grid of rows of at
// most MaxColumn items from a start point, each row packed by the real
// widths of what was drawn in it. Plain code, without a window.
#pragma once

#include <QPoint>
#include <QRect>

namespace maps {

// The settings one diagram request reads at its start ("AutoDiagram"
// "MaxColumn", "HSpace", "VSpace" and "MapDesk" "AutoLayoutLimition").
struct DiagramSettings {
    int maxColumn = 10;
    int hSpace = 70;
    int vSpace = 70;
    int layoutLimit = 200;
    // The user's settings; the spacing defaults to defaultSpace.
    static DiagramSettings Read(int defaultSpace = 70);
    static constexpr const char* kSection = "AutoDiagram";
    static constexpr const char* kLimitSection = "MapDesk";
    static constexpr const char* kLimitKey = "AutoLayoutLimition";
};

class DiagramGrid {
public:
    // The grid's start: the default on an empty map, else the map's add
    // point; neither coordinate below kMinStart.
    static QPoint StartPoint(bool mapHasComponents, QPoint addPoint, QPoint emptyMapStart);
    static constexpr int kMinStart = 70;

    DiagramGrid(QPoint start, const DiagramSettings& settings);
    // The centre for the item with that index: an index that starts a row
    // goes back to the start x, one row of VSpace lower per row.
    QPoint At(int index);
    // What was placed there covers rect: the next item of the row goes
    // HSpace past its right edge.
    void Placed(const QRect& rect);
    QPoint Current() const { return m_current; }

private:
    QPoint m_start;
    QPoint m_current;
    int m_maxColumn;
    int m_hSpace;
    int m_vSpace;
};

} // namespace maps
