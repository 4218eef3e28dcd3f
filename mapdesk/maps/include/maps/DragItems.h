// The text that every drag onto a map carries: one record per dragged object
// ("type,id,kind,name"), records joined by a carriage return. The workspace
// browser, the map itself and the monitor pane write it; the map's drop
// assistant and the start page read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace maps {

struct DragItemRecord {
    int type = 0;
    std::int64_t id = 0;
    int kind = 0;
    std::string name;
    bool operator==(const DragItemRecord&) const = default;
};

// Item types the map handles.
enum DragItemType : int {
    kDragWorkspaceObject = 6712, // device, interface, port, device group, site
    kDragWorkspaceObjectA = 1025,
    kDragWorkspaceObjectB = 6659,
    kDragWorkspaceObjectC = 3979,
    kDragNetworkSegment = 1654,
    kDragMapObject = 103, // path, monitor, route propagation (by kind)
};
bool IsWorkspaceObjectType(int type);

// Kinds from the device-type count N on are fixed offsets.
enum DragKindOffset : int {
    kKindLanDevice = 5,   // main type 1007
    kKindWanDevice = 6,   // main type 1008
    kKindEndSystem = 7,   // main type 1004
    kKindSwitchPort = 9,  // "switch::port"
    kKindGroupA = 18,     // device group
    kKindInterface = 20,  // "name(address)"
    kKindGroupB = 28,     // device group
    kKindGroupC = 35,     // device group
    kKindSiteA = 36,      // site
    kKindSiteB = 37,      // site
    kKindDmvpnDevice = 38 // main type 1010
};
// Kinds of map objects (type 103).
enum DragMapObjectKind : int { kMapObjectPath = 3, kMapObjectMonitor = 5, kMapObjectPropagation = 8 };
constexpr const char* kPathletMarker = "#PATHLET#";

// The two-line text a table pane drags for one address.
constexpr const char* kIpTableMarker = "frome one ip table";

// One record as text; the name goes last and verbatim.
std::string FormatDragItem(const DragItemRecord& item);
// The payload: the records joined with "\r", none after the last.
std::string FormatDragItems(const std::vector<DragItemRecord>& items);

struct DragItemsRead {
    // The IP-table text: exactly two pieces, the first the marker; the
    // second (an address) is in ipTableValue and no piece is an item.
    bool ipTable = false;
    std::string ipTableValue;
    // Records read in order up to the first piece that is not one.
    std::vector<DragItemRecord> items;
    // A piece was not a record: the drop is not handled, and the pieces
    // after it were not read.
    bool rejected = false;
};
// Empty pieces (a trailing "\r") are no items. A piece is three decimal
// numbers (type, id, kind) and the name after the third comma (commas in the
// name stay part of it); a number out of range or a piece with fewer than
// three commas is rejected.
DragItemsRead ReadDragItems(const std::string& text);

} // namespace maps
