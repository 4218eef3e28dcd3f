// The drawing toolbar on the map: line width, line style and arrow style go
// to the selection here; the colours, the fill and the font are the map
// command target's to apply. The labels move around their owners and a text
// component takes a new text. Every change is one undo step.
#include "maps/CTextInputDlg.h"
#include "maps/CTopologyView.h"
#include "maps/SelectionStyles.h"

#include "mapcommands/MapCmdTargets.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "xtp/CommandBarPickers.h"

#include "mfc/CWinApp.h"

#include <algorithm>

namespace {

using maps::SelectionStyles;

// Gives null both for a null notification and for a control that is no picker, so the handlers
// have one test for "nothing to do". The cast holds only for toolbar notifications, where the
// NMHDR is the start of an NMXTPCONTROL.
const CXTPControlPicker* PickerOf(const NMHDR* pNMHDR) {
    const auto* notify = reinterpret_cast<const NMXTPCONTROL*>(pNMHDR);
    return notify ? dynamic_cast<const CXTPControlPicker*>(notify->pControl) : nullptr;
}

// The picker's value: a Windows colour value (0x00BBGGRR) as a colour.
QColor ColourOf(COLORREF value) {
    // Red sits in the lowest byte: 0x000080FF gives red 255, green 128 and blue 0.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// Copies the pointers only; the components stay owned by the map.
std::vector<canvas::CCompBase*> Listed(const std::list<canvas::CCompBase*>& objects) {
    return {objects.begin(), objects.end()};
}

// The bounds a text needs in its font, from its top-left corner.
QRect RectForText(const canvas::CCompText& text) {
    return QRect(text.GetRect().topLeft(), canvas::MapRenderer::GetTextBoxSize(text));
}

} // namespace

// ---- the undo step of a style change ------------------------------------------

std::unique_ptr<maps::CXCmdStyleChange>
CTopologyView::BeginStyleChange(const std::vector<canvas::CCompBase*>& objects) const {
    // An empty list stands for the current selection. Callers that change one particular object
    // pass it by name, so the step does not depend on what is selected.
    return std::make_unique<maps::CXCmdStyleChange>(
        m_pNetMap, objects.empty() ? Listed(m_editCtrl.GetSelectObjectList()) : objects);
}

// Ends what BeginStyleChange opened. When Finish reports false, nothing reaches the undo list and
// the map is not marked as modified, so a pick that alters nothing leaves no trace. Otherwise the
// step is wrapped in a bundle, the form the undo list is given here, and the page and the property
// display are refreshed.
bool CTopologyView::CommitStyleChange(std::unique_ptr<maps::CXCmdStyleChange> change) {
    if (!change || !m_pNetMap || !change->Finish())
        return false;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    bundle->AddCommand(std::move(change));
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    m_pNetMap->SetModified(true);
    Invalidate(FALSE);
    ShowSelectionProperties(false);
    return true;
}

// ---- line width, line style, arrow style --------------------------------------

void CTopologyView::OnLineWidthNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult)
        *pResult = 0;
    const CXTPControlPicker* picker = PickerOf(pNMHDR);
    if (!picker || !m_pNetMap || RefuseReadOnly())
        return;
    const int width = static_cast<int>(picker->GetValue());
    // Stored before the selection is looked at, so a width picked with nothing selected, or with a
    // selection that takes no width, still becomes the current one.
    m_editCtrl.SetCurrentLineWidth(width);
    const auto& selection = m_editCtrl.GetSelectObjectList();
    if (selection.empty() || !SelectionStyles::TakesLineWidth(selection))
        return;
    // The step has to be opened before ApplyLineWidth touches the objects and committed after it,
    // because undo needs the styles as they were.
    auto change = BeginStyleChange();
    SelectionStyles::ApplyLineWidth(selection, width);
    CommitStyleChange(std::move(change));
}

void CTopologyView::OnLineStyleNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult)
        *pResult = 0;
    const CXTPControlPicker* picker = PickerOf(pNMHDR);
    if (!picker || !m_pNetMap || RefuseReadOnly())
        return;
    const int style = static_cast<int>(picker->GetValue());
    m_editCtrl.SetCurrentDashStyle(style);
    // Unlike width and arrows, a line style has no test of whether the selection takes it:
    // whatever is selected goes to ApplyLineStyle.
    const auto& selection = m_editCtrl.GetSelectObjectList();
    if (selection.empty())
        return;
    auto change = BeginStyleChange();
    SelectionStyles::ApplyLineStyle(selection, style);
    CommitStyleChange(std::move(change));
}

