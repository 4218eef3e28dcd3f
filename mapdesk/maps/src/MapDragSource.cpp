// The drag text of a page's selection.
#include "maps/MapDragSource.h"

#include "maps/DeviceKinds.h"

#include "canvas/CDrawObject.h"
#include "devstock/GlobalDevstock.h"

namespace maps {

// Turns a page's selected components into drag records and those into one text. Deleted components
// are skipped; devices, sites and device groups are given a kind, and whatever ends up without one
// is dropped. MapDragText passes the remaining records, in the order of the selection, to
// FormatDragItems.
std::vector<DragItemRecord> MapDragRecords(const std::list<canvas::CCompBase*>& objects,
                                           const GlobalDevstock* topo) {
    const int n = DeviceTypeCount();
    std::vector<DragItemRecord> records;
    for (const canvas::CCompBase* object : objects) {
        if (!object || object->IsDeleted())
            continue;
        DragItemRecord record{kDragWorkspaceObject, 0, -1, object->GetName()};
        if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(object);
            device && device->GetType() != canvas::kTypeSwitchPort) {
            record.name = device->GetDevNmgrID();
            const TopoDevice known = topo ? topo->FindDevice(record.name) : TopoDevice();
            // A device the workspace can't find is classified by its drawn type, passed as both
            // main and sub type.
            record.kind = known.isValid() ? DeviceKindOf(known.getMainType(), known.getSubType())
                                          : DeviceKindOf(device->GetType(), device->GetType());
        } else if (object->GetType() == canvas::kTypeSite) {
            record.kind = n + kKindSiteA;
        } else if (object->GetType() == canvas::kTypeDeviceGroup) {
            record.kind = n + kKindGroupB;
        }
        // Switch ports, and other types without a branch above, still carry -1 here.
        if (record.kind < 0 || record.name.empty() || record.name.find('\r') != std::string::npos)
            continue;
        records.push_back(std::move(record));
    }
    return records;
}

std::string MapDragText(const std::list<canvas::CCompBase*>& objects, const GlobalDevstock* topo) {
    return FormatDragItems(MapDragRecords(objects, topo));
}

} // namespace maps
