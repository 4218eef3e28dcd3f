// How the formatting commands change the selected map objects: line, fill
// and text colours, line width, dash and arrow style. Each returns whether
// any object changed, so that the caller repaints and marks the map only
// then. Colour changes are not undoable; they are saved with the map.
#pragma once

#include <QColor>

#include <list>
#include <string>

namespace canvas {
class CCompBase;
}

namespace mapcommands {

using MapObjects = std::list<canvas::CCompBase*>;

struct MapFormatting {
    // Links, lines and shape outlines, a text's text and a text box's frame.
    static bool ApplyLineColor(const MapObjects& objects, QColor color);
    // Shapes (not lines), sites, text boxes, and the backgrounds of texts,
    // map notes and labels.
    static bool ApplyFillColor(const MapObjects& objects, QColor color);
    // Shapes, text boxes, texts, map notes and labels show what lies under
    // them.
    static bool ApplyNoFill(const MapObjects& objects);
    // Texts and map notes.
    static bool ApplyTextColor(const MapObjects& objects, QColor color);
    // Links and shapes.
    static bool ApplyLineWidth(const MapObjects& objects, int width);
    static bool ApplyDashStyle(const MapObjects& objects, int dash);
    // Links and lines.
    static bool ApplyArrowStyle(const MapObjects& objects, int arrow);
    // Texts and map notes: 0 left, 1 centred, 2 right.
    static bool ApplyTextAlignment(const MapObjects& objects, int align);
    // Texts, map notes, labels and text boxes (all of a box's text); the
    // font as QFont::toString() text.
    static bool ApplyFont(const MapObjects& objects, const std::string& font);
    // The font the font dialog starts with: what the selected texts, map
    // notes, labels and text boxes share. The first of them gives
    // face, size, weight, italic, underline and strike-out; a later one
    // that differs clears that part (no face, regular weight, the flags
    // off). Objects drawn in the map's own font are passed over; when no
    // object has a font of its own, the current font.
    static std::string CommonFont(const MapObjects& objects, const std::string& current);
    // The colour the colour dialog starts with: the one background the
    // selected objects share (those without a background passed over),
    // else black.
    static QColor CommonFill(const MapObjects& objects);
    // Whether any of the objects has a fill, a fill it can drop, a font: a
    // selection without one is told so rather than left unchanged silently.
    static bool CanFill(const MapObjects& objects);
    static bool CanClearFill(const MapObjects& objects);
    static bool HasFont(const MapObjects& objects);
    // Whether any of the objects has a line colour, a line width and dash
    // style, an arrow style, a text whose colour and alignment can change.
    static bool HasLineColor(const MapObjects& objects);
    static bool HasLineStyle(const MapObjects& objects);
    static bool HasArrows(const MapObjects& objects);
    static bool HasText(const MapObjects& objects);
};

} // namespace mapcommands
