// The map bars' commands on the map as a whole that are not second triggers
// of another command: link information, the layer-2 map's voice VLAN and
// spanning-tree blocked-port highlights, the map note's check mark, and the
// instant monitor's button, which the bars keep out of sight.
#include "mapcommands/MapCmdTargets.h"

#include "chartroom/CTopologyBaseView.h"
#include "outside/NotAvailable.h"
#include "xtp/CommandBars.h"

#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"

namespace mapcommands {

void CBarCmdTarget::ShowControl(CCmdUI* pCmdUI, bool shown) {
    if (CXTPControl* control = CXTPControl::FromUI(pCmdUI))
        control->SetVisible(shown);
}

void CBarCmdTarget::OnUpdateShowMapNotePane(CCmdUI* pCmdUI) {
    CFrameWnd* frame = m_pView ? m_pView->GetParentFrame() : nullptr;
    if (!frame || !IsWindow(frame->GetSafeHwnd()))
        return;
    // The frame's own note-pane command knows whether the pane is shown.
    CCmdUI state;
    state.m_nID = ID_FRAME_MAP_NOTE_PANE;
    frame->OnCmdMsg(ID_FRAME_MAP_NOTE_PANE, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    pCmdUI->SetCheck(state.m_nCheck);
}

void CBarCmdTarget::OnShowLinkInfos() {
    if (m_pView)
        outside::TellNotYet(kLinkInfosFeature);
}

void CBarCmdTarget::OnHighlightVoiceVlan() {
    if (m_pView)
        outside::TellNotYet(kVoiceVlanFeature);
}

void CBarCmdTarget::OnHighlightStpBlocked() {
    if (m_pView && m_pView->OnHighlightSTPBlockedports() == 0)
        AfxMessageBox(kNoBlockedPorts, MB_OK | MB_ICONINFORMATION);
}

void CBarCmdTarget::OnUpdateInstantMonitor(CCmdUI* pCmdUI) {
    // The monitor's own buttons start and stop it; this one stays hidden.
    if (m_pView)
        HideControl(pCmdUI);
}

} // namespace mapcommands
