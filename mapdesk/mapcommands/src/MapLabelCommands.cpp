// Which labels and names the map draws, labels sized to their text, and a
// monitor label switched between its two values.
#include "mapcommands/MapCmdTargets.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompMonitor.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"

#include "mfc/CWinApp.h"

namespace mapcommands {

// Device labels by kind (their value type): 1 hidden; 6 shown or hidden; 5
// shown or hidden. Device names give way to the names of path objects, and
// all labels can be hidden.
void CMapCmdTarget::OnLabelDisplay(UINT id) {
    if (!m_pView || !m_pEditCtrl)
        return;
    switch (id) {
    case ID_HIDE_LABELS_1:
        m_pEditCtrl->ShowDeviceLables(1, false);
        break;
    case ID_HIDE_LABELS_6:
        m_pEditCtrl->ShowDeviceLables(6, false);
        break;
    case ID_HIDE_LABELS_5:
        m_pEditCtrl->ShowDeviceLables(5, false);
        break;
    case ID_SHOW_LABELS_6:
        m_pEditCtrl->ShowDeviceLables(6, true);
        break;
    case ID_SHOW_LABELS_5:
        m_pEditCtrl->ShowDeviceLables(5, true);
        break;
    case ID_HIDE_DEVICE_NAMES:
        m_pEditCtrl->ShowObjectName(canvas::kBasePath);
        break;
    case ID_HIDE_LABELS:
        m_pEditCtrl->ShowObjectLables(false);
        break;
    default:
        return;
    }
    m_pView->Invalidate(FALSE);
}

void CMapCmdTarget::OnLabelSizeToContent() {
    if (!m_pEditCtrl || !GetNetMap())
        return;
    RunUndoable([&](canvas::CXCmdMultiple& bundle) {
        for (const auto& [label, before] : m_pEditCtrl->LabelSizeToContent()) {
            auto cmd = std::make_unique<canvas::CXCmdChangedSize>();
            cmd->Init(GetNetMap(), label, before);
            cmd->SetNewRect(label->GetRect());
            bundle.AddCommand(std::move(cmd));
        }
    });
}

// 32925 shows a label's first value, 32926 its second (its alias); a link
// error label (value type 28) without the value asked for says so instead.
void CMapCmdTarget::OnSwitchLabel(UINT id) {
    if (!m_pView || !m_pEditCtrl)
        return;
    const bool alias = id == ID_LABEL_SHOW_SECOND;
    const auto& selection = m_pEditCtrl->GetSelectObjectList();
    if (selection.size() == 1)
        if (const auto* label = dynamic_cast<const canvas::CCompPerfLabel*>(selection.front());
            label && label->GetValueType() == 28 &&
            (alias ? label->GetValueAlias() : label->GetValueString()).empty()) {
            AfxMessageBox(alias ? kNoInboundErrorsText : kNoOutboundErrorsText, MB_OK | MB_ICONINFORMATION);
            return;
        }
    if (m_pEditCtrl->SwitchLabel(alias))
        m_pView->Invalidate(FALSE);
}

} // namespace mapcommands
