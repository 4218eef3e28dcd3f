// Formatting of a flow chart's selected boxes and arrows: the toolbar's font,
// text, fill and line colours, line widths and styles and arrow heads. Plain
// operations on the drawing; the editor's bar calls them and records an undo
// step first.
#pragma once

#include "activex/FlowDrawing.h"

#include <set>
#include <string>
#include <vector>

namespace scriptbench {

// What the bar's font controls show.
struct ToolbarFontChoice {
    std::string name = "Arial";
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The selection the formatting applies to: boxes in drawing order, arrows.
struct FlowSelection {
    std::vector<int> boxes;
    std::set<int> arrows;
    bool Empty() const { return boxes.empty() && arrows.empty(); }
};

class FlowChartFormat {
public:
    // The font the bar makes: height -MulDiv(size, ppi, 72), and from it the
    // size in ten-thousandths of a point (|height| * 720000 / ppi); names
    // longer than 31 characters are cut.
    static activex::FlowFont MakeFont(const ToolbarFontChoice& choice, int pixelsPerInch);
    static int FontHeight(int points, int pixelsPerInch);
    // The whole points a font shows in the size box (10 without a font).
    static int FontPoints(const std::optional<activex::FlowFont>& font);

    // Each returns whether it changed anything.
    static bool ApplyFont(activex::FlowDrawing& drawing, const FlowSelection& selection,
                          const activex::FlowFont& font);
    static bool ApplyTextColor(activex::FlowDrawing& drawing, const FlowSelection& selection,
                               activex::FlowColor color);
    static bool ApplyFillColor(activex::FlowDrawing& drawing, const FlowSelection& selection,
                               activex::FlowColor color);
    // Arrows take it as their colour, boxes as their frame's.
    static bool ApplyLineColor(activex::FlowDrawing& drawing, const FlowSelection& selection,
                               activex::FlowColor color);
    static bool ApplyLineWidth(activex::FlowDrawing& drawing, const FlowSelection& selection, int width);
    static bool ApplyLineStyle(activex::FlowDrawing& drawing, const FlowSelection& selection, int style);
    static bool ApplyArrowHead(activex::FlowDrawing& drawing, const FlowSelection& selection, int head);
};

} // namespace scriptbench
