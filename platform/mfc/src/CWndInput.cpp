// A window's input: the event filter that turns Qt input into Windows
// messages, gives the application's filter (PreTranslateMessage) the first
// look and then calls WindowProc, leaving the event to Qt unless the filter
// swallowed it; the key state as of the last input event, the virtual keys
// and the mouse capture.
#include "mfc/CWnd.h"

#include "CTreeWidget.h"
#include "CWndShared.h"

#include "win32/Shell.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

using namespace cwnd_detail;

namespace cwnd_detail {
HWND captureWnd = nullptr;
} // namespace cwnd_detail

namespace {

UINT MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    UINT f = 0;
    if (b & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (b & Qt::RightButton)
        f |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (m & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

LPARAM PointParam(QPoint p) {
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.x())),
                      static_cast<WORD>(static_cast<short>(p.y())));
}

// Qt hands one input event to a widget and then, if ignored, to its parents;
// Windows gives it to one window. This remembers the event already seen.
struct SeenInput {
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
    QPointF pos;
    int key = 0;
    bool Same(QEvent::Type t, quint64 ts, QPointF p, int k) const {
        return t == type && ts == timestamp && p == pos && k == key;
    }
};
SeenInput lastInput;

// Buttons and modifiers as of the last input event a window saw, which is
// what GetKeyState reports while that event's message is handled.
Qt::MouseButtons inputButtons;
Qt::KeyboardModifiers inputModifiers;
// Where the last mouse input a window saw happened (screen coordinates).
bool sawMouse = false;
QPoint inputCursor;

void NoteKeyEvent(const QKeyEvent& k) {
    Qt::KeyboardModifiers m = k.modifiers();
    // The modifier's own press or release may not show in its modifiers yet.
    const bool down = k.type() == QEvent::KeyPress;
    if (k.key() == Qt::Key_Control)
        m.setFlag(Qt::ControlModifier, down);
    else if (k.key() == Qt::Key_Shift)
        m.setFlag(Qt::ShiftModifier, down);
    else if (k.key() == Qt::Key_Alt)
        m.setFlag(Qt::AltModifier, down);
    inputModifiers = m;
}

bool HasEntry(CWnd* wnd, UINT message) {
    return CCmdTarget::FindMessageEntry(wnd->GetMessageMap(), message, 0, 0) != nullptr;
}

} // namespace

class CWndEventFilter : public QObject {
public:
    static CWndEventFilter* Instance() {
        static CWndEventFilter* f = new CWndEventFilter;
        return f;
    }

