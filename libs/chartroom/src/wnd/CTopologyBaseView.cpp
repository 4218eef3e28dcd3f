// The base view of a map page: drawing through Canvas, mouse and keys into
// the edit control, zoom and scroll, undo and redo and the registered command
// targets (in-place text editing is in CTopologyBaseViewEditing.cpp).
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CompPath.h"

#include "canvas/CNetMap.h"
#include "canvas/MapLegend.h"
#include "canvas/MapRenderer.h"
#include "chartroom/CDlgExtendNeighbor.h"
#include "chartroom/CDlgExtendSiteNeighbor.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/MapAutoLayout.h"
#include "chartroom/MapAutoLink.h"

#include "benchbase/Baseline.h"
#include "topostore/Topostore.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDC.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace chartroom {

// Shows one map page in a scroll view and turns mouse, keys and commands into work on it. Window
// points pass through GetViewport, which joins the stored zoom with the live scroll position,
// before they reach the edit control or a hit test. SetNetMap gives the same page to the view and
// the edit control, and a new page or zoom resets the scroll range through SyncScrollBar. Commands
// are tried on the view's own handlers, then on the registered targets, then on the scroll view's
// route. The rules for panning and the wheel are plain functions without view state.
CPoint MapScrollRules::PanTarget(CPoint scroll, CPoint last, CPoint now, CSize client, CSize zoomed) {
    // The page follows the hand: dragging left from x = 50 to 30 at scroll 100 gives 120. An axis
    // on which the whole page fits in the window is pinned to 0 below.
    CPoint target(scroll.x + last.x - now.x, scroll.y + last.y - now.y);
    if (client.cx >= zoomed.cx)
        target.x = 0;
    if (client.cy >= zoomed.cy)
        target.y = 0;
    return target;
}

// Finds the scroll at zoom 1 that keeps the map point under the given window point. With scroll
// 300, point 100 and zoom 2, that map point is 200, so the new scroll is 100. The zoom must not be
// zero, and the result can be negative near the page's start, as nothing is clamped here.
CPoint MapScrollRules::ResetZoomScroll(CPoint scroll, CPoint point, double zoom) {
    const auto axis = [zoom](int s, int p) { return static_cast<int>(std::trunc((s + p) / zoom)) - p; };
    return CPoint(axis(scroll.x, point.x), axis(scroll.y, point.y));
}

// The order of the tests is the rule: placing or panning blocks the wheel, Shift scrolls sideways
// even with Control held, and a nonzero zoom mode scrolls unless Control is down. In mode 0 the
// wheel zooms without Control, and a delta of 0 does nothing.
WheelAction ChooseWheelAction(UINT flags, short delta, int zoomMode, bool placing, bool panning) {
    if (placing || panning)
        return WheelAction::Ignore;
    if (flags & MK_SHIFT)
        return WheelAction::ScrollSideways;
    if (zoomMode != 0 && !(flags & MK_CONTROL))
        return WheelAction::Scroll;
    if (delta > 0)
        return WheelAction::ZoomIn;
    return delta < 0 ? WheelAction::ZoomOut : WheelAction::Nothing;
}

} // namespace chartroom

IMPLEMENT_DYNCREATE(CTopologyBaseView, CScrollView)

