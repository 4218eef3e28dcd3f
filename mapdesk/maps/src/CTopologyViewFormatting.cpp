// The map view's part in the ribbon's drawing group: a picker's choice
// becomes the edit control's current colour or line style and goes to the
// selection through the map command target; the highlight buttons ask for
// the highlight that fits the map.
#include "maps/CTopologyView.h"

#include "mapcommands/MapCmdTargets.h"

#include "canvas/CNetMap.h"
#include "outside/modhub/GuiCenter.h"
#include "xtp/CommandBarPickers.h"

namespace {

// The picker's value: a Windows colour value (0x00BBGGRR) as a colour.
QColor ColourOf(COLORREF value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

} // namespace

void CTopologyView::OnHighlightRequest(UINT, NMHDR*, LRESULT* pResult) {
    if (pResult)
        *pResult = 0;
    GuiCenter* centre = GuiCenter::Instance();
    if (!centre || !centre->CanHighlightMap(true, nullptr))
        return;
    const bool designMap = m_pNetMap && m_pNetMap->GetNetMapType() == canvas::kMapL3;
    PostMessage(WM_COMMAND,
                designMap ? mapcommands::ID_HIGHLIGHT_ROUTING_PROTOCOLS : mapcommands::ID_HIGHLIGHT_OTHER_MAP,
                0);
}

void CTopologyView::OnDrawingPicked(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
    using namespace mapcommands;
    if (pResult)
        *pResult = 0;
    const auto* notify = reinterpret_cast<const NMXTPCONTROL*>(pNMHDR);
    const auto* picker = notify ? dynamic_cast<const CXTPControlPicker*>(notify->pControl) : nullptr;
    if (!picker || !m_pNetMap)
        return;
    const long value = picker->GetValue();
    UINT command = 0;
    switch (id) {
    case ID_LINE_PALETTE:
        m_editCtrl.SetCurrentLineColor(ColourOf(static_cast<COLORREF>(value)));
        command = ID_LINE_COLOR;
        break;
    case ID_FILL_PALETTE:
        m_editCtrl.SetCurrentFillColor(ColourOf(static_cast<COLORREF>(value)));
        command = ID_FILL_COLOR;
        break;
    case ID_TEXT_PALETTE:
        m_editCtrl.SetCurrentTextColor(ColourOf(static_cast<COLORREF>(value)));
        command = ID_TEXT_COLOR;
        break;
    case ID_BACK_PALETTE:
        m_editCtrl.SetCurrentBackColor(ColourOf(static_cast<COLORREF>(value)));
        command = ID_MAP_BACKGROUND;
        break;
    case ID_NO_FILL_CHOICE:
        command = ID_NO_FILL;
        break;
    case ID_AUTOMATIC_COLOR:
        // "Automatic" is black lines and text, white background.
        if (picker->GetID() == ID_MAP_BACKGROUND) {
            m_editCtrl.SetCurrentBackColor(Qt::white);
        } else if (picker->GetID() == ID_TEXT_COLOR) {
            m_editCtrl.SetCurrentTextColor(Qt::black);
        } else {
            m_editCtrl.SetCurrentLineColor(Qt::black);
        }
        command = picker->GetID();
        break;
    case ID_LINE_WIDTH:
        m_editCtrl.SetCurrentLineWidth(static_cast<int>(value));
        command = ID_LINE_WIDTH;
        break;
    case ID_DASH_STYLE:
        m_editCtrl.SetCurrentDashStyle(static_cast<int>(value));
        command = ID_DASH_STYLE;
        break;
    case ID_ARROW_STYLE:
        m_editCtrl.SetCurrentArrowStyle(static_cast<int>(value));
        command = ID_ARROW_STYLE;
        break;
    default:
        return;
    }
    SendMessage(WM_COMMAND, command, 0);
}
