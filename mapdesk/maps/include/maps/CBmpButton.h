// A picture button drawn over a small map window (the instant-monitor and
// design-reader buttons): it has no window of its own, so the view hands it
// the mouse first, and it tells its owner its command id when clicked.
#pragma once

#include "win32/Win32Types.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

class QPainter;

class CBmpButton {
public:
    // The look of the button: one picture each, in strip order.
    enum State { kNormal = 0, kHot = 1, kPressed = 2 };
    using CommandSink = std::function<void(UINT)>;

    // Takes count pictures out of a strip of first + count pictures of equal
    // width, starting at index first: normal, hot, pressed. With fewer than
    // three, the missing looks use the last picture.
    bool Load(const QPixmap& strip, int first, int count);
    // The command sent to sink when a press on the button is released on it.
    void SetCommand(UINT id, CommandSink sink);
    UINT GetCommandId() const { return m_id; }

    void SetPosition(QPoint topLeft) { m_pos = topLeft; }
    QPoint GetPosition() const { return m_pos; }
    QSize GetSize() const { return m_size; }
    int GetWidth() const { return m_size.width(); }
    QRect GetRect() const { return QRect(m_pos, m_size); }
    // A hidden button drops any press and takes no mouse input.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }

    bool HitTest(QPoint window) const { return m_visible && GetRect().contains(window); }
    // A press that started on the button and has not been released.
    bool IsPressed() const { return m_pressed; }
    bool IsHot() const { return m_hot; }
    State GetState() const;

    // Each returns true when the event was the button's and must not reach
    // the map: a press on it, the release of such a press wherever it is.
    bool DoButtonDown(QPoint window);
    bool DoButtonUp(QPoint window);
    // True when the look changed, so the owner repaints.
    bool DoMouseMove(QPoint window);
    // True when the mouse is over the button (the owner keeps the arrow).
    bool DoSetCursor(QPoint window) const { return HitTest(window); }
    // Draws at window position origin + the button's position.
    void Draw(QPainter& painter, QPoint origin) const;

private:
    std::vector<QPixmap> m_pictures;
    QSize m_size{20, 20};
    QPoint m_pos;
    UINT m_id = 0;
    CommandSink m_sink;
    bool m_visible = true;
    bool m_pressed = false;
    bool m_hot = false;
};
