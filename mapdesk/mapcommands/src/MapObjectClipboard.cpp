// The clipboard of map objects: copies kept between Copy and Paste, and the
// rules by which a paste leaves out what the target map cannot show twice.
#include "mapcommands/MapObjectClipboard.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"

#include <QRect>

namespace mapcommands {
namespace {

std::unique_ptr<canvas::CCompBase> CloneComp(const canvas::CCompBase& object) {
    std::unique_ptr<canvas::CDrawObject> copy = object.Clone();
    return std::unique_ptr<canvas::CCompBase>(static_cast<canvas::CCompBase*>(copy.release()));
}

// Whether the map can take this copy without showing a device or a link twice.
bool Fits(const canvas::CNetMap& map, const canvas::CCompBase& object) {
    const canvas::CMapCompFinder& finder = map.GetMapCompFinder();
    if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(&object))
        return finder.FindDevice(device->GetDevNmgrID()) == nullptr;
    if (const auto* link = dynamic_cast<const canvas::CCompLink*>(&object)) {
        if (!finder.FindDevice(link->GetDevName(0)) || !finder.FindDevice(link->GetDevName(1)))
            return false;
        return finder.FindLink(link->GetDevName(0), link->GetPortName(0), link->GetDevName(1),
                               link->GetPortName(1)) == nullptr;
    }
    return true;
}

} // namespace

MapObjectClipboard& MapObjectClipboard::Instance() {
    static MapObjectClipboard clipboard;
    return clipboard;
}

bool MapObjectClipboard::Copy(const std::list<canvas::CCompBase*>& objects) {
    std::vector<std::unique_ptr<canvas::CCompBase>> copies;
    for (const canvas::CCompBase* object : objects)
        if (object && !object->IsDeleted())
            copies.push_back(CloneComp(*object));
    if (copies.empty())
        return false;
    m_objects = std::move(copies);
    return true;
}

std::vector<canvas::CCompBase*> MapObjectClipboard::Paste(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle,
                                                          const QPoint* at) const {
    // Devices go first, so that links between pasted devices find their ends.
    std::vector<const canvas::CCompBase*> order;
    for (const auto& object : m_objects)
        if (dynamic_cast<const canvas::CCompDevice*>(object.get()))
            order.push_back(object.get());
    for (const auto& object : m_objects)
        if (!dynamic_cast<const canvas::CCompDevice*>(object.get()))
            order.push_back(object.get());
    QRect bounds;
    for (const canvas::CCompBase* object : order)
        bounds = bounds.united(object->GetRect());
    const QPoint shift = at ? *at - bounds.topLeft() : QPoint(20, 20);
    std::vector<canvas::CCompBase*> added;
    for (const canvas::CCompBase* object : order) {
        if (!Fits(map, *object))
            continue;
        std::unique_ptr<canvas::CCompBase> copy = CloneComp(*object);
        copy->SetId(canvas::NewObjectId());
        copy->SetDeleted(false);
        copy->SetHighlighted(false);
        copy->SetRect(copy->GetRect().translated(shift));
        added.push_back(canvas::AddComponentAsStep(map, std::move(copy), bundle));
    }
    return added;
}

} // namespace mapcommands
