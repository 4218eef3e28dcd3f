// The small vertical zoom bar drawn in the corner of a small map window: a
// plus and a minus button and a track between them. It knows nothing of
// maps; the owner is told the chosen zoom.
#pragma once

#include <QPainter>
#include <QPoint>
#include <QRect>

#include <functional>

class CBmpZoomBar {
public:
    using ZoomAction = std::function<void(double)>;

    void SetAction(ZoomAction action) { m_action = std::move(action); }
    void SetPosition(QPoint topLeft) { m_pos = topLeft; }
    // Largest and smallest zoom, the step of the buttons, and the zoom shown.
    void SetRange(double maxZoom, double minZoom, double step, double zoom);
    void SetZoom(double zoom);
    double GetZoom() const { return m_zoom; }
    void SetVisible(bool visible) { m_visible = visible; }

    // Window-coordinate rectangles of the parts.
    QRect PlusRect() const { return QRect(0, 3, 16, 7).translated(m_pos); }
    QRect MinusRect() const { return QRect(0, 68, 16, 7).translated(m_pos); }
    QRect TrackRect() const { return QRect(2, 18, 13, 44).translated(m_pos); }
    QRect BarRect() const { return QRect(0, 0, 16, 78).translated(m_pos); }

    // True when the click was the bar's (and must not reach the map).
    bool DoButtonDown(QPoint window);
    bool Contains(QPoint window) const { return m_visible && BarRect().contains(window); }
    // Draws at window position origin + the bar's position.
    void Draw(QPainter& painter, QPoint origin) const;

private:
    void Choose(double zoom);
    ZoomAction m_action;
    QPoint m_pos{10, 20};
    double m_max = 5.0;
    double m_min = 0.1;
    double m_step = 0.25;
    double m_zoom = 1.0;
    bool m_visible = true;
};
