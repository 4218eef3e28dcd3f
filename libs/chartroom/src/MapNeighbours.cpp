// A device's neighbours from the workspace topology, and drawing them.
#include "chartroom/MapNeighbours.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "chartroom/MapAutoLayout.h"
#include "chartroom/MapAutoLink.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <numbers>

namespace chartroom {

namespace {

// The items of a comma-separated list ("Gi0/1, Gi0/2").
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> out;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t comma = list.find(", ", start);
        out.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 2;
    }
    return out;
}

// Adds an item to a comma-separated list unless it is there (without regard
// to case).
void AppendPort(std::string& list, const std::string& port) {
    if (port.empty())
        return;
    for (const std::string& item : SplitList(list))
        if (StlHelper::iequals(item, port))
            return;
    list += list.empty() ? port : ", " + port;
}

bool Overlaps(const canvas::CNetMap& map, const QRect& rect) {
    const QRect room = rect.adjusted(-24, -24, 24, 40); // the name is written below
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice && room.intersects(c->GetRect()))
            return true;
    return false;
}

// A free place for a new symbol on rings around the anchor (a symbol or a
// site), the first ring clear of it: the i-th of n spots first, then the
// spots between, then a wider ring.
QRect FreeSpotAround(const canvas::CNetMap& map, const QRect& anchor, int index, int count) {
    const int size = canvas::MapRenderer::kSymbolSize;
    const QPoint centre(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    const double first = std::max(150.0, std::hypot(anchor.width(), anchor.height()) / 2 + size);
    const double step = 2 * std::numbers::pi / std::max(count, 1);
    for (int ring = 0; ring < 6; ++ring) {
        const double radius = first + ring * 90.0;
        for (int shift = 0; shift < 8; ++shift) {
            const double angle = -std::numbers::pi / 2 + step * index + step * shift / 8.0;
            const QPoint c(centre.x() + static_cast<int>(std::lround(radius * std::cos(angle))),
                           centre.y() + static_cast<int>(std::lround(radius * std::sin(angle))));
            const QRect rect(std::max(10, c.x() - size / 2), std::max(30, c.y() - size / 2), size, size);
            if (!Overlaps(map, rect))
                return rect;
        }
    }
    // A crowded page: straight below everything.
    const QRect extent = map.GetExtent();
    return QRect(centre.x() - size / 2, extent.bottom() + 60, size, size);
}

// A symbol for a workspace device of the main type (0: not known).
std::unique_ptr<canvas::CCompDevice> SymbolFor(const std::string& name, int mainType) {
    const int type = mainType > 0 ? mainType : canvas::kTypeUnknownDevice;
    std::unique_ptr<canvas::CCompDevice> symbol = type == canvas::kTypeSwitch
                                                      ? std::make_unique<canvas::CCompSwitch>()
                                                      : std::make_unique<canvas::CCompDevice>(type);
    symbol->SetName(name);
    return symbol;
}

bool Named(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&name](const std::string& n) { return StlHelper::iequals(n, name); });
}

