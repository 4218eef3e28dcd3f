// The layer-2 facts of the workspace that the switch-port, layer-2 and
// end-system tables of a document list.
#include "netdoc/DocLayer2Records.h"

#include "chartroom/ConfigBlocks.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "docpanel/BlockParams.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace netdoc {

// Works in two passes: the first gathers who owns which MAC address from all devices, the second
// joins that with each device's MAC table. The passes cannot be merged, as an ARP entry of one
// device may identify a system learnt on another.
std::vector<OneIpRecord> LearnedSystems(const GlobalDevstock& topo) {
    // MAC address to the interface that has it: configured MACs first, then
    // the MACs the ARP tables give for the devices' addresses.
    std::map<MacAddress, TopoInterface> byMac;
    std::map<MacAddress, IpAddress> ipByMac;
    for (const TopoDevice& device : topo.GetDevices())
        for (const TopoInterface& iface : topo.GetInterfaces(device.name))
            if (!iface.mac.isNull())
                byMac.emplace(iface.mac, iface);
    const Layer2Tables& kept = topo.GetLayer2Tables();
    const std::vector<std::string> keptDevices = kept.Devices();
    for (const std::string& name : keptDevices) {
        const DeviceLayer2Tables* tables = kept.Find(name);
        for (const ArpEntry& arp : tables->arp) {
            if (arp.mac.isNull())
                continue;
            // emplace keeps the first address seen for a MAC. The count test below likewise leaves
            // an interface found earlier, such as one with a configured MAC, in place over what
            // this ARP entry suggests.
            ipByMac.emplace(arp.mac, arp.ip);
            if (byMac.count(arp.mac))
                continue;
            std::vector<std::pair<TopoDevice, TopoInterface>> owners;
            topo.FindDevicesByIp(owners, arp.ip.textForm());
            if (!owners.empty())
                byMac.emplace(arp.mac, owners.front().second);
        }
    }
    // Being a set, it lists records that compare equal once and hands them back sorted by the
    // ordering of OneIpRecord.
    std::set<OneIpRecord> records;
    for (const std::string& name : keptDevices) {
        for (const MacEntry& entry : kept.Find(name)->mac) {
            const auto system = byMac.find(entry.mac);
            if (system == byMac.end())
                continue;
            const SwitchPort port = topo.FindSwitchPort(name, entry.port);
            // Only access ports are kept, since a trunk also learns the addresses of systems
            // attached to other switches. The last test drops a switch's own address found in its
            // own table.
            if (!port.isValid() || port.mode != "access" ||
                StlHelper::iequals(system->second.deviceName, port.deviceName))
                continue;
            OneIpRecord record;
            record.switchName = port.deviceName;
            record.port = port.name;
            record.device = system->second.deviceName;
            record.iface = system->second.name;
            const auto learnt = ipByMac.find(entry.mac);
            // The interface's own address goes first, without its mask; the ARP address stands in
            // only when the interface has none.
            record.ip = !system->second.ip.isNull() ? system->second.ip.unmaskedAddress().textForm()
                        : learnt != ipByMac.end()   ? learnt->second.textForm()
                                                    : std::string();
            record.mac = entry.mac.TextForm();
            record.deviceType = topo.GetDeviceType(record.device);
            records.insert(std::move(record));
        }
    }
    return {records.begin(), records.end()};
}

// Puts the asked device at the near end whichever way the link is stored: a link from SW1 Gi0/1 to
// SW2 Gi0/2, asked for SW2, gives SW2, Gi0/2, SW1, Gi0/1. An empty port takes all layer-2 links of
// the device.
std::vector<Layer2Connection> Layer2ConnectionsOf(const GlobalDevstock& topo, const std::string& device,
                                                  const std::string& port) {
    const InterfaceTypeCfg& cfg = InterfaceTypeCfg::Instance();
    std::vector<Layer2Connection> out;
    for (const LinkEntry& link : topo.GetLinks()) {
        if (link.kind != LinkEntry::Kind::L2)
            continue;
        const bool first = StlHelper::iequals(link.device1, device);
        const bool second = !first && StlHelper::iequals(link.device2, device);
        if (!first && !second)
            continue;
        Layer2Connection c =
            first ? Layer2Connection{link.device1, link.interface1, link.device2, link.interface2}
                  : Layer2Connection{link.device2, link.interface2, link.device1, link.interface1};
        if (port.empty() || cfg.sameInterface(c.port, port))
            out.push_back(std::move(c));
    }
    return out;
}

