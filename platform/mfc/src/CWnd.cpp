// CWnd over QWidget. The widget carries a pointer back to its CWnd; an event
// filter turns Qt input into Windows messages, gives the application's filter
// (PreTranslateMessage) the first look and then calls WindowProc, leaving the
// event to Qt unless the filter swallowed it.
#include "mfc/CWnd.h"

#include <memory>
#include <vector>

#include "mfc/CDC.h"
#include "mfc/CFrameWnd.h"
#include "win32/MessageBox.h"
#include "win32/Shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>

// Tells the application that its main window has gone (it then quits).
void CWinAppMainWindowGone(CWnd* wnd);

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

constexpr const char* kOwnerProperty = "mapdeskCWnd";

// A widget that paints through its window's WM_PAINT handler.
class PaintingWidget : public QWidget {
public:
    PaintingWidget(CWnd* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (owner_->m_hWnd != nullptr)
            owner_->SendMessage(WM_PAINT);
    }

private:
    CWnd* owner_;
};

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

// The window holding the mouse capture, or null.
HWND captureWnd = nullptr;

// Set on a window's widget by DragAcceptFiles.
constexpr const char* kAcceptFilesProperty = "mfcAcceptFiles";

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
            return Route(wnd, msg);
        }
        case QEvent::Wheel: {
            auto* we = static_cast<QWheelEvent*>(e);
            if (lastInput.Same(e->type(), we->timestamp(), we->globalPosition(), 0))
                return false;
            lastInput = {e->type(), we->timestamp(), we->globalPosition(), 0};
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
            msg.message = WM_CONTEXTMENU;
            msg.wParam = reinterpret_cast<WPARAM>(wnd->m_hWnd);
            msg.lParam = PointParam(c->globalPos());
            return Route(wnd, msg);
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

QWidget* CWndWidgetAccess::MakePaintingWidget(CWnd* owner, QWidget* parent) {
    return new PaintingWidget(owner, parent);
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

CWnd::CWnd() = default;

CWnd::~CWnd() {
    *alive_ = false;
    if (captureWnd != nullptr && captureWnd == m_hWnd)
        captureWnd = nullptr;
    if (m_hWnd != nullptr) {
        win32::UnregisterWindow(m_hWnd);
        m_hWnd = nullptr;
    }
    if (widget_) {
        widget_->setProperty(kOwnerProperty, QVariant());
        widget_->removeEventFilter(CWndEventFilter::Instance());
        delete widget_.data();
    }
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    return dynamic_cast<CWnd*>(win32::LookupWindow(hWnd));
}

CWnd* CWnd::FromWidget(const QWidget* w, bool searchParents) {
    for (; w != nullptr; w = searchParents ? w->parentWidget() : nullptr) {
        QVariant v = w->property(kOwnerProperty);
        if (v.isValid())
            return reinterpret_cast<CWnd*>(v.value<quintptr>());
        if (!searchParents)
            break;
    }
    return nullptr;
}

QWidget* CWnd::CreateWidget(QWidget* parent, DWORD) {
    return new PaintingWidget(this, parent);
}

BOOL CWnd::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext) {
    QWidget* parent = pParentWnd ? pParentWnd->GetClientWidget() : nullptr;
    QWidget* w = CreateWidget(parent, dwStyle);
    return AttachWidget(w, pParentWnd, nID, dwStyle, &rect, lpszWindowName, pContext);
}

BOOL CWnd::CreateEx(DWORD, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, void* pParam) {
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pParam);
}

