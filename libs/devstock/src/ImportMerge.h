// An imported device into the topology: its type, maker and model from the
// configuration and "show version", its interfaces from the configuration
// with what "show interfaces" adds, over what the workspace already knew.
#pragma once

#include "devstock/GlobalDevstock.h"
#include "netprims/DeviceConfig.h"
#include "netprims/DeviceFacts.h"

#include <string>
#include <vector>

namespace importing {

// What the files gave one device, gathered from all of them.
struct GatheredFacts {
    const DeviceConfig* config = nullptr; // the last configuration read
    std::string configText;
    const VersionInfo* version = nullptr; // the last "show version" read
    std::vector<const InterfaceStatus*> interfaces;
};

// The device type of a configuration the workspace did not know: firewall,
// router, layer-3 or LAN switch, from what the configuration and the
// model say.
int DeviceTypeOf(const std::string& configText, const DeviceConfig& config, const VersionInfo* version);

// The maker of a device whose "show version" was not imported, by the
// operating system its configuration shows; empty when unknown.
std::string VendorOf(DeviceOs os);

// Adds the device, configured, to result: known devices keep what the
// files do not say (site, description, interfaces the configuration left out).
void MergeConfigured(const GlobalDevstock& current, const std::string& name, const GatheredFacts& facts,
                     GlobalDevstock& result);

// A known device whose tables (and perhaps version) arrived without a
// configuration: copied with the maker and model the version gives.
void MergeKnown(const GlobalDevstock& current, const TopoDevice& device, const GatheredFacts& facts,
                GlobalDevstock& result);

// Copies a device with its interfaces and ports as it is.
void CopyDevice(const GlobalDevstock& current, const TopoDevice& device, GlobalDevstock& result);

} // namespace importing
