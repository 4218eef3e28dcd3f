// The page view of small and hidden map windows.
#include "maps/CExTopView.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"

#include "mfc/CDC.h"

IMPLEMENT_DYNCREATE(CExTopView, CTopologyView)

BEGIN_MESSAGE_MAP(CExTopView, CTopologyView)
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEWHEEL()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CExTopView::CExTopView() {
    m_bFirstClickInfo = false;
    m_zoomBar.SetPosition(QPoint(10, 20));
    m_zoomBar.SetAction([this](double zoom) {
        if (m_pNetMap)
            OnSetZoom(zoom);
    });
}

CExTopView::~CExTopView() {
    // The map belongs to the document's pages; the document lets go of it.
    if (CTopologyBaseDoc* doc = GetDocument(); doc && doc->GetNetMap() == m_pNetMap)
        doc->SetNetMap(nullptr);
}

void CExTopView::OnInitialUpdate() {
    CTopologyBaseView::OnInitialUpdate();
    if (CTopologyBaseDoc* doc = GetDocument(); doc && doc->GetNetMap() && doc->GetNetMap() != m_pNetMap)
        SetNetMap(doc->GetNetMap());
    m_zoomBar.SetRange(5.0, 0.1, 0.25, 1.0);
    if (m_pNetMap)
        m_zoomBar.SetZoom(m_pNetMap->GetActiveZoom());
}

void CExTopView::OnDraw(CDC* pDC) {
    CTopologyBaseView::OnDraw(pDC);
    // The bar stays in the window's corner whatever the scroll position.
    if (QPainter* painter = pDC ? pDC->GetPainter() : nullptr) {
        const CPoint scroll = GetScrollPosition();
        m_zoomBar.Draw(*painter, QPoint(scroll.x, scroll.y));
    }
}

void CExTopView::OnLButtonDown(UINT nFlags, CPoint point) {
    m_bBarClick = m_zoomBar.DoButtonDown(QPoint(point.x, point.y));
    if (m_bBarClick) {
        Invalidate(FALSE);
        return;
    }
    CTopologyView::OnLButtonDown(nFlags, point);
}

BOOL CExTopView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    const BOOL done = CTopologyView::OnMouseWheel(nFlags, zDelta, pt);
    m_zoomBar.SetZoom(GetZoom());
    return done;
}

void CExTopView::OnRButtonDown(UINT, CPoint) {
    // No context menu in a small map window.
}

void CExTopView::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bBarClick) {
        m_bBarClick = false;
        return;
    }
    CTopologyView::OnLButtonUp(nFlags, point);
    const canvas::CCompBase* current = m_editCtrl.GetCurrentSelect();
    if (m_pNotifyWnd && m_editCtrl.GetSelectCount() > 0 && current &&
        current->GetBaseType() == canvas::kBaseDevice)
        m_pNotifyWnd->PostMessage(WM_MAP_DEVICE_CLICKED, 0, reinterpret_cast<LPARAM>(current));
}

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
