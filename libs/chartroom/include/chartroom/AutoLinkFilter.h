// Filters handed to the base view's automatic linking: they restrict which
// links of the workspace topology are drawn between the devices picked.
//
// How the linking reads a filter (chartroom/MapAutoLink.h):
//   - no filter: every topology link between two picked devices is drawn;
//   - GetKind() 0: a link is drawn when AcceptDevice holds for both ends and
//     AcceptInterface holds for both (device, interface, address) ends;
//   - GetKind() 1 (sites): nothing is drawn through interfaces at all; the
//     sites and devices are linked by their caller (site to parent site);
//     GetOption() 1 lets the linking still draw a LAN a picked device reaches,
//     0 draws nothing;
//   - GetKind() 2 (link groups): only links whose two ends are accepted by
//     AcceptInterface are drawn; GetOption() 1 also draws a link with one end
//     at a LAN or WAN when its device end is accepted, 0 needs both ends.
#pragma once

#include "netprims/IpAddress.h"

#include <compare>
#include <set>
#include <string>

struct LinkEntry;
class GlobalDevstock;

// One end of a link: the device, its interface, and the interface's address
// (null when the end names no address). A link group's two-ended LinkEntry
// gives two of these (see LinkEndsOf).
struct LinkEndEntry {
    std::string device;
    std::string interface;
    IpLocation location;
    auto operator<=>(const LinkEndEntry&) const = default;
    bool operator==(const LinkEndEntry&) const = default;
};

// The interface's own address in the link's subnet (primary or secondary,
// else its primary); null when the end names no interface or the topology
// (when given) knows none.
IpLocation LinkEndAddress(const GlobalDevstock* topo, const std::string& device, const std::string& iface,
                          const NetAddress& subnet);

// The two ends of a stored link, each with the address its interface has in
// the topology (null when the topology knows none, or no topology is given).
void LinkEndsOf(const LinkEntry& link, const GlobalDevstock* topo, std::set<LinkEndEntry>& out);

class AutoLinkFilter {
public:
    virtual bool AcceptInterface(const std::string& device, const std::string& interface,
                                 const IpLocation& location) = 0;
    virtual bool AcceptDevice(const std::string& device) = 0;
    virtual int GetKind() { return 0; }
    virtual int GetOption() { return 1; }

protected:
    // Not deleted through the interface: each filter is destroyed as the
    // class that created it.
    ~AutoLinkFilter() = default;
};

// Site diagrams: link nothing through interfaces; LANs still drawn.
class AutoLinkSiteFilter final : public AutoLinkFilter {
public:
    bool AcceptInterface(const std::string&, const std::string&, const IpLocation&) override { return false; }
    bool AcceptDevice(const std::string&) override { return false; }
    int GetKind() override { return 1; }
    int GetOption() override { return 1; }
};

// The overview site map: link nothing at all; sites are joined to their
// parent sites by the caller.
class AutoLinkSiteFilter2 final : public AutoLinkFilter {
public:
    bool AcceptInterface(const std::string&, const std::string&, const IpLocation&) override { return false; }
    bool AcceptDevice(const std::string&) override { return false; }
    int GetKind() override { return 1; }
    int GetOption() override { return 0; }
};

// Link groups: only through the listed interface ends.
class AutoLinkGroupFilter final : public AutoLinkFilter {
public:
    // True when an entry has the device and interface names (exact, case
    // sensitive) and the location is null or the entry's own.
    bool AcceptInterface(const std::string& device, const std::string& interface,
                         const IpLocation& location) override;
    // True when some entry is on the device, whatever its interface.
    bool AcceptDevice(const std::string& device) override;
    int GetKind() override { return 2; }
    int GetOption() override { return 1; }

    std::set<LinkEndEntry>& Entries() { return m_entries; }
    const std::set<LinkEndEntry>& Entries() const { return m_entries; }
    void Add(const LinkEndEntry& entry) { m_entries.insert(entry); }

private:
    std::set<LinkEndEntry> m_entries;
};

// The linking asks a filter with the address each end has in the link's
// subnet. An end without an address names its interface whatever its
// address: it joins the filter as it is and once with each address the
// topology gives the interface (primary and secondary).
void AddFilterEnd(AutoLinkGroupFilter& filter, const GlobalDevstock& topo, const LinkEndEntry& end);
