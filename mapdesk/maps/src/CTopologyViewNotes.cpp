// Notes for devices that other programs ask the view to write: the device
// and its polling station are drawn when missing and the note is written
// beside the device, each in free room around it; then the saved path from
// the station to the device is made and drawn with its devices. The note,
// the devices and the path are an undo step each.
#include "maps/CTopologyView.h"

#include "maps/DeviceMemo.h"
#include "maps/FreeSpot.h"

#include "mapcommands/PathObjects.h"

#include "benchbase/PathletManager.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "canvas/XCommands.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "win32/MessageBox.h"

#include <log4cpp/Category.hh>

namespace {

constexpr const char* kNoteFailedText = "The system failed to create the D-memo.";
constexpr const char* kSection = "global";
constexpr const char* kDataFolderKey = "Network Management DataFolder";
constexpr std::size_t kDataFolderMaxChars = 256;
constexpr const char* kRtTypeKey = "Network Management RT type";

log4cpp::Category& Log() {
    return log4cpp::Category::getInstance("maps.notes");
}

// The saved point-to-point path from the station to the device, drawn with
// its devices as one undo step. Nothing when the workspace keeps no saved
// paths or knows no address of an end.
void OpenMemoPath(CTopologyView& view, const GlobalDevstock& topo, const std::string& station,
                  const std::string& device, std::uint32_t address) {
    PathletManager* manager = mapcommands::PathletManagerOf(&view);
    canvas::CNetMap* map = view.GetNetMap();
    if (manager == nullptr || map == nullptr)
        return;
    const std::optional<PathEndpoint> dest = maps::DeviceMemoPathEnd(topo, device, address);
    const std::optional<PathEndpoint> source = maps::DeviceMemoPathEnd(topo, station, 0);
    if (!dest || !source) {
        Log().warn("no path from %s to %s: an end has no address", station.c_str(), device.c_str());
        return;
    }
    // The path is calculated on the workspace's own route tables, in the
    // one way the calculation has: the data folder and the mode the
    // settings give are logged with the request, not used.
    const std::string dataFolder =
        CGlobalSet::GetConf().GetStringValue(kSection, kDataFolderKey, "").substr(0, kDataFolderMaxChars);
    const int mode = maps::DeviceMemoPathMode(CGlobalSet::GetConf().GetIntValue(kSection, kRtTypeKey, 0));
    Log().info("path from %s to %s (data folder \"%s\", mode %d)", station.c_str(), device.c_str(),
               dataFolder.c_str(), mode);

    PathletEntity* entity = manager->createPathlet(PathletEntity::kPointToPoint, "");
    if (entity == nullptr)
        return;
    entity->setMapId(QVGuid2(map->GetId()));
    entity->setCreator(CGlobalSet::GetCurUser());
    entity->setDest(*dest);
    entity->setSource(*source);
    entity->setPathDirection(1);
    manager->Update(*entity);

    std::optional<PathEntity> found = mapcommands::CalculatePathletPath(*entity);
    if (!found)
        return;
    found->SetId(QVGuid2(canvas::NewObjectId()));
    found->SetName(entity->GetName());
    canvas::CCompPathlet* drawn = mapcommands::RedrawPath(view, *found);
    if (drawn == nullptr)
        return;
    drawn->SetObjectGuid(entity->GetGuid().GetValue());
    drawn->SetObjectName(entity->GetName());
    view.SetActivePathletID(entity->GetGuid());
    view.SetActivePathletType(entity->getType());
    mapcommands::MarkPathEnds(*map, entity, &topo);
    view.CalcCompState();
    view.Invalidate(TRUE);
}

} // namespace

bool CTopologyView::CreateDMemoForObject(const std::string& router, const std::string& device,
                                         std::uint32_t address, const std::string& note) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!m_pNetMap || topo == nullptr || RefuseReadOnly())
        return false;
    // One generator for the view's searches: each starts at a new angle.
    static maps::FreeSpot spots;
    maps::DeviceMemoSteps steps =
        maps::AddDeviceMemo(*m_pNetMap, topo, {router, device, address, note}, spots);
    if (steps.device == nullptr)
        return false;
    if (steps.noteFailed) {
        SyncScrollBar();
        Invalidate(FALSE);
        AfxMessageBox(kNoteFailedText, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (steps.note && !steps.note->IsEmpty())
        m_editCtrl.AddMultiCmdToUndoList(std::move(steps.note));
    if (steps.devices && !steps.devices->IsEmpty())
        m_editCtrl.AddMultiCmdToUndoList(std::move(steps.devices));
    m_pNetMap->SetModified(true);
    SyncScrollBar();
    Invalidate(FALSE);
    if (steps.station != nullptr && steps.station != steps.device && topo->FindDevice(router).isValid() &&
        topo->FindDevice(device).isValid())
        OpenMemoPath(*this, *topo, steps.station->GetName(), steps.device->GetName(), address);
    return true;
}