void CTopologyView::OnArrowStyleNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult)
        *pResult = 0;
    const CXTPControlPicker* picker = PickerOf(pNMHDR);
    if (!picker || !m_pNetMap || RefuseReadOnly())
        return;
    // The style is the one of the next links drawn, whatever is selected.
    const int style = static_cast<int>(picker->GetValue());
    m_editCtrl.SetCurrentArrowStyle(style);
    const auto& selection = m_editCtrl.GetSelectObjectList();
    if (selection.empty() || !SelectionStyles::TakesArrowStyle(selection))
        return;
    auto change = BeginStyleChange();
    SelectionStyles::ApplyArrowStyle(selection, style);
    CommitStyleChange(std::move(change));
}

// ---- colours, fill and font: the map command target applies them -------------

namespace {

using Apply = void (mapcommands::CMapCmdTarget::*)();

// Maps a command id to the target's method, with null for an id that is no formatting command;
// OnFormattingCommand then does nothing. A new formatting command needs its case here to get an
// undo step. The two font ids share one method.
Apply ApplyOfCommand(UINT id) {
    using mapcommands::CMapCmdTarget;
    switch (id) {
    case mapcommands::ID_LINE_COLOR:
        return &CMapCmdTarget::OnLineColor;
    case mapcommands::ID_FILL_COLOR:
        return &CMapCmdTarget::OnFillColor;
    case mapcommands::ID_MAP_BACKGROUND:
        return &CMapCmdTarget::OnBackground;
    case mapcommands::ID_TEXT_COLOR:
        return &CMapCmdTarget::OnTextColor;
    case mapcommands::ID_NO_FILL:
        return &CMapCmdTarget::OnNoFill;
    case CMapCmdTarget::ID_TEXT_COLOR_DIALOG:
        return &CMapCmdTarget::OnTextColorDialog;
    case mapcommands::ID_TEXT_FONT:
    case mapcommands::ID_TEXT_FONT_MENU:
        return &CMapCmdTarget::OnTextFont;
    default:
        return nullptr;
    }
}

} // namespace

// Wraps the target's own method in an undo step: the selection is recorded, the method runs
// through the member pointer, and CommitStyleChange keeps the step only if Finish accepts it.
void CTopologyView::OnFormattingCommand(UINT id) {
    auto* target = dynamic_cast<mapcommands::CMapCmdTarget*>(GetCmdByType(5));
    const Apply apply = ApplyOfCommand(id);
    // Tested before the step is opened, so a missing target or an unknown id leaves the undo list
    // alone.
    if (!target || !apply)
        return;
    auto change = BeginStyleChange();
    (target->*apply)();
    CommitStyleChange(std::move(change));
}

namespace {

// Chooses in ApplyPickedColour both the current colour that is set and the command that is sent.
enum class Picked { Line, Fill, Text, Back };

} // namespace

// The picked colour becomes the current one of its kind (the picker shows
// it on its own button) and goes to the selection through the target.
static bool ApplyPickedColour(CTopologyView& view, canvas::CMapEditCtrl& edit, const NMHDR* pNMHDR,
                              Picked kind, LRESULT* pResult) {
    const CXTPControlPicker* picker = PickerOf(pNMHDR);
    if (!picker || !view.GetNetMap())
        return false;
    const QColor colour = ColourOf(picker->GetColor());
    UINT command = 0;
    switch (kind) {
    case Picked::Line:
        // The command sent below carries an id and no colour, so the colour must already be stored
        // as the current one when the command runs.
        edit.SetCurrentLineColor(colour);
        command = mapcommands::ID_LINE_COLOR;
        break;
    case Picked::Fill:
        edit.SetCurrentFillColor(colour);
        command = mapcommands::ID_FILL_COLOR;
        break;
    case Picked::Text:
        edit.SetCurrentTextColor(colour);
        command = mapcommands::ID_TEXT_COLOR;
        break;
    case Picked::Back:
        edit.SetCurrentBackColor(colour);
        command = mapcommands::ID_MAP_BACKGROUND;
        break;
    }
    // Without a target the picked colour stays stored as the current one, but the selection is not
    // touched and pResult is left as it was.
    if (!view.GetCmdByType(5))
        return false;
    // SendMessage returns only after the command has been handled, so the properties shown next
    // are those after the change; a posted message would refresh them too early.
    view.SendMessage(WM_COMMAND, command, 0);
    view.ShowSelectionProperties(false);
    // Set only once the command has gone out, so the early returns do not report the notification
    // as handled.
    if (pResult)
        *pResult = 1;
    return true;
}

