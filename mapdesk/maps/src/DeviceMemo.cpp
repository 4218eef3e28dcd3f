// A device's note on a map page: the device, its note and its polling
// station with their link, each added as a done command of one bundle, each
// in free room found around the device.
#include "maps/DeviceMemo.h"

#include "maps/FreeSpot.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"

namespace maps {

namespace {

constexpr int kSymbol = canvas::MapRenderer::kSymbolSize;
constexpr int kNameRoom = 20; // a device's name is written below its symbol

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

const canvas::CCompBase* LastLiveComponent(const canvas::CNetMap& map) {
    const auto& comps = map.GetComponentList();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it)
        if (!(*it)->IsDeleted() && !FreeSpot::RoomOf(**it).isEmpty())
            return it->get();
    return nullptr;
}

// A symbol's rectangle whose room (symbol and name) is centred on a point.
QRect SymbolCentredOn(QPoint centre) {
    const QRect room = FreeSpot::CentredRect(centre, kSymbol, kSymbol + kNameRoom);
    return QRect(room.topLeft(), QSize(kSymbol, kSymbol));
}

} // namespace

std::string DeviceMemoText(const DeviceMemo& memo) {
    if (memo.address == 0)
        return memo.note;
    const std::string address = IpAddress(memo.address).textForm();
    return memo.note.empty() ? address : address + "\n" + memo.note;
}

QPoint DeviceMemoSpot(const canvas::CNetMap& map, FreeSpot& spots) {
    const canvas::CCompBase* last = LastLiveComponent(map);
    if (last == nullptr)
        return QPoint(kDeviceMemoFirstX, kDeviceMemoFirstY);
    const QPoint centre = spots.FindFreeSpotAround(last->Center(), FreeSpot::BuildObstacleRegion(map),
                                                   kSymbol, kSymbol + kNameRoom);
    return SymbolCentredOn(centre).topLeft();
}

std::unique_ptr<canvas::CXCmdMultiple> AddDeviceMemo(canvas::CNetMap& map, const GlobalDevstock* topo,
                                                     const DeviceMemo& memo, FreeSpot& spots) {
    if (memo.device.empty())
        return nullptr;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    QSize size = map.GetNetMapSize();
    const auto grow = [&size](const QRect& r) {
        size = size.expandedTo(QSize(r.right() + 80, r.bottom() + 80));
    };

    canvas::CCompDevice* device = map.GetMapCompFinder().FindDevice(memo.device);
    if (device == nullptr) {
        auto symbol = MakeSymbol(memo.device, topo, canvas::kTypeUnknownDevice);
        symbol->SetRect(QRect(DeviceMemoSpot(map, spots), QSize(kSymbol, kSymbol)));
        grow(symbol->GetRect());
        device = static_cast<canvas::CCompDevice*>(AddDone(map, std::move(symbol), *bundle));
    }
    // The note is the device's: named after it, its rectangle centred in
    // free room around the device, so it covers neither the device nor
    // anything else.
    if (!memo.note.empty()) {
        auto text = std::make_unique<canvas::CCompText>(canvas::kTypeText);
        text->SetName(device->GetName());
        text->SetText(DeviceMemoText(memo));
        const QPoint centre = spots.FindFreeSpotAround(device->Center(), FreeSpot::BuildObstacleRegion(map),
                                                       kDeviceMemoNoteWidth, kDeviceMemoNoteHeight);
        text->SetRect(FreeSpot::CentredRect(centre, kDeviceMemoNoteWidth, kDeviceMemoNoteHeight));
        grow(text->GetRect());
        AddDone(map, std::move(text), *bundle);
    }
    if (!memo.router.empty()) {
        canvas::CCompDevice* station = map.GetMapCompFinder().FindDevice(memo.router);
        if (station == nullptr) {
            auto symbol = MakeSymbol(memo.router, topo, canvas::kTypeEndSystem);
            const QPoint centre =
                spots.FindFreeSpotAround(device->Center(), FreeSpot::BuildObstacleRegion(map),
                                         kPollingStationRoom, kPollingStationRoom);
            symbol->SetRect(SymbolCentredOn(centre));
            grow(symbol->GetRect());
            station = static_cast<canvas::CCompDevice*>(AddDone(map, std::move(symbol), *bundle));
        }
        if (station != device && !Linked(map, station->GetName(), device->GetName())) {
            auto link = std::make_unique<canvas::CCompLink>();
            link->SetEnd(0, station->GetName(), "");
            link->SetEnd(1, device->GetName(), "");
            AddDone(map, std::move(link), *bundle);
        }
    }
    map.SetNetMapSize(size);
    return bundle;
}

} // namespace maps
