// Notes for devices that other programs ask the view to write: the device
// and its polling station are drawn when missing, each in free room around
// the device with the note, and the whole addition is one undo step.
#include "maps/CTopologyView.h"

#include "maps/DeviceMemo.h"
#include "maps/FreeSpot.h"

#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"

bool CTopologyView::CreateDMemoForObject(const std::string& router, const std::string& device,
                                         std::uint32_t address, const std::string& note) {
    if (!m_pNetMap || RefuseReadOnly())
        return false;
    // One generator for the view's searches: each starts at a new angle.
    static maps::FreeSpot spots;
    std::unique_ptr<canvas::CXCmdMultiple> bundle =
        maps::AddDeviceMemo(*m_pNetMap, GetCurrentGlobalDevstock(), {router, device, address, note}, spots);
    if (!bundle || bundle->IsEmpty())
        return false;
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    SyncScrollBar();
    Invalidate(FALSE);
    return true;
}
