// The state of the ribbon's drawing, device and selection-mode buttons and
// of its colour buttons: each shows the picture of the current choice or the
// current colour. What a button shows last is kept once for the whole
// program (not per map), and a button changes only when the choice differs
// from it, or when the button shows something else (a ribbon made afresh).
#include "mapcommands/MapCmdTargets.h"

#include "canvas/CMapEditCtrl.h"
#include "chartroom/CTopologyBaseView.h"
#include "resdeck/Resdeck.h"
#include "xtp/CommandBarPickers.h"
#include "xtp/CommandBars.h"

#include <QAction>
#include <QIcon>

namespace mapcommands {

namespace {

// What a button was given last: the choice and the picture.
struct ShownChoice {
    int choice = -1;
    qint64 picture = 0;
};

ShownChoice& DrawButtonShown() {
    static ShownChoice shown;
    return shown;
}
ShownChoice& DeviceButtonShown() {
    static ShownChoice shown;
    return shown;
}
ShownChoice& SelectionButtonShown() {
    static ShownChoice shown;
    return shown;
}

// Gives the control the picture of choice, unless it shows it already.
template <typename Picture>
void ShowChoice(CXTPControl& control, ShownChoice& shown, int choice, Picture picture) {
    QAction* action = control.GetAction();
    if (!action || (shown.choice == choice && action->icon().cacheKey() == shown.picture))
        return;
    picture(control);
    shown = {choice, action->icon().cacheKey()};
}

// The entry of the drawing button's bar that draws the shape; the button's
// own picture for any other code.
UINT EntryOfShape(int shape) {
    for (UINT id : {ID_SHAPE_RECTANGLE, ID_SHAPE_ELLIPSE, ID_SHAPE_LINE})
        if (CMapCmdTarget::ShapeOfCommand(id) == shape)
            return id;
    return ID_DRAW_SHAPE;
}

ShownChoice& ColourButtonShown(UINT id) {
    static ShownChoice line, fill, text;
    return id == ID_LINE_COLOR ? line : id == ID_FILL_COLOR ? fill : text;
}

COLORREF ColourRef(QColor colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

} // namespace

// The colour buttons show the edit control's current colour (an
// "Automatic" choice, or another map's colours, change it under them).
void CMapCmdTarget::OnUpdateFormatting(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    pCmdUI->Enable(m_pView != nullptr && m_pEditCtrl != nullptr);
    const UINT id = pCmdUI->m_nID;
    auto* picker = dynamic_cast<CXTPControlPicker*>(CXTPControl::FromUI(pCmdUI));
    if (!picker || !m_pEditCtrl || (id != ID_LINE_COLOR && id != ID_FILL_COLOR && id != ID_TEXT_COLOR))
        return;
    const COLORREF current = ColourRef(id == ID_LINE_COLOR   ? m_pEditCtrl->GetCurrentLineColor()
                                       : id == ID_FILL_COLOR ? m_pEditCtrl->GetCurrentFillColor()
                                                             : m_pEditCtrl->GetCurrentTextColor());
    ShownChoice& shown = ColourButtonShown(id);
    if (shown.choice == static_cast<int>(current) && picker->GetColor() == current)
        return;
    picker->SetColor(current);
    shown.choice = static_cast<int>(current);
}

void CMapCmdTarget::OnUpdateDrawShape(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    pCmdUI->Enable(m_pView != nullptr && m_pEditCtrl != nullptr);
    const bool drawing = m_pEditCtrl && m_pEditCtrl->GetType() == canvas::kEditPlacing &&
                         m_pEditCtrl->GetActiveSymbol() == 0 && m_pEditCtrl->GetSubType() == m_nDrawShape;
    if (pCmdUI->m_nID != ID_DRAW_SHAPE) {
        pCmdUI->SetRadio(ShapeOfCommand(pCmdUI->m_nID) == m_nDrawShape);
        return;
    }
    pCmdUI->SetCheck(drawing ? 1 : 0);
    if (CXTPControl* control = CXTPControl::FromUI(pCmdUI)) {
        control->SetVisible(TRUE);
        // The entries' pictures are the bars' own, registered under their
        // commands.
        ShowChoice(*control, DrawButtonShown(), m_nDrawShape,
                   [&](CXTPControl& c) { c.SetIconId(EntryOfShape(m_nDrawShape)); });
    }
}

void CMapCmdTarget::OnUpdateDrawDevice(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    pCmdUI->Enable(m_pView != nullptr && m_pEditCtrl != nullptr);
    // Drawing a shape is no device being placed.
    const int active =
        m_pEditCtrl && m_pEditCtrl->GetType() == canvas::kEditPlacing ? m_pEditCtrl->GetActiveSymbol() : 0;
    if (pCmdUI->m_nID != ID_DRAW_DEVICE) {
        pCmdUI->SetRadio(DeviceTypeOfEntry(pCmdUI->m_nID) == m_nDeviceType);
        return;
    }
    // A symbol of the bar being placed becomes the one the button places
    // next, and the button shows it.
    UINT entry = 0;
    for (const auto& [id, type] : DeviceEntries())
        if (active != 0 && type == active)
            entry = id;
    if (entry != 0)
        m_nDeviceType = active;
    pCmdUI->SetCheck(entry != 0 ? 1 : 0);
    if (CXTPControl* control = CXTPControl::FromUI(pCmdUI); control && entry != 0)
        ShowChoice(*control, DeviceButtonShown(), active, [entry](CXTPControl& c) { c.SetIconId(entry); });
}

void CMapCmdTarget::OnUpdateSelectionModes(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    pCmdUI->Enable(m_pView != nullptr && m_pEditCtrl != nullptr);
    CXTPControl* control = CXTPControl::FromUI(pCmdUI);
    if (!control || !m_pView)
        return;
    control->SetVisible(TRUE);
    // The picture of the mode's own entry; any other mode leaves the button
    // without one.
    const int mode = m_pView->GetSelectMode();
    ShowChoice(*control, SelectionButtonShown(), mode, [mode](CXTPControl& c) {
        c.GetAction()->setIcon(mode >= 0 && mode <= 2 ? resdeck::Icon(ID_SELECT_MODE_HAND + mode) : QIcon());
    });
}

} // namespace mapcommands
