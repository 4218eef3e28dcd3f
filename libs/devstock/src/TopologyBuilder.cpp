// Link derivation: shared subnets give layer-3 links, CDP tables layer-2 links.
#include "devstock/TopologyBuilder.h"

#include "corelib/DeviceType.h"
#include "devstock/DeviceUtility.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <map>

namespace TopologyBuilder {

std::vector<LinkEntry> layer3Links(const GlobalDevstock& topo) {
    // Group the addressed interfaces of network devices by subnet; /32 loopbacks link nothing.
    std::map<NetAddress, std::vector<TopoInterface>> bySubnet;
    for (const auto& dev : topo.GetDevices()) {
        if (!DeviceType::IsNetworkDevice(dev.subType)) {
            continue;
        }
        for (const auto& i : topo.GetInterfaces(dev.name)) {
            if (!i.ip.isNull() && i.ip.has_ip_mask() && !i.shutdown) {
                bySubnet[NetAddress(i.ip)].push_back(i);
            }
        }
    }
    std::vector<LinkEntry> out;
    for (const auto& [subnet, ifs] : bySubnet) {
        for (size_t a = 0; a < ifs.size(); ++a) {
            for (size_t b = a + 1; b < ifs.size(); ++b) {
                if (ifs[a].deviceName == ifs[b].deviceName) {
                    continue;
                }
                out.push_back({LinkEntry::Kind::L3, ifs[a].deviceName, ifs[a].name, ifs[b].deviceName,
                               ifs[b].name, subnet});
            }
        }
    }
    return out;
}

std::vector<LinkEntry> layer2Links(const GlobalDevstock& topo,
                                   const std::map<std::string, std::vector<CdpNeighbor>>& cdpByDevice) {
    const auto& cfg = InterfaceTypeCfg::Instance();
    std::vector<LinkEntry> out;
    auto known = [&](const LinkEntry& l) {
        return std::any_of(out.begin(), out.end(), [&](const LinkEntry& o) {
            return (o.touches(l.device1, l.interface1) && o.touches(l.device2, l.interface2));
        });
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
            if (!known(l)) {
                out.push_back(l);
            }
        }
    }
    return out;
}

std::vector<LinkEntry> endHostLinks(const GlobalDevstock& topo,
                                    const std::map<std::string, std::vector<MacEntry>>& macByDevice) {
    const auto& cfg = InterfaceTypeCfg::Instance();
    std::vector<LinkEntry> out;
    for (const auto& [device, entries] : macByDevice) {
        for (const auto& e : entries) {
            const SwitchPort port = topo.FindSwitchPort(device, e.port);
            if (!port.isValid() || port.mode != "access") {
                continue;
            }
            auto host = topo.FindInterfaceByMac(e.mac);
            if (!host || !DeviceType::IsEndSystemDevice(topo.GetDeviceType(host->deviceName))) {
                continue;
            }
            out.push_back({LinkEntry::Kind::L2,
                           port.deviceName,
                           cfg.getFullIfNameFromBkn(e.port),
                           host->deviceName,
                           host->name,
                           {}});
        }
    }
    return out;
}

void addDerivedLinks(GlobalDevstock& topo, const std::map<std::string, std::vector<CdpNeighbor>>& cdpByDevice,
                     const std::map<std::string, std::vector<MacEntry>>& macByDevice) {
    for (const auto& l : layer3Links(topo))
        topo.AddLink(l);
    for (const auto& l : layer2Links(topo, cdpByDevice))
        topo.AddLink(l);
    for (const auto& l : endHostLinks(topo, macByDevice))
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
