// The zoom bar of small map windows.
#include "maps/CBmpZoomBar.h"

#include <algorithm>
#include <cmath>

void CBmpZoomBar::SetRange(double maxZoom, double minZoom, double step, double zoom) {
    m_max = std::max(maxZoom, minZoom);
    m_min = std::min(maxZoom, minZoom);
    m_step = step > 0 ? step : 0.25;
    SetZoom(zoom);
}

void CBmpZoomBar::SetZoom(double zoom) {
    m_zoom = std::clamp(zoom, m_min, m_max);
}

void CBmpZoomBar::Choose(double zoom) {
    SetZoom(zoom);
    if (m_action)
        m_action(m_zoom);
}

bool CBmpZoomBar::DoButtonDown(QPoint p) {
    if (!Contains(p))
        return false;
    if (PlusRect().contains(p)) {
        Choose(m_zoom + m_step);
    } else if (MinusRect().contains(p)) {
        Choose(m_zoom - m_step);
    } else if (TrackRect().contains(p)) {
        // Top of the track is the largest zoom; the scale is logarithmic so
        // that small zooms get as much room as large ones.
        const QRect t = TrackRect();
        const double f = 1.0 - double(p.y() - t.top()) / std::max(1, t.height() - 1);
        Choose(std::exp(std::log(m_min) + f * (std::log(m_max) - std::log(m_min))));
    }
    return true; // a click anywhere on the bar is the bar's
}

void CBmpZoomBar::Draw(QPainter& painter, QPoint origin) const {
    if (!m_visible)
        return;
    painter.save();
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(QColor(245, 245, 245, 220));
    painter.drawRoundedRect(BarRect().adjusted(0, 0, -1, -1), 3, 3);
    const QRect plus = PlusRect(), minus = MinusRect(), track = TrackRect();
    painter.drawLine(plus.center().x() - 4, plus.center().y(), plus.center().x() + 4, plus.center().y());
    painter.drawLine(plus.center().x(), plus.top(), plus.center().x(), plus.bottom());
    painter.drawLine(minus.center().x() - 4, minus.center().y(), minus.center().x() + 4, minus.center().y());
    painter.drawLine(track.center().x(), track.top(), track.center().x(), track.bottom());
    const double f = (std::log(m_zoom) - std::log(m_min)) / (std::log(m_max) - std::log(m_min));
    const int y = track.top() + int((1.0 - f) * (track.height() - 1));
    painter.setBrush(QColor(40, 110, 190));
    painter.drawRect(track.left(), y - 2, track.width() - 1, 4);
    painter.restore();
}
