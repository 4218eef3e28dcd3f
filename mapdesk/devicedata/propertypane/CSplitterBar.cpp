/*
 * Lets the user drag a horizontal bar that divides the height between two panes. The Qt widget
 * turns mouse moves into vertical steps for DragBy, which moves the bar and resizes both panes at
 * once. On release EndDrag sends the parent a message. SetPanes must have been called first, or
 * dragging moves nothing.
 */
#include "devicedata/CSplitterBar.h"

#include "devicedata/PropertyPaneIds.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

class BarWidget : public QWidget {
public:
    BarWidget(CSplitterBar* bar, QWidget* parent) : QWidget(parent), m_bar(bar) {
        setCursor(Qt::SizeVerCursor);
        setAutoFillBackground(true);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            m_lastY = e->globalPosition().toPoint().y();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (m_lastY < 0)
            return;
        // Global coordinates are needed because the bar moves under the mouse, which would shift
        // positions measured from the bar itself.
        const int y = e->globalPosition().toPoint().y();
        m_bar->DragBy(y - m_lastY);
        m_lastY = y;
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (m_lastY < 0)
            return;
        m_lastY = -1;
        m_bar->EndDrag();
    }

private:
    CSplitterBar* m_bar;
    // -1 means no drag is under way; only a left press starts one.
    int m_lastY = -1;
};

} // namespace

BOOL CSplitterBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

QWidget* CSplitterBar::CreateWidget(QWidget* parent, DWORD) {
    return new BarWidget(this, parent);
}

void CSplitterBar::SetPanes(CWnd* above, CWnd* below) {
    m_above = above;
    m_below = below;
}

void CSplitterBar::SetBackgroundColor(unsigned rgb) {
    if (QWidget* w = GetWidget()) {
        QPalette p = w->palette();
        // Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
        p.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
        w->setPalette(p);
    }
}

void CSplitterBar::DragBy(int dy) {
    QWidget* bar = GetWidget();
    if (!bar || !m_above || !m_below || !m_above->GetWidget() || !m_below->GetWidget())
        return;
    QWidget* above = m_above->GetWidget();
    QWidget* below = m_below->GetWidget();
    // Each pane keeps at least a few pixels.
    constexpr int kMin = 20;
    const int top = above->y() + kMin;
    const int bottom = below->y() + below->height() - kMin - bar->height();
    // With the upper pane at y 30, the lower one ending at 400 and a bar 5 high, y stays within 50
    // to 375. The inner max keeps the range valid when the panes are too small for both minimums.
    const int y = std::clamp(bar->y() + dy, top, std::max(top, bottom));
    const int end = below->y() + below->height();
    bar->move(bar->x(), y);
    above->setGeometry(above->x(), above->y(), above->width(), y - above->y());
    below->setGeometry(below->x(), y + bar->height(), below->width(), end - (y + bar->height()));
}

void CSplitterBar::EndDrag() {
    if (CWnd* parent = CWnd::FromWidget(GetWidget() ? GetWidget()->parentWidget() : nullptr, true))
        parent->SendMessage(propertypane::kMsgSplitterMoved, 0, 0);
}