BOOL CWnd::AttachWidget(QWidget* widget, CWnd* pParentWnd, UINT nID, DWORD dwStyle, const RECT* rect,
                        LPCTSTR lpszWindowName, void* pCreateParams) {
    if (widget == nullptr || m_hWnd != nullptr)
        return FALSE;
    widget_ = widget;
    style_ = dwStyle;
    nID_ = nID;
    widget->setProperty(kOwnerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    if (pParentWnd != nullptr && widget->parentWidget() == nullptr && (dwStyle & WS_CHILD))
        widget->setParent(pParentWnd->GetClientWidget());
    if (rect != nullptr && !CRect(*rect).IsRectNull())
        widget->setGeometry(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    if (lpszWindowName != nullptr && *lpszWindowName != '\0')
        SetWindowText(lpszWindowName);
    if (dwStyle & WS_DISABLED)
        widget->setEnabled(false);
    m_hWnd = win32::RegisterWindow(this);
    widget->installEventFilter(CWndEventFilter::Instance());
    if (GetPaintWidget() != widget && GetPaintWidget() != nullptr) {
        GetPaintWidget()->setProperty(kOwnerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
        GetPaintWidget()->installEventFilter(CWndEventFilter::Instance());
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = pCreateParams;
    cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    cs.x = widget->x();
    cs.y = widget->y();
    cs.cx = widget->width();
    cs.cy = widget->height();
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpszWindowName;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (m_hWnd == nullptr)
        return FALSE;
    if ((dwStyle & WS_VISIBLE) && widget_)
        widget_->show();
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr || destroying_)
        return FALSE;
    destroying_ = true;
    HWND h = m_hWnd;
    // Children go first, as the window manager destroys them.
    // Handles are collected first: destroying one child may delete others
    // (a view's frame, a pane's dialog), and a handle of a window that has
    // gone is simply not found again.
    if (widget_) {
        std::vector<HWND> children;
        for (QWidget* child : widget_->findChildren<QWidget*>()) {
            CWnd* c = FromWidget(child);
            if (c != nullptr && c != this && c->m_hWnd != nullptr && c->GetWidget() == child)
                children.push_back(c->m_hWnd);
        }
        for (HWND child : children) {
            if (CWnd* c = FromHandle(child))
                c->DestroyWindow();
        }
    }
    SendMessage(WM_DESTROY);
    // A window that goes away lets go of the mouse.
    if (captureWnd == h)
        captureWnd = nullptr;
    SendMessage(WM_NCDESTROY);
    win32::UnregisterWindow(h);
    m_hWnd = nullptr;
    ReleaseWidget();
    destroying_ = false;
    PostNcDestroy(); // may delete this
    return TRUE;
}

void CWnd::ReleaseWidget() {
    if (!widget_)
        return;
    QWidget* w = widget_.data();
    if (QWidget* paint = GetPaintWidget(); paint != nullptr && paint != w) {
        paint->setProperty(kOwnerProperty, QVariant());
        paint->removeEventFilter(CWndEventFilter::Instance());
    }
    widget_.clear();
    w->setProperty(kOwnerProperty, QVariant());
    w->removeEventFilter(CWndEventFilter::Instance());
    // An MDI child leaves its area first: hiding it while it is still there
    // makes a tabbed area lay the remaining windows out as minimised ones.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea()) {
        QMdiArea* area = sub->mdiArea();
        area->removeSubWindow(sub);
        if (area->viewMode() == QMdiArea::TabbedView)
            if (QMdiSubWindow* next =
                    area->currentSubWindow() ? area->currentSubWindow() : area->subWindowList().value(0))
                next->showMaximized();
    }
    w->hide();
    // The widget may be the one whose event is running; Qt deletes it later.
    w->deleteLater();
}

void CWnd::OnNcDestroy() {
    CWinAppMainWindowGone(this);
}

void CWnd::OnClose() {
    DestroyWindow();
}

void CWnd::OnPaint() {
    // Windows validates an unpainted window; there is nothing to draw.
}

LRESULT CWnd::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{m_hWnd, message, wParam, lParam, GetTickCount(), {}};
    const MSG* saved = currentMsg_;
    currentMsg_ = &msg;
    // A handler may delete this window (WM_CLOSE on a frame whose document
    // closes); the token tells whether the object is still there to restore.
    std::shared_ptr<bool> alive = alive_;
    LRESULT r = WindowProc(message, wParam, lParam);
    if (*alive)
        currentMsg_ = saved;
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

namespace {
void (*g_commandHook)(unsigned) = nullptr;
thread_local int tl_commandDepth = 0;

// The commands a command's handler sends on are part of it.
class CommandScope {
public:
    explicit CommandScope(unsigned command) {
        if (tl_commandDepth++ == 0 && g_commandHook)
            g_commandHook(command);
    }
    ~CommandScope() {
        if (--tl_commandDepth == 0 && g_commandHook)
            g_commandHook(0);
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
};
} // namespace

void CWnd::SetCommandHook(void (*hook)(unsigned command)) {
    g_commandHook = hook;
}

void CWnd::NoteCommandChosen(unsigned command) {
    if (tl_commandDepth == 0 && g_commandHook && command != 0)
        g_commandHook(command);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT r = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND) {
        const CommandScope command(LOWORD(wParam));
        handled = OnCommand(wParam, lParam);
        r = handled;
    } else if (message == WM_NOTIFY) {
        handled = OnNotify(wParam, lParam, &r);
    } else if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message, 0, 0)) {
        AfxCallArgs args;
        args.wParam = wParam;
        args.lParam = lParam;
        r = e->pfn(this, args);
        handled = TRUE;
    }
    if (pResult != nullptr)
        *pResult = r;
    return handled;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_NCDESTROY:
        OnNcDestroy();
        return 0;
    default:
        return 0;
    }
}

