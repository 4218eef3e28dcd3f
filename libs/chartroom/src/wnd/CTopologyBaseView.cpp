// The base view of a map page: drawing through Canvas, mouse and keys into
// the edit control, zoom and scroll, and the registered command targets.
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"

#include "mfc/CDC.h"

#include <QPainter>

#include <algorithm>

IMPLEMENT_DYNCREATE(CTopologyBaseView, CScrollView)

BEGIN_MESSAGE_MAP(CTopologyBaseView, CScrollView)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CTopologyBaseView::CTopologyBaseView() {
    ChartroomCenter::Instance()->AddMapView(this);
}

CTopologyBaseView::~CTopologyBaseView() {
    ChartroomCenter::Instance()->RemoveMapView(this);
    m_cmdTargets.clear();
}

CTopologyBaseDoc* CTopologyBaseView::GetDocument() const {
    return m_pDocument ? AfxDynamicDownCast<CTopologyBaseDoc>(m_pDocument) : nullptr;
}

void CTopologyBaseView::SetNetMap(canvas::CNetMap* map) {
    m_pNetMap = map;
    m_editCtrl.SetNetMap(map);
    m_editCtrl.SetContainer(this);
    if (map) {
        m_viewport.SetZoom(map->GetActiveZoom());
        m_editCtrl.SetHitTolerance(HitTolerance());
        map->SetParentWnd(this);
    }
    SyncScrollBar();
}

int CTopologyBaseView::RegisterCmdTarget(int type, CCmdTarget* target) {
    m_cmdTargets[type].reset(target);
    return type;
}

CCmdTarget* CTopologyBaseView::GetCmdByType(int type) const {
    auto it = m_cmdTargets.find(type);
    return it == m_cmdTargets.end() ? nullptr : it->second.get();
}

BOOL CTopologyBaseView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    for (auto& [type, target] : m_cmdTargets)
        if (target && target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return CScrollView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CTopologyBaseView::GetMapOpContext(MapOpContext* context) const {
    if (!context)
        return FALSE;
    context->pDocument = nullptr; // no workspace document is bound to maps yet
    return TRUE;
}

void CTopologyBaseView::OnUpdateCmdUI_BaselineActive(CCmdUI* pCmdUI) {
    if (pCmdUI)
        pCmdUI->Enable(ChartroomCenter::Instance()->IsWorkspaceActive());
}

void CTopologyBaseView::OnUpdateCmdUI_BaselineOpen(CCmdUI* pCmdUI) {
    if (pCmdUI)
        pCmdUI->Enable(ChartroomCenter::Instance()->IsWorkspaceOpen());
}

void CTopologyBaseView::OnUpdateBaselineOpenAndL3Map(CCmdUI* pCmdUI) {
    if (pCmdUI)
        pCmdUI->Enable(ChartroomCenter::Instance()->IsWorkspaceOpen() && m_pNetMap &&
                       m_pNetMap->GetNetMapType() == canvas::kMapL3);
}

void CTopologyBaseView::SetDrawToolType(int tool, bool flag) {
    m_drawTool = flag || tool != 0 ? tool : -1;
    if (tool == 0 && !flag)
        m_editCtrl.SetActiveSymbol(0, "");
}

void CTopologyBaseView::OnSetZoom(double zoom) {
    if (!m_pNetMap)
        return;
    m_pNetMap->SetActiveZoom(m_viewport.SetZoom(zoom));
    m_editCtrl.SetHitTolerance(HitTolerance());
    SyncScrollBar();
    Invalidate(FALSE);
}

canvas::MapViewport CTopologyBaseView::GetViewport() const {
    canvas::MapViewport vp = m_viewport;
    const CPoint pos = GetScrollPosition();
    vp.SetScroll(QPoint(pos.x, pos.y));
    return vp;
}

CPoint CTopologyBaseView::ClientToMap(CPoint client) const {
    const QPoint p = GetViewport().WindowToMap(QPoint(client.x, client.y));
    return CPoint(p.x(), p.y());
}

canvas::CCompBase* CTopologyBaseView::HitTest(CPoint client) const {
    if (!m_pNetMap)
        return nullptr;
    const CPoint p = ClientToMap(client);
    return m_pNetMap->HitTest(QPoint(p.x, p.y), HitTolerance());
}

int CTopologyBaseView::HitTolerance() const {
    // Four screen pixels, whatever the zoom.
    return std::max(2, static_cast<int>(4.0 / m_viewport.GetZoom() + 0.5));
}

void CTopologyBaseView::GetAddPoint(CPoint& point) const {
    point = ClientToMap(CPoint(70, 70));
}

void CTopologyBaseView::SyncScrollBar() {
    if (!m_pNetMap) {
        SetScrollSizes(MM_TEXT, CSize(1000, 1000));
        return;
    }
    const QSize size = m_pNetMap->GetZoomSize();
    SetScrollSizes(MM_TEXT, CSize(size.width(), size.height()));
}

void CTopologyBaseView::OnFileUndo() {
    if (m_editCtrl.Undo())
        Invalidate(FALSE);
}

void CTopologyBaseView::OnFileRedo() {
    if (m_editCtrl.Redo())
        Invalidate(FALSE);
}

void CTopologyBaseView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    if (!m_pNetMap) {
        if (CTopologyBaseDoc* doc = GetDocument())
            SetNetMap(doc->GetNetMap());
    }
    SyncScrollBar();
}

void CTopologyBaseView::OnDraw(CDC* pDC) {
    QPainter* painter = pDC ? pDC->GetPainter() : nullptr;
    if (!painter)
        return;
    CRect client;
    GetClientRect(&client);
    // The scroll view has shifted the painter by the scroll position already;
    // the painted part of the page is the client area at that position.
    const CPoint pos = GetScrollPosition();
    QRect area(pos.x, pos.y, client.Width(), client.Height());
    if (area.isEmpty() && m_pNetMap)
        area = QRect(QPoint(0, 0), m_pNetMap->GetZoomSize());
    if (!m_pNetMap) {
        painter->fillRect(area, Qt::white);
        return;
    }
    canvas::MapViewport vp = m_viewport;
    vp.SetScroll(QPoint(0, 0));
    canvas::MapRenderer::Draw(*painter, *m_pNetMap, vp, area, &m_editCtrl);
}

void CTopologyBaseView::OnLButtonDown(UINT nFlags, CPoint point) {
    const CPoint p = ClientToMap(point);
    if (m_pNetMap && m_editCtrl.OnLButtonDown(QPoint(p.x, p.y), (nFlags & MK_CONTROL) != 0))
        Invalidate(FALSE);
}

void CTopologyBaseView::OnLButtonUp(UINT, CPoint point) {
    const CPoint p = ClientToMap(point);
    if (m_pNetMap && m_editCtrl.OnLButtonUp(QPoint(p.x, p.y)))
        Invalidate(FALSE);
}

void CTopologyBaseView::OnMouseMove(UINT, CPoint point) {
    const CPoint p = ClientToMap(point);
    if (m_pNetMap && m_editCtrl.OnMouseMove(QPoint(p.x, p.y)))
        Invalidate(FALSE);
}

void CTopologyBaseView::OnKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_DELETE && m_editCtrl.DeleteSelection())
        Invalidate(FALSE);
}

BOOL CTopologyBaseView::OnMouseWheel(UINT nFlags, short zDelta, CPoint) {
    if (!(nFlags & MK_CONTROL) || !m_pNetMap)
        return FALSE;
    OnSetZoom(GetZoom() * (zDelta > 0 ? 1.25 : 0.8));
    return TRUE;
}
