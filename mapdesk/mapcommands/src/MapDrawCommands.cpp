// The map command target's drawing and formatting commands: choosing and
// drawing shapes, and giving the selection the edit control's current
// colours and line styles; the bar target's highlight by routing protocol.
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/MapFormatting.h"
#include "mfc/CColorDialog.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "outside/modhub/GuiCenter.h"

#include "mfc/CFontDialog.h"
#include "mfc/CWinApp.h"

namespace mapcommands {

int CMapCmdTarget::ShapeOfCommand(UINT id) {
    switch (id) {
    case ID_SHAPE_LINE:
        return canvas::kShapeLine;
    case ID_SHAPE_RECTANGLE:
        return canvas::kShapeRectangle;
    case ID_SHAPE_ELLIPSE:
        return canvas::kShapeEllipse;
    default:
        return 0;
    }
}

void CMapCmdTarget::OnDrawShape(UINT id) {
    const int shape = ShapeOfCommand(id);
    if (!m_pView || !m_pEditCtrl || shape == 0)
        return;
    // A read-only map says so and draws nothing, but the button still
    // remembers the shape chosen.
    if (!RefuseReadOnly()) {
        m_pView->SetDrawToolType(0, true);
        m_pEditCtrl->StartDrawing(static_cast<std::uint16_t>(shape));
    } else {
        m_pEditCtrl->SetSubType(static_cast<std::uint16_t>(shape));
    }
    m_nDrawShape = shape;
}

void CMapCmdTarget::OnDrawShapeButton() {
    if (!m_pView || !m_pEditCtrl)
        return;
    const bool drawing =
        m_pEditCtrl->GetType() == canvas::kEditPlacing && m_pEditCtrl->GetActiveSymbol() == 0;
    if (drawing && m_pEditCtrl->GetSubType() == m_nDrawShape) {
        m_pEditCtrl->SetType(canvas::kEditSelect);
        m_pEditCtrl->SetSubType(0);
        return;
    }
    if (RefuseReadOnly())
        return;
    m_pView->SetDrawToolType(0, true);
    m_pEditCtrl->StartDrawing(static_cast<std::uint16_t>(m_nDrawShape));
}

void CMapCmdTarget::OnUpdateDrawShape(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    pCmdUI->Enable(m_pView != nullptr && m_pEditCtrl != nullptr);
    const bool drawing = m_pEditCtrl && m_pEditCtrl->GetType() == canvas::kEditPlacing &&
                         m_pEditCtrl->GetActiveSymbol() == 0 && m_pEditCtrl->GetSubType() == m_nDrawShape;
    if (pCmdUI->m_nID == ID_DRAW_SHAPE)
        pCmdUI->SetCheck(drawing ? 1 : 0);
    else
        pCmdUI->SetRadio(ShapeOfCommand(pCmdUI->m_nID) == m_nDrawShape);
}

void CMapCmdTarget::AfterFormatting(bool changed) {
    if (!changed)
        return;
    GetNetMap()->SetModified(true);
    m_pView->Invalidate(FALSE);
}

namespace {
// The line-colour command's refusal has no full stop.
constexpr const char* kReadOnlyLineColorText = "The current D-graph is read only";
} // namespace

void CMapCmdTarget::OnLineColor() {
    if (!m_pEditCtrl || !GetNetMap() || m_pEditCtrl->GetSelectCount() == 0 ||
        RefuseReadOnly(kReadOnlyLineColorText))
        return;
    AfterFormatting(MapFormatting::ApplyLineColor(m_pEditCtrl->GetSelectObjectList(),
                                                  m_pEditCtrl->GetCurrentLineColor()));
}

bool CMapCmdTarget::TellUnchangeable(bool changeable, const char* text) const {
    if (changeable)
        return false;
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return true;
}

void CMapCmdTarget::OnFillColor() {
    if (!m_pEditCtrl || !GetNetMap() || m_pEditCtrl->GetSelectCount() == 0 || RefuseReadOnly())
        return;
    const MapObjects& selection = m_pEditCtrl->GetSelectObjectList();
    if (TellUnchangeable(MapFormatting::CanFill(selection), kNoBackgroundText))
        return;
    AfterFormatting(MapFormatting::ApplyFillColor(selection, m_pEditCtrl->GetCurrentFillColor()));
}

// The menu's Background Color: the colour is chosen first, starting from
// the selection's own, and becomes the current fill as well.
void CMapCmdTarget::OnBackgroundColor() {
    if (!m_pView || !m_pEditCtrl || !GetNetMap() || m_pEditCtrl->GetSelectCount() == 0 || RefuseReadOnly())
        return;
    const MapObjects& selection = m_pEditCtrl->GetSelectObjectList();
    if (TellUnchangeable(MapFormatting::CanFill(selection), kNoBackgroundText))
        return;
    CColorDialog dialog(MapFormatting::FirstFill(selection, m_pEditCtrl->GetCurrentFillColor()), m_pView);
    if (dialog.DoModal() != IDOK)
        return;
    m_pEditCtrl->SetCurrentFillColor(dialog.GetColor());
    AfterFormatting(MapFormatting::ApplyFillColor(selection, dialog.GetColor()));
}

void CMapCmdTarget::OnNoFill() {
    if (!m_pEditCtrl || !GetNetMap())
        return;
    // White becomes the current fill even when the map refuses the change.
    m_pEditCtrl->SetCurrentFillColor(Qt::white);
    if (m_pEditCtrl->GetSelectCount() == 0 || RefuseReadOnly())
        return;
    const MapObjects& selection = m_pEditCtrl->GetSelectObjectList();
    if (TellUnchangeable(MapFormatting::CanClearFill(selection), kNoBackgroundText))
        return;
    AfterFormatting(MapFormatting::ApplyNoFill(selection));
}

void CMapCmdTarget::OnTextColor() {
    if (!m_pEditCtrl || !GetNetMap() || m_pEditCtrl->GetSelectCount() == 0 || RefuseReadOnly())
        return;
    AfterFormatting(MapFormatting::ApplyTextColor(m_pEditCtrl->GetSelectObjectList(),
                                                  m_pEditCtrl->GetCurrentTextColor()));
}

void CMapCmdTarget::OnLineStyle(UINT id) {
    if (!m_pEditCtrl || !GetNetMap() || m_pEditCtrl->GetSelectCount() == 0 || RefuseReadOnly())
        return;
    const MapObjects& selection = m_pEditCtrl->GetSelectObjectList();
    if (id == ID_LINE_WIDTH)
        AfterFormatting(MapFormatting::ApplyLineWidth(selection, m_pEditCtrl->GetCurrentLineWidth()));
    else if (id == ID_DASH_STYLE)
        AfterFormatting(MapFormatting::ApplyDashStyle(selection, m_pEditCtrl->GetCurrentDashStyle()));
    else if (id == ID_ARROW_STYLE)
        AfterFormatting(MapFormatting::ApplyArrowStyle(selection, m_pEditCtrl->GetCurrentArrowStyle()));
}

// Alignment asks no read-only question and is not undoable; the map is
// marked only when a text changed.
void CMapCmdTarget::OnTextAlignment(UINT id) {
    if (!m_pEditCtrl || !GetNetMap() || m_pEditCtrl->GetSelectCount() == 0)
        return;
    AfterFormatting(MapFormatting::ApplyTextAlignment(m_pEditCtrl->GetSelectObjectList(),
                                                      static_cast<int>(id - ID_ALIGN_LEFT)));
}

// Without a selection the font chosen becomes the current font only.
void CMapCmdTarget::OnTextFont() {
    if (!m_pView || !m_pEditCtrl || !GetNetMap() || RefuseReadOnly())
        return;
    const MapObjects& selection = m_pEditCtrl->GetSelectObjectList();
    if (!selection.empty() && TellUnchangeable(MapFormatting::HasFont(selection), kNoFontText))
        return;
    QFont initial;
    if (const std::string start = MapFormatting::FirstFont(selection, m_pEditCtrl->GetCurrentFont());
        !start.empty())
        initial.fromString(QString::fromStdString(start));
    CFontDialog dialog(initial, m_pView);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string chosen = dialog.GetFont().toString().toStdString();
    m_pEditCtrl->SetCurrentFont(chosen);
    AfterFormatting(MapFormatting::ApplyFont(selection, chosen));
}

void CMapCmdTarget::OnUpdateFormatting(CCmdUI* pCmdUI) {
    if (pCmdUI)
        pCmdUI->Enable(m_pView != nullptr && m_pEditCtrl != nullptr);
}

void CMapCmdTarget::OnUpdateHighlightButton(CCmdUI* pCmdUI) {
    if (m_pView)
        m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
}

void CBarCmdTarget::OnHighlightRoutingProtocols() {
    GuiCenter* centre = GuiCenter::Instance();
    if (m_pView && centre && centre->CanHighlightMap(true, nullptr))
        m_pView->OnHighlightBothProtocol();
}

void CBarCmdTarget::OnUpdateHighlightRoutingProtocols(CCmdUI* pCmdUI) {
    if (m_pView)
        m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
}

} // namespace mapcommands