LRESULT CWnd::Default() {
    if (currentMsg_ == nullptr)
        return 0;
    return DefWindowProc(currentMsg_->message, currentMsg_->wParam, currentMsg_->lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    // Control notifications come with the control's handle in lParam.
    if (lParam != 0) {
        CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam));
        if (control == nullptr)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr == nullptr)
        return FALSE;
    AFX_NOTIFY notify{pResult, hdr};
    UINT nID = static_cast<UINT>(hdr->idFrom);
    int nCode = static_cast<int>(MAKELONG(static_cast<WORD>(hdr->code), static_cast<WORD>(WM_NOTIFY)));
    return OnCmdMsg(nID, nCode, &notify, nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(MSG* pMsg) {
    for (CWnd* w = FromHandle(pMsg->hwnd); w != nullptr; w = w->GetParent()) {
        if (w->PreTranslateMessage(pMsg))
            return TRUE;
        if (w == this)
            break;
    }
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
    if (!widget_)
        return;
    auto options = bDeep ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly;
    for (QWidget* child : widget_->findChildren<QWidget*>(QString(), options)) {
        CWnd* c = FromWidget(child);
        if (c != nullptr && c != this && c->GetWidget() == child)
            c->SendMessage(message, wParam, lParam);
    }
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (QWidget* w = GetWidget()) {
        w->setProperty(kAcceptFilesProperty, bAccept != FALSE);
        w->setAcceptDrops(bAccept != FALSE);
    }
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!widget_)
        return FALSE;
    BOOL wasVisible = widget_->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        widget_->hide();
        break;
    case SW_SHOWMAXIMIZED:
        widget_->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
        widget_->showMinimized();
        break;
    case SW_RESTORE:
        widget_->showNormal();
        break;
    default:
        widget_->show();
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return widget_ && widget_->isVisible();
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!widget_)
        return FALSE;
    BOOL wasDisabled = !widget_->isEnabled();
    widget_->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return widget_ && widget_->isEnabled();
}

void CWnd::SetWindowText(LPCTSTR lpszString) {
    if (!widget_)
        return;
    QString text = QString::fromUtf8(lpszString ? lpszString : "");
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(widget_))
        p->setPlainText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(widget_))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(widget_))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(widget_))
        g->setTitle(text);
    else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
        // A drop-down list has no free text: the text selects its item.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text, Qt::MatchFixedString));
    } else
        widget_->setWindowTitle(text);
}

void CWnd::GetWindowText(CString& rString) const {
    rString = GetWindowText();
}

CString CWnd::GetWindowText() const {
    if (!widget_)
        return CString();
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        return CString(e->text());
    if (auto* p = qobject_cast<QPlainTextEdit*>(widget_))
        return CString(p->toPlainText());
    if (auto* b = qobject_cast<QAbstractButton*>(widget_))
        return CString(b->text());
    if (auto* l = qobject_cast<QLabel*>(widget_))
        return CString(l->text());
    if (auto* g = qobject_cast<QGroupBox*>(widget_))
        return CString(g->title());
    if (auto* c = qobject_cast<QComboBox*>(widget_))
        return CString(c->currentText());
    return CString(widget_->windowTitle());
}

int CWnd::GetWindowTextLength() const {
    return GetWindowText().GetLength();
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    QWidget* w = GetPaintWidget();
    *lpRect = w ? CRect(0, 0, w->width(), w->height()) : CRect();
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    if (!widget_) {
        *lpRect = CRect();
        return;
    }
    QPoint tl = widget_->mapToGlobal(QPoint(0, 0));
    *lpRect = CRect(tl.x(), tl.y(), tl.x() + widget_->width(), tl.y() + widget_->height());
}

void CWnd::ClientToScreen(LPPOINT p) const {
    if (QWidget* w = GetPaintWidget()) {
        QPoint g = w->mapToGlobal(QPoint(p->x, p->y));
        *p = POINT{g.x(), g.y()};
    }
}

void CWnd::ScreenToClient(LPPOINT p) const {
    if (QWidget* w = GetPaintWidget()) {
        QPoint l = w->mapFromGlobal(QPoint(p->x, p->y));
        *p = POINT{l.x(), l.y()};
    }
}

void CWnd::ClientToScreen(LPRECT r) const {
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ClientToScreen(&tl);
    ClientToScreen(&br);
    *r = CRect(tl.x, tl.y, br.x, br.y);
}

void CWnd::ScreenToClient(LPRECT r) const {
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ScreenToClient(&tl);
    ScreenToClient(&br);
    *r = CRect(tl.x, tl.y, br.x, br.y);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL) {
    if (widget_)
        widget_->setGeometry(x, y, nWidth, nHeight);
}

