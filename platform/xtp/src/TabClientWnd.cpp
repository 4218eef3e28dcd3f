// The MDI area in tabbed mode.
#include "xtp/TabClientWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTabBar>

namespace {

// Hands the tab bar's presses to the frame before the bar acts on them.
class TabMouseFilter : public QObject {
public:
    TabMouseFilter(CMDIFrameWnd* frame, QMdiArea* area)
        : QObject(area), m_hwnd(frame->GetSafeHwnd()), m_area(area) {}
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* bar = qobject_cast<QTabBar*>(obj);
        auto* m = static_cast<QMouseEvent*>(e);
        UINT message = 0;
        if (m->button() == Qt::LeftButton)
            message = e->type() == QEvent::MouseButtonDblClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        else if (m->button() == Qt::RightButton && e->type() == QEvent::MouseButtonPress)
            message = WM_RBUTTONDOWN;
        if (bar == nullptr || message == 0 || !IsWindow(m_hwnd))
            return false;
        const QPoint p = bar->mapTo(m_area, m->position().toPoint());
        return ::SendMessage(m_hwnd, WM_XTP_TABCLIENT_MOUSE, message,
                             MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()))) != 0;
    }

private:
    HWND m_hwnd;
    QMdiArea* m_area;
};

} // namespace

BOOL CXTPTabClientWnd::Attach(CMDIFrameWnd* pFrame, BOOL) {
    QMdiArea* area = pFrame ? pFrame->GetMdiArea() : nullptr;
    if (area == nullptr)
        return FALSE;
    area->setViewMode(QMdiArea::TabbedView);
    area->setTabsClosable(true);
    area->setTabsMovable(true);
    area->setDocumentMode(true);
    frame_ = pFrame;
    if (auto* bar = area->findChild<QTabBar*>())
        bar->installEventFilter(new TabMouseFilter(pFrame, area));
    return TRUE;
}

CMDIChildWnd* CXTPTabClientWnd::HitTest(CPoint clientPoint) const {
    QMdiArea* area = frame_ ? frame_->GetMdiArea() : nullptr;
    auto* bar = area ? area->findChild<QTabBar*>() : nullptr;
    if (bar == nullptr)
        return nullptr;
    const int index = bar->tabAt(bar->mapFrom(area, QPoint(clientPoint.x, clientPoint.y)));
    const auto list = area->subWindowList(QMdiArea::CreationOrder);
    if (index < 0 || index >= list.size())
        return nullptr;
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(list[index]));
}

int CXTPTabClientWnd::GetItemCount() const {
    return frame_ ? static_cast<int>(frame_->GetMdiArea()->subWindowList().size()) : 0;
}

CString CXTPTabClientWnd::GetItemText(int i) const {
    if (!frame_)
        return CString();
    auto list = frame_->GetMdiArea()->subWindowList();
    return i >= 0 && i < list.size() ? CString(list[i]->windowTitle()) : CString();
}

int CXTPTabClientWnd::GetCurSel() const {
    if (!frame_)
        return -1;
    auto list = frame_->GetMdiArea()->subWindowList();
    return static_cast<int>(list.indexOf(frame_->GetMdiArea()->currentSubWindow()));
}
