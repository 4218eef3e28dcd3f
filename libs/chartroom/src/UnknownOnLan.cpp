// Finding the unknown addresses of a LAN in the workspace's ARP tables and
// drawing them onto a map.
#include "chartroom/UnknownOnLan.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/NetMapHelper.h"
#include "canvas/XCommands.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>

namespace chartroom {

namespace {
// The arcs below the symbol the new devices are placed on, and the free
// spot's spacing when a place is taken.
constexpr double kRingRadius = 110, kArcStep = 70;
constexpr size_t kPerArc = 7;
constexpr int kSpaceX = 50, kSpaceY = 10;

// A LAN's symbol is named by its subnet, "10.1.1.0/24".
std::optional<NetAddress> LanOfName(const std::string& name) {
    const std::optional<NetAddress> lan = NetAddress::parse(name);
    if (!lan || name.find('/') == std::string::npos || lan->maskLength() >= 32)
        return std::nullopt;
    return lan;
}
} // namespace

// A symbol named by a subnet stands for that one LAN. Any other symbol is looked up as a device,
// and its LANs are read from its interfaces; the set keeps a subnet once when two interfaces share
// it.
std::vector<NetAddress> LansOfSymbol(const GlobalDevstock& topo, const canvas::CCompDevice& symbol) {
    const std::string name = symbol.GetDevNmgrID();
    if (const std::optional<NetAddress> lan = LanOfName(name))
        return {*lan};
    std::set<NetAddress> lans;
    const auto addLan = [&lans](const IpLocation& loc) {
        // Without a mask no subnet can be worked out, so such an address adds nothing.
        if (!loc.isNull() && loc.has_ip_mask())
            lans.insert(NetAddress(loc));
    };
    for (const TopoInterface& i : topo.GetInterfaces(name)) {
        if (i.shutdown || i.isLoopback())
            continue;
        addLan(i.ip);
        for (const IpLocation& loc : i.secondaryIps)
            addLan(loc);
    }
    return {lans.begin(), lans.end()};
}

// Walks the ARP tables of the LAN's members and keeps the addresses inside the LAN that belong to
// no known device. The result is sorted by address, since it is read out of a map keyed by it.
std::vector<UnknownOnLan> FindUnknownOnLan(const GlobalDevstock& topo, const NetAddress& lan) {
    std::map<IpAddress, UnknownOnLan> found;
    std::set<std::string> asked;
    for (const LanMember& member : topo.GetLanInfo(lan).members) {
        // A device can be listed more than once as a member, in any letter case; its table is read
        // the first time only.
        if (!asked.insert(StlHelper::toUpper(member.deviceName)).second)
            continue;
        const DeviceLayer2Tables* tables = topo.GetLayer2Tables().Find(member.deviceName);
        if (!tables)
            continue;
        for (const ArpEntry& e : tables->arp) {
            // The first device that reports an address stays as its source; later sightings are
            // skipped.
            if (e.ip.isNull() || !lan.contains(e.ip) || found.count(e.ip) ||
                topo.FindDeviceByIp(e.ip).isValid())
                continue;
            found[e.ip] = UnknownOnLan{lan, e.ip, member.deviceName, e.interfaceName};
        }
    }
    std::vector<UnknownOnLan> out;
    for (auto& [ip, u] : found)
        out.push_back(std::move(u));
    return out;
}

int AddUnknownOnLan(canvas::CNetMap& map, const GlobalDevstock& topo, const canvas::CCompDevice& symbol,
                    const std::vector<UnknownOnLan>& unknown, canvas::CXCmdMultiple& bundle) {
    // Addresses already drawn are filtered out before the arcs are laid out, so they leave no
    // gaps.
    std::vector<const UnknownOnLan*> fresh;
    for (const UnknownOnLan& u : unknown)
        if (!map.GetMapCompFinder().FindDevice(u.address.textForm()))
            fresh.push_back(&u);
    const bool isLan = LanOfName(symbol.GetDevNmgrID()).has_value();
    const QPoint centre = symbol.Center();
    const int size = canvas::MapRenderer::kSymbolSize;
    const InterfaceTypeCfg& ifs = InterfaceTypeCfg::Instance();
    int added = 0;
    for (size_t k = 0; k < fresh.size(); ++k) {
        const UnknownOnLan& u = *fresh[k];
        // On arcs below the symbol, a few to an arc, each arc further out.
        const size_t arc = k / kPerArc, onArc = std::min(kPerArc, fresh.size() - arc * kPerArc);
        // Half pi points straight down because y grows downwards, and the arc's devices are
        // centred on it. With 9 new devices, k = 8 is on arc 1, which holds 2: the offset is 1 -
        // 0.5 steps, so the angle is about 103 degrees and the radius 180.
        const double angle =
            std::numbers::pi / 2 + (static_cast<double>(k % kPerArc) - static_cast<double>(onArc - 1) / 2) *
                                       std::numbers::pi / static_cast<double>(kPerArc);
        const double radius = kRingRadius + static_cast<double>(arc) * kArcStep;
        // Half the symbol size is taken off because the rectangle starts at its top-left corner,
        // while the arc runs through symbol centres.
        const QPoint want(centre.x() + static_cast<int>(std::lround(radius * std::cos(angle))) - size / 2,
                          centre.y() + static_cast<int>(std::lround(radius * std::sin(angle))) - size / 2);
        const QPoint spot = canvas::NetMapHelper::GetAppropriatePos(want, map, kSpaceX, kSpaceY);
        auto device = std::make_unique<canvas::CCompDevice>(canvas::kTypeUnknownDevice);
        device->SetName(u.address.textForm());
        device->SetRect(QRect(spot, QSize(size, size)));
        canvas::AddComponentAsStep(map, std::move(device), bundle);
        ++added;

        // A device's end is its interface on the address's subnet.
        std::string port;
        // A LAN symbol has no interface to name, so its port stays empty, as it does when no
        // interface address matches the subnet.
        if (!isLan)
            for (const TopoInterface& i : topo.GetInterfaces(symbol.GetDevNmgrID()))
                if (!i.ip.isNull() && i.ip.has_ip_mask() && NetAddress(i.ip) == u.lan) {
                    port = ifs.getShortIfName(i.name);
                    break;
                }
        // The link finds its ends by name, so end 1 must use the same text the new device was
        // named with.
        auto link = std::make_unique<canvas::CCompLink>();
        link->SetEnd(0, symbol.GetName(), port);
        link->SetEnd(1, u.address.textForm(), "");
        canvas::AddComponentAsStep(map, std::move(link), bundle);
    }
    return added;
}

} // namespace chartroom
