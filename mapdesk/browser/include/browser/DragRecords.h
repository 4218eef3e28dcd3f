// What a drag from the browser's trees carries: one drag item per dragged
// tree item, made from the item's text, value and picture alone. A record
// holds values only (a name, a type, a number), never an address.
#pragma once

#include "maps/DragItems.h"

#include "corelib/QVGuid2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace browser {

// One selected device-tree item and its parent, as the drag sees them.
struct DragItemFacts {
    std::string text;
    std::int64_t data = 0;
    int image = 0;
    bool hasParent = false;
    std::string parentText;
    std::int64_t parentData = 0;
    int parentImage = 0;
};

// The records of a device-tree drag, in the order of the items. Folders
// (items without a parent), items without a value or a text, and access
// lists and routing protocols are left out; an interface without an
// address of its own and an interface without duplicate checking travel as
// their device; a switch port as "switch::port".
std::vector<maps::DragItemRecord> BuildDeviceDragRecords(const std::vector<DragItemFacts>& items,
                                                         int deviceBase, int ownBase);

// The record of a group-tree drag: sites (and the sites root) and device
// groups only. The id is the low 32 bits of the group's identifier, a
// value to read, never a node's address.
std::optional<maps::DragItemRecord> BuildGroupDragRecord(int itemType, const QVGuid2& id, int image,
                                                         int deviceBase, const std::string& name);

} // namespace browser