// The four colour handlers differ only in the kind they pass. The returned flag is not needed,
// since pResult already tells the toolbar the outcome.
void CTopologyView::OnLineColorNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    ApplyPickedColour(*this, m_editCtrl, pNMHDR, Picked::Line, pResult);
}

void CTopologyView::OnFillColorNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    ApplyPickedColour(*this, m_editCtrl, pNMHDR, Picked::Fill, pResult);
}

void CTopologyView::OnTextColorNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    ApplyPickedColour(*this, m_editCtrl, pNMHDR, Picked::Text, pResult);
}

void CTopologyView::OnBackColorNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    ApplyPickedColour(*this, m_editCtrl, pNMHDR, Picked::Back, pResult);
}

void CTopologyView::OnNoFillNotify(NMHDR*, LRESULT* pResult) {
    // No picker is read here, because removing the fill needs no colour.
    if (!m_pNetMap || !GetCmdByType(5))
        return;
    SendMessage(WM_COMMAND, mapcommands::ID_NO_FILL, 0);
    ShowSelectionProperties(false);
    if (pResult)
        *pResult = 1;
}

// ---- labels and text components ------------------------------------------------

void CTopologyView::OnMoveLabel(UINT id) {
    auto* label = dynamic_cast<canvas::CCompLabel*>(m_editCtrl.GetCurrentSelect());
    // Negative when the id names no label position.
    const int position = SelectionStyles::LabelPositionOfCommand(id);
    // RefuseReadOnly comes last, so it is asked only when there is a label that could really move.
    if (!m_pNetMap || !label || label->IsDeleted() || position < 0 || RefuseReadOnly())
        return;
    // The owner is known only by name. Devices are tried first, then any other live component of
    // that name; the label itself is excluded, as it could carry the same name and would then be
    // placed around itself.
    const canvas::CCompBase* owner = m_pNetMap->GetMapCompFinder().FindDevice(label->GetOwnerName());
    for (const auto& c : m_pNetMap->GetComponentList())
        if (!owner && !c->IsDeleted() && c.get() != label && c->GetName() == label->GetOwnerName())
            owner = c.get();
    if (!owner)
        return;
    auto change = BeginStyleChange({label});
    label->SetRect(SelectionStyles::LabelRectAround(label->GetRect(), owner->GetRect(), position));
    CommitStyleChange(std::move(change));
}

void CTopologyView::OnEditTextComponent() {
    auto* text = dynamic_cast<canvas::CCompText*>(m_editCtrl.GetCurrentSelect());
    // CCompText also serves map notes, so the cast alone is not enough and the type must be
    // exactly kTypeText.
    if (!m_pNetMap || !text || text->IsDeleted() || text->GetType() != canvas::kTypeText || RefuseReadOnly())
        return;
    m_editCtrl.SelectClear();
    m_editCtrl.SetObjectSelect(text);
    CTextInputDlg dialog(text->GetText().c_str(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // Opened only after the dialog is confirmed, so cancelling leaves no step, though the text is
    // by then the only selected object.
    auto change = BeginStyleChange({text});
    text->SetText(dialog.GetText().GetString());
    // At another zoom the new text is kept and the rectangle stays as it was; the user is told so.
    if (m_pNetMap->GetActiveZoom() != 1.0) {
        AfxMessageBox(kTextSizeNeedsZoomOne, MB_OK);
    } else {
        // Measured after SetText, since the size must be that of the new text. The top-left corner
        // stays in place.
        const QRect rect = RectForText(*text);
        text->SetRect(rect);
        // The page grows to hold the text; that is no step of its own.
        constexpr int kMargin = 40;
        const QSize size = m_pNetMap->GetNetMapSize();
        // On a page 1000 wide, a text whose right edge is at 980 needs 1020, so the width becomes
        // 1020. The maximum in each direction keeps the page from shrinking in the other.
        if (rect.right() + kMargin > size.width() || rect.bottom() + kMargin > size.height()) {
            m_pNetMap->SetNetMapSize(QSize(std::max(size.width(), rect.right() + kMargin),
                                           std::max(size.height(), rect.bottom() + kMargin)));
            SyncScrollBar();
        }
    }
    // Text and rectangle were both changed since the step was opened, so one undo takes back both.
    CommitStyleChange(std::move(change));
}
