// Configured interfaces into the topology.
#include "devstock/ConfiguredInterfaces.h"

#include "netprims/InterfaceTypeCfg.h"

void AddConfiguredInterfaces(GlobalDevstock& topo, const std::string& device, const DeviceConfig& config) {
    for (const ConfigInterface& ci : config.interfaces) {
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
        topo.AddInterface(ti);
        if (ci.switchportMode.empty())
            continue;
        SwitchPort sp;
        sp.deviceName = device;
        sp.name = ci.name;
        sp.mode = ci.switchportMode;
        sp.accessVlan = ci.accessVlan;
        sp.trunkVlans = ci.trunkVlans;
        sp.duplex = ci.duplex;
        sp.channelGroup = ci.channelGroup;
        topo.AddSwitchPort(sp);
    }
}
