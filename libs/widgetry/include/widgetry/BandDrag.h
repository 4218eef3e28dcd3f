// Moves a window without a caption by the bands its owner names: a left
// press in a band starts the drag, the mouse carries the window until the
// release, and outside a drag the move cursor shows over a band.
#pragma once

#include <QPoint>

class QEvent;
class QWidget;

namespace widgetry {

class BandDrag {
public:
    // A mouse press, move or release on the window; true when it was taken.
    bool OnMouse(QWidget& window, QEvent& event, bool inBand);

private:
    bool dragging_ = false;
    QPoint offset_; // the press's point in the window
};

} // namespace widgetry
