// Where a page is looked at: zoom (5 % to 500 %) and the scroll position, and
// the conversions between map and window coordinates that drawing, hit
// testing and mouse input share.
#pragma once

#include "canvas/CanvasIds.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <algorithm>

namespace canvas {

class MapViewport {
public:
    double GetZoom() const { return m_zoom; }
    // Clamped to the zoom range; returns the zoom that was set.
    double SetZoom(double zoom) {
        m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
        return m_zoom;
    }
    // Scroll position: the window point (0,0) shows this zoomed map point.
    QPoint GetScroll() const { return m_scroll; }
    void SetScroll(QPoint scroll) { m_scroll = QPoint(std::max(0, scroll.x()), std::max(0, scroll.y())); }
    void ScrollBy(int dx, int dy) { SetScroll(m_scroll + QPoint(dx, dy)); }

    QPoint MapToWindow(QPoint map) const {
        return QPoint(qRound(map.x() * m_zoom) - m_scroll.x(), qRound(map.y() * m_zoom) - m_scroll.y());
    }
    QPoint WindowToMap(QPoint wnd) const {
        return QPoint(qRound((wnd.x() + m_scroll.x()) / m_zoom), qRound((wnd.y() + m_scroll.y()) / m_zoom));
    }
    // Zooms around a window point, keeping the map point under it in place.
    void ZoomAt(double zoom, QPoint wnd) {
        const QPointF anchor((wnd.x() + m_scroll.x()) / m_zoom, (wnd.y() + m_scroll.y()) / m_zoom);
        SetZoom(zoom);
        SetScroll(QPoint(qRound(anchor.x() * m_zoom) - wnd.x(), qRound(anchor.y() * m_zoom) - wnd.y()));
    }

private:
    double m_zoom = 1.0;
    QPoint m_scroll;
};

} // namespace canvas
