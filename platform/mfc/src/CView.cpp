// Views and scroll views: painting through OnDraw, routing to the document.
#include "mfc/CView.h"

#include "mfc/CDC.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

// A view joins its document while WM_CREATE runs, paints through WM_PAINT, where OnPaint calls
// OnPrepareDC and then OnDraw, and offers its document the commands it does not handle itself. The
// scroll view swaps the plain widget for a scroll area and lets that area's viewport be painted.
// Its scroll bars hold the position: moving one repaints the viewport, and OnPrepareDC shifts the
// origin to match, so OnDraw works in document coordinates throughout.
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

// A view deleted without DestroyWindow never reaches PostNcDestroy, so the document is told here
// as well.
CView::~CView() {
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                   CWnd* pParentWnd, UINT nID, void* pContext) {
    if (!CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    if (widget_)
        widget_->setFocusPolicy(Qt::StrongFocus);
    return TRUE;
}

// The context is the pContext given to Create, cast without a check: it must be null or a
// CCreateContext. Returning -1 instead of 0 would make AttachWidget destroy the window again.
int CView::OnCreate(LPCREATESTRUCT lpcs) {
    auto* ctx = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
    if (ctx != nullptr && ctx->m_pCurrentDoc != nullptr)
        ctx->m_pCurrentDoc->AddView(this);
    return 0;
}

// WM_DESTROY comes while handle and widget still exist, so the parent frame can still be found.
void CView::OnDestroy() {
    if (CFrameWnd* f = GetParentFrame(); f != nullptr && f->GetActiveView() == this)
        f->SetActiveView(nullptr, FALSE);
}

// The last step of DestroyWindow. The view must have been made with new, and nobody may touch it
// after DestroyWindow returns.
void CView::PostNcDestroy() {
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
    delete this;
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

// The hint is ignored and the whole view repainted; an override can use it to repaint less.
void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate();
}

// The view's own handlers come first; the document sees only what they leave.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {

// The scroll view's widget: the viewport paints through WM_PAINT.
class ScrollArea : public QAbstractScrollArea {
public:
    ScrollArea(CScrollView* owner, QWidget* parent) : QAbstractScrollArea(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // There is no handle before AttachWidget registers the window, nor after DestroyWindow
        // clears it, though the widget lives on until Qt deletes it.
        if (owner_->m_hWnd != nullptr)
            owner_->SendMessage(WM_PAINT);
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void resizeEvent(QResizeEvent* e) override {
        QAbstractScrollArea::resizeEvent(e);
        // The bars' ranges depend on the viewport's size, so they are worked out again after each
        // resize.
        owner_->SetScrollSizes(MM_TEXT, owner_->GetTotalSize());
    }

private:
    CScrollView* owner_;
};

} // namespace

CScrollView::CScrollView() = default;

QWidget* CScrollView::CreateWidget(QWidget* parent, DWORD) {
    auto* area = new ScrollArea(this, parent);
    // Windows reports every move over a window, not only drags.
    area->viewport()->setMouseTracking(true);
    return area;
}

// AttachWidget puts the owner pointer and the input filter on this widget too, so input over the
// viewport reaches the view.
QWidget* CScrollView::GetPaintWidget() const {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data());
    return area ? area->viewport() : widget_.data();
}

void CScrollView::SetScrollSizes(int, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    total_ = sizeTotal;
    page_ = sizePage;
    line_ = sizeLine;
    UpdateBars();
}

void CScrollView::UpdateBars() {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data());
    if (area == nullptr)
        return;
    QSize view = area->viewport()->size();
    // A total of 1000 with 300 visible gives the range 0 to 700, and without sizes of its own a
    // page of 300 and a line of 30. Content that fits gives the range 0 to 0.
    auto setup = [](QScrollBar* bar, int total, int visible, int page, int line) {
        bar->setRange(0, std::max(0, total - visible));
        bar->setPageStep(page > 0 ? page : std::max(visible, 1));
        bar->setSingleStep(line > 0 ? line : std::max(visible / 10, 1));
    };
    setup(area->horizontalScrollBar(), total_.cx, view.width(), page_.cx, line_.cx);
    setup(area->verticalScrollBar(), total_.cy, view.height(), page_.cy, line_.cy);
}

CPoint CScrollView::GetScrollPosition() const {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data());
    if (area == nullptr)
        return CPoint();
    return CPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(POINT pt) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data());
    if (area == nullptr)
        return;
    area->horizontalScrollBar()->setValue(pt.x);
    area->verticalScrollBar()->setValue(pt.y);
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = MM_TEXT;
    sizeTotal = total_;
    sizePage = page_;
    sizeLine = line_;
    // Once the area exists its bars' steps are reported, so a page or line stored as 0 comes back
    // as the step really used.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data())) {
        sizePage = CSize(area->horizontalScrollBar()->pageStep(), area->verticalScrollBar()->pageStep());
        sizeLine = CSize(area->horizontalScrollBar()->singleStep(), area->verticalScrollBar()->singleStep());
    }
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data());
    if (area == nullptr || zDelta == 0)
        return FALSE;
    QScrollBar* bar = area->verticalScrollBar();
    const int lines = std::max(1, QApplication::wheelScrollLines());
    const int before = bar->value();
    // One notch is 120: with 3 lines and a step of 30 the bar moves back by 90. Multiplying first
    // keeps fine wheels working, as a delta of 30 still moves 22. The bar clamps the value, so at
    // either end the result is FALSE.
    bar->setValue(before - zDelta * lines * bar->singleStep() / 120);
    return bar->value() != before;
}

void CScrollView::OnPrepareDC(CDC* pDC, void*) {
    CPoint pos = GetScrollPosition();
    pDC->SetViewportOrg(-pos.x, -pos.y);
}
