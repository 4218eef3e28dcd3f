// Small questions about links that several windows ask of the topology.
#pragma once

#include "devstock/GlobalDevstock.h"

#include <string>
#include <vector>

namespace DeviceUtility {
// Links with one end on the device; returns the count appended.
size_t GetLinkEntriesInDevice(const GlobalDevstock& topo, const std::string& device,
                              std::vector<LinkEntry>& out);
size_t GetLinkEntriesInInterface(const GlobalDevstock& topo, const std::string& device,
                                 const std::string& iface, std::vector<LinkEntry>& out);
} // namespace DeviceUtility
