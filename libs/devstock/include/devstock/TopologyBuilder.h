// Derives the links of a topology: layer-3 links from interfaces that share a
// subnet (a multi-access segment becomes a LAN object with one link per
// member), layer-2 links from the CDP tables and from learned MAC addresses.
#pragma once

#include "devstock/GlobalDevstock.h"
#include "netprims/ShowTables.h"

#include <map>
#include <string>
#include <vector>

namespace TopologyBuilder {

// The tables of show output the links are derived from, by device name.
struct DeviceTables {
    std::map<std::string, std::vector<CdpNeighbor>> cdp;
    std::map<std::string, std::vector<MacEntry>> mac;
    std::map<std::string, std::vector<ArpEntry>> arp;
};

// The kept tables of a topology's devices, as the links are derived from them.
DeviceTables tablesOf(const Layer2Tables& kept);

// A subnet where more than two network devices meet is a LAN: a device of
// main type 1007 named by the subnet ("10.1.1.0/24"), linked once to each member.
struct Layer3 {
    std::vector<TopoDevice> lans;
    std::vector<LinkEntry> links;
};
// Primary and secondary addresses both count; shut interfaces and /32s link nothing.
Layer3 layer3Links(const GlobalDevstock& topo);
// True for a LAN object this builder made (derived again on every build).
bool isDerivedLan(const TopoDevice& device);

// Layer-2 links from CDP: one per neighbour pair, each reported once.
// Neighbours the topology does not hold are left out.
std::vector<LinkEntry> layer2Links(const GlobalDevstock& topo,
                                   const std::map<std::string, std::vector<CdpNeighbor>>& cdpByDevice);
// Layer-2 links from switches to the end systems whose MAC address they
// learned on an access port (not on a trunk, where every MAC shows up). An
// end system's MAC is its configured one, or the one any ARP table gives
// for one of its addresses.
std::vector<LinkEntry> endHostLinks(const GlobalDevstock& topo, const DeviceTables& tables);
// The end systems that the named switches' kept MAC tables learned on their
// access ports (found through the end systems' own MACs and every kept ARP
// table), each once, in the order of the switches' tables.
std::vector<std::string> learnedEndSystems(const GlobalDevstock& topo,
                                           const std::vector<std::string>& switches);
// Adds the LANs and all kinds of links to the topology.
void addDerivedLinks(GlobalDevstock& topo, const DeviceTables& tables);

} // namespace TopologyBuilder