BEGIN_MESSAGE_MAP(CTopologyBaseView, CScrollView)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_SETCURSOR()
ON_COMMAND(CTopologyBaseView::kCmdUndo, &CTopologyBaseView::OnFileUndo)
ON_UPDATE_COMMAND_UI(CTopologyBaseView::kCmdUndo, &CTopologyBaseView::OnUpdateFileUndo)
ON_COMMAND(CTopologyBaseView::kCmdRedo, &CTopologyBaseView::OnFileRedo)
ON_UPDATE_COMMAND_UI(CTopologyBaseView::kCmdRedo, &CTopologyBaseView::OnUpdateFileRedo)
ON_COMMAND(CTopologyBaseView::kCmdFilePrint, &CTopologyBaseView::OnFilePrint)
ON_COMMAND(CTopologyBaseView::kCmdFilePrintPreview, &CTopologyBaseView::OnFilePrintPreview)
ON_UPDATE_COMMAND_UI(CTopologyBaseView::kCmdFilePrint, &CTopologyBaseView::OnUpdateFilePrint)
ON_UPDATE_COMMAND_UI(CTopologyBaseView::kCmdFilePrintPreview, &CTopologyBaseView::OnUpdateFilePrint)
ON_COMMAND(CTopologyBaseView::kCmdDrawText, &CTopologyBaseView::OnDrawText)
ON_UPDATE_COMMAND_UI(CTopologyBaseView::kCmdDrawText, &CTopologyBaseView::OnUpdateDrawText)
ON_COMMAND(CTopologyBaseView::kCmdExportPicture, &CTopologyBaseView::OnExportPicture)
ON_UPDATE_COMMAND_UI(CTopologyBaseView::kCmdExportPicture, &CTopologyBaseView::OnUpdateExportPicture)
END_MESSAGE_MAP()

CTopologyBaseView::CTopologyBaseView() {
    // The view is known to the centre for its whole life; the destructor takes it out again before
    // anything is released, so the centre holds no pointer to a dying view.
    ChartroomCenter::Instance()->AddMapView(this);
}

CTopologyBaseView::~CTopologyBaseView() {
    ChartroomCenter::Instance()->RemoveMapView(this);
    // The editor and the targets are released here, while the view's other members still exist,
    // rather than in member order.
    m_pTextEdit.reset();
    m_cmdTargets.clear();
}

CTopologyBaseDoc* CTopologyBaseView::GetDocument() const {
    // Null before a document is attached, and also when the attached document is of another class.
    return m_pDocument ? AfxDynamicDownCast<CTopologyBaseDoc>(m_pDocument) : nullptr;
}

// A different page ends the open text editing and works out afresh whether the page starts without
// devices. Calling it again with the same page skips that but still refreshes zoom, tolerance and
// scroll range. Null is allowed and detaches the page.
void CTopologyBaseView::SetNetMap(canvas::CNetMap* map) {
    if (map != m_pNetMap) {
        CancelEditing();
        m_bFirstDrop = map && map->GetRealDevices().empty();
    }
    m_pNetMap = map;
    m_editCtrl.SetNetMap(map);
    m_editCtrl.SetContainer(this);
    if (map) {
        // The zoom must be set before HitTolerance is read on the next line, as the tolerance is
        // derived from it.
        m_viewport.SetZoom(map->GetActiveZoom());
        m_editCtrl.SetHitTolerance(HitTolerance());
        map->SetParentWnd(this);
    }
    SyncScrollBar();
}

// The view takes ownership, so the target must come from new and must not be registered twice. A
// target already held under the same type is replaced.
int CTopologyBaseView::RegisterCmdTarget(int type, CCmdTarget* target) {
    m_cmdTargets[type].reset(target);
    return type;
}

CCmdTarget* CTopologyBaseView::GetCmdByType(int type) const {
    auto it = m_cmdTargets.find(type);
    return it == m_cmdTargets.end() ? nullptr : it->second.get();
}

