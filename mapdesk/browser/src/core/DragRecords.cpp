/*
 * Turns plain facts about tree items into drag records without touching a tree. Device-tree items
 * come as a list, and each gives one record or none; a group-tree item gives one record or
 * nothing. Both paths subtract the device image base, so a record's kind does not depend on where
 * those images start in the image list.
 */
#include "browser/DragRecords.h"

#include "browser/IObjectBrowser.h"
#include "browser/ObjectBrowser.h"
#include "browser/TreeRules.h"

namespace browser {

std::vector<maps::DragItemRecord> BuildDeviceDragRecords(const std::vector<DragItemFacts>& items,
                                                         int deviceBase, int ownBase) {
    std::vector<maps::DragItemRecord> out;
    for (const DragItemFacts& item : items) {
        if (item.data == 0 || !item.hasParent || item.text.empty())
            continue;
        const int own = item.image - ownBase;
        if (own == kOwnAcl || own == kOwnRoute)
            continue;
        maps::DragItemRecord record{maps::kDragWorkspaceObject, item.data, item.image, item.text};
        if (own == kOwnInterface) {
            // An interface takes its parent's number. If its text has no address, name and image
            // come from the parent too, so the record equals the parent's.
            record.id = item.parentData;
            if (InterfaceTextHasNoAddress(item.text)) {
                record.name = item.parentText;
                record.kind = item.parentImage;
            }
        } else if (own == kOwnInterfaceNoDupCheck) {
            record = {maps::kDragWorkspaceObject, item.parentData, item.parentImage, item.parentText};
        } else if (own == kOwnSwitchPort) {
            // Port Gi0/1 under SW1 becomes "SW1::Gi0/1".
            record.name = item.parentText + "::" + item.text;
            record.id = item.parentData;
        }
        record.kind -= deviceBase;
        out.push_back(std::move(record));
    }
    return out;
}

std::optional<maps::DragItemRecord> BuildGroupDragRecord(int itemType, const QVGuid2& id, int image,
                                                         int deviceBase, const std::string& name) {
    const bool site = itemType == kGroupItemSitesRoot || itemType == kGroupItemSite;
    const bool group = itemType >= kGroupItemLocalDeviceGroup && itemType <= kGroupItemSystemDeviceGroup;
    if ((!site && !group) || !id.IsValid() || name.empty())
        return std::nullopt;
    // Keeps the low 32 bits as a signed number: 0xFFFFFFFF becomes -1.
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(id.GetValue() & 0xFFFFFFFFu));
    return maps::DragItemRecord{maps::kDragWorkspaceObject, low, image - deviceBase, name};
}

} // namespace browser
