// The selected devices' icon size: large (34255, level 2), normal (34256,
// level 1) and small (34257, level 0), one undo step; LANs, WANs, WAN
// clouds, objects of kind 1026 and Internet WANs keep their drawn size. "Change Icon"
// (34097): another symbol for the first selected device, one undo step.
#include "mapcommands/MapCmdTargets.h"

#include "mapcommands/CDlgSelectIcon.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include <vector>

namespace mapcommands {

namespace {

int LevelOfCommand(UINT id) {
    return static_cast<int>(ID_MAP_ICON_SMALL - id);
}

} // namespace

void CMapCmdTarget::OnIconSize(UINT id) {
    if (!m_pEditCtrl || !GetNetMap())
        return;
    const int level = LevelOfCommand(id);
    const std::vector<canvas::CCompBase*> selected(m_pEditCtrl->GetSelectObjectList().begin(),
                                                   m_pEditCtrl->GetSelectObjectList().end());
    RunUndoable([&](canvas::CXCmdMultiple& bundle) {
        for (canvas::CCompBase* obj : selected) {
            auto* device = dynamic_cast<canvas::CCompDevice*>(obj);
            if (!device || device->IsDeleted() || canvas::IsSegmentOrCloudType(device->GetType()) ||
                device->GetIconSizeLevel() == level)
                continue;
            auto cmd = std::make_unique<canvas::CXCmdChangedSize>();
            cmd->Init(GetNetMap(), device, device->GetRect());
            cmd->SetNewRect(device->RectOfIconSizeLevel(level));
            cmd->Do();
            bundle.AddCommand(std::move(cmd));
        }
    });
}

// Checked when the first selected object is a device of the entry's level;
// the check is never taken off here.
void CMapCmdTarget::OnUpdateIconSize(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    pCmdUI->Enable(m_pView != nullptr && m_pEditCtrl != nullptr);
    if (!m_pEditCtrl || m_pEditCtrl->GetSelectObjectList().empty())
        return;
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(m_pEditCtrl->GetSelectObjectList().front());
    if (device && device->GetIconSizeLevel() == LevelOfCommand(pCmdUI->m_nID))
        pCmdUI->SetCheck(1);
}

void CMapCmdTarget::OnChangeIcon() {
    canvas::CNetMap* map = GetNetMap();
    if (!m_pView || !m_pEditCtrl || !map || m_pEditCtrl->GetSelectObjectList().empty())
        return;
    auto* device = dynamic_cast<canvas::CCompDevice*>(m_pEditCtrl->GetSelectObjectList().front());
    if (!device || device->IsDeleted())
        return;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    CDlgSelectIcon dialog(device, map, bundle.get(), m_pView);
    if (dialog.DoModal() != IDOK)
        return; // the step goes unrecorded
    // A running instant monitor picks up the changed map.
    WatchpaneCenter* watch = WatchpaneCenter::Instance();
    if (watch->IsMonitorActive(m_pView))
        watch->RestartInstantMonitor(m_pView, 1);
    if (bundle->IsEmpty())
        return;
    m_pEditCtrl->AddMultiCmdToUndoList(std::move(bundle));
    m_pView->Invalidate(TRUE);
}

} // namespace mapcommands
