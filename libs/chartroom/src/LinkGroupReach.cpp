// Following a link group's ends through the workspace topology.
#include "chartroom/LinkGroupReach.h"

#include "chartroom/SegmentDrawing.h"

#include "devstock/GlobalDevstock.h"

namespace chartroom {

// A LAN or WAN segment has its network taken from its own name, so a name that does not parse as a
// network gives an empty list. Other devices give every non-null primary and secondary address of
// their interfaces.
std::vector<IpLocation> OwnLocations(const GlobalDevstock& topo, const TopoDevice& device) {
    std::vector<IpLocation> out;
    if (device.isLanOrWan()) {
        if (const auto net = NetAddress::parse(device.name))
            out.emplace_back(net->network(), net->maskLength());
        return out;
    }
    for (const TopoInterface& i : topo.GetInterfaces(device.name)) {
        if (!i.ip.isNull())
            out.push_back(i.ip);
        for (const IpLocation& s : i.secondaryIps)
            if (!s.isNull())
                out.push_back(s);
    }
    return out;
}

// The entry's device is drawn even when its interface is not found in the topology; such an entry
// only adds nothing to the filter or the loopback ports.
LinkGroupReach ReachLinkGroup(const GlobalDevstock& topo, const std::set<LinkEndEntry>& entries, int limit) {
    LinkGroupReach reach;
    std::set<std::string> devices, lans;
    std::set<LinkEndEntry> loopbacks;
    for (const LinkEndEntry& entry : entries) {
        devices.insert(entry.device);
        const TopoInterface iface = topo.GetInterface(entry.device, entry.interface);
        if (!iface.isValid())
            continue;
        // The filter is asked with the topology's own names.
        const LinkEndEntry own{iface.deviceName, iface.name, entry.location};
        if (iface.isLoopback()) {
            loopbacks.insert(own);
            continue;
        }
        bool reached = false;
        for (const std::string& name : topo.GetInterfaceNeighbors(iface, false)) {
            const TopoDevice neighbour = topo.FindDevice(name, false);
            if (!neighbour.isValid())
                continue;
            // With a location given, a neighbour counts if it faces the interface at exactly that
            // location or owns an address in the same net. A null location lets every valid
            // neighbour through.
            if (!entry.location.isNull() && topo.GetFacingLocation(name, iface) != entry.location) {
                bool sameNet = false;
                for (const IpLocation& loc : OwnLocations(topo, neighbour))
                    sameNet = sameNet || loc.inSameNet(entry.location);
                if (!sameNet)
                    continue;
            }
            // Set before the segment test, so an end whose only neighbour is a segment drawn as a
            // link still enters the filter.
            reached = true;
            // A segment the map draws as a plain link needs no symbol of its own.
            if (!neighbour.isLanOrWan())
                devices.insert(neighbour.name);
            else if (!IsSegmentShownAsLink(neighbour.name))
                lans.insert(neighbour.name);
        }
        if (reached)
            AddFilterEnd(reach.filter, topo, own);
    }
    reach.draw.assign(devices.begin(), devices.end());
    // Segments go in all together or not at all: with a limit of 10, nine devices let every
    // segment in, even past ten symbols, while ten devices leave them all out.
    if (static_cast<int>(devices.size()) < limit)
        reach.draw.insert(reach.draw.end(), lans.begin(), lans.end());
    // One port is kept per device: of several loopbacks, the last in the set's order stays.
    for (const LinkEndEntry& l : loopbacks)
        reach.loopbackPorts[l.device] = l.interface;
    return reach;
}

} // namespace chartroom