// Draws the named neighbours (all when names is empty) that the map does not
// show around the anchor, clear of what is on the page, then every topology
// link between what is linked already (the anchor's devices), the named
// neighbours, and the other neighbours on the page of those drawn anew.
int DrawAround(canvas::CNetMap& map, const QRect& anchor, const std::vector<NeighbourEntry>& neighbours,
               const std::vector<std::string>& names, std::list<canvas::CCompBase*> linked,
               const GlobalDevstock& topo, int linkWidth, canvas::CXCmdMultiple& bundle,
               bool bothLayers = false) {
    std::vector<const NeighbourEntry*> missing;
    for (const NeighbourEntry& n : neighbours) {
        if (!names.empty() && !Named(names, n.name))
            continue;
        if (canvas::CCompDevice* shown = map.GetMapCompFinder().FindDevice(n.name))
            linked.push_back(shown);
        else
            missing.push_back(&n);
    }
    int added = 0;
    std::vector<const canvas::CCompDevice*> drawn;
    QSize size = map.GetNetMapSize();
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const NeighbourEntry& n = *missing[i];
        std::unique_ptr<canvas::CCompDevice> symbol = SymbolFor(n.name, n.mainType);
        symbol->SetRect(FreeSpotAround(map, anchor, static_cast<int>(i), static_cast<int>(missing.size())));
        size = size.expandedTo(QSize(symbol->GetRect().right() + 80, symbol->GetRect().bottom() + 80));
        canvas::CCompDevice* placed = symbol.get();
        linked.push_back(canvas::AddComponentAsStep(map, std::move(symbol), bundle));
        drawn.push_back(placed);
        ++added;
    }
    map.SetNetMapSize(size);
    map.InvalidateFinder();
    // A device drawn anew is linked to whatever else of its neighbours the
    // page shows, so the page stays as the topology links it.
    for (const canvas::CCompDevice* symbol : drawn)
        for (const NeighbourEntry& n : ListNeighbours(map, topo, symbol->GetDevNmgrID())) {
            canvas::CCompDevice* shown = n.onMap ? map.GetMapCompFinder().FindDevice(n.name) : nullptr;
            if (shown && std::find(linked.begin(), linked.end(), shown) == linked.end())
                linked.push_back(shown);
        }
    added += AutoLinkDevices(map, linked, topo, linkWidth, bundle, bothLayers);
    return added;
}

// Whether a link of that layer reaches the neighbours of the kind.
bool KindTakesLink(const canvas::CNetMap& map, NeighbourKind kind, LinkEntry::Kind link) {
    switch (kind) {
    case NeighbourKind::Ip:
        return link == LinkEntry::Kind::L3;
    case NeighbourKind::Layer2:
        return link == LinkEntry::Kind::L2;
    case NeighbourKind::Switch:
    case NeighbourKind::All:
        return true;
    case NeighbourKind::MapLayer:
        break;
    }
    return link == (map.GetNetMapType() == canvas::kMapL2 ? LinkEntry::Kind::L2 : LinkEntry::Kind::L3);
}

} // namespace

int DiagramDevices(canvas::CNetMap& map, const GlobalDevstock& topo, const std::vector<std::string>& names,
                   int linkWidth, canvas::CXCmdMultiple& bundle) {
    std::list<canvas::CCompBase*> drawn, placed;
    int added = 0;
    const int size = canvas::MapRenderer::kSymbolSize;
    for (const std::string& name : names) {
        if (canvas::CCompDevice* shown = map.GetMapCompFinder().FindDevice(name)) {
            if (std::find(drawn.begin(), drawn.end(), shown) == drawn.end())
                drawn.push_back(shown);
            continue;
        }
        const TopoDevice known = topo.FindDevice(name);
        if (!known.isValid())
            continue;
        auto symbol = SymbolFor(known.name, known.getMainType());
        // A first place in rows; the layout below gives the real one.
        symbol->SetRect(QRect(40 + (added % 10) * 120, 60 + (added / 10) * 100, size, size));
        drawn.push_back(canvas::AddComponentAsStep(map, std::move(symbol), bundle));
        placed.push_back(drawn.back());
        map.InvalidateFinder();
        ++added;
    }
    added += AutoLinkDevices(map, drawn, topo, linkWidth, bundle);
    added += AutoLinkNewDevices(map, placed, topo, linkWidth, bundle);
    // The devices the page showed stay where they are (their moves would not
    // be undone): only the new ones are laid out, beside them.
    std::size_t shown = 0;
    for (const auto& c : map.GetComponentList())
        shown += !c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice ? 1 : 0;
    if (!placed.empty() && shown > placed.size()) {
        std::vector<canvas::CCompDevice*> fresh;
        for (canvas::CCompBase* c : placed)
            fresh.push_back(static_cast<canvas::CCompDevice*>(c));
        AutoLayoutNewDevices(map, fresh);
    } else if (added > 0) {
        AutoLayoutMap(map);
    }
    return added;
}

