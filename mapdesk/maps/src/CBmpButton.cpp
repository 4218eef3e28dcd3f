// The picture buttons of small map windows: hit test, the press and hover
// looks, and the command on a completed click.
#include "maps/CBmpButton.h"

#include <QPainter>

#include <algorithm>

bool CBmpButton::Load(const QPixmap& strip, int first, int count) {
    m_pictures.clear();
    if (strip.isNull() || count < 1 || first < 0)
        return false;
    const int width = strip.width() / (first + count);
    if (width < 1)
        return false;
    for (int i = first; i < first + count; ++i)
        m_pictures.push_back(strip.copy(i * width, 0, width, strip.height()));
    m_size = QSize(width, strip.height());
    return true;
}

void CBmpButton::SetCommand(UINT id, CommandSink sink) {
    m_id = id;
    m_sink = std::move(sink);
}

void CBmpButton::SetVisible(bool visible) {
    m_visible = visible;
    if (!visible)
        m_pressed = m_hot = false;
}

CBmpButton::State CBmpButton::GetState() const {
    // A press dragged off the button shows it raised, as a push button does.
    if (m_pressed && m_hot)
        return kPressed;
    return m_hot ? kHot : kNormal;
}

bool CBmpButton::DoButtonDown(QPoint window) {
    if (!HitTest(window))
        return false;
    m_pressed = m_hot = true;
    return true;
}

bool CBmpButton::DoButtonUp(QPoint window) {
    if (!m_pressed)
        return false;
    m_pressed = false;
    m_hot = HitTest(window);
    if (m_hot && m_sink)
        m_sink(m_id);
    return true;
}

bool CBmpButton::DoMouseMove(QPoint window) {
    const bool hot = HitTest(window);
    if (hot == m_hot)
        return false;
    m_hot = hot;
    return true;
}

void CBmpButton::Draw(QPainter& painter, QPoint origin) const {
    if (!m_visible || m_pictures.empty())
        return;
    const size_t state = std::min(static_cast<size_t>(GetState()), m_pictures.size() - 1);
    painter.drawPixmap(origin + m_pos, m_pictures[state]);
}
