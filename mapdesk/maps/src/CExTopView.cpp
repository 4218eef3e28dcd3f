// The page view of small and hidden map windows: its corner controls, the
// mouse they take before the map, and the big view's habits it leaves out.
#include "maps/CExTopView.h"
#include "maps/MapDesignReaderHelper.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "resdeck/Resdeck.h"

#include "mfc/CDC.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QWidget>

IMPLEMENT_DYNCREATE(CExTopView, CTopologyView)

BEGIN_MESSAGE_MAP(CExTopView, CTopologyView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_MOUSEWHEEL()
ON_WM_RBUTTONDOWN()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MBUTTONDBLCLK()
ON_WM_DESTROY()
ON_COMMAND(CExTopView::kCmdMonitorButton, &CExTopView::OnMonitorButton)
ON_COMMAND(CExTopView::kCmdReaderButton, &CExTopView::OnReaderButton)
END_MESSAGE_MAP()

namespace {
// A part of the zoom bar's picture, as left, top, right and bottom edges.
QRect Edges(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}
} // namespace

CExTopView::CExTopView() {
    m_bFirstClickInfo = false;
    // The buttons tell the view their command once the click is over, as a
    // button window tells its owner.
    const auto post = [this](UINT id) {
        if (GetSafeHwnd())
            PostMessage(WM_COMMAND, id, 0);
    };
    m_btnMonitor.Load(resdeck::Bitmap(kCmdMonitorButton), 0, 3);
    m_btnMonitor.SetCommand(kCmdMonitorButton, post);
    m_btnReader.Load(resdeck::Bitmap(kCmdReaderButton), 0, 3);
    m_btnReader.SetCommand(kCmdReaderButton, post);
    m_btnReader.SetVisible(false);

    m_zoomBar.SetAction([this](double zoom) {
        if (m_pNetMap)
            OnSetZoom(zoom);
    });
    m_zoomBar.SetBitmaps(resdeck::Bitmap(kBmpZoomBar), resdeck::Bitmap(kBmpZoomThumb));
    m_zoomBar.SetPosition(QPoint(10, 20));
    m_zoomBar.SetPartRect(CBmpZoomBar::kPartZoomIn, Edges(0, 3, 16, 10));
    m_zoomBar.SetPartRect(CBmpZoomBar::kPartZoomOut, Edges(0, 68, 16, 75));
    m_zoomBar.SetPartRect(CBmpZoomBar::kPartTrack, Edges(2, 18, 15, 62));
}

CExTopView::~CExTopView() {
    // The map belongs to the document's pages; the document lets go of it.
    if (CTopologyBaseDoc* doc = GetDocument(); doc && doc->GetNetMap() == m_pNetMap)
        doc->SetNetMap(nullptr);
}

void CExTopView::OnInitialUpdate() {
    // The big view's own initial update (tips, first-click notice) is not
    // wanted here.
    CTopologyBaseView::OnInitialUpdate();
    if (CTopologyBaseDoc* doc = GetDocument(); doc && doc->GetNetMap() && doc->GetNetMap() != m_pNetMap)
        SetNetMap(doc->GetNetMap());
    UseWholeWindow();
    m_zoomBar.SetRange(5.0, 0.1, 0.25, 1.0);
    if (m_pNetMap)
        m_zoomBar.SetZoom(m_pNetMap->GetActiveZoom());
}

void CExTopView::UseWholeWindow() {
    // No frame and no scroll bars: the page moves by the hand and the wheel,
    // and the corner controls sit at the window's own edge.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(GetWidget())) {
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

int CExTopView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTopologyView::OnCreate(lpcs) == -1)
        return -1;
    UseWholeWindow();
    return 0;
}

void CExTopView::PlaceButtons(int cx) {
    const int reader = m_btnReader.GetWidth();
    m_btnReader.SetPosition(QPoint(cx - reader - 6, 10));
    m_btnMonitor.SetPosition(QPoint(cx - reader - m_btnMonitor.GetWidth() - 12, 10));
}

void CExTopView::OnSize(UINT, int cx, int) {
    Default();
    UseWholeWindow();
    // The whole window is client area, so its width is the client's (the
    // client rectangle itself follows only after this message).
    PlaceButtons(cx);
}

void CExTopView::SetButtonsVisible(bool visible) {
    m_btnMonitor.SetVisible(visible);
    m_btnReader.SetVisible(visible);
    Invalidate(FALSE);
}

void CExTopView::OnDraw(CDC* pDC) {
    CTopologyBaseView::OnDraw(pDC);
    // The controls stay in the window's corner whatever the scroll position.
    if (QPainter* painter = pDC ? pDC->GetPainter() : nullptr) {
        const CPoint org = pDC->GetViewportOrg();
        const QPoint corner(-org.x, -org.y);
        m_btnMonitor.Draw(*painter, corner);
        m_btnReader.Draw(*painter, corner);
        m_zoomBar.Draw(*painter, corner);
    }
}

