// What the workspace's layer-2 tables say about a device for a document:
// the systems its switches learned on their access ports (one-IP records),
// the layer-2 connections of a device, and the texts of a switch port's
// columns in a switch-port table.
#pragma once

#include <compare>
#include <string>
#include <vector>

class GlobalDevstock;
class SwitchPort;
class TopoInterface;

namespace chartroom {
struct ConfigInterface;
}

namespace netdoc {

// A system with its address, learned on a switch port.
struct OneIpRecord {
    std::string switchName, port; // where it was learned
    std::string device, iface;    // the system and its interface
    std::string ip, mac;
    int deviceType = 0; // the system's sub type
    auto operator<=>(const OneIpRecord&) const = default;
};

// Every system a switch's kept MAC table learned on an access port (not a
// trunk, where every address shows up), found by the MAC address its
// interface has or that a kept ARP table gives for one of its addresses.
std::vector<OneIpRecord> LearnedSystems(const GlobalDevstock& topo);

// A layer-2 connection seen from one device: its port, the far device and
// the far port.
struct Layer2Connection {
    std::string device, port, farDevice, farPort;
};
// The device's layer-2 links (neighbours and learned end systems), the
// device first; only those on the port when one is given.
std::vector<Layer2Connection> Layer2ConnectionsOf(const GlobalDevstock& topo, const std::string& device,
                                                  const std::string& port = {});

// The layer-2 neighbours of a switch port, one "device:port" line each (the
// device alone without a far port). A port-channel without links of its own
// takes the first of its member ports that has one, as a link between the
// channel and the far port's channel.
std::string PortNeighbours(const GlobalDevstock& topo, const SwitchPort& port);

// The trunk settings of a port as the device's configuration writes them.
struct TrunkSettings {
    std::string encapsulation; // "802.1Q", "ISL", "Negotiate"; the default 802.1Q on a trunk
    std::string nativeVlan;    // "1" on a trunk unless configured
};
TrunkSettings TrunkSettingsOf(const std::string& config, const SwitchPort& port);

// The speed of a switch port as text: the speed its configuration sets
// ("100", "auto"), else the rate the workspace keeps for the port's
// interface in Mbit/s ("1000" for 1000000 Kbit/s), else empty. config is the
// port's interface block (null when the configuration has none).
std::string SwitchPortSpeed(const chartroom::ConfigInterface* config, const TopoInterface& iface);

// The text of one column (docpanel::SwitchPortColumnId) for the port; empty
// for an unknown column. config
// is the device's configuration text (empty when there is none).
std::string SwitchPortColumnText(const GlobalDevstock& topo, const SwitchPort& port, int column,
                                 const std::string& config);

} // namespace netdoc
