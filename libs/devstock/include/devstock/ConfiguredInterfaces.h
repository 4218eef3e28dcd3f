// A device's interfaces and switch ports as its configuration gives them,
// in the topology's records.
#pragma once

#include "devstock/GlobalDevstock.h"
#include "netprims/DeviceConfig.h"

// Every interface of the configuration (with the nominal bandwidth of its
// type when the configuration sets none), and a switch port for each one
// that has a switchport mode.
TopoInterface ConfiguredInterface(const std::string& device, const ConfigInterface& ci);
bool ConfiguredSwitchPort(const std::string& device, const ConfigInterface& ci, SwitchPort& port);

// Adds them all to the device.
void AddConfiguredInterfaces(GlobalDevstock& topo, const std::string& device, const DeviceConfig& config);
