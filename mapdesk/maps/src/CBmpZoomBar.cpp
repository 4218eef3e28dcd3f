// The zoom bar of small map windows: which part a point hits, the zoom the
// buttons and the track choose, and its picture with the thumb at the zoom.
#include "maps/CBmpZoomBar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Part rectangles are relative to the bar's corner; PartRect moves them by m_pos. QRect's
// two-point form includes both corners, so the track covers rows 18 to 61, 44 in all.
CBmpZoomBar::CBmpZoomBar() {
    // The layout of the bar's own picture; owners with another picture give
    // their own rectangles.
    m_parts[kPartZoomIn] = QRect(QPoint(0, 3), QPoint(15, 9));
    m_parts[kPartZoomOut] = QRect(QPoint(0, 68), QPoint(15, 74));
    m_parts[kPartTrack] = QRect(QPoint(2, 18), QPoint(14, 61));
}

void CBmpZoomBar::SetBitmaps(const QPixmap& bar, const QPixmap& thumb) {
    m_bar = bar;
    m_thumb = thumb;
    if (!bar.isNull())
        m_size = bar.size();
}

void CBmpZoomBar::SetRange(double maxZoom, double minZoom, double step, double zoom) {
    // Zooms are factors: a range reaching 0 would have no logarithm.
    m_max = std::max({maxZoom, minZoom, 0.01});
    // The limits may come in either order. Both are raised to at least 0.01, which keeps the
    // logarithms of the track finite.
    m_min = std::max(std::min(maxZoom, minZoom), 0.01);
    m_step = step > 0 ? step : 0.25;
    // Comes last because SetZoom clamps against the limits just set; it does not call the action.
    SetZoom(zoom);
}

void CBmpZoomBar::SetZoom(double zoom) {
    m_zoom = std::clamp(zoom, m_min, m_max);
}

void CBmpZoomBar::SetVisible(bool visible) {
    m_visible = visible;
    if (!visible) {
        m_held = false;
        m_pressed = kPartNone;
    }
}

QRect CBmpZoomBar::PartRect(Part part) const {
    auto it = m_parts.find(part);
    return it == m_parts.end() ? QRect() : it->second.translated(m_pos);
}

CBmpZoomBar::Part CBmpZoomBar::HitTest(QPoint window) const {
    if (!Contains(window))
        return kPartNone;
    for (Part part : {kPartZoomIn, kPartZoomOut, kPartTrack})
        if (PartRect(part).contains(window))
            return part;
    return kPartNone;
}

// The track is logarithmic, with the largest zoom at its top row. For a range of 0.25 to 4, the
// top gives 4, the bottom 0.25 and halfway 1. Rows outside the track count as its nearest end, so
// a drag may leave it.
double CBmpZoomBar::ZoomAtTrackY(int y) const {
    const QRect t = TrackRect();
    const int row = std::clamp(y, t.top(), t.bottom()) - t.top();
    const double f = 1.0 - double(row) / std::max(1, t.height() - 1);
    return std::exp(std::log(m_min) + f * (std::log(m_max) - std::log(m_min)));
}

int CBmpZoomBar::TrackYOfZoom(double zoom) const {
    const QRect t = TrackRect();
    const double span = std::log(m_max) - std::log(m_min);
    // A range of one single zoom has no span to divide by; the thumb then stands at the top.
    const double f = span > 0 ? (std::log(std::clamp(zoom, m_min, m_max)) - std::log(m_min)) / span : 1.0;
    // Rounding to whole rows makes this an inexact inverse of ZoomAtTrackY: in the range 0.25 to 4
    // with the track at row 18, zoom 1 gives row 40, which reads back as about 0.97.
    return t.top() + static_cast<int>(std::lround((1.0 - f) * (t.height() - 1)));
}

void CBmpZoomBar::Choose(double zoom) {
    const double before = m_zoom;
    SetZoom(zoom);
    // The comparison follows the clamping, so pressing a button at the end of the range calls no
    // action.
    if (m_zoom != before && m_action)
        m_action(m_zoom);
}

bool CBmpZoomBar::DoButtonDown(QPoint window) {
    if (!Contains(window))
        return false;
    // A press between the parts is the bar's too: the map lies beneath.
    m_held = true;
    m_pressed = HitTest(window);
    switch (m_pressed) {
    case kPartZoomIn:
        Choose(m_zoom + m_step);
        break;
    case kPartZoomOut:
        Choose(m_zoom - m_step);
        break;
    case kPartTrack:
        Choose(ZoomAtTrackY(window.y()));
        break;
    default:
        break;
    }
    return true;
}

bool CBmpZoomBar::DoButtonUp(QPoint) {
    if (!m_held)
        return false;
    m_held = false;
    m_pressed = kPartNone;
    return true;
}

bool CBmpZoomBar::DoMouseMove(QPoint window) {
    // Only a press that began on the track drags the thumb.
    if (!m_held || m_pressed != kPartTrack)
        return false;
    const double before = m_zoom;
    Choose(ZoomAtTrackY(window.y()));
    return m_zoom != before;
}

void CBmpZoomBar::Draw(QPainter& painter, QPoint origin) const {
    if (!m_visible)
        return;
    const QPoint at = origin + m_pos;
    if (!m_bar.isNull())
        painter.drawPixmap(at, m_bar);
    if (!m_thumb.isNull()) {
        // The track rectangle already includes m_pos, so only origin is added here.
        const QRect t = TrackRect().translated(origin);
        const int y = TrackYOfZoom(m_zoom) + origin.y();
        painter.drawPixmap(t.center().x() - m_thumb.width() / 2 + 1, y - m_thumb.height() / 2, m_thumb);
    }
}