BOOL CTopologyBaseView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Calling the CCmdTarget version searches only the view's own handlers, so they win over the
    // targets. The scroll view's version, which goes on to the document in MFC, comes last.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    for (auto& [type, target] : m_cmdTargets)
        if (target && target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return CScrollView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Fails only for a null context. Without a workspace it still returns TRUE, with pDocument null,
// so callers must test that pointer.
BOOL CTopologyBaseView::GetMapOpContext(MapOpContext* context) const {
    if (!context)
        return FALSE;
    CBaseline* workspace = CBaseline::Instance();
    context->pDocument = workspace ? workspace->GetNetwork() : nullptr;
    return TRUE;
}

GlobalDevstock* CTopologyBaseView::GetCurrentGlobalDevstock() const {
    // The leading colons reach the free function; without them the method would call itself.
    return ::GetCurrentGlobalDevstock();
}

void CTopologyBaseView::GetMapDeviceNames(std::vector<std::string>& names) const {
    names.clear();
    if (!m_pNetMap)
        return;
    for (const canvas::CCompDevice* dev : m_pNetMap->GetRealDevices())
        names.push_back(dev->GetName());
}

bool CTopologyBaseView::IsOverviewSiteMap() const {
    return m_pNetMap && m_pNetMap->GetName() == kOverviewMapName;
}

// Changes only the named devices that are on the page and leaves the others as they are. The links
// are then worked out again for the whole page, so a device lit by an earlier call counts as well.
void CTopologyBaseView::HighlightDevices(const std::vector<std::string>& names, bool on) {
    if (!m_pNetMap)
        return;
    const canvas::CMapCompFinder& finder = m_pNetMap->GetMapCompFinder();
    for (const std::string& name : names)
        if (canvas::CCompDevice* dev = finder.FindDevice(name))
            dev->SetHighlighted(on);
    // A link is lit when both its ends are.
    for (const auto& c : m_pNetMap->GetComponentList())
        if (auto* link = dynamic_cast<canvas::CCompLink*>(c.get())) {
            // An end that isn't on the page comes back null, and its link goes unlit.
            const canvas::CCompDevice* a = finder.FindDevice(link->GetDevName(0));
            const canvas::CCompDevice* b = finder.FindDevice(link->GetDevName(1));
            link->SetHighlighted(a && b && a->IsHighlighted() && b->IsHighlighted());
        }
    Invalidate(FALSE);
}

void CTopologyBaseView::ClearAllHighlight() {
    if (!m_pNetMap)
        return;
    for (const auto& c : m_pNetMap->GetComponentList())
        c->SetHighlighted(false);
    m_pNetMap->ClearDeviceBackColors(true);
    Invalidate(FALSE);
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

// Tool 0 with the flag off means no tool at all: it is stored as -1 and also drops the active
// symbol. Tool 0 with the flag on is kept as 0.
void CTopologyBaseView::SetDrawToolType(int tool, bool flag) {
    // The polyline and curve tools draw their stroke through the edit
    // control; leaving them ends that drawing.
    const auto strokeOf = [](int t) {
        return t == kToolPolyline ? canvas::kShapePolyline : t == kToolCurve ? canvas::kShapeCurve : 0;
    };
    const int leaving = strokeOf(m_drawTool);
    m_drawTool = flag || tool != 0 ? tool : -1;
    // The drawing is ended only if the edit control is still placing the stroke of the tool being
    // left. If a symbol or another shape has taken over, its state is left alone. Going from
    // polyline to curve skips this, as StartDrawing below sets up the new stroke.
    if (leaving != 0 && strokeOf(m_drawTool) == 0 && m_editCtrl.GetType() == canvas::kEditPlacing &&
        m_editCtrl.GetActiveSymbol() == 0 && m_editCtrl.GetSubType() == leaving) {
        m_editCtrl.SetType(canvas::kEditSelect);
        m_editCtrl.SetSubType(0);
    }
    if (const int stroke = strokeOf(m_drawTool); stroke != 0 && !m_editCtrl.IsReadOnly())
        m_editCtrl.StartDrawing(static_cast<std::uint16_t>(stroke));
    if (tool == 0 && !flag)
        m_editCtrl.SetActiveSymbol(0, "");
}

void CTopologyBaseView::SetSelectMode(int mode, bool panOnDrag) {
    m_selectMode = mode;
    m_bPanOnDrag = panOnDrag;
}

// Stores the value the viewport returns, not the one asked for, so page and view agree on the
// zoom. Hit tolerance and scroll range both depend on it and are renewed before the repaint.
void CTopologyBaseView::OnSetZoom(double zoom) {
    if (!m_pNetMap)
        return;
    m_pNetMap->SetActiveZoom(m_viewport.SetZoom(zoom));
    m_editCtrl.SetHitTolerance(HitTolerance());
    SyncScrollBar();
    Invalidate(FALSE);
}

// One step multiplies or divides by the same factor, so a step in and a step out cancel, apart
// from rounding and zoom limits. Other command ids do nothing.
void CTopologyBaseView::ZoomStep(UINT nID, CPoint anchor) {
    if (nID == kCmdZoomIn)
        ZoomAt(GetZoom() * kZoomStep, anchor);
    else if (nID == kCmdZoomOut)
        ZoomAt(GetZoom() / kZoomStep, anchor);
}

void CTopologyBaseView::ZoomAt(double zoom, CPoint anchor) {
    if (!m_pNetMap)
        return;
    // Works on a copy to get the new zoom and scroll together. The member viewport takes over only
    // the zoom, since the scroll position is kept by the scroll view.
    canvas::MapViewport vp = GetViewport();
    vp.ZoomAt(zoom, QPoint(anchor.x, anchor.y));
    OnSetZoom(vp.GetZoom());
    // The scroll range follows the new zoom first, then the position.
    ScrollToPosition(CPoint(vp.GetScroll().x(), vp.GetScroll().y()));
}

// Sizes the page to its content with a margin of 40: an extent ending at 960 by 560 gives 1000 by
// 600. An empty page keeps its size.
void CTopologyBaseView::ReCropMapSize() {
    if (!m_pNetMap)
        return;
    constexpr int kMargin = 40;
    const QRect extent = m_pNetMap->GetExtent();
    if (!extent.isValid())
        return;
    // The lower limit of 1 keeps the size valid when the content lies at negative coordinates.
    const QSize size(std::max(1, extent.right() + kMargin), std::max(1, extent.bottom() + kMargin));
    // An unchanged size returns early so that the page isn't marked as modified for nothing.
    if (size == m_pNetMap->GetNetMapSize())
        return;
    m_pNetMap->SetNetMapSize(size);
    m_pNetMap->SetModified(true);
}

// Links the selected devices and returns the number of links added. With a bundle the steps go
// into it, and the caller has to put it on the undo list.
int CTopologyBaseView::AutoLinkSelected(int width, canvas::CXCmdMultiple* bundle) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!m_pNetMap || !topo)
        return 0;
    auto own = std::make_unique<canvas::CXCmdMultiple>();
    const int added = chartroom::AutoLinkDevices(*m_pNetMap, m_editCtrl.GetSelectObjectList(), *topo, width,
                                                 bundle ? *bundle : *own);
    m_editCtrl.AddMultiCmdToUndoList(std::move(own));
    if (added > 0)
        Invalidate(FALSE);
    return added;
}

