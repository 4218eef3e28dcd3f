// The ribbon's Show Command button and its show-command outputs: both go to
// the map on screen first, where a selected device takes them through its
// own menu's road; with nothing selected they work on the whole map here, so
// the button always ends in the module's work or a plain word why not.
#include "shell/MainFrm.h"

#include "shell/ShellIds.h"

#include "dataport/QVDataFolderManager.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "maps/CTopologyView.h"
#endif

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace shell;

namespace {

constexpr const char* kSelectDeviceOrNothing =
    "Select one device, or nothing for every device of the map, and try again.";
constexpr const char* kMapWithoutDevices = "This map has no devices to run show commands on.";

#ifdef MAPDESK_SHELL_HAS_MAPS
// The devices a map-wide show command works on: every real device of the
// map while nothing is selected; a selection the view did not take (not a
// single device) names none.
std::vector<std::string> MapWideDevices(CTopologyView& view) {
    std::vector<std::string> names;
    const canvas::CMapEditCtrl* edit = view.GetMapEditCtrl();
    if (!view.GetNetMap() || (edit && edit->GetSelectCount() != 0))
        return names;
    for (const canvas::CCompDevice* d : view.GetNetMap()->GetRealDevices())
        names.push_back(d->GetDevNmgrID());
    return names;
}

// Why a map-wide show command found no devices.
const char* NoDevicesText(CTopologyView& view) {
    const canvas::CMapEditCtrl* edit = view.GetMapEditCtrl();
    return edit && edit->GetSelectCount() != 0 ? kSelectDeviceOrNothing : kMapWithoutDevices;
}

// The path of the map's own data folder, or an empty text when it has none.
std::string MapDataFolder(const std::string& mapFile) {
    std::shared_ptr<QVDataFolder> folder;
    if (mapFile.empty() || !QVDataFolderManager::Instance()->GetMapDataFolder(folder, mapFile) || !folder)
        return {};
    return folder->GetDataFolderPath();
}

std::string JoinLines(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& n : names)
        joined += (joined.empty() ? "" : "\n") + n;
    return joined;
}
#endif

} // namespace

void CMainFrame::OnMapShowCommand() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CTopologyView* view = GetActiveMapView();
    if (!view || view->SendMessage(WM_COMMAND, shell::ID_VIEW_LIVE_ACCESS, 0))
        return;
    const std::vector<std::string> devices = MapWideDevices(*view);
    if (devices.empty()) {
        MessageBox(NoDevicesText(*view), kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CTopologyBaseDoc* doc = view->GetDocument();
    SlapanelCenter::Instance()->OpenLiveAccessForMapObjects(JoinLines(devices), view->GetNetMap()->GetName(),
                                                            doc ? doc->GetMapPath().GetZipPath().string()
                                                                : std::string());
#endif
}

void CMainFrame::OnShowCommandResults() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CTopologyView* view = GetActiveMapView();
    if (!view || view->SendMessage(WM_COMMAND, shell::ID_VIEW_SHOW_MAP_DATA_RESULTS, 0))
        return;
    std::vector<std::string> devices = MapWideDevices(*view);
    if (devices.empty()) {
        MessageBox(NoDevicesText(*view), kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The outputs window of the show-command module shows them, by name
    // without repeats.
    std::sort(devices.begin(), devices.end());
    devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
    const CTopologyBaseDoc* doc = view->GetDocument();
    ShowcmdpanelCenter::Instance()->ShowMapDataResults(
        view, devices, doc ? MapDataFolder(doc->GetMapPath().GetZipPath().string()) : std::string());
#endif
}
