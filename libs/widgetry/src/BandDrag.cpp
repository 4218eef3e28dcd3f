/*
 * Lets a window be dragged by a band of its own: a left press in the band keeps the pointer's
 * offset from the frame corner, and later moves put the corner back at that offset.
 */
#include "widgetry/BandDrag.h"

#include <QMouseEvent>
#include <QWidget>

namespace widgetry {

// The cast comes before the type check, so pass mouse events alone.
bool BandDrag::OnMouse(QWidget& window, QEvent& event, bool inBand) {
    auto& mouse = static_cast<QMouseEvent&>(event);
    const QPoint global = mouse.globalPosition().toPoint();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (mouse.button() != Qt::LeftButton || !inBand)
            return false;
        dragging_ = true;
        offset_ = global - window.frameGeometry().topLeft();
        return true;
    case QEvent::MouseMove:
        if (dragging_ && (mouse.buttons() & Qt::LeftButton)) {
            window.move(global - offset_);
            return true;
        }
        // A move without the left button also ends a drag whose release never came here.
        dragging_ = false;
        if (inBand)
            window.setCursor(Qt::SizeAllCursor);
        else
            window.unsetCursor();
        return false;
    case QEvent::MouseButtonRelease:
        if (!dragging_ || mouse.button() != Qt::LeftButton)
            return false;
        dragging_ = false;
        return true;
    default:
        return false;
    }
}

} // namespace widgetry
