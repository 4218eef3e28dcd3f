// Layouts as undo steps: what the layout library moves on a page is
// recorded, so that one Undo puts every symbol, label and box back.
#include "maps/MapLayoutSteps.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "chartroom/MapAutoLayout.h"
#include "corelib/StrFormat.h"
#include "maps/MapDrawing.h"

#include <cmath>
#include <map>
#include <set>

namespace maps {

namespace {
constexpr int kSymbol = canvas::MapRenderer::kSymbolSize;
} // namespace

int LayoutMapAsStep(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle) {
    std::map<canvas::CCompBase*, QRect> before;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() != canvas::kTypeLink)
            before.emplace(c.get(), c->GetRect());
    const int placed = chartroom::AutoLayoutMap(map);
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

int LayoutNewDevices(canvas::CNetMap& map, const std::vector<canvas::CCompDevice*>& devices,
                     canvas::CXCmdMultiple& bundle) {
    if (devices.size() < 2)
        return 0;
    // A walk along the links among them, from the first.
    std::vector<canvas::CCompDevice*> order;
    std::set<const canvas::CCompDevice*> seen;
    for (canvas::CCompDevice* start : devices) {
        if (!seen.insert(start).second)
            continue;
        order.push_back(start);
        for (std::size_t next = order.size() - 1; next < order.size(); ++next)
            for (const canvas::CCompLink* link : map.GetLinksOf(order[next]->GetName()))
                for (canvas::CCompDevice* other : devices)
                    if (!seen.count(other) && (StlHelper::iequals(link->GetDevName(0), other->GetName()) ||
                                               StlHelper::iequals(link->GetDevName(1), other->GetName()))) {
                        seen.insert(other);
                        order.push_back(other);
                    }
    }
    const std::set<const canvas::CCompBase*> moving(devices.begin(), devices.end());
    std::vector<QRect> taken; // the cells given out so far
    const auto blocked = [&](const QRect& cell) {
        const QRect room = cell.adjusted(-20, -20, 20, 36); // the name is written below
        for (const QRect& other : taken)
            if (room.intersects(other))
                return true;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && !moving.count(c.get()) &&
                (c->GetBaseType() == canvas::kBaseDevice || c->GetBaseType() == canvas::kBaseText ||
                 c->GetType() == canvas::kTypeSite || c->GetType() == canvas::kTypeDeviceGroup) &&
                room.intersects(c->GetRect()))
                return true;
        return false;
    };
    constexpr int kCellX = kSymbol + 70, kCellY = kSymbol + 60;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(order.size()))));
    const QPoint origin = order.front()->GetRect().topLeft();
    int moved = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        canvas::CCompDevice* device = order[i];
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        QRect cell(origin + QPoint(col * kCellX, row * kCellY), device->GetRect().size());
        for (int tries = 0; tries < 100 && blocked(cell); ++tries)
            cell.translate(kCellX, 0);
        taken.push_back(cell);
        if (cell == device->GetRect())
            continue;
        auto cmd = std::make_unique<canvas::CXCmdChangedSize>();
        cmd->Init(&map, device, device->GetRect());
        cmd->SetNewRect(cell);
        cmd->Do();
        bundle.AddCommand(std::move(cmd));
        GrowPageFor(map, cell);
        ++moved;
    }
    return moved;
}

} // namespace maps
