// The ribbon's colour buttons: the line, fill, text and background buttons
// show the edit control's current colour of their kind (an "Automatic"
// choice, or another map's colours, change it under them). What a button
// shows last is kept once for the whole program, and the button changes
// only when the colour differs from it or the button shows another.
#include "mapcommands/MapCmdTargets.h"

#include "canvas/CMapEditCtrl.h"
#include "chartroom/CTopologyBaseView.h"
#include "xtp/CommandBarPickers.h"

namespace mapcommands {

namespace {

// The colour a button was given last, or -1.
long& ShownColour(UINT id) {
    static long line = -1, fill = -1, text = -1, back = -1;
    return id == ID_LINE_COLOR ? line : id == ID_FILL_COLOR ? fill : id == ID_TEXT_COLOR ? text : back;
}

COLORREF ColourRef(QColor colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

} // namespace

void CMapCmdTarget::OnUpdateColourControl(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    pCmdUI->Enable(m_pView != nullptr && m_pEditCtrl != nullptr);
    auto* picker = dynamic_cast<CXTPControlPicker*>(CXTPControl::FromUI(pCmdUI));
    if (!picker || !m_pEditCtrl)
        return;
    const UINT id = pCmdUI->m_nID;
    QColor colour;
    switch (id) {
    case ID_LINE_COLOR:
        colour = m_pEditCtrl->GetCurrentLineColor();
        break;
    case ID_FILL_COLOR:
        colour = m_pEditCtrl->GetCurrentFillColor();
        break;
    case ID_TEXT_COLOR:
        colour = m_pEditCtrl->GetCurrentTextColor();
        break;
    case ID_MAP_BACKGROUND:
        colour = m_pEditCtrl->GetCurrentBackColor();
        break;
    default:
        return;
    }
    const COLORREF current = ColourRef(colour);
    long& shown = ShownColour(id);
    if (shown == static_cast<long>(current) && picker->GetColor() == current)
        return;
    picker->SetColor(current);
    shown = static_cast<long>(current);
}

} // namespace mapcommands
