// The note viewer's frame: without a window frame of its own, the pop-up is
// moved by its title row and resized by its edges, and shows the matching
// cursor over them.
#include "scriptbench/CTSDetailDlg.h"

#include "scriptbench/NoteBorder.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

namespace scriptbench {

namespace {

Qt::CursorShape CursorOf(int hit) {
    switch (hit) {
    case NoteBorder::kHitLeft:
    case NoteBorder::kHitRight:
        return Qt::SizeHorCursor;
    case NoteBorder::kHitTop:
    case NoteBorder::kHitBottom:
        return Qt::SizeVerCursor;
    case NoteBorder::kHitTopLeft:
    case NoteBorder::kHitBottomRight:
        return Qt::SizeFDiagCursor;
    case NoteBorder::kHitTopRight:
    case NoteBorder::kHitBottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Watches the mouse on the pop-up itself (the border strips and the title
// row; the text and the buttons take their own clicks).
class BorderDrag : public QObject {
public:
    explicit BorderDrag(QWidget* window) : QObject(window), m_window(window) {
        window->setMouseTracking(true);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const int hit = NoteBorder::HitTest(m_window->size(), e->position().toPoint());
            if (e->button() != Qt::LeftButton || hit == NoteBorder::kHitClient)
                return false;
            m_hit = hit;
            m_pressed = e->globalPosition().toPoint();
            m_start = m_window->geometry();
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!m_hit) {
                m_window->setCursor(CursorOf(NoteBorder::HitTest(m_window->size(), e->position().toPoint())));
                return false;
            }
            m_window->setGeometry(
                NoteBorder::Dragged(m_start, m_hit, e->globalPosition().toPoint() - m_pressed));
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (!m_hit || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            m_hit = 0;
            return true;
        case QEvent::Leave:
            if (!m_hit)
                m_window->unsetCursor();
            return false;
        default:
            return false;
        }
    }

private:
    QWidget* m_window;
    int m_hit = 0;
    QPoint m_pressed;
    QRect m_start;
};

} // namespace

CTSDetailDlgEx::~CTSDetailDlgEx() {
    if (m_backPointerEx)
        *m_backPointerEx = nullptr;
}

void CTSDetailDlgEx::BuildLayout() {
    CTSDetailDlg::BuildLayout();
    // A press on the title goes through to the row it sits on.
    if (QLabel* title = TitleLabel())
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
    new BorderDrag(GetWidget());
}

} // namespace scriptbench