namespace {

// "Port-channel1" for a member of channel group 1; empty outside a channel.
std::string ChannelGroupName(const SwitchPort& port) {
    return port.channelGroup > 0 ? "Port-channel" + std::to_string(port.channelGroup) : std::string();
}

// The channel number a port-channel's name carries, 0 when none.
int ChannelNumber(const std::string& name) {
    // Walks back over the trailing digits: for "Port-channel12" it stops at index 12 and converts
    // "12". A name without trailing digits returns 0 and never reaches stoi, which throws on an
    // empty string.
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    return digits < name.size() ? std::stoi(name.substr(digits)) : 0;
}

} // namespace

std::string PortNeighbours(const GlobalDevstock& topo, const SwitchPort& port) {
    std::vector<Layer2Connection> connections = Layer2ConnectionsOf(topo, port.deviceName, port.name);
    // A channel without a link of its own borrows that of a member. For Port-channel1 with member
    // Gi0/1 linked to a valid port of SW2 in channel group 3, the text becomes
    // "SW2:Port-channel3".
    if (connections.empty() && port.isChannelPort() && port.channelGroup == 0) {
        const int channel = ChannelNumber(port.name);
        for (const SwitchPort& member : topo.GetSwitchPorts(port.deviceName)) {
            // Channel 0 must match nothing, or ports outside any channel, whose group is 0, would
            // pass as members.
            if (channel == 0 || member.channelGroup != channel || member.name == port.name)
                continue;
            const std::vector<Layer2Connection> found =
                Layer2ConnectionsOf(topo, port.deviceName, member.name);
            if (found.empty())
                continue;
            const SwitchPort far = topo.FindSwitchPort(found.front().farDevice, found.front().farPort);
            if (far.isValid()) {
                Layer2Connection c = found.front();
                c.port = port.name;
                // Empty when the far port is in no channel, in which case just the device name is
                // printed.
                c.farPort = ChannelGroupName(far);
                connections.push_back(std::move(c));
            }
            break;
        }
    }
    std::string text;
    for (const Layer2Connection& c : connections) {
        if (!text.empty())
            text += "\n";
        text += c.farDevice;
        if (!c.farPort.empty())
            text += ":" + c.farPort;
    }
    return text;
}

// Scans for the port's interface section and lets the lines there override the defaults set first;
// a later line wins over an earlier one. A port that is not in trunk mode gets a
// default-constructed TrunkSettings.
TrunkSettings TrunkSettingsOf(const std::string& config, const SwitchPort& port) {
    TrunkSettings settings;
    if (port.mode != "trunk")
        return settings;
    settings.encapsulation = "802.1Q";
    settings.nativeVlan = "1";
    const InterfaceTypeCfg& cfg = InterfaceTypeCfg::Instance();
    bool inPort = false;
    for (const std::string& raw : StlHelper::split(config, '\n')) {
        const std::string line = StlHelper::trim(raw);
        // An unindented line starts a new section, so it either opens the port's own or closes it.
        // The test looks at raw because line has already lost its indentation. An empty line
        // changes nothing.
        if (!raw.empty() && !std::isspace(static_cast<unsigned char>(raw[0]))) {
            inPort = StlHelper::istartsWith(line, "interface ") &&
                     cfg.sameInterface(StlHelper::trim(line.substr(10)), port.name);
            continue;
        }
        if (!inPort)
            continue;
        if (StlHelper::istartsWith(line, "switchport trunk encapsulation ")) {
            // 31 is the length of the matched text with its final space, as 29 and 10 are for the
            // other two matches; change text and number together. Any word but isl and negotiate
            // is shown as 802.1Q.
            const std::string kind = StlHelper::toLower(StlHelper::trim(line.substr(31)));
            settings.encapsulation = kind == "isl" ? "ISL" : kind == "negotiate" ? "Negotiate" : "802.1Q";
        } else if (StlHelper::istartsWith(line, "switchport trunk native vlan ")) {
            settings.nativeVlan = StlHelper::trim(line.substr(29));
        }
    }
    return settings;
}