    bool eventFilter(QObject* obj, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(obj);
        CWnd* wnd = w ? CWnd::FromWidget(w) : nullptr;
        if (wnd == nullptr || wnd->m_hWnd == nullptr)
            return false;
        MSG msg{wnd->m_hWnd, 0, 0, 0, GetTickCount(), {}};
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (lastInput.Same(e->type(), k->timestamp(), {}, k->key()))
                return false;
            lastInput = {e->type(), k->timestamp(), {}, k->key()};
            NoteKeyEvent(*k);
            bool alt = (k->modifiers() & Qt::AltModifier) != 0;
            msg.message = e->type() == QEvent::KeyPress ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                                        : (alt ? WM_SYSKEYUP : WM_KEYUP);
            msg.wParam = AfxVirtualKeyFromQt(k->key());
            msg.lParam = MAKELPARAM(static_cast<WORD>(k->count()), static_cast<WORD>(k->nativeScanCode()));
            if (msg.wParam == 0 && k->text().isEmpty())
                return false;
            if (Route(wnd, msg))
                return true;
            if (e->type() == QEvent::KeyPress && !alt && !k->text().isEmpty() && k->text().at(0).isPrint()) {
                MSG ch{wnd->m_hWnd, WM_CHAR,  static_cast<WPARAM>(k->text().at(0).unicode()),
                       msg.lParam,  msg.time, {}};
                if (Route(wnd, ch))
                    return true;
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (lastInput.Same(e->type(), m->timestamp(), m->globalPosition(), static_cast<int>(m->button())))
                return false;
            lastInput = {e->type(), m->timestamp(), m->globalPosition(), static_cast<int>(m->button())};
            sawMouse = true;
            inputCursor = m->globalPosition().toPoint();
            inputButtons = m->buttons();
            inputModifiers = m->modifiers();
            msg.message = MouseMessage(e->type(), m->button());
            if (msg.message == 0)
                return false;
            QPoint local = wnd->GetPaintWidget() && wnd->GetPaintWidget() != w
                               ? wnd->GetPaintWidget()->mapFromGlobal(m->globalPosition().toPoint())
                               : m->position().toPoint();
            msg.wParam = MouseFlags(m->buttons(), m->modifiers());
            msg.lParam = PointParam(local);
            msg.pt =
                POINT{static_cast<LONG>(m->globalPosition().x()), static_cast<LONG>(m->globalPosition().y())};
            // As on Windows, the window under an uncaptured mouse chooses the
            // cursor before it sees the move or press.
            if (e->type() != QEvent::MouseButtonRelease && captureWnd == nullptr &&
                HasEntry(wnd, WM_SETCURSOR))
                wnd->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd->m_hWnd),
                                 MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(msg.message)));
            const SeenInput routed = lastInput;
            const bool handled = Route(wnd, msg);
            // A handler that ran a menu or a dialog saw other input meanwhile;
            // this event, passed on to the parent windows, is still the one
            // already routed and must not reach a window a second time.
            lastInput = routed;
            return handled;
        }
        case QEvent::Wheel: {
            auto* we = static_cast<QWheelEvent*>(e);
            if (lastInput.Same(e->type(), we->timestamp(), we->globalPosition(), 0))
                return false;
            lastInput = {e->type(), we->timestamp(), we->globalPosition(), 0};
            sawMouse = true;
            inputCursor = we->globalPosition().toPoint();
            inputButtons = we->buttons();
            inputModifiers = we->modifiers();
            msg.message = WM_MOUSEWHEEL;
            msg.wParam = MAKEWPARAM(static_cast<WORD>(MouseFlags(we->buttons(), we->modifiers())),
                                    static_cast<WORD>(static_cast<short>(we->angleDelta().y())));
            msg.lParam = PointParam(we->globalPosition().toPoint());
            // A window with its own wheel handler has the last word: Qt's
            // own scrolling must not follow whatever the handler did.
            const bool own = HasEntry(wnd, WM_MOUSEWHEEL);
            return Route(wnd, msg) || own;
        }
        case QEvent::Resize:
            if (obj == wnd->GetWidget()) {
                QSize s = static_cast<QResizeEvent*>(e)->size();
                UINT kind =
                    w->isMaximized() ? SIZE_MAXIMIZED : (w->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED);
                wnd->SendMessage(WM_SIZE, kind,
                                 MAKELPARAM(static_cast<WORD>(s.width()), static_cast<WORD>(s.height())));
            }
            return false;
        case QEvent::Move:
            if (obj == wnd->GetWidget())
                wnd->SendMessage(WM_MOVE, 0, PointParam(w->pos()));
            return false;
        case QEvent::Show:
        case QEvent::Hide:
            if (obj == wnd->GetWidget())
                wnd->SendMessage(WM_SHOWWINDOW, e->type() == QEvent::Show ? TRUE : FALSE, 0);
            return false;
        case QEvent::FocusIn:
            if (obj == wnd->GetWidget())
                wnd->SendMessage(WM_SETFOCUS);
            return false;
        case QEvent::FocusOut:
            if (obj == wnd->GetWidget())
                wnd->SendMessage(WM_KILLFOCUS);
            return false;
        case QEvent::ContextMenu: {
            auto* c = static_cast<QContextMenuEvent*>(e);
            // Qt offers a menu request nobody took to the parent widgets one
            // after another. As on Windows, each window is told of the window
            // the user clicked in, a window's own handler has the last word,
            // and a tree tells of its right clicks itself (NM_RCLICK).
            QWidget* inner = InnerWidget(w, *c);
            CWnd* clicked = CWnd::FromWidget(inner, true);
            if (clicked == nullptr)
                clicked = wnd;
            if (clicked == wnd && w != inner && w == wnd->GetWidget() && wnd->GetPaintWidget() != w &&
                wnd->GetPaintWidget() != nullptr &&
                (inner == wnd->GetPaintWidget() || wnd->GetPaintWidget()->isAncestorOf(inner)))
                return false; // seen already where the window paints
            if (c->reason() == QContextMenuEvent::Mouse &&
                dynamic_cast<afxtree_detail::CTreeWidget*>(clicked->GetWidget())) {
                e->accept();
                return true;
            }
            msg.message = WM_CONTEXTMENU;
            msg.wParam = reinterpret_cast<WPARAM>(clicked->m_hWnd);
            msg.lParam = PointParam(c->globalPos());
            const bool own = HasEntry(wnd, WM_CONTEXTMENU);
            if (Route(wnd, msg) || own) {
                e->accept();
                return true;
            }
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            if (obj != wnd->GetWidget() || !w->property(kAcceptFilesProperty).toBool())
                return false;
            DropFiles drop;
            for (const QUrl& url : d->mimeData()->urls())
                if (url.isLocalFile())
                    drop.paths.push_back(url.toLocalFile().toStdString());
            if (drop.paths.empty())
                return false;
            d->acceptProposedAction();
            // The drop lives for the message; the window layer frees it.
            if (e->type() == QEvent::Drop)
                wnd->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
            return true;
        }
        case QEvent::Close:
            if (obj == wnd->GetWidget() && !wnd->destroying_) {
                // The window decides: WM_CLOSE's handler destroys it or not.
                e->ignore();
                wnd->SendMessage(WM_CLOSE);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    static UINT MouseMessage(QEvent::Type t, Qt::MouseButton b) {
        if (t == QEvent::MouseMove)
            return WM_MOUSEMOVE;
        bool down = t == QEvent::MouseButtonPress, dbl = t == QEvent::MouseButtonDblClick;
        switch (b) {
        case Qt::LeftButton:
            return dbl ? WM_LBUTTONDBLCLK : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
        case Qt::RightButton:
            return dbl ? WM_RBUTTONDBLCLK : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
        case Qt::MiddleButton:
            return dbl ? WM_MBUTTONDBLCLK : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
        default:
            return 0;
        }
    }

    // The widget a menu request is about, inside w: the focus for one from the
    // keyboard, else the innermost widget under the point.
    static QWidget* InnerWidget(QWidget* w, const QContextMenuEvent& c) {
        if (c.reason() == QContextMenuEvent::Keyboard) {
            QWidget* focus = QApplication::focusWidget();
            return focus && (focus == w || w->isAncestorOf(focus)) ? focus : w;
        }
        QWidget* child = w->childAt(c.pos());
        return child ? child : w;
    }

    // The application's filter first; then the window, unless it went away.
    static bool Route(CWnd* wnd, MSG& msg) {
        if (win32::FilterMessage(msg))
            return true;
        if (IsWindow(msg.hwnd))
            wnd->SendMessage(msg.message, msg.wParam, msg.lParam);
        return false;
    }
};

