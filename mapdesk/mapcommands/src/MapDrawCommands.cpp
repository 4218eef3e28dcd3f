// The map command target's formatting commands: giving the selection the
// edit control's current colours and line styles (the drawing choices are
// MapDrawShapes.cpp's); the bar target's highlight by routing protocol.
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/MapFormatting.h"
#include "mapcommands/PathCommands.h"
#include "mfc/CColorDialog.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "outside/modhub/GuiCenter.h"

#include "mfc/CFontDialog.h"
#include "mfc/CWinApp.h"

namespace mapcommands {

void CMapCmdTarget::AfterFormatting(bool changed) {
    if (!changed)
        return;
    GetNetMap()->SetModified(true);
    m_pView->Invalidate(FALSE);
}

bool CMapCmdTarget::TellUnchangeable(bool changeable, const char* text) const {
    if (changeable)
        return false;
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return true;
}

// What a formatting command says when it has nothing to change (null: it
// does nothing, silently), and which objects it changes. A colour picked
// with nothing selected is still the current colour of its kind.
struct FormattingRefusal {
    const char* noSelection;
    bool (*changes)(const MapObjects&);
    const char* unchangeable;
};

const MapObjects* CMapCmdTarget::FormattableSelection(const FormattingRefusal& refusal,
                                                      const char* readOnlyText) const {
    if (!m_pEditCtrl || !GetNetMap())
        return nullptr;
    if (m_pEditCtrl->GetSelectCount() == 0) {
        if (refusal.noSelection)
            TellUnchangeable(false, refusal.noSelection);
        return nullptr;
    }
    if (readOnlyText && RefuseReadOnly(readOnlyText))
        return nullptr;
    const MapObjects& selection = m_pEditCtrl->GetSelectObjectList();
    if (!refusal.changes(selection)) {
        if (refusal.unchangeable)
            TellUnchangeable(false, refusal.unchangeable);
        return nullptr;
    }
    return &selection;
}

namespace {
// The line-colour command's refusal has no full stop.
constexpr const char* kReadOnlyLineColorText = "The current D-graph is read only";

using Refusal = FormattingRefusal;
const Refusal kLineColorRefusal{nullptr, &MapFormatting::HasLineColor,
                                "The selected objects have no line whose colour could change."};
const Refusal kFillRefusal{nullptr, &MapFormatting::CanFill, CMapCmdTarget::kNoBackgroundText};
const Refusal kNoFillRefusal{"Select the objects whose fill should be cleared.", &MapFormatting::CanClearFill,
                             CMapCmdTarget::kNoBackgroundText};
// A text colour or an alignment without a text to take it changes nothing
// and says nothing.
const Refusal kTextColorRefusal{nullptr, &MapFormatting::HasText, nullptr};
const Refusal kAlignmentRefusal{nullptr, &MapFormatting::HasText, nullptr};
const Refusal kLineWidthRefusal{"Select the lines and shapes whose line width should change.",
                                &MapFormatting::HasLineStyle,
                                "The selected objects have no line whose width could change."};
const Refusal kDashStyleRefusal{"Select the lines and shapes whose dash style should change.",
                                &MapFormatting::HasLineStyle,
                                "The selected objects have no line whose dash style could change."};
const Refusal kArrowStyleRefusal{"Select the lines and links whose arrows should change.",
                                 &MapFormatting::HasArrows,
                                 "The selected objects have no line that could have arrows."};
} // namespace

void CMapCmdTarget::OnLineColor() {
    if (const MapObjects* selection = FormattableSelection(kLineColorRefusal, kReadOnlyLineColorText))
        AfterFormatting(MapFormatting::ApplyLineColor(*selection, m_pEditCtrl->GetCurrentLineColor()));
}

void CMapCmdTarget::OnFillColor() {
    if (const MapObjects* selection = FormattableSelection(kFillRefusal, kReadOnlyText))
        AfterFormatting(MapFormatting::ApplyFillColor(*selection, m_pEditCtrl->GetCurrentFillColor()));
}

// The menu's Background Color: the colour is chosen first, starting from
// the selection's own, and becomes the current fill as well.
void CMapCmdTarget::OnBackgroundColor() {
    if (!m_pView)
        return;
    const MapObjects* selection = FormattableSelection(kFillRefusal, kReadOnlyText);
    if (!selection)
        return;
    CColorDialog dialog(MapFormatting::CommonFill(*selection), m_pView);
    if (dialog.DoModal() != IDOK)
        return;
    m_pEditCtrl->SetCurrentFillColor(dialog.GetColor());
    AfterFormatting(MapFormatting::ApplyFillColor(*selection, dialog.GetColor()));
}

void CMapCmdTarget::OnNoFill() {
    if (!m_pEditCtrl || !GetNetMap())
        return;
    // White becomes the current fill even when the map refuses the change.
    m_pEditCtrl->SetCurrentFillColor(Qt::white);
    if (const MapObjects* selection = FormattableSelection(kNoFillRefusal, kReadOnlyText))
        AfterFormatting(MapFormatting::ApplyNoFill(*selection));
}

void CMapCmdTarget::OnTextColor() {
    if (const MapObjects* selection = FormattableSelection(kTextColorRefusal, kReadOnlyText))
        AfterFormatting(MapFormatting::ApplyTextColor(*selection, m_pEditCtrl->GetCurrentTextColor()));
}

// The colour dialog starts with the background the selection shares (else
// black); its colour becomes the current text colour and goes to the
// selected texts. Cancel changes nothing.
void CMapCmdTarget::OnTextColorDialog() {
    if (!m_pView || !m_pEditCtrl || !GetNetMap() || m_pEditCtrl->GetSelectCount() == 0 || RefuseReadOnly())
        return;
    const MapObjects& selection = m_pEditCtrl->GetSelectObjectList();
    CColorDialog dialog(MapFormatting::CommonFill(selection), m_pView);
    if (dialog.DoModal() != IDOK)
        return;
    m_pEditCtrl->SetCurrentTextColor(dialog.GetColor());
    AfterFormatting(MapFormatting::ApplyTextColor(selection, dialog.GetColor()));
}

void CMapCmdTarget::OnLineStyle(UINT id) {
    const Refusal& refusal = id == ID_LINE_WIDTH   ? kLineWidthRefusal
                             : id == ID_DASH_STYLE ? kDashStyleRefusal
                                                   : kArrowStyleRefusal;
    const MapObjects* selection = FormattableSelection(refusal, kReadOnlyText);
    if (!selection)
        return;
    if (id == ID_LINE_WIDTH)
        AfterFormatting(MapFormatting::ApplyLineWidth(*selection, m_pEditCtrl->GetCurrentLineWidth()));
    else if (id == ID_DASH_STYLE)
        AfterFormatting(MapFormatting::ApplyDashStyle(*selection, m_pEditCtrl->GetCurrentDashStyle()));
    else if (id == ID_ARROW_STYLE)
        AfterFormatting(MapFormatting::ApplyArrowStyle(*selection, m_pEditCtrl->GetCurrentArrowStyle()));
}

// Alignment asks no read-only question and is not undoable; the map is
// marked only when a text changed.
void CMapCmdTarget::OnTextAlignment(UINT id) {
    if (const MapObjects* selection = FormattableSelection(kAlignmentRefusal, nullptr))
        AfterFormatting(MapFormatting::ApplyTextAlignment(*selection, static_cast<int>(id - ID_ALIGN_LEFT)));
}

// Without a selection the font chosen becomes the current font only.
void CMapCmdTarget::OnTextFont() {
    if (!m_pView || !m_pEditCtrl || !GetNetMap() || RefuseReadOnly())
        return;
    const MapObjects& selection = m_pEditCtrl->GetSelectObjectList();
    if (!selection.empty() && TellUnchangeable(MapFormatting::HasFont(selection), kNoFontText))
        return;
    // Qt reads no font text without a face: the face is put back empty
    // after the rest is read.
    QFont initial;
    if (const std::string start = MapFormatting::CommonFont(selection, m_pEditCtrl->GetCurrentFont());
        !start.empty()) {
        const bool noFace = start.front() == ',';
        initial.fromString(QString::fromStdString(noFace ? "Sans" + start : start));
        if (noFace)
            initial.setFamily(QString());
    }
    CFontDialog dialog(initial, m_pView);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string chosen = dialog.GetFont().toString().toStdString();
    m_pEditCtrl->SetCurrentFont(chosen);
    AfterFormatting(MapFormatting::ApplyFont(selection, chosen));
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