namespace {

// The spanning-tree entries of the port, with the VLAN of each.
std::vector<std::pair<int, StpPort>> StpEntriesOf(const GlobalDevstock& topo, const SwitchPort& port) {
    std::vector<std::pair<int, StpPort>> out;
    const DeviceLayer2Tables* tables = topo.GetLayer2Tables().Find(port.deviceName);
    if (!tables)
        return out;
    const InterfaceTypeCfg& cfg = InterfaceTypeCfg::Instance();
    for (const StpVlan& vlan : tables->stp)
        for (const StpPort& entry : vlan.ports)
            if (cfg.sameInterface(entry.interfaceName, port.name))
                out.emplace_back(vlan.vlan, entry);
    return out;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ",") + part;
    return text;
}

} // namespace

// A speed set in the configuration is returned as written; otherwise the bandwidth is turned from
// kbit/s into Mbit/s, and a value below 1000 gives an empty text.
std::string SwitchPortSpeed(const chartroom::ConfigInterface* config, const TopoInterface& iface) {
    if (config && !config->speed.empty())
        return config->speed;
    const int64_t kbps = iface.bandwidthKbps;
    if (kbps < 1000)
        return {};
    std::string text = std::to_string(kbps / 1000);
    if (const int64_t rest = kbps % 1000) {
        // Adding 1000 keeps the leading zeros of the fraction: 1050 kbit/s leaves a rest of 50,
        // "1050" without its first digit is "050", and the loop shortens it to "05", giving
        // "1.05". The loop ends because rest is not zero.
        std::string fraction = std::to_string(1000 + rest).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text;
}

// Only the encapsulation, native VLAN and speed columns read config; the others draw on port or
// topo, and an unknown column gives an empty text.
std::string SwitchPortColumnText(const GlobalDevstock& topo, const SwitchPort& port, int column,
                                 const std::string& config) {
    switch (column) {
    case docpanel::kColPortNeighbours:
        return PortNeighbours(topo, port);
    case docpanel::kColPortMode:
        return port.mode;
    case docpanel::kColPortTrunkEncap:
        return TrunkSettingsOf(config, port).encapsulation;
    case docpanel::kColPortNativeVlan:
        return TrunkSettingsOf(config, port).nativeVlan;
    case docpanel::kColPortPermitVlan:
        return port.getVlansString();
    case docpanel::kColPortDuplex:
        return port.getStrDuplex();
    case docpanel::kColPortSpeed: {
        const chartroom::ConfigBlocks blocks = chartroom::ConfigBlocks::Parse(config);
        return SwitchPortSpeed(blocks.FindInterface(port.name),
                               topo.GetInterface(port.deviceName, port.name));
    }
    case docpanel::kColPortStpBlocking: {
        std::vector<std::string> vlans;
        for (const auto& [vlan, entry] : StpEntriesOf(topo, port))
            if (StlHelper::iequals(entry.state, "BLK"))
                vlans.push_back(std::to_string(vlan));
        return Joined(vlans);
    }
    case docpanel::kColPortStpRole: {
        std::vector<std::string> roles;
        // The port can have the same role in several VLANs, so each role is listed once, in the
        // order first met.
        for (const auto& [vlan, entry] : StpEntriesOf(topo, port))
            if (std::find(roles.begin(), roles.end(), entry.role) == roles.end())
                roles.push_back(entry.role);
        return Joined(roles);
    }
    default:
        return {};
    }
}

} // namespace netdoc
