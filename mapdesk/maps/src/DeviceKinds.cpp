// Device kinds of the drag items and the registry's device types.
#include "maps/DeviceKinds.h"

#include "maps/DragItems.h"

#include "canvas/CanvasIds.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"

namespace maps {

namespace {

// Kinds that lie outside the registry's indices: the offset is added to the number of registered
// types.
struct FixedKind {
    int offset;
    int mainType;
};
constexpr FixedKind kFixedKinds[] = {
    {kKindLanDevice, DeviceType::lan_segment},
    {kKindWanDevice, DeviceType::wan_cloud},
    {kKindEndSystem, DeviceType::end_system},
    {kKindDmvpnDevice, DeviceType::dmvpn},
};

} // namespace

int DeviceTypeCount() {
    return QVDeviceFactory::Instance()->GetTypeCount();
}

// The fixed kinds win over the registry: with 50 registered types, an offset of 2 gives kind 52.
// Otherwise the subtype is looked up first and the main type is the fallback; the result is
// negative if that lookup fails too.
int DeviceKindOf(int mainType, int subType) {
    const int n = DeviceTypeCount();
    for (const FixedKind& fixed : kFixedKinds)
        if (fixed.mainType == mainType)
            return n + fixed.offset;
    const QVDeviceFactory* registry = QVDeviceFactory::Instance();
    const int index = registry->GetIndexOfDeviceSubType(subType);
    return index >= 0 ? index : registry->GetIndexOfDeviceSubType(mainType);
}

// The way back from DeviceKindOf, with 0 for a kind that matches nothing. Both depend on the
// current type count, so a fixed kind's number shifts when that count changes.
int DeviceTypeOfKind(int kind) {
    const int n = DeviceTypeCount();
    if (kind >= 0 && kind < n)
        return QVDeviceFactory::Instance()->GetDeviceTypeByIndex(kind);
    for (const FixedKind& fixed : kFixedKinds)
        if (kind == n + fixed.offset)
            return fixed.mainType;
    return 0;
}

int MapTypeOfDeviceType(int type) {
    const int main = QVDeviceFactory::Instance()->GetMainType(type);
    return main != 0 ? main : type;
}

// An IP table or a single network segment is enough for an L2 map; anything else, an empty list
// included, gives L3.
int MapTypeForDrop(const std::string& text) {
    const DragItemsRead read = ReadDragItems(text);
    if (read.ipTable)
        return canvas::kMapL2;
    for (const DragItemRecord& item : read.items)
        if (item.type == kDragNetworkSegment)
            return canvas::kMapL2;
    return canvas::kMapL3;
}

} // namespace maps
