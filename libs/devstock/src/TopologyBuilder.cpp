// Link derivation: shared subnets give layer-3 links and LANs, CDP tables and
// learned MAC addresses layer-2 links.
#include "devstock/TopologyBuilder.h"

#include "corelib/DeviceType.h"
#include "corelib/StrFormat.h"
#include "devstock/DeviceUtility.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <map>
#include <set>

namespace TopologyBuilder {

Layer3 layer3Links(const GlobalDevstock& topo) {
    // The addressed interfaces of network devices by subnet, one per device
    // (a device with two addresses in one subnet sits on it once).
    std::map<NetAddress, std::vector<TopoInterface>> bySubnet;
    for (const auto& dev : topo.GetDevices()) {
        if (!DeviceType::IsNetworkDevice(dev.subType)) {
            continue;
        }
        for (const auto& i : topo.GetInterfaces(dev.name)) {
            if (i.shutdown) {
                continue;
            }
            auto add = [&](const IpLocation& loc) {
                if (loc.isNull() || !loc.has_ip_mask()) {
                    return;
                }
                auto& members = bySubnet[NetAddress(loc)];
                if (std::none_of(members.begin(), members.end(),
                                 [&](const TopoInterface& m) { return m.deviceName == i.deviceName; })) {
                    members.push_back(i);
                }
            };
            add(i.ip);
            for (const auto& s : i.secondaryIps) {
                add(s);
            }
        }
    }
    Layer3 out;
    for (const auto& [subnet, ifs] : bySubnet) {
        if (ifs.size() == 2) {
            out.links.push_back({LinkEntry::Kind::L3, ifs[0].deviceName, ifs[0].name, ifs[1].deviceName,
                                 ifs[1].name, subnet});
        } else if (ifs.size() > 2) {
            // A shared segment: N members give N links to the LAN, not N(N-1)/2 between them.
            const std::string lan = subnet.textForm();
            if (topo.HasDevice(lan) && !isDerivedLan(topo.FindDevice(lan))) {
                continue; // a real device of that name; leave the segment undrawn rather than merge them
            }
            out.lans.push_back(TopoDevice{lan, DeviceType::lan_segment, DeviceType::lan_segment});
            for (const auto& i : ifs) {
                out.links.push_back({LinkEntry::Kind::L3, i.deviceName, i.name, lan, {}, subnet});
            }
        }
    }
    return out;
}

bool isDerivedLan(const TopoDevice& device) {
    return device.mainType == DeviceType::lan_segment && NetAddress::parse(device.name).has_value();
}

std::vector<LinkEntry> layer2Links(const GlobalDevstock& topo,
                                   const std::map<std::string, std::vector<CdpNeighbor>>& cdpByDevice) {
    const auto& cfg = InterfaceTypeCfg::Instance();
    std::vector<LinkEntry> out;
    // Both ends announce a link: it is kept once, whichever end told first.
    // The ends are keyed by device and full interface name without regard to case.
    std::set<std::pair<std::string, std::string>> seen;
    const auto end = [](const std::string& device, const std::string& iface) {
        return StlHelper::toUpper(device) + '\n' + StlHelper::toUpper(iface);
    };
    for (const auto& [device, neighbors] : cdpByDevice) {
        const TopoDevice self = topo.FindDevice(device);
        if (!self.isValid()) {
            continue;
        }
        for (const auto& n : neighbors) {
            TopoDevice peer = topo.FindDevice(n.deviceId);
            // A device with "ip domain-name" announces "R1.example.net".
            if (const auto dot = n.deviceId.find('.');
                !peer.isValid() && dot != std::string::npos && dot > 0 && !IpAddress::parse(n.deviceId)) {
                peer = topo.FindDevice(n.deviceId.substr(0, dot));
            }
            if (!peer.isValid()) {
                continue;
            }
            LinkEntry l{LinkEntry::Kind::L2,
                        self.name,
                        cfg.getFullIfNameFromBkn(n.localInterface),
                        peer.name,
                        cfg.getFullIfNameFromBkn(n.remoteInterface),
                        {}};
            std::string a = end(l.device1, l.interface1), b = end(l.device2, l.interface2);
            if (b < a)
                std::swap(a, b);
            if (seen.emplace(std::move(a), std::move(b)).second) {
                out.push_back(l);
            }
        }
    }
    return out;
}

std::vector<LinkEntry> endHostLinks(const GlobalDevstock& topo, const DeviceTables& tables) {
    const auto& cfg = InterfaceTypeCfg::Instance();
    // MAC address to end-system interface: configured MACs first, then the
    // MACs the ARP tables give for end systems' addresses.
    std::map<MacAddress, TopoInterface> hostByMac;
    for (const TopoDevice& host : topo.GetEndHosts()) {
        for (const TopoInterface& i : topo.GetInterfaces(host.name)) {
            if (!i.mac.isNull()) {
                hostByMac.emplace(i.mac, i);
            }
        }
    }
    for (const auto& [device, entries] : tables.arp) {
        for (const ArpEntry& a : entries) {
            if (a.mac.isNull() || hostByMac.count(a.mac)) {
                continue;
            }
            std::vector<std::pair<TopoDevice, TopoInterface>> owners;
            topo.FindDevicesByIp(owners, a.ip.textForm());
            for (const auto& [owner, iface] : owners) {
                if (DeviceType::IsEndSystemDevice(owner.subType)) {
                    hostByMac.emplace(a.mac, iface);
                    break;
                }
            }
        }
    }
    std::vector<LinkEntry> out;
    std::set<std::string> seen; // a MAC in several VLANs of one port links once
    for (const auto& [device, entries] : tables.mac) {
        for (const auto& e : entries) {
            const auto host = hostByMac.find(e.mac);
            if (host == hostByMac.end()) {
                continue;
            }
            const SwitchPort port = topo.FindSwitchPort(device, e.port);
            if (!port.isValid() || port.mode != "access") {
                continue;
            }
            LinkEntry l{LinkEntry::Kind::L2,     port.deviceName,   cfg.getFullIfNameFromBkn(e.port),
                        host->second.deviceName, host->second.name, {}};
            if (seen.insert(l.device1 + '\n' + l.interface1 + '\n' + l.device2 + '\n' + l.interface2)
                    .second) {
                out.push_back(std::move(l));
            }
        }
    }
    return out;
}

DeviceTables tablesOf(const Layer2Tables& kept) {
    DeviceTables out;
    for (const std::string& name : kept.Devices()) {
        const DeviceLayer2Tables* t = kept.Find(name);
        if (t->hasCdp)
            out.cdp[name] = t->cdp;
        if (t->hasMac)
            out.mac[name] = t->mac;
        if (t->hasArp)
            out.arp[name] = t->arp;
    }
    return out;
}

std::vector<std::string> learnedEndSystems(const GlobalDevstock& topo,
                                           const std::vector<std::string>& switches) {
    const Layer2Tables& kept = topo.GetLayer2Tables();
    // Every kept ARP table, and the MAC tables of the named switches only.
    DeviceTables tables;
    for (const std::string& name : kept.Devices())
        if (const DeviceLayer2Tables* t = kept.Find(name); t->hasArp)
            tables.arp[name] = t->arp;
    for (const std::string& name : switches)
        if (const DeviceLayer2Tables* t = kept.Find(name); t && t->hasMac)
            tables.mac[name] = t->mac;
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const LinkEntry& l : endHostLinks(topo, tables))
        if (seen.insert(l.device2).second)
            out.push_back(l.device2);
    return out;
}