std::vector<NeighbourEntry> ListNeighbours(const canvas::CNetMap& map, const GlobalDevstock& topo,
                                           const std::string& device, NeighbourKind kind) {
    std::vector<NeighbourEntry> out;
    for (const LinkEntry& link : topo.GetLinks()) {
        if (!KindTakesLink(map, kind, link.kind))
            continue;
        const bool first = StlHelper::iequals(link.device1, device);
        if (!first && !StlHelper::iequals(link.device2, device))
            continue;
        const std::string& other = first ? link.device2 : link.device1;
        if (StlHelper::iequals(other, device))
            continue;
        if (kind == NeighbourKind::Switch && !topo.FindDevice(other).isSwitch())
            continue;
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const NeighbourEntry& e) { return StlHelper::iequals(e.name, other); });
        if (it == out.end()) {
            NeighbourEntry entry;
            entry.name = other;
            entry.mainType = topo.GetDeviceMainType(other);
            entry.onMap = map.GetMapCompFinder().FindDevice(other) != nullptr;
            out.push_back(std::move(entry));
            it = out.end() - 1;
        }
        AppendPort(it->localPort, first ? link.interface1 : link.interface2);
        AppendPort(it->remotePort, first ? link.interface2 : link.interface1);
    }
    return out;
}

int AddNeighbours(canvas::CNetMap& map, canvas::CCompDevice& device, const GlobalDevstock& topo,
                  const std::vector<std::string>& names, int linkWidth, canvas::CXCmdMultiple& bundle,
                  NeighbourKind kind) {
    const bool bothLayers = kind == NeighbourKind::Switch || kind == NeighbourKind::All;
    return DrawAround(map, device.GetRect(), ListNeighbours(map, topo, device.GetDevNmgrID(), kind), names,
                      {&device}, topo, linkWidth, bundle, bothLayers);
}

std::vector<NeighbourEntry> ListSiteNeighbours(const canvas::CNetMap& map, const GlobalDevstock& topo,
                                               const std::vector<std::string>& siteDevices) {
    std::vector<NeighbourEntry> out;
    for (const std::string& device : siteDevices)
        for (NeighbourEntry& n : ListNeighbours(map, topo, device)) {
            if (Named(siteDevices, n.name))
                continue;
            auto it = std::find_if(out.begin(), out.end(), [&](const NeighbourEntry& e) {
                return StlHelper::iequals(e.name, n.name);
            });
            if (it == out.end()) {
                n.via = device;
                out.push_back(std::move(n));
                continue;
            }
            AppendPort(it->via, device);
            for (const std::string* ports : {&n.localPort, &n.remotePort})
                for (const std::string& port : SplitList(*ports))
                    AppendPort(ports == &n.localPort ? it->localPort : it->remotePort, port);
        }
    return out;
}

int AddSiteNeighbours(canvas::CNetMap& map, const canvas::CCompBase& site, const GlobalDevstock& topo,
                      const std::vector<std::string>& siteDevices, const std::vector<std::string>& names,
                      int linkWidth, canvas::CXCmdMultiple& bundle) {
    const std::vector<NeighbourEntry> neighbours = ListSiteNeighbours(map, topo, siteDevices);
    // The site's devices that face the named neighbours are linked to them.
    std::list<canvas::CCompBase*> facing;
    for (const NeighbourEntry& n : neighbours)
        if (names.empty() || Named(names, n.name))
            for (const std::string& device : SplitList(n.via))
                if (canvas::CCompDevice* symbol = map.GetMapCompFinder().FindDevice(device);
                    symbol && std::find(facing.begin(), facing.end(), symbol) == facing.end())
                    facing.push_back(symbol);
    return DrawAround(map, site.GetRect(), neighbours, names, std::move(facing), topo, linkWidth, bundle);
}

} // namespace chartroom
