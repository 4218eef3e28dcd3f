// The context operations on paths and route tables: a path between two
// devices drawn on a map, a module's path shown on the map that shows it,
// and a device's stored route table.
#include "centres/ContextHelper.h"

#include "centres/MessageRecords.h"
#include "centres/PathColour.h"

#include "mapcommands/CRouteTableDlg.h"
#include "mapcommands/PathCommands.h"

#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "chartroom/CTopologyBaseView.h"
#include "pathpanel/PathEntity.h"

#include "mfc/CWinApp.h"

#include <cstdlib>
#include <ctime>

namespace centres {

void CContextHelper::ShowRouteTable(const std::string& device, int) {
    mapcommands::ShowRouteTable(device);
}

int CContextHelper::CalculatePathBetween(const std::string& first, const std::string& second, CView* view,
                                         int, int) {
    auto* map = dynamic_cast<CTopologyBaseView*>(view);
    if (!map || first.empty() || second.empty())
        return 0;
    const std::optional<PathEntity> path = mapcommands::CalculatePathBetween(first, second);
    return path && mapcommands::ShowPathOnView(*map, *path) ? 1 : 0;
}

bool CContextHelper::ShowPathOnMap(const PathEntity* path, bool flag) {
    if (path == nullptr) {
        AfxMessageBox(kNoPathText, MB_OK);
        return false;
    }
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || !::IsWindow(main->GetSafeHwnd()))
        return true;
    // A path without an id of its own gets one, so that it replaces no
    // other path of the page.
    PathEntity shown = *path;
    if (!shown.GetId().IsValid())
        shown.SetId(QVGuid2::GenerateGuid());
    PathViewQuery query;
    query.pathId = shown.GetId().GetValue();
    query.flag = flag;
    CView* answer = nullptr;
    main->SendMessage(kMsgPathViewQuery, reinterpret_cast<WPARAM>(&query), reinterpret_cast<LPARAM>(&answer));
    auto* view = dynamic_cast<CTopologyBaseView*>(answer);
    if (view == nullptr || view->GetNetMap() == nullptr)
        return true;

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const std::uint32_t rgb = NonPalePathColour([] { return std::rand(); });
    const QColor colour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);

    std::vector<std::string> devicesBefore, interfacesBefore, devicesAfter, interfacesAfter;
    view->GetDevicesAndIfs(devicesBefore, interfacesBefore);
    if (mapcommands::ShowPathOnView(*view, shown)) {
        for (canvas::CPathLinkBezier* link : view->GetNetMap()->GetPathLinks(shown.GetId().GetValue()))
            link->SetColor(colour);
    }
    view->GetDevicesAndIfs(devicesAfter, interfacesAfter);
    view->OnDevicesDrawn(devicesAfter, devicesBefore, interfacesAfter, interfacesBefore);

    const auto& branches = shown.GetBranches();
    if (!branches.empty() && !branches.front().path.hops().empty())
        view->CenterComp(view->GetNetMap()->GetMapCompFinder().FindDevice(
            branches.front().path.hops().front().deviceName));
    view->Invalidate(TRUE);
    return true;
}

} // namespace centres
