// A device's note on a map page: the two devices, their link and the note
// text, each added as a done command of one bundle.
#include "maps/DeviceMemo.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"

#include <algorithm>

namespace maps {

namespace {

constexpr int kSymbol = canvas::MapRenderer::kSymbolSize;
// The first symbol of an empty page sits clear of the zoom box and the map
// note in the page's top-left corner.
const QPoint kFirstSpot(160, 120);
constexpr int kDeviceGap = 220; // from the router to the device, left edge to left edge
constexpr int kRowStep = 100;
const QSize kNoteSize(180, 60);

// Whether anything but links and the page's note takes room there (a
// device's name is written below its symbol).
bool Occupied(const canvas::CNetMap& map, const QRect& rect) {
    const QRect room = rect.adjusted(-10, -10, 10, 30);
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() == canvas::kTypeLink || c->GetType() == canvas::kTypeMapNote)
            continue;
        if (room.intersects(c->GetRect()))
            return true;
    }
    return false;
}

// The first free place at or below `from`, one row at a time.
QRect FreeRect(const canvas::CNetMap& map, QPoint from, QSize size, int step) {
    QRect rect(from, size);
    for (int i = 0; i < 200 && Occupied(map, rect); ++i)
        rect.translate(0, step);
    return rect;
}

std::unique_ptr<canvas::CCompDevice> MakeSymbol(const std::string& name, const GlobalDevstock* topo,
                                                int fallbackType) {
    const TopoDevice known = topo ? topo->FindDevice(name) : TopoDevice{};
    const int type = known.isValid() && known.getMainType() > 0 ? known.getMainType() : fallbackType;
    std::unique_ptr<canvas::CCompDevice> symbol = type == canvas::kTypeSwitch
                                                      ? std::make_unique<canvas::CCompSwitch>()
                                                      : std::make_unique<canvas::CCompDevice>(type);
    symbol->SetName(known.isValid() ? known.getName() : name);
    return symbol;
}

// Later lookups of the memo find what was just added.
canvas::CCompBase* AddDone(canvas::CNetMap& map, std::unique_ptr<canvas::CCompBase> comp,
                           canvas::CXCmdMultiple& bundle) {
    canvas::CCompBase* added = canvas::AddComponentAsStep(map, std::move(comp), bundle);
    map.InvalidateFinder();
    return added;
}

bool Linked(const canvas::CNetMap& map, const std::string& a, const std::string& b) {
    for (const canvas::CCompLink* link : map.GetLinksOf(a))
        for (int end = 0; end < 2; ++end)
            if (link->GetDevName(end) == b && link->GetDevName(1 - end) == a)
                return true;
    return false;
}

} // namespace

std::string DeviceMemoText(const DeviceMemo& memo) {
    if (memo.address == 0)
        return memo.note;
    const std::string address = IpAddress(memo.address).textForm();
    return memo.note.empty() ? address : address + "\n" + memo.note;
}

std::unique_ptr<canvas::CXCmdMultiple> AddDeviceMemo(canvas::CNetMap& map, const GlobalDevstock* topo,
                                                     const DeviceMemo& memo) {
    if (memo.router.empty() || memo.device.empty())
        return nullptr;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    QSize size = map.GetNetMapSize();
    const auto grow = [&size](const QRect& r) {
        size = size.expandedTo(QSize(r.right() + 80, r.bottom() + 80));
    };

    canvas::CCompDevice* router = map.GetMapCompFinder().FindDevice(memo.router);
    if (router == nullptr) {
        auto symbol = MakeSymbol(memo.router, topo, canvas::kTypeEndSystem);
        symbol->SetRect(FreeRect(map, kFirstSpot, QSize(kSymbol, kSymbol), kRowStep));
        grow(symbol->GetRect());
        router = static_cast<canvas::CCompDevice*>(AddDone(map, std::move(symbol), *bundle));
    }
    canvas::CCompDevice* device = map.GetMapCompFinder().FindDevice(memo.device);
    if (device == nullptr) {
        auto symbol = MakeSymbol(memo.device, topo, canvas::kTypeUnknownDevice);
        const QPoint from(router->GetRect().left() + kDeviceGap, router->GetRect().top());
        symbol->SetRect(FreeRect(map, from, QSize(kSymbol, kSymbol), kRowStep));
        grow(symbol->GetRect());
        device = static_cast<canvas::CCompDevice*>(AddDone(map, std::move(symbol), *bundle));
    }
    if (router != device && !Linked(map, router->GetName(), device->GetName())) {
        auto link = std::make_unique<canvas::CCompLink>();
        link->SetEnd(0, router->GetName(), "");
        link->SetEnd(1, device->GetName(), "");
        AddDone(map, std::move(link), *bundle);
    }
    // The note is the device's: named after it, beside it, below any note
    // it has already.
    auto text = std::make_unique<canvas::CCompText>(canvas::kTypeText);
    text->SetName(device->GetName());
    text->SetText(DeviceMemoText(memo));
    const QPoint beside(device->GetRect().right() + 20, device->GetRect().top());
    text->SetRect(FreeRect(map, beside, kNoteSize, kNoteSize.height() + 10));
    grow(text->GetRect());
    AddDone(map, std::move(text), *bundle);
    map.SetNetMapSize(size);
    return bundle;
}

} // namespace maps