namespace {
// The devices an automatic linking works on: the selection, or with
// wholeMap and nothing selected every live device of the page.
std::list<canvas::CCompBase*> LinkingSet(const canvas::CNetMap& map,
                                         const std::list<canvas::CCompBase*>& selected, bool wholeMap) {
    // A selection wins even when wholeMap is set; an empty selection without wholeMap stays empty
    // and so links nothing.
    if (!selected.empty() || !wholeMap)
        return selected;
    std::list<canvas::CCompBase*> all;
    for (canvas::CCompDevice* d : map.GetRealDevices(true))
        all.push_back(d);
    return all;
}
} // namespace

int CTopologyBaseView::AutoLinkSelected(int width, bool flag, bool drawLans, canvas::CXCmdMultiple* bundle,
                                        int layer, AutoLinkFilter* filter, bool lansOnMap, bool wholeMap) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!m_pNetMap || !topo)
        return 0;
    chartroom::AutoLinkOptions options;
    // A width of zero or less becomes 1.
    options.width = std::max(1, width);
    options.bothLayers = flag;
    options.drawSharedLans = drawLans;
    options.layer = layer;
    options.filter = filter;
    options.lansOnMap = lansOnMap;
    auto own = std::make_unique<canvas::CXCmdMultiple>();
    const int added = chartroom::AutoLinkDevices(
        *m_pNetMap, LinkingSet(*m_pNetMap, m_editCtrl.GetSelectObjectList(), wholeMap), *topo, options,
        bundle ? *bundle : *own);
    // With a caller's bundle, own stays empty, and this test keeps an empty step off the undo
    // list.
    if (!own->IsEmpty())
        m_editCtrl.AddMultiCmdToUndoList(std::move(own));
    if (added > 0)
        Invalidate(FALSE);
    return added;
}

