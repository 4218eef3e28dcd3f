// The map view's part in the ribbon's drawing group: a colour picker's
// "Automatic" choice becomes the edit control's current colour and goes to
// the selection through the map command target (the other choices are the
// style commands'); the target's alignment and background commands become
// one undo step each; the highlight buttons ask for the highlight that fits
// the map.
#include "maps/CTopologyView.h"
#include "maps/SelectionStyles.h"

#include "mapcommands/MapCmdTargets.h"

#include "canvas/CNetMap.h"
#include "outside/modhub/GuiCenter.h"
#include "xtp/CommandBarPickers.h"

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
    if (!picker || !m_pNetMap || id != ID_AUTOMATIC_COLOR)
        return;
    // "Automatic" is black lines and text, white background.
    if (picker->GetID() == ID_MAP_BACKGROUND)
        m_editCtrl.SetCurrentBackColor(Qt::white);
    else if (picker->GetID() == ID_TEXT_COLOR)
        m_editCtrl.SetCurrentTextColor(Qt::black);
    else
        m_editCtrl.SetCurrentLineColor(Qt::black);
    // The command of the picker's own button gives it to the selection.
    SendMessage(WM_COMMAND, picker->GetID(), 0);
}

// The target decides (alignment asks no read-only question: a locked map's
// texts still align); the view records what changed as one step.
void CTopologyView::OnFormattingStep(UINT id) {
    CCmdTarget* target = GetCmdByType(5);
    if (!target || !m_pNetMap)
        return;
    auto change = BeginStyleChange();
    target->OnCmdMsg(id, static_cast<int>(CN_COMMAND), nullptr, nullptr);
    CommitStyleChange(std::move(change));
}