void addDerivedLinks(GlobalDevstock& topo, const DeviceTables& tables) {
    // LANs of an earlier build go; the segments are derived afresh.
    topo.DeleteDevicesWhere(isDerivedLan);
    const Layer3 l3 = layer3Links(topo);
    for (const auto& lan : l3.lans)
        topo.AddDevice(lan);
    for (const auto& l : l3.links)
        topo.AddLink(l);
    for (const auto& l : layer2Links(topo, tables.cdp))
        topo.AddLink(l);
    for (const auto& l : endHostLinks(topo, tables))
        topo.AddLink(l);
}

} // namespace TopologyBuilder

namespace DeviceUtility {

size_t GetLinkEntriesInDevice(const GlobalDevstock& topo, const std::string& device,
                              std::vector<LinkEntry>& out) {
    const size_t before = out.size();
    for (const auto& l : topo.GetLinks()) {
        if (l.touches(device)) {
            out.push_back(l);
        }
    }
    return out.size() - before;
}

size_t GetLinkEntriesInInterface(const GlobalDevstock& topo, const std::string& device,
                                 const std::string& iface, std::vector<LinkEntry>& out) {
    const size_t before = out.size();
    for (const auto& l : topo.GetLinks()) {
        if (l.touches(device, iface)) {
            out.push_back(l);
        }
    }
    return out.size() - before;
}

} // namespace DeviceUtility
