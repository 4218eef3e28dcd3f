// The design-map page view's mouse, cursor and wheel: dragging empty map
// space pans in the hand and multiple-select modes, the middle button grabs
// the map, the wheel zooms around the cursor or scrolls as the user chose,
// and a double-click edits a text or map note in place.
#include "maps/CTopologyView.h"
#include "maps/MapDesignReaderHelper.h"

#include "mapcommands/MapCmdTargets.h"

#include "canvas/CNetMap.h"
#include "chartroom/ChartroomCenter.h"
#include "corelib/CGlobalSet.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/SiteLookup.h"
#include "mfc/CDC.h"

#include <QApplication>

namespace {

using chartroom::WheelAction;

// The cursor resources of the map view are the toolkit's hands here.
Qt::CursorShape CursorOfResource(UINT id) {
    switch (id) {
    case CTopologyView::kCursorHand:
        return Qt::OpenHandCursor;
    case CTopologyView::kCursorGrab:
        return Qt::ClosedHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// The define-path tool, while it is the view's draw tool: it takes the mouse.
mapcommands::CDefPathDrawTool* DefinePathTool(const CTopologyView& view) {
    auto* target = dynamic_cast<mapcommands::CPathCmdTarget*>(view.GetCmdByType(4));
    return target ? target->ActiveDefinePathTool() : nullptr;
}

// Whether the pane stands for an object of the view's page that is not the
// page's one selected object any more (deleted, undone, left for others).
// Addresses are compared only: the object may be gone.
bool PaneShowsOtherThanSelection(CTopologyView& view) {
    const CPropertyBar* pane = CPropertyBar::GetMain();
    const CTopologyBaseView* owner = nullptr;
    const canvas::CDrawObject* shown = pane ? pane->GetShownMapObject(&owner) : nullptr;
    if (!shown || owner != &view)
        return false;
    const canvas::CMapEditCtrl& edit = *view.GetMapEditCtrl();
    const auto& selection = edit.GetSelectObjectList();
    if (selection.size() != 1)
        return true;
    return shown != selection.front() && shown != edit.GetCurrentSelect();
}

int WheelZoomMode() {
    return CGlobalSet::GetConf().GetIntValue("HandleMap", "ZoomMode", 0);
}

} // namespace

void CTopologyView::SetSelectMode(int mode, bool panOnDrag) {
    CTopologyBaseView::SetSelectMode(mode, panOnDrag);
    m_nSelectMode = mode;
}

void CTopologyView::OnDraw(CDC* pDC) {
    CTopologyBaseView::OnDraw(pDC);
    if (const auto* tool = DefinePathTool(*this); tool && pDC && pDC->GetPainter())
        tool->DrawStroke(*pDC->GetPainter(), GetZoom());
}

// ---- left button and panning -------------------------------------------------

void CTopologyView::OnLButtonDown(UINT nFlags, CPoint point) {
    if (auto* tool = DefinePathTool(*this)) {
        tool->OnLButtonDown(*this, point);
        SetCapture();
        return;
    }
    // A press passed on by another handler, not made by the button, never
    // grabs the map.
    if (IsPanOnDrag() && GetKeyState(VK_LBUTTON) >= 0)
        return;
    EndEditing();
    HideHoverTip();
    MapDesignReaderHelper::Instance()->HideTip(1);
    if (IsPanOnDrag() && m_editCtrl.GetType() != canvas::kEditPlacing)
        BeginPan(nFlags, point);
    if (m_pNetMap && !IsPanning()) {
        if (m_nSelectMode == 2)
            nFlags |= MK_CONTROL;
        else if (m_nSelectMode == 1)
            Invalidate(TRUE);
        CTopologyBaseView::OnLButtonDown(nFlags, point);
        ShowReaderForClick();
    }
    ShowSelectionProperties(false);
    SetFocus();
    HideExtendNeighbourWindows();
    HideSimilarMapsDlg();
    // A text just put down by the text tool is typed in at once.
    EditJustPlacedText();
}

void CTopologyView::ShowReaderForClick() {
    // A view that asks for the reader on a click shows it for what the
    // click left selected.
    if (!m_bFirstClickInfo)
        return;
    canvas::CCompBase* object = m_editCtrl.GetCurrentSelect();
    if (!object && !m_editCtrl.GetSelectObjectList().empty())
        object = m_editCtrl.GetSelectObjectList().front();
    if (object)
        MapDesignReaderHelper::Instance()->ShowForObject(object, this);
}

void CTopologyView::ShowSelectionProperties(bool activate) {
    CPropertyBar* pane = CPropertyBar::GetMain();
    if (!pane)
        return;
    if (pane->GetTopologyView() != this)
        pane->SetTopologyView(this);
    const auto& selection = m_editCtrl.GetSelectObjectList();
    if (selection.size() == 1) {
        const canvas::CCompBase* object = m_editCtrl.GetCurrentSelect();
        if (!object)
            object = selection.front();
        if (object->GetType() == canvas::kTypeSite) {
            if (!GetCurrentGlobalDevstock() || !devicedata::WorkspaceSites())
                return;
            if (const Site* site = devicedata::FindWorkspaceSite(object->GetName())) {
                pane->ShowDataObjectProperty(site, activate);
                pane->NoteShownMapObject(object);
            } else
                pane->ShowDrawObjectProperty(object, activate);
            return;
        }
        pane->ShowDrawObjectProperty(object, activate);
        return;
    }
    if (selection.empty() && activate && m_pNetMap)
        pane->ShowMapObjectProperty(m_pNetMap, this, activate);
}

void CTopologyView::LetGoOfPane() {
    CPropertyBar* pane = CPropertyBar::GetMain();
    if (pane && pane->ShowsMapOf(this))
        pane->ClearForView(nullptr);
}

// The pane follows the page's selection: one object is shown as the pane
// shows it unasked; when the pane showed an object of this page, nothing
// selected is the map and several are nothing. What the pane shows of
// another window (a workspace device, say) is left to it.
void CTopologyView::FollowSelectionInPane(bool activated) {
    CPropertyBar* pane = CPropertyBar::GetMain();
    if (!pane || !m_pNetMap)
        return;
    const CTopologyBaseView* owner = nullptr;
    const canvas::CDrawObject* shown = pane->GetShownMapObject(&owner);
    if (shown && owner != this && activated) {
        pane->ClearForView(nullptr);
        shown = nullptr;
    }
    const auto& selection = m_editCtrl.GetSelectObjectList();
    if (selection.size() == 1) {
        const canvas::CCompBase* object = m_editCtrl.GetCurrentSelect();
        if (!object)
            object = selection.front();
        if (object != shown)
            ShowSelectionProperties(false);
        // An object the pane has no page for unasked (a link, a cloud) does
        // not leave the one selected before standing in its place.
        if (pane->GetShownMapObject(&owner) != object && pane->ShowsMapOf(this))
            pane->ClearForView(nullptr);
        return;
    }
    // An object of this page shown but no longer selected gives way to the
    // map, or to nothing when several are selected.
    if (!shown || owner != this)
        return;
    if (selection.empty())
        pane->ShowMapObjectProperty(m_pNetMap, this, false);
    else
        pane->ClearForView(nullptr);
}

BOOL CTopologyView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const BOOL handled = CTopologyBaseView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // A command that put another map in front (Open Site Map) leaves the
    // pane to that map.
    if (handled && nCode == CN_COMMAND && !pHandlerInfo && GetSafeHwnd() &&
        ChartroomCenter::Instance()->GetActiveView() == this)
        FollowSelectionInPane(false);
    // The frame's update pass catches what changed the selection without a
    // command (the Delete key, an edit of the control's own): an object the
    // pane shows that is no longer this page's one selected object.
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && PaneShowsOtherThanSelection(*this))
        FollowSelectionInPane(false);
    return handled;
}

