// Layouts as undo steps: what the layout library moves on a page is
// recorded, so that one Undo puts every symbol, label and box back.
#include "maps/MapLayoutSteps.h"

#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapAutoLayout.h"

#include <functional>
#include <map>

namespace maps {

namespace {

// Runs the layout and records the place before and after of everything it
// moved (links follow their devices by themselves).
int Recorded(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle, const std::function<int()>& layout) {
    std::map<canvas::CCompBase*, QRect> before;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() != canvas::kTypeLink)
            before.emplace(c.get(), c->GetRect());
    const int placed = layout();
    for (const auto& [comp, old] : before) {
        if (comp->GetRect() == old)
            continue;
        auto cmd = std::make_unique<canvas::CXCmdChangedSize>();
        cmd->Init(&map, comp, old);
        cmd->SetNewRect(comp->GetRect());
        bundle.AddCommand(std::move(cmd));
    }
    return placed;
}

// The overview site map, or a page that shows sites and no device.
bool IsSiteMap(const canvas::CNetMap& map) {
    if (map.GetName() == CTopologyBaseView::kOverviewMapName)
        return true;
    bool sites = false;
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted())
            continue;
        if (c->GetBaseType() == canvas::kBaseDevice)
            return false;
        sites |= c->GetType() == canvas::kTypeSite;
    }
    return sites;
}

} // namespace

int LayoutMapAsStep(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle) {
    if (map.GetNetMapType() == canvas::kMapL2)
        return LayoutL2AsStep(map, bundle);
    if (IsSiteMap(map))
        return LayoutSiteTreeAsStep(map, bundle);
    return Recorded(map, bundle, [&] { return chartroom::AutoLayoutMap(map); });
}

int LayoutL2AsStep(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle) {
    return Recorded(map, bundle, [&] { return chartroom::AutoLayoutL2(map); });
}

int LayoutSiteTreeAsStep(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle) {
    return Recorded(map, bundle, [&] { return chartroom::LayoutSiteTree(map); });
}

int LayoutNewDevices(canvas::CNetMap& map, const std::vector<canvas::CCompDevice*>& devices,
                     canvas::CXCmdMultiple& bundle) {
    if (devices.empty())
        return 0;
    return Recorded(map, bundle, [&] { return chartroom::AutoLayoutNewDevices(map, devices); });
}

} // namespace maps
