// The Edit items of the map objects' menus and the manual link of two
// devices: what the map clipboard and the undo list make of the selection.
#include "mapcommands/MapCmdTargets.h"

#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/MapObjectClipboard.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"

#include "mfc/CWinApp.h"

namespace mapcommands {

void CMapCmdTarget::OnEditCopy() {
    if (m_pEditCtrl)
        MapObjectClipboard::Instance().Copy(m_pEditCtrl->GetSelectObjectList());
}

void CMapCmdTarget::OnEditCut() {
    if (!m_pEditCtrl || m_pEditCtrl->GetSelectCount() == 0 || RefuseReadOnly())
        return;
    if (!MapObjectClipboard::Instance().Copy(m_pEditCtrl->GetSelectObjectList()))
        return;
    if (m_pEditCtrl->DeleteSelection())
        m_pView->Invalidate(FALSE);
}

void CMapCmdTarget::OnEditPaste() {
    canvas::CNetMap* map = GetNetMap();
    const MapObjectClipboard& clipboard = MapObjectClipboard::Instance();
    if (!map || !m_pEditCtrl || clipboard.IsEmpty() || RefuseReadOnly())
        return;
    std::vector<canvas::CCompBase*> added;
    const bool changed = RunUndoable([&](canvas::CXCmdMultiple& bundle) {
        added = clipboard.Paste(*map, bundle, m_menuPoint ? &*m_menuPoint : nullptr);
    });
    if (!changed) {
        AfxMessageBox(kNothingToPaste, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // What was pasted becomes the selection, as the engineer moves it next.
    m_pEditCtrl->SelectClear();
    for (canvas::CCompBase* object : added)
        m_pEditCtrl->SetObjectSelect(object, true);
}

void CMapCmdTarget::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!MapObjectClipboard::Instance().IsEmpty() && GetNetMap() != nullptr);
}

void CMapCmdTarget::OnManualLink() {
    canvas::CNetMap* map = GetNetMap();
    if (!map || !m_pEditCtrl || m_pEditCtrl->GetSelectCount() != 2 || RefuseReadOnly())
        return;
    const auto* a = dynamic_cast<const canvas::CCompDevice*>(m_pEditCtrl->GetSelectObjectList().front());
    const auto* b = dynamic_cast<const canvas::CCompDevice*>(m_pEditCtrl->GetSelectObjectList().back());
    if (!a || !b)
        return;
    if (map->GetMapCompFinder().FindLink(a->GetDevNmgrID(), "", b->GetDevNmgrID(), "")) {
        AfxMessageBox(kManualLinkExists, MB_OK | MB_ICONINFORMATION);
        return;
    }
    RunUndoable([&](canvas::CXCmdMultiple& bundle) {
        auto link = std::make_unique<canvas::CCompLink>();
        link->SetId(canvas::NewObjectId());
        link->SetEnd(0, a->GetDevNmgrID(), "");
        link->SetEnd(1, b->GetDevNmgrID(), "");
        link->SetRect(QRect(a->Center(), b->Center()).normalized());
        canvas::AddComponentAsStep(*map, std::move(link), bundle);
    });
}

} // namespace mapcommands
