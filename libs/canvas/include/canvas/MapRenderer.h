// Draws a map page: sites, links with their port labels, device symbols with
// their names, texts and labels, the selection and the rubber band. It paints
// into any QPainter (a window's, an image's or a printer's), so the window
// layer's device context hands its painter over.
#pragma once

#include "canvas/MapViewport.h"

#include <QRect>

class QPainter;

namespace canvas {

class CNetMap;
class CBaseEditControl;

// What a paint surface gives the renderer; the window layer's device context
// implements it, tests use a QImage.
class IMapPaintTarget {
public:
    virtual ~IMapPaintTarget() = default;
    virtual QPainter* GetPainter() = 0;
};

class MapRenderer {
public:
    // Paints the part of the page in windowRect (window coordinates). The
    // selection is taken from edit when given.
    static void Draw(QPainter& painter, const CNetMap& map, const MapViewport& viewport,
                     const QRect& windowRect, const CBaseEditControl* edit = nullptr);
    static void Draw(IMapPaintTarget& target, const CNetMap& map, const MapViewport& viewport,
                     const QRect& windowRect, const CBaseEditControl* edit = nullptr);
    // Device symbols are this large at zoom 1.
    static constexpr int kSymbolSize = 40;
};

} // namespace canvas
