// The context operations on paths and route tables: a path between two
// devices drawn on a map, and a device's stored route table.
#include "centres/ContextHelper.h"

#include "mapcommands/CRouteTableDlg.h"
#include "mapcommands/PathCommands.h"

#include "chartroom/CTopologyBaseView.h"

namespace centres {

void CContextHelper::ShowRouteTable(const std::string& device, int) {
    mapcommands::ShowRouteTable(device);
}

int CContextHelper::CalculatePathBetween(const std::string& first, const std::string& second, CView* view, int,
                                         int) {
    auto* map = dynamic_cast<CTopologyBaseView*>(view);
    if (!map || first.empty() || second.empty())
        return 0;
    const std::optional<PathEntity> path = mapcommands::CalculatePathBetween(first, second);
    return path && mapcommands::ShowPathOnView(*map, *path) ? 1 : 0;
}

} // namespace centres
