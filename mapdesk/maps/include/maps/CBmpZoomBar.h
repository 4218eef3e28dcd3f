// The small vertical zoom bar drawn in the corner of a small map window: a
// zoom-in and a zoom-out button and a track with a thumb between them. It has
// no window and knows nothing of maps: the view hands it the mouse first and
// the owner is told the chosen zoom.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <functional>
#include <map>

class QPainter;

class CBmpZoomBar {
public:
    using ZoomAction = std::function<void(double)>;
    // The parts a point can hit; their rectangles are given by the owner.
    enum Part { kPartNone = 0, kPartZoomIn = 6, kPartZoomOut = 7, kPartTrack = 8 };

    CBmpZoomBar();

    void SetAction(ZoomAction action) { m_action = std::move(action); }
    // The bar's picture (its size is the bar's size) and the thumb's.
    void SetBitmaps(const QPixmap& bar, const QPixmap& thumb);
    void SetPosition(QPoint topLeft) { m_pos = topLeft; }
    QPoint GetPosition() const { return m_pos; }
    // A part's rectangle relative to the bar's top-left corner.
    void SetPartRect(Part part, const QRect& rect) { m_parts[part] = rect; }
    // Largest and smallest zoom, the step of the buttons, and the zoom shown.
    void SetRange(double maxZoom, double minZoom, double step, double zoom);
    // Shows a zoom chosen elsewhere (kept inside the range); tells nobody.
    void SetZoom(double zoom);
    double GetZoom() const { return m_zoom; }
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }

    // Window-coordinate rectangles.
    QRect BarRect() const { return QRect(m_pos, m_size); }
    QRect PartRect(Part part) const;
    QRect PlusRect() const { return PartRect(kPartZoomIn); }
    QRect MinusRect() const { return PartRect(kPartZoomOut); }
    QRect TrackRect() const { return PartRect(kPartTrack); }
    bool Contains(QPoint window) const { return m_visible && BarRect().contains(window); }
    Part HitTest(QPoint window) const;
    // The zoom a point of the track stands for (top the largest, on a
    // logarithmic scale so that small zooms get as much room as large ones),
    // and the track row of a zoom.
    double ZoomAtTrackY(int y) const;
    int TrackYOfZoom(double zoom) const;
    // Whether the held button was pressed on the bar, and on which part.
    bool IsHeld() const { return m_held; }
    Part GetPressedPart() const { return m_pressed; }

    // Each returns true when the event was the bar's and must not reach the
    // map: a press anywhere on the bar, the release of such a press.
    bool DoButtonDown(QPoint window);
    bool DoButtonUp(QPoint window);
    bool DoButtonDbClick(QPoint window) { return DoButtonDown(window); }
    // Moves the thumb while the track is held; true when the zoom changed.
    bool DoMouseMove(QPoint window);
    // True when the mouse is over the bar (the owner keeps the arrow).
    bool DoSetCursor(QPoint window) const { return Contains(window); }
    // Draws at window position origin + the bar's position.
    void Draw(QPainter& painter, QPoint origin) const;

private:
    void Choose(double zoom);
    ZoomAction m_action;
    QPixmap m_bar;
    QPixmap m_thumb;
    QSize m_size{16, 78};
    QPoint m_pos{10, 20};
    std::map<Part, QRect> m_parts;
    double m_max = 5.0;
    double m_min = 0.1;
    double m_step = 0.25;
    double m_zoom = 1.0;
    bool m_visible = true;
    // The held button was pressed on the bar, on part m_pressed.
    bool m_held = false;
    Part m_pressed = kPartNone;
};