UINT AfxVirtualKeyFromQt(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    default:
        return 0;
    }
}
short GetKeyState(int nVirtKey) {
    bool down = false;
    switch (static_cast<UINT>(nVirtKey)) {
    case VK_LBUTTON:
        down = inputButtons.testFlag(Qt::LeftButton);
        break;
    case VK_RBUTTON:
        down = inputButtons.testFlag(Qt::RightButton);
        break;
    case VK_MBUTTON:
        down = inputButtons.testFlag(Qt::MiddleButton);
        break;
    case VK_SHIFT:
        down = inputModifiers.testFlag(Qt::ShiftModifier);
        break;
    case VK_CONTROL:
        down = inputModifiers.testFlag(Qt::ControlModifier);
        break;
    case VK_MENU:
        down = inputModifiers.testFlag(Qt::AltModifier);
        break;
    default:
        break;
    }
    return down ? static_cast<short>(0x8000) : 0;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
    if (lpPoint == nullptr)
        return FALSE;
    const QPoint at = sawMouse ? inputCursor : QCursor::pos();
    *lpPoint = POINT{at.x(), at.y()};
    return TRUE;
}

BOOL ReleaseCapture() {
    HWND old = captureWnd;
    captureWnd = nullptr;
    if (old != nullptr && IsWindow(old))
        ::SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

CWnd* CWnd::SetCapture() {
    HWND old = captureWnd;
    captureWnd = m_hWnd;
    if (old != nullptr && old != m_hWnd && IsWindow(old))
        ::SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    return FromHandle(old);
}

CWnd* CWnd::GetCapture() {
    return captureWnd != nullptr ? FromHandle(captureWnd) : nullptr;
}

void CWnd::SetClientCursor(Qt::CursorShape shape) {
    QWidget* w = GetPaintWidget();
    if (w == nullptr)
        return;
    if (shape == Qt::ArrowCursor)
        w->unsetCursor();
    else
        w->setCursor(QCursor(shape));
}

QObject* cwnd_detail::InputFilter() {
    return CWndEventFilter::Instance();
}