// Links the page's real devices whatever is selected, with a width of 1. The bundle is required:
// the steps are only collected there, and nothing is put on the undo list here.
int CTopologyBaseView::UpdateByWorkspaceTopo(canvas::CXCmdMultiple* bundle, int) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!m_pNetMap || !topo || !bundle)
        return 0;
    std::list<canvas::CCompBase*> devices;
    for (canvas::CCompDevice* d : m_pNetMap->GetRealDevices(true))
        devices.push_back(d);
    const int added = chartroom::AutoLinkDevices(*m_pNetMap, devices, *topo, 1, *bundle);
    if (added > 0)
        Invalidate(FALSE);
    return added;
}

void CTopologyBaseView::DGraphValidate(canvas::CXCmdMultiple*, bool) {
    if (m_pNetMap)
        Invalidate(FALSE);
}

// m_viewport supplies the zoom, while the scroll is read from the window on each call. Convert
// points with this copy, as the member's own scroll isn't kept up to date.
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
    // A fixed spot near the window's top-left corner, turned into map units, so new items land in
    // the visible part at every scroll and zoom.
    point = ClientToMap(CPoint(70, 70));
}

void CTopologyBaseView::CalcCompState() {
    if (!m_pNetMap)
        return;
    // Marks the one pathlet whose id matches m_activePathlet and clears the mark on the rest. Only
    // the active bit changes; the other state bits are carried over.
    for (canvas::CCompPathlet* path : m_pNetMap->GetPathlets()) {
        const bool active = m_activePathlet.IsValid() && path->GetObjectGuid() == m_activePathlet.GetValue();
        const std::uint32_t state = path->GetState();
        path->SetState(active ? state | canvas::CCompPathlet::kStateActive
                              : state & ~canvas::CCompPathlet::kStateActive);
    }
    Invalidate(FALSE);
}

void CTopologyBaseView::SyncScrollBar() {
    // Without a page the scroll view still needs a range, so it gets a plain 1000 by 1000.
    if (!m_pNetMap) {
        SetScrollSizes(MM_TEXT, CSize(1000, 1000));
        return;
    }
    const QSize size = m_pNetMap->GetZoomSize();
    SetScrollSizes(MM_TEXT, CSize(size.width(), size.height()));
}

// ---- undo and redo -----------------------------------------------------------

void CTopologyBaseView::OnFileUndo() {
    if (m_pNetMap && m_editCtrl.Undo())
        Invalidate(FALSE);
}

void CTopologyBaseView::OnFileRedo() {
    if (m_pNetMap && m_editCtrl.Redo())
        Invalidate(FALSE);
}

void CTopologyBaseView::OnUpdateFileUndo(CCmdUI* pCmdUI) {
    // The item is enabled only with a page that may be edited and a step to take back; redo
    // follows the same rule.
    if (pCmdUI)
        pCmdUI->Enable(m_pNetMap && !m_editCtrl.IsReadOnly() && m_editCtrl.GetCommandsControler().CanUndo());
}

void CTopologyBaseView::OnUpdateFileRedo(CCmdUI* pCmdUI) {
    if (pCmdUI)
        pCmdUI->Enable(m_pNetMap && !m_editCtrl.IsReadOnly() && m_editCtrl.GetCommandsControler().CanRedo());
}

