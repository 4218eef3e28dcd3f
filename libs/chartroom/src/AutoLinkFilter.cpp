// The link-group filter and the ends of a stored link.
#include "chartroom/AutoLinkFilter.h"

#include "devstock/GlobalDevstock.h"

IpLocation LinkEndAddress(const GlobalDevstock* topo, const std::string& device, const std::string& iface,
                          const NetAddress& subnet) {
    if (!topo || iface.empty())
        return {};
    const TopoInterface i = topo->GetInterface(device, iface);
    if (!i.isValid())
        return {};
    if (!i.ip.isNull() && NetAddress(i.ip) == subnet)
        return i.ip;
    for (const IpLocation& s : i.secondaryIps)
        if (!s.isNull() && NetAddress(s) == subnet)
            return s;
    // No address lies in the subnet, so the primary one stands in. It may be null, or belong to
    // another subnet.
    return i.ip;
}

// Adds to what out already holds. An end that lacks its device or interface name is left out, so a
// link gives two entries at most.
void LinkEndsOf(const LinkEntry& link, const GlobalDevstock* topo, std::set<LinkEndEntry>& out) {
    if (!link.device1.empty() && !link.interface1.empty())
        out.insert({link.device1, link.interface1,
                    LinkEndAddress(topo, link.device1, link.interface1, link.subnet)});
    if (!link.device2.empty() && !link.interface2.empty())
        out.insert({link.device2, link.interface2,
                    LinkEndAddress(topo, link.device2, link.interface2, link.subnet)});
}

// A null location asks about the interface alone; otherwise one entry must match in all three
// parts. An empty filter accepts nothing.
bool AutoLinkGroupFilter::AcceptInterface(const std::string& device, const std::string& interface,
                                          const IpLocation& location) {
    for (const LinkEndEntry& e : m_entries)
        if (e.device == device && e.interface == interface && (location.isNull() || location == e.location))
            return true;
    return false;
}

bool AutoLinkGroupFilter::AcceptDevice(const std::string& device) {
    for (const LinkEndEntry& e : m_entries)
        if (e.device == device)
            return true;
    return false;
}

// An end stored without a location answers only queries without one, so the interface's primary
// and secondary addresses are added beside it.
void AddFilterEnd(AutoLinkGroupFilter& filter, const GlobalDevstock& topo, const LinkEndEntry& end) {
    filter.Add(end);
    if (!end.location.isNull())
        return;
    const TopoInterface i = topo.GetInterface(end.device, end.interface);
    if (!i.isValid())
        return;
    if (!i.ip.isNull())
        filter.Add({end.device, end.interface, i.ip});
    for (const IpLocation& s : i.secondaryIps)
        if (!s.isNull())
            filter.Add({end.device, end.interface, s});
}
