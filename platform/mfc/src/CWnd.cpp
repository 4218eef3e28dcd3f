// CWnd over QWidget: creation, destruction and the message dispatch. The
// widget carries a pointer back to its CWnd; its input becomes messages in
// CWndInput.cpp, and what the window does to its widget is in
// CWndOperations.cpp.
#include "mfc/CWnd.h"

#include "CWndShared.h"

#include <memory>
#include <vector>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>
#include <QWidget>

using namespace cwnd_detail;

// Tells the application that its main window has gone (it then quits).
void CWinAppMainWindowGone(CWnd* wnd);

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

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

} // namespace

QWidget* CWndWidgetAccess::MakePaintingWidget(CWnd* owner, QWidget* parent) {
    return new PaintingWidget(owner, parent);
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
        widget_->removeEventFilter(InputFilter());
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
    widget->installEventFilter(InputFilter());
    if (GetPaintWidget() != widget && GetPaintWidget() != nullptr) {
        GetPaintWidget()->setProperty(kOwnerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
        GetPaintWidget()->installEventFilter(InputFilter());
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
        paint->removeEventFilter(InputFilter());
    }
    widget_.clear();
    w->setProperty(kOwnerProperty, QVariant());
    w->removeEventFilter(InputFilter());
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
