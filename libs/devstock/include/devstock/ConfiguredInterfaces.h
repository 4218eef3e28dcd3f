// A device's interfaces and switch ports as its configuration gives them,
// in the topology's records.
#pragma once

#include "devstock/GlobalDevstock.h"
#include "netprims/DeviceConfig.h"

// Adds every interface of the configuration to the device (with the nominal
// bandwidth of its type when the configuration sets none), and a switch
// port for each one that has a switchport mode.
void AddConfiguredInterfaces(GlobalDevstock& topo, const std::string& device, const DeviceConfig& config);