BOOL CTopologyBaseView::PreTranslateMessage(MSG* pMsg) {
    // Only keys meant for the page itself: an editor inside the view keeps
    // Ctrl+Z for its own text.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && GetKeyState(VK_CONTROL) < 0) {
        if (pMsg->wParam == 'Z') {
            OnFileUndo();
            // The key is used up even when there was nothing to undo, so a command bound to Ctrl+Z
            // through SetKeyCommand isn't reached from here. Ctrl+Y behaves the same.
            return TRUE;
        }
        if (pMsg->wParam == 'Y') {
            OnFileRedo();
            return TRUE;
        }
    }
    return CScrollView::PreTranslateMessage(pMsg);
}

// ---- painting and input ------------------------------------------------------

void CTopologyBaseView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    // A page given to the view before its first update is kept; only a view without one takes the
    // document's active page.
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
    // A window without a size yet gets the whole zoomed page as its area.
    if (area.isEmpty() && m_pNetMap)
        area = QRect(QPoint(0, 0), m_pNetMap->GetZoomSize());
    if (!m_pNetMap) {
        painter->fillRect(area, Qt::white);
        return;
    }
    canvas::MapViewport vp = m_viewport;
    vp.SetScroll(QPoint(0, 0));
    canvas::MapRenderer::Draw(*painter, *m_pNetMap, vp, area, &m_editCtrl);
    // The legend keeps to the bottom-left corner, clear of the zoom bar
    // and the object bar along the top.
    if (!m_bShowLegend)
        return;
    // The legend sits 8 pixels from the left and bottom edges: with an area from 0 to 599 and a
    // legend 100 high, its top is at 491. If it is taller than the window, the max pins it to the
    // top edge.
    if (const QRect legend = canvas::MapLegend::Bounds(*m_pNetMap, QPoint(0, 0)); !legend.isEmpty())
        canvas::MapLegend::Draw(
            *painter, *m_pNetMap,
            QPoint(area.left() + 8, std::max(area.top(), area.bottom() - legend.height() - 8)));
}

// The edit control works in map units, so the point is converted first. Its return value says
// whether a repaint is needed, which keeps idle mouse events from redrawing the page.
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

void CTopologyBaseView::SetKeyCommand(UINT virtualKey, bool control, UINT command) {
    // The key and the Control state together form the entry, so Delete and Ctrl+Delete can carry
    // different commands. Binding the same pair again replaces the command.
    m_keyCommands[{virtualKey, control}] = command;
}

void CTopologyBaseView::OnKeyDown(UINT nChar, UINT, UINT) {
    const auto key = m_keyCommands.find({nChar, GetKeyState(VK_CONTROL) < 0});
    if (key != m_keyCommands.end()) {
        AFX_CMDHANDLERINFO taker;
        // With handler info passed in, OnCmdMsg only reports whether someone would take the
        // command and doesn't run it. The command itself then goes the usual way as WM_COMMAND.
        if (OnCmdMsg(key->second, static_cast<int>(CN_COMMAND), nullptr, &taker))
            SendMessage(WM_COMMAND, key->second, 0);
        // A bound key ends here even if no one takes its command, so binding Delete turns off the
        // deletion below.
        return;
    }
    if (nChar == VK_DELETE && m_editCtrl.DeleteSelection())
        Invalidate(FALSE);
}

BOOL CTopologyBaseView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (!m_pNetMap)
        return FALSE;
    // Without Control the wheel scrolls as in every scroll view; with it, the page zooms around
    // the pointer.
    if (!(nFlags & MK_CONTROL))
        return CScrollView::OnMouseWheel(nFlags, zDelta, pt);
    // The wheel's point is a screen point.
    ScreenToClient(&pt);
    ZoomStep(zDelta > 0 ? kCmdZoomIn : kCmdZoomOut, pt);
    return TRUE;
}

BOOL CTopologyBaseView::OnSetCursor(CWnd*, UINT, UINT) {
    SetClientCursor(Qt::ArrowCursor);
    // TRUE tells the framework the cursor is set, so the default handling doesn't replace it.
    return TRUE;
}
