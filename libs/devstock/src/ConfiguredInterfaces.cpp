// Configured interfaces into the topology.
#include "devstock/ConfiguredInterfaces.h"

#include "netprims/InterfaceTypeCfg.h"

// A bandwidth of 0 in the configuration means none was set; the interface type's usual value,
// looked up by the name, then takes its place.
TopoInterface ConfiguredInterface(const std::string& device, const ConfigInterface& ci) {
    TopoInterface ti;
    ti.deviceName = device;
    ti.name = ci.name;
    ti.description = ci.description;
    ti.ip = ci.ip;
    ti.secondaryIps = ci.secondaryIps;
    ti.mac = ci.mac;
    ti.shutdown = ci.shutdown;
    ti.bandwidthKbps =
        ci.bandwidthKbps ? ci.bandwidthKbps : InterfaceTypeCfg::Instance().getBandwidth(ci.name);
    return ti;
}

// An interface without a switchport mode is no switch port: the result is false and sp keeps what
// it held.
bool ConfiguredSwitchPort(const std::string& device, const ConfigInterface& ci, SwitchPort& sp) {
    if (ci.switchportMode.empty())
        return false;
    // Starting from a fresh port clears what a reused sp carried over, such as connectsEndHost,
    // which the configuration does not set.
    sp = SwitchPort{};
    sp.deviceName = device;
    sp.name = ci.name;
    sp.mode = ci.switchportMode;
    sp.accessVlan = ci.accessVlan;
    sp.trunkVlans = ci.trunkVlans;
    sp.duplex = ci.duplex;
    sp.channelGroup = ci.channelGroup;
    return true;
}

// The device must already be in the topology, since AddInterface and AddSwitchPort refuse an
// unknown one and their results are not looked at here.
void AddConfiguredInterfaces(GlobalDevstock& topo, const std::string& device, const DeviceConfig& config) {
    for (const ConfigInterface& ci : config.interfaces) {
        topo.AddInterface(ConfiguredInterface(device, ci));
        SwitchPort sp;
        if (ConfiguredSwitchPort(device, ci, sp))
            topo.AddSwitchPort(sp);
    }
}