// ---- mouse -------------------------------------------------------------------

void CExTopView::OnLButtonDown(UINT nFlags, CPoint point) {
    const QPoint p(point.x, point.y);
    if (m_btnMonitor.DoButtonDown(p) || m_btnReader.DoButtonDown(p) || m_zoomBar.DoButtonDown(p)) {
        Invalidate(FALSE);
        return;
    }
    CTopologyView::OnLButtonDown(nFlags, point);
}

void CExTopView::OnLButtonUp(UINT nFlags, CPoint point) {
    CTopologyView::OnLButtonUp(nFlags, point);
    const QPoint p(point.x, point.y);
    // Each control that holds a press lets go of it.
    const bool monitor = m_btnMonitor.DoButtonUp(p);
    const bool reader = m_btnReader.DoButtonUp(p);
    const bool bar = m_zoomBar.DoButtonUp(p);
    if (monitor || reader || bar) {
        Invalidate(FALSE);
        return;
    }
    const canvas::CCompBase* current = m_editCtrl.GetCurrentSelect();
    if (m_pNotifyWnd && m_editCtrl.GetSelectCount() > 0 && current &&
        current->GetBaseType() == canvas::kBaseDevice)
        m_pNotifyWnd->PostMessage(WM_MAP_DEVICE_CLICKED, 0, reinterpret_cast<LPARAM>(current));
}

void CExTopView::OnLButtonDblClk(UINT, CPoint point) {
    // Only the controls answer a double click; the map opens no editor here.
    const QPoint p(point.x, point.y);
    if (m_zoomBar.DoButtonDbClick(p) || m_btnMonitor.DoButtonDown(p) || m_btnReader.DoButtonDown(p)) {
        Invalidate(FALSE);
        return;
    }
    Default();
}

void CExTopView::OnMouseMove(UINT nFlags, CPoint point) {
    const QPoint p(point.x, point.y);
    bool changed = m_zoomBar.DoMouseMove(p);
    changed = m_btnMonitor.DoMouseMove(p) || changed;
    changed = m_btnReader.DoMouseMove(p) || changed;
    if (changed)
        Invalidate(FALSE);
    CTopologyView::OnMouseMove(nFlags, point);
}

QPoint CExTopView::CursorPoint() const {
    const QWidget* surface = GetPaintWidget();
    return surface ? surface->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
}

BOOL CExTopView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    const QPoint p = CursorPoint();
    const bool overControl =
        m_zoomBar.DoSetCursor(p) || m_btnMonitor.DoSetCursor(p) || m_btnReader.DoSetCursor(p);
    if (IsPanning() || m_editCtrl.IsBusy() || !overControl)
        return CTopologyView::OnSetCursor(pWnd, nHitTest, message);
    SetClientCursor(Qt::ArrowCursor);
    return TRUE;
}

BOOL CExTopView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    const BOOL done = CTopologyView::OnMouseWheel(nFlags, zDelta, pt);
    m_zoomBar.SetZoom(GetZoom());
    return done;
}

void CExTopView::OnRButtonDown(UINT, CPoint) {
    // No context menu in a small map window.
    Default();
}

// ---- the corner buttons --------------------------------------------------------

void CExTopView::OnMonitorButton() {
    // The instant monitor needs the monitoring module; where it is missing its
    // centre tells the engineer so and the monitor stays off.
    if (!m_bInstantMonitorActive)
        m_bInstantMonitorActive = WatchpaneCenter::Instance()->StartInstantMonitor(this);
}

void CExTopView::OnReaderButton() {
    canvas::CCompBase* object = m_editCtrl.GetCurrentSelect();
    if (!object && !m_editCtrl.GetSelectObjectList().empty())
        object = m_editCtrl.GetSelectObjectList().front();
    if (!object)
        return;
    MapDesignReaderHelper* reader = MapDesignReaderHelper::Instance();
    reader->ClearLastObject();
    reader->ShowTipForObject(object, this);
}

void CExTopView::OnDestroy() {
    CTopologyView::OnDestroy();
    MapDesignReaderHelper::Instance()->OnViewDestroyed(this);
}

// ---- the page ------------------------------------------------------------------

void CExTopView::ResetMap(int width, int height) {
    if (!m_pNetMap)
        return;
    m_editCtrl.SelectClear();
    m_pNetMap->DeleteAllComponent();
    m_pNetMap->SetNetMapSize(QSize(width, height));
    OnSetZoom(1.0);
    m_zoomBar.SetZoom(1.0);
    m_editCtrl.GetCommandsControler().Reset();
    SyncScrollBar();
}