void CTopologyView::BeginPan(UINT nFlags, CPoint point) {
    if (!m_pNetMap)
        return;
    if (HitTest(point)) {
        m_nHandCursor = 0; // the press selects the component
        return;
    }
    m_nHandCursor = 1;
    if (!(nFlags & MK_CONTROL)) {
        m_editCtrl.SelectClear();
        Invalidate(FALSE);
    }
    SetPanning(true);
    m_bMiddlePan = false;
    m_ptPanLast = point;
    SetCapture();
}

void CTopologyView::PanTo(UINT nFlags, CPoint point) {
    if (!m_bMiddlePan && (nFlags & MK_MBUTTON)) {
        // The middle button takes over a left-button drag.
        SetPanning(false);
        return;
    }
    SetClientCursor(CursorOfResource(kCursorGrab));
    CRect client;
    GetClientRect(&client);
    const QSize zoomed = m_pNetMap->GetZoomSize();
    ScrollToPosition(chartroom::MapScrollRules::PanTarget(
        GetScrollPosition(), m_ptPanLast, point, client.Size(), CSize(zoomed.width(), zoomed.height())));
    m_ptPanLast = point;
    Invalidate(FALSE);
}

void CTopologyView::EndPan() {
    SetPanning(false);
    m_bMiddlePan = false;
    ReleaseCapture();
    SetClientCursor(m_nHandCursor ? CursorOfResource(kCursorHand) : Qt::ArrowCursor);
    Invalidate(TRUE);
    UpdateWindow();
}

