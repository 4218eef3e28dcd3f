// A device's note on a map page: the device and its polling station added
// as done commands of one bundle, the note as a bundle of its own, each in
// free room found around the device; and the ends of the path between them.
#include "maps/DeviceMemo.h"

#include "maps/FreeSpot.h"
#include "maps/MapDrawing.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"

namespace maps {

namespace {

constexpr int kSymbol = canvas::MapRenderer::kSymbolSize;
constexpr int kNameRoom = 20; // a device's name is written below its symbol

std::unique_ptr<canvas::CCompDevice> MakeSymbol(const std::string& name, const GlobalDevstock* topo) {
    const TopoDevice known = topo ? topo->FindDevice(name) : TopoDevice{};
    const int type =
        known.isValid() && known.getMainType() > 0 ? known.getMainType() : int{canvas::kTypeUnknownDevice};
    std::unique_ptr<canvas::CCompDevice> symbol = type == canvas::kTypeSwitch
                                                      ? std::make_unique<canvas::CCompSwitch>()
                                                      : std::make_unique<canvas::CCompDevice>(type);
    symbol->SetName(known.isValid() ? known.getName() : name);
    return symbol;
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

std::string DeviceMemoLabel(const DeviceMemo& memo) {
    if (memo.address == 0)
        return memo.device;
    return memo.device + " " + IpAddress(memo.address).textForm();
}

QPoint DeviceMemoSpot(const canvas::CNetMap& map, FreeSpot& spots) {
    const canvas::CCompBase* last = LastLiveComponent(map);
    if (last == nullptr)
        return QPoint(kDeviceMemoFirstX, kDeviceMemoFirstY);
    const QPoint centre = spots.FindFreeSpotAround(last->Center(), FreeSpot::BuildObstacleRegion(map),
                                                   kSymbol, kSymbol + kNameRoom);
    return SymbolCentredOn(centre).topLeft();
}

DeviceMemoSteps AddDeviceMemo(canvas::CNetMap& map, const GlobalDevstock* topo, const DeviceMemo& memo,
                              FreeSpot& spots) {
    DeviceMemoSteps steps;
    if (memo.device.empty())
        return steps;
    steps.devices = std::make_unique<canvas::CXCmdMultiple>();
    canvas::CCompDevice* device = map.GetMapCompFinder().FindDevice(memo.device);
    if (device == nullptr) {
        auto symbol = MakeSymbol(memo.device, topo);
        symbol->SetRect(QRect(DeviceMemoSpot(map, spots), QSize(kSymbol, kSymbol)));
        GrowPageFor(map, symbol->GetRect());
        device = static_cast<canvas::CCompDevice*>(
            canvas::AddComponentAsStep(map, std::move(symbol), *steps.devices));
    }
    steps.device = device;
    // The note is the device's map note (named after it): its rectangle is
    // centred in free room around the device, so it covers neither the
    // device nor anything else.
    if (!memo.note.empty()) {
        auto text = std::make_unique<canvas::CCompText>(canvas::kTypeMapNote);
        text->SetName(device->GetName());
        // A symbol shows only its name, so the note's first line shows the
        // device as the request names it, with its address when known.
        text->SetText(memo.address == 0 ? memo.note : DeviceMemoLabel(memo) + "\n" + memo.note);
        const QPoint centre = spots.FindFreeSpotAround(device->Center(), FreeSpot::BuildObstacleRegion(map),
                                                       kDeviceMemoNoteWidth, kDeviceMemoNoteHeight);
        text->SetRect(FreeSpot::CentredRect(centre, kDeviceMemoNoteWidth, kDeviceMemoNoteHeight));
        const QRect rect = text->GetRect();
        steps.note = std::make_unique<canvas::CXCmdMultiple>();
        if (canvas::AddComponentAsStep(map, std::move(text), *steps.note) == nullptr) {
            steps.note.reset();
            steps.noteFailed = true;
            return steps;
        }
        GrowPageFor(map, rect);
    }
    if (!memo.router.empty()) {
        canvas::CCompDevice* station = map.GetMapCompFinder().FindDevice(memo.router);
        if (station == nullptr) {
            auto symbol = MakeSymbol(memo.router, topo);
            const QPoint centre =
                spots.FindFreeSpotAround(device->Center(), FreeSpot::BuildObstacleRegion(map),
                                         kPollingStationRoom, kPollingStationRoom);
            symbol->SetRect(SymbolCentredOn(centre));
            GrowPageFor(map, symbol->GetRect());
            station = static_cast<canvas::CCompDevice*>(
                canvas::AddComponentAsStep(map, std::move(symbol), *steps.devices));
        }
        steps.station = station;
    }
    return steps;
}

std::optional<PathEndpoint> DeviceMemoPathEnd(const GlobalDevstock& topo, const std::string& device,
                                              std::uint32_t preferred) {
    const TopoDevice dev = topo.FindDevice(device);
    if (!dev.isValid())
        return std::nullopt;
    const std::vector<TopoInterface> interfaces = topo.GetInterfaces(dev.getName());
    const auto carrying = [&interfaces](std::uint32_t address) -> std::optional<PathEndpoint> {
        for (const TopoInterface& i : interfaces)
            if (!i.ip.isNull() && address != 0 && i.ip.unmaskedAddress().toUint() == address)
                return PathEndpoint{i.ip.unmaskedAddress().textForm(), i.ip.mask().textForm()};
        return std::nullopt;
    };
    if (auto end = carrying(preferred))
        return end;
    if (auto end = carrying(dev.getManageIP().toUint()))
        return end;
    for (const TopoInterface& i : interfaces)
        if (!i.ip.isNull() && !i.isShutDown())
            return PathEndpoint{i.ip.unmaskedAddress().textForm(), i.ip.mask().textForm()};
    if (!dev.getManageIP().isNull())
        return PathEndpoint{dev.getManageIP().textForm(), "255.255.255.255"};
    return std::nullopt;
}

} // namespace maps
