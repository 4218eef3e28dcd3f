// What the map tip decides without a window: its texts, which part of it the
// mouse is over, and where it opens on the screen.
#pragma once

#include "win32/Win32Types.h"

#include <QRect>

#include <cstdint>
#include <ctime>
#include <string>

namespace mapbrowser {

// Where a point of the tip lies, for its cursor, its dragging and its click.
enum class TipZone {
    Picture, // the hand cursor; a click opens the file
    Details, // the path line: its own cursor
    Plain,   // between the picture's top and the bottom band: the default cursor
    Drag,    // the top margin and the bottom band: the move cursor, drags the tip
};

class MapTipRules {
public:
    // "File: <path>".
    static std::string FileLine(const std::string& path);
    // "Last modified: 2026-12-20 11:35" in local time.
    static std::string ModifiedLine(std::time_t when);
    // "Size: N KB" with N = (bytes + 1024) / 1024, grouped.
    static std::string SizeLine(std::uint64_t bytes);
    // A Visio drawing (".vsd", case ignored) rather than a map.
    static bool IsDrawing(const std::string& path);
    // The kind the previews are made for: 1 a drawing, 3 a layer-2 map, 2 any
    // other map.
    static int PreviewKind(const std::string& path);

    // The zone of a point, all in the tip's coordinates: picture = the
    // preview, bandLine = the line above the bottom band, details = the path
    // line.
    static TipZone ZoneAt(QPoint point, const QRect& picture, const QRect& bandLine, const QRect& details);

    // The tip's rectangle with its top-left corner at the point, flipped to
    // the left of or above it past the right or bottom edge of the bounds.
    static QRect PlaceAt(const QRect& tip, QPoint point, const QRect& bounds);

    // The size a preview of imageSize is shown at in a picture of boxSize:
    // its proportions kept, never enlarged; the image's own size when either
    // is empty.
    static QSize FitInto(QSize imageSize, QSize boxSize);
};

} // namespace mapbrowser
