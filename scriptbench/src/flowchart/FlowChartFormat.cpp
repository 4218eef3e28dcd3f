// The flow chart's formatting operations on the selected boxes and arrows.
#include "scriptbench/FlowChartFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scriptbench {

using activex::FlowArrow;
using activex::FlowBox;
using activex::FlowColor;
using activex::FlowDrawing;
using activex::FlowFont;

namespace {
// Rounds half away from zero, as the platform's MulDiv does.
int MulDiv(int number, int numerator, int denominator) {
    // FontHeight passes a fixed 72, so it cannot get this failure value.
    if (denominator == 0)
        return -1;
    // Widened to 64 bits before multiplying, since the product of two ints can overflow an int.
    long long product = static_cast<long long>(number) * numerator;
    long long divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Integer division cuts toward zero, so half the divisor is added to the magnitude first: 5
    // over 2 gives (5 + 1) / 2 = 3, and -5 over 2 gives -3.
    const long long rounded =
        product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor);
    return static_cast<int>(rounded);
}

// Skips keys for which the drawing has no box. True means a box was found, even if the change left
// its values as they were.
template <typename Change> bool EachBox(FlowDrawing& drawing, const FlowSelection& selection, Change change) {
    bool changed = false;
    for (int key : selection.boxes)
        if (FlowBox* box = drawing.Box(key)) {
            change(*box);
            changed = true;
        }
    return changed;
}

template <typename Change>
bool EachArrow(FlowDrawing& drawing, const FlowSelection& selection, Change change) {
    bool changed = false;
    for (int key : selection.arrows)
        if (FlowArrow* arrow = drawing.Arrow(key)) {
            change(*arrow);
            changed = true;
        }
    return changed;
}
} // namespace

int FlowChartFormat::FontHeight(int points, int pixelsPerInch) {
    // By the Windows convention a negative height measures the characters, not the cell: 10 points
    // at 96 pixels per inch give 960 / 72, rounded to -13.
    return -MulDiv(points, pixelsPerInch, 72);
}

FlowFont FlowChartFormat::MakeFont(const ToolbarFontChoice& choice, int pixelsPerInch) {
    FlowFont font;
    // A Windows face name has room for 31 characters and a terminator.
    font.name = choice.name.empty() ? std::string("Arial") : choice.name.substr(0, 31);
    const int height = FontHeight(choice.size, pixelsPerInch);
    // Stored in ten-thousandths of a point and taken from the rounded pixel height: 10 points at
    // 96 per inch are 13 pixels, and 13 * 720000 / 96 = 97500. FontPoints turns that back into 10.
    // Without a usable resolution the size is 10 points.
    font.size =
        pixelsPerInch > 0 ? static_cast<std::int64_t>(std::abs(height)) * 720000 / pixelsPerInch : 100000;
    font.bold = choice.bold;
    font.italic = choice.italic;
    font.underline = choice.underline;
    return font;
}

int FlowChartFormat::FontPoints(const std::optional<FlowFont>& font) {
    if (!font)
        return 10;
    return static_cast<int>(static_cast<double>(font->size) / 10000.0 + 0.5);
}

bool FlowChartFormat::ApplyFont(FlowDrawing& drawing, const FlowSelection& selection, const FlowFont& font) {
    // Both passes run before their results are joined; called inside the || the arrows would be
    // skipped once a box had changed.
    const bool boxes = EachBox(drawing, selection, [&](FlowBox& b) { b.font = font; });
    const bool arrows = EachArrow(drawing, selection, [&](FlowArrow& a) { a.font = font; });
    return boxes || arrows;
}

bool FlowChartFormat::ApplyTextColor(FlowDrawing& drawing, const FlowSelection& selection, FlowColor color) {
    // Arrows are left alone, so a selection of arrows only returns false.
    return EachBox(drawing, selection, [&](FlowBox& b) { b.textColor = color; });
}

bool FlowChartFormat::ApplyFillColor(FlowDrawing& drawing, const FlowSelection& selection, FlowColor color) {
    return EachBox(drawing, selection, [&](FlowBox& b) { b.fillColor = color; });
}

bool FlowChartFormat::ApplyLineColor(FlowDrawing& drawing, const FlowSelection& selection, FlowColor color) {
    // For a box the line is its frame, so one choice reaches arrows and boxes alike.
    const bool arrows = EachArrow(drawing, selection, [&](FlowArrow& a) { a.color = color; });
    const bool boxes = EachBox(drawing, selection, [&](FlowBox& b) { b.frameColor = color; });
    return arrows || boxes;
}

bool FlowChartFormat::ApplyLineWidth(FlowDrawing& drawing, const FlowSelection& selection, int width) {
    width = std::clamp(width, 1, FlowDrawing::kMaxLineWidth);
    const bool arrows = EachArrow(drawing, selection, [&](FlowArrow& a) { a.lineWidth = width; });
    const bool boxes = EachBox(drawing, selection, [&](FlowBox& b) { b.frameWidth = width; });
    return arrows || boxes;
}

bool FlowChartFormat::ApplyLineStyle(FlowDrawing& drawing, const FlowSelection& selection, int style) {
    style =
        std::clamp(style, static_cast<int>(activex::kLineSolid), static_cast<int>(activex::kLineDashDotDot));
    const bool arrows = EachArrow(drawing, selection, [&](FlowArrow& a) { a.lineStyle = style; });
    const bool boxes = EachBox(drawing, selection, [&](FlowBox& b) { b.frameStyle = style; });
    return arrows || boxes;
}

bool FlowChartFormat::ApplyArrowHead(FlowDrawing& drawing, const FlowSelection& selection, int head) {
    // Heads count from 1, so 0 is raised to 1.
    head = std::clamp(head, 1, FlowDrawing::kArrowHeads);
    return EachArrow(drawing, selection, [&](FlowArrow& a) { a.head = head; });
}

} // namespace scriptbench
