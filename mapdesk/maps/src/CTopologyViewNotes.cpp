// Notes for devices that other programs ask the view to write: the devices
// and their link are drawn when missing, and the whole addition is one undo
// step.
#include "maps/CTopologyView.h"

#include "maps/DeviceMemo.h"

#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"

bool CTopologyView::CreateDMemoForObject(const std::string& router, const std::string& device,
                                         std::uint32_t address, const std::string& note) {
    if (!m_pNetMap || RefuseReadOnly())
        return false;
    std::unique_ptr<canvas::CXCmdMultiple> bundle =
        maps::AddDeviceMemo(*m_pNetMap, GetCurrentGlobalDevstock(), {router, device, address, note});
    if (!bundle || bundle->IsEmpty())
        return false;
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    SyncScrollBar();
    Invalidate(FALSE);
    return true;
}
