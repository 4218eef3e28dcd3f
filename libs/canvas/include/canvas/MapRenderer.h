// Draws a map page: sites, links with their port labels, device symbols with
// their names, texts and labels, the selection and the rubber band. It paints
// into any QPainter (a window's, an image's or a printer's), so the window
// layer's device context hands its painter over.
#pragma once

#include "canvas/MapViewport.h"

#include <QImage>
#include <QRect>
#include <QRectF>

#include <optional>

class QPainter;

namespace canvas {

class CNetMap;
class CBaseEditControl;
class CCompDevice;
class CCompLink;
class CCompLabel;
class CCompText;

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
    // selection, and whether labels and device names are shown, are taken
    // from edit when given; without it (picture export) both are shown.
    static void Draw(QPainter& painter, const CNetMap& map, const MapViewport& viewport,
                     const QRect& windowRect, const CBaseEditControl* edit = nullptr);
    static void Draw(IMapPaintTarget& target, const CNetMap& map, const MapViewport& viewport,
                     const QRect& windowRect, const CBaseEditControl* edit = nullptr);
    // The page as a picture for paper: what it holds, with a margin, drawn
    // as large as fits the page rectangle and centred there, the page's name
    // above it. Nothing of the edit state (selection) is drawn.
    static void DrawPrintPage(QPainter& painter, const CNetMap& map, const QRectF& page);
    // The whole page as a picture on white (a page without a size is taken
    // as 1000 x 1000), at zoom 1 up to kMaxPictureSide pixels a side; a
    // larger page is drawn smaller, so the picture never takes more than
    // that square's memory whatever size the page claims.
    static QImage PagePicture(const CNetMap& map, int maxSide = kMaxPictureSide);
    static constexpr int kMaxPictureSide = 4096;
    // Device symbols are this large at zoom 1.
    static constexpr int kSymbolSize = 40;

    // Where Draw writes a device's name, in map units; empty when names are
    // not shown or the device has none.
    static QRectF GetNameBox(const CCompDevice& device, const CBaseEditControl* edit = nullptr);
    // Where Draw puts the port labels of a link's two ends, in map units;
    // nothing for an end without a port name or without room on the link.
    struct PortLabelBoxes {
        std::optional<QRectF> end[2];
    };
    static PortLabelBoxes GetPortLabelBoxes(const CNetMap& map, const CCompLink& link,
                                            const CBaseEditControl* edit = nullptr);
    // The size a text or map note needs, in map units, to show each of its
    // lines whole in its own font (the application's when it has none).
    static QSize GetTextBoxSize(const CCompText& text);
    // The size a label's lines need in its font.
    static QSize GetLabelSize(const CCompLabel& label);
};

} // namespace canvas