void CWnd::MoveWindow(LPCRECT r, BOOL b) {
    MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, b);
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags) {
    if (!widget_)
        return FALSE;
    constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_SHOWWINDOW = 0x0040, SWP_HIDEWINDOW = 0x0080;
    if (!(nFlags & SWP_NOMOVE))
        widget_->move(x, y);
    if (!(nFlags & SWP_NOSIZE))
        widget_->resize(cx, cy);
    if (nFlags & SWP_SHOWWINDOW)
        widget_->show();
    if (nFlags & SWP_HIDEWINDOW)
        widget_->hide();
    return TRUE;
}

void CWnd::Invalidate(BOOL) {
    if (QWidget* w = GetPaintWidget())
        w->update();
}

void CWnd::InvalidateRect(LPCRECT r, BOOL) {
    QWidget* w = GetPaintWidget();
    if (w == nullptr)
        return;
    if (r == nullptr)
        w->update();
    else
        w->update(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void CWnd::UpdateWindow() {
    if (QWidget* w = GetPaintWidget())
        w->repaint();
}

CWnd* CWnd::SetFocus() {
    CWnd* old = GetFocus();
    if (widget_)
        widget_->setFocus();
    return old;
}

CWnd* CWnd::GetFocus() {
    return FromWidget(QApplication::focusWidget(), true);
}

CWnd* CWnd::GetParent() const {
    if (!widget_)
        return nullptr;
    return FromWidget(widget_->parentWidget(), true);
}

CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* w = GetParent(); w != nullptr; w = w->GetParent()) {
        if (auto* f = dynamic_cast<CFrameWnd*>(w))
            return f;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    CFrameWnd* top = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
    for (CFrameWnd* f = GetParentFrame(); f != nullptr; f = f->GetParentFrame())
        top = f;
    return top;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd && widget_ && pWnd->widget_ && widget_->isAncestorOf(pWnd->widget_);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
    DWORD old = style_;
    style_ = (style_ & ~dwRemove) | dwAdd;
    if (widget_ && ((old ^ style_) & WS_VISIBLE))
        widget_->setVisible(style_ & WS_VISIBLE);
    return old != style_;
}

int CWnd::SetDlgCtrlID(int nID) {
    int old = static_cast<int>(nID_);
    nID_ = static_cast<UINT>(nID);
    return old;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    if (!widget_)
        return nullptr;
    for (QWidget* child : widget_->findChildren<QWidget*>()) {
        CWnd* c = FromWidget(child);
        if (c != nullptr && c != this && c->GetWidget() == child && c->GetDlgCtrlID() == nID)
            return c;
    }
    return nullptr;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    if (CWnd* c = GetDlgItem(nID))
        c->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    CWnd* c = GetDlgItem(nID);
    rString = c ? c->GetWindowText() : CString();
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    CString s;
    if (bSigned)
        s.Format("%d", static_cast<int>(nValue));
    else
        s.Format("%u", nValue);
    SetDlgItemText(nID, s);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    CString s;
    GetDlgItemText(nID, s);
    s.Trim();
    bool ok = false;
    UINT v = bSigned ? static_cast<UINT>(s.ToQString().toInt(&ok)) : s.ToQString().toUInt(&ok);
    if (lpTrans)
        *lpTrans = ok;
    return ok ? v : 0;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    if (CWnd* c = GetDlgItem(nIDButton)) {
        if (auto* b = qobject_cast<QAbstractButton*>(c->GetWidget()))
            b->setChecked(nCheck != 0);
    }
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    if (CWnd* c = GetDlgItem(nIDButton)) {
        if (auto* b = qobject_cast<QAbstractButton*>(c->GetWidget()))
            return b->isChecked() ? 1 : 0;
    }
    return 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(id, id == nIDCheckButton ? 1 : 0);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

BOOL CWnd::IsIconic() const {
    return widget_ && widget_->isMinimized();
}
BOOL CWnd::IsZoomed() const {
    return widget_ && widget_->isMaximized();
}

void CWnd::BringWindowToTop() {
    if (widget_) {
        widget_->raise();
        widget_->activateWindow();
    }
}

void CWnd::SetRedraw(BOOL bRedraw) {
    if (widget_)
        widget_->setUpdatesEnabled(bRedraw != FALSE);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    if (!widget_)
        return;
    QWidget* ref = pAlternateOwner && pAlternateOwner->widget_ ? pAlternateOwner->widget_.data()
                                                               : widget_->parentWidget();
    QRect area = ref ? QRect(ref->mapToGlobal(QPoint(0, 0)), ref->size())
                     : (widget_->screen() ? widget_->screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    QRect g = widget_->frameGeometry();
    g.moveCenter(area.center());
    widget_->move(widget_->isWindow() ? g.topLeft() : widget_->parentWidget()->mapFromGlobal(g.topLeft()));
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}