void CTopologyView::OnLButtonUp(UINT nFlags, CPoint point) {
    if (auto* tool = DefinePathTool(*this)) {
        const bool held = GetCapture() == this;
        ReleaseCapture();
        if (held)
            tool->OnLButtonUp(*this, point);
        return;
    }
    if (IsPanOnDrag() && IsPanning()) {
        EndPan();
        return;
    }
    // A press that dragged the selection is a move, not a click on a marker.
    const bool moved = m_editCtrl.HasMovedSincePress();
    // Only the release of a press on the page is a click (not the release
    // that ends a double-click).
    const bool clicked = m_editCtrl.IsBusy() && !moved;
    CTopologyBaseView::OnLButtonUp(nFlags, point);
    // A shape or link just drawn is the selection now; a click on empty
    // space left nothing selected.
    FollowSelectionInPane(false);
    if (!moved && !(clicked && FollowClickedHyperlink(point)))
        OpenExtendNeighbourWindow(nFlags, point);
}

void CTopologyView::OnMouseMove(UINT nFlags, CPoint point) {
    if (auto* tool = DefinePathTool(*this)) {
        tool->OnMouseMove(*this, point, GetCapture() == this);
        return;
    }
    if (!m_pNetMap) {
        CTopologyBaseView::OnMouseMove(nFlags, point);
        return;
    }
    if (IsPanning()) {
        PanTo(nFlags, point);
        return;
    }
    // Symbols moved past the page's edge are dragged out of it.
    if (m_editCtrl.IsMovingSelection() && (nFlags & MK_LBUTTON) && HasLeftThePage(point) &&
        DragSelectionOut())
        return;
    if (IsPanOnDrag())
        m_nHandCursor = 1;
    const canvas::CCompBase* previous = m_pHoveredComp;
    canvas::CCompBase* hovered = m_editCtrl.IsBusy() ? nullptr : HitTest(point);
    if (!m_editCtrl.IsBusy())
        m_pHoveredComp = hovered;
    if (m_editCtrl.GetType() == canvas::kEditPlacing || m_editCtrl.IsBusy() || hovered)
        m_nHandCursor = 0;
    CTopologyBaseView::OnMouseMove(nFlags, point);
    // The tip follows what the mouse rests on, never what it drags.
    if (IsTipEnabled() && !m_editCtrl.IsBusy()) {
        ShowHoverTip(hovered, point);
        HighlightHoveredPort(previous, point);
        MapDesignReaderHelper::Instance()->OnHoverObject(hovered, this);
    } else {
        HideHoverTip();
    }
}

BOOL CTopologyView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTHSCROLL || nHitTest == HTVSCROLL) {
        SetClientCursor(Qt::ArrowCursor);
        return TRUE;
    }
    if (IsPanOnDrag() && (IsPanning() || m_nHandCursor != 0)) {
        SetClientCursor(CursorOfResource(IsPanning() ? kCursorGrab : kCursorHand));
        return TRUE;
    }
    return CTopologyBaseView::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CTopologyView::OnEndPanRequest(WPARAM, LPARAM) {
    if (IsPanOnDrag()) {
        SetPanning(false);
        m_bMiddlePan = false;
        ReleaseCapture();
    }
    return 0;
}

void CTopologyView::OnCaptureChanged(CWnd* pWnd) {
    if (m_pNetMap)
        m_editCtrl.OnCaptureChanged(pWnd);
    Default();
}

// ---- double-click ------------------------------------------------------------

