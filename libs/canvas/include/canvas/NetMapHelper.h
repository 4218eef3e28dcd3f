// Placing new symbols on a page: where a device may go near a wished-for
// point without covering what the page shows already.
#pragma once

#include <QPoint>

namespace canvas {

class CNetMap;

class NetMapHelper {
public:
    // The top-left corner for a new device symbol at or near start: start
    // itself when a symbol there, with hSpace map units free on its left and
    // right and vSpace above and below (below its name), covers no device,
    // text or rich text of the page; otherwise the first such spot found
    // to the right along start's row, then row by row below it.
    static QPoint GetAppropriatePos(QPoint start, const CNetMap& map, int hSpace, int vSpace);
};

} // namespace canvas
