// Derives the links of a topology: layer-3 links from interfaces that share a
// point-to-point or LAN subnet, layer-2 links from the CDP neighbour tables.
#pragma once

#include "devstock/GlobalDevstock.h"
#include "netprims/ShowTables.h"

#include <map>
#include <string>
#include <vector>

namespace TopologyBuilder {
// Layer-3 links: each pair of network-device interfaces in one subnet.
std::vector<LinkEntry> layer3Links(const GlobalDevstock& topo);
// Layer-2 links from CDP: one per neighbour pair, each reported once.
// Neighbours the topology does not hold are left out.
std::vector<LinkEntry> layer2Links(const GlobalDevstock& topo,
                                   const std::map<std::string, std::vector<CdpNeighbor>>& cdpByDevice);
// Layer-2 links from switches to the end systems whose MAC address they
// learned on an access port (not on a trunk, where every MAC shows up).
std::vector<LinkEntry> endHostLinks(const GlobalDevstock& topo,
                                    const std::map<std::string, std::vector<MacEntry>>& macByDevice);
// Adds all three kinds of links to the topology.
void addDerivedLinks(GlobalDevstock& topo, const std::map<std::string, std::vector<CdpNeighbor>>& cdpByDevice,
                     const std::map<std::string, std::vector<MacEntry>>& macByDevice);
} // namespace TopologyBuilder