void CTopologyView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    EndEditing();
    ReleaseCapture();
    if (!m_pNetMap)
        return;
    canvas::CCompBase* under = HitTest(point);
    if (m_editCtrl.GetType() == canvas::kEditSelect) {
        if (m_editCtrl.GetSelectCount() != 1)
            return;
        canvas::CCompBase* obj = m_editCtrl.GetSelectObjectList().front();
        if (auto* text = dynamic_cast<canvas::CCompText*>(obj)) {
            StartTextEditing(text);
            return;
        }
        if (auto* label = dynamic_cast<canvas::CCompLabel*>(obj)) {
            // Only a free label is the engineer's text; the others show what
            // the workspace or a monitor says.
            if (label->GetValueType() == 0 && !label->IsAlarm())
                StartLabelEditing(label);
            return;
        }
        if (obj->GetType() == canvas::kTypeLink)
            return;
        // A device drawn by hand is named here; the workspace's have actions.
        if (obj == under && StartDeviceRenaming(dynamic_cast<canvas::CCompDevice*>(obj)))
            return;
    }
    if (under)
        DoubleClickComponent(under, nFlags, point);
}

// ---- middle button -----------------------------------------------------------

void CTopologyView::OnMButtonDown(UINT, CPoint point) {
    if (!m_pNetMap)
        return;
    SetPanning(true);
    m_bMiddlePan = true;
    m_ptPanLast = point;
    SetCapture();
    SetClientCursor(CursorOfResource(kCursorHand));
}

void CTopologyView::OnMButtonUp(UINT, CPoint) {
    SetPanning(false);
    m_bMiddlePan = false;
    ReleaseCapture();
    SetZoomComboValue();
    SetClientCursor(Qt::ArrowCursor);
}

void CTopologyView::OnMButtonDblClk(UINT, CPoint point) {
    if (!m_pNetMap || m_pNetMap->GetActiveZoom() == 1.0)
        return;
    const double zoom = m_pNetMap->GetActiveZoom();
    const CPoint scroll = GetScrollPosition();
    OnSetZoom(1.0);
    ScrollToPosition(chartroom::MapScrollRules::ResetZoomScroll(scroll, point, zoom));
    SetZoomComboValue();
}

// ---- wheel -------------------------------------------------------------------

BOOL CTopologyView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    const WheelAction action = chartroom::ChooseWheelAction(
        nFlags, zDelta, WheelZoomMode(), m_editCtrl.GetType() == canvas::kEditPlacing, IsPanning());
    switch (action) {
    case WheelAction::Ignore:
        return FALSE;
    case WheelAction::ScrollSideways: {
        int mode = 0;
        SIZE total{}, page{}, line{};
        GetDeviceScrollSizes(mode, total, page, line);
        const int lines = QApplication::wheelScrollLines() > 0 ? QApplication::wheelScrollLines() : 3;
        const int step = lines * static_cast<int>(line.cy);
        const CPoint pos = GetScrollPosition();
        ScrollToPosition(CPoint(zDelta >= 0 ? pos.x - step : pos.x + step, pos.y));
        return TRUE;
    }
    case WheelAction::Scroll:
        return CScrollView::OnMouseWheel(nFlags, zDelta, pt);
    case WheelAction::ZoomIn:
    case WheelAction::ZoomOut:
        EndEditing();
        // The wheel's point is a screen point.
        ScreenToClient(&pt);
        ZoomStep(action == WheelAction::ZoomIn ? kCmdZoomIn : kCmdZoomOut, pt);
        HideSimilarMapsDlgAfterZoom();
        SetZoomComboValue();
        return TRUE;
    case WheelAction::Nothing:
        return TRUE;
    }
    return TRUE;
}

// ---- crop --------------------------------------------------------------------

// Fit Map: the page is cropped to what it holds, and the whole of it is
// brought into view at the zoom that fits the window (within the zoom
// range), scrolled to its top-left object.
void CTopologyView::OnCropMapAndResetScroll() {
    if (!m_pNetMap)
        return;
    EndEditing();
    ReCropMapSize();
    constexpr int kFitMargin = 30; // room for the names under the symbols
    const QRect extent = m_pNetMap->GetExtent();
    CRect client;
    GetClientRect(&client);
    if (!extent.isValid() || client.Width() <= 0 || client.Height() <= 0) {
        SyncScrollBar();
        ScrollToPosition(CPoint(0, GetScrollPosition().y));
        Invalidate(FALSE);
        return;
    }
    const QRect shown = extent.adjusted(-kFitMargin, -kFitMargin, kFitMargin, kFitMargin);
    OnSetZoom(std::min(client.Width() / static_cast<double>(shown.width()),
                       client.Height() / static_cast<double>(shown.height())));
    const double zoom = GetZoom();
    ScrollToPosition(CPoint(std::max(0, static_cast<int>(shown.left() * zoom)),
                            std::max(0, static_cast<int>(shown.top() * zoom))));
    SetZoomComboValue();
    Invalidate(FALSE);
}
