// The state of the ribbon's drawing, device and selection-mode buttons:
// each shows the picture of the current choice. What a button shows last is kept once for the whole
// program (not per map), and a button changes only when the choice differs
// from it, or when the button shows something else (a ribbon made afresh).
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/MapDrawShapes.h"

#include "canvas/CMapEditCtrl.h"
#include "chartroom/CTopologyBaseView.h"
#include "resdeck/Resdeck.h"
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

// The icon resources of selection modes 0, 1 and 2.
constexpr unsigned kSelectionModeIcon = 3946;

} // namespace

// The line-style, alignment and font controls: enabled with a map; the
// colour buttons are MapColourButtons.cpp's.
void CMapCmdTarget::OnUpdateFormatting(CCmdUI* pCmdUI) {
    if (pCmdUI)
        pCmdUI->Enable(m_pView != nullptr && m_pEditCtrl != nullptr);
}

void CMapCmdTarget::OnUpdateDrawShape(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    pCmdUI->Enable(m_pView != nullptr && m_pEditCtrl != nullptr);
    const int code = m_pView ? m_pView->GetCurrentDrawShape() : CTopologyBaseView::kNoDrawShapeChosen;
    if (pCmdUI->m_nID != ID_DRAW_SHAPE) {
        pCmdUI->SetRadio(drawshapes::CodeOfCommand(pCmdUI->m_nID) == code);
        return;
    }
    const bool drawing = m_pEditCtrl && m_pEditCtrl->GetType() == canvas::kEditPlacing &&
                         m_pEditCtrl->GetActiveSymbol() == 0 && m_pEditCtrl->GetSubType() == code;
    const bool tool = code > 100 && m_pView && m_pView->GetDrawToolType() == code;
    pCmdUI->SetCheck(drawing || tool ? 1 : 0);
    if (CXTPControl* control = CXTPControl::FromUI(pCmdUI)) {
        control->SetVisible(TRUE);
        ShowChoice(*control, DrawButtonShown(), code, [code](CXTPControl& c) {
            c.GetAction()->setIcon(resdeck::Icon(drawshapes::IconOfDrawCode(code)));
        });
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
        c.GetAction()->setIcon(mode >= 0 && mode <= 2 ? resdeck::Icon(kSelectionModeIcon + mode) : QIcon());
    });
}

} // namespace mapcommands
