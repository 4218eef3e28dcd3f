// Interface facts of a configuration, over its blocks.
#include "netdoc/InterfaceConfigFacts.h"

#include <algorithm>

namespace netdoc {

namespace {

// The match is exact and in lower case. Any other word, an empty one included, gives None, which
// AddOnce then drops, so unknown protocols never enter a list.
RoutingProtocol ProtocolOf(const std::string& word) {
    if (word == "ospf")
        return RoutingProtocol::Ospf;
    if (word == "eigrp")
        return RoutingProtocol::Eigrp;
    if (word == "rip")
        return RoutingProtocol::Rip;
    if (word == "isis")
        return RoutingProtocol::Isis;
    if (word == "bgp")
        return RoutingProtocol::Bgp;
    return RoutingProtocol::None;
}

void AddOnce(std::vector<RoutingProtocol>& list, RoutingProtocol p) {
    if (p != RoutingProtocol::None && std::find(list.begin(), list.end(), p) == list.end())
        list.push_back(p);
}

// MulticastModeText is the reverse of this mapping; kPimNone becomes an empty text there, so an
// unrecognised mode is not shown.
int MulticastModeOf(const std::string& text) {
    if (text == "sparse-mode")
        return kPimSparse;
    if (text == "dense-mode")
        return kPimDense;
    if (text == "sparse-dense-mode")
        return kPimSparseDense;
    return kPimNone;
}

} // namespace

const char* RoutingProtocolName(RoutingProtocol protocol) {
    switch (protocol) {
    case RoutingProtocol::Ospf:
        return "OSPF";
    case RoutingProtocol::Eigrp:
        return "EIGRP";
    case RoutingProtocol::Rip:
        return "RIP";
    case RoutingProtocol::Isis:
        return "ISIS";
    case RoutingProtocol::Bgp:
        return "BGP";
    default:
        return "";
    }
}

std::string MulticastModeText(int mode) {
    switch (mode) {
    case kPimSparse:
        return "sparse-mode";
    case kPimDense:
        return "dense-mode";
    case kPimSparseDense:
        return "sparse-dense-mode";
    default:
        return {};
    }
}

InterfaceConfigFacts InterfaceConfigFacts::Parse(std::string_view config) {
    InterfaceConfigFacts facts;
    facts.m_blocks = chartroom::ConfigBlocks::Parse(config);
    // One Interface is pushed for each block, in block order, with none skipped. Find depends on
    // this: it uses a block's position as the index into m_interfaces.
    for (const chartroom::ConfigInterface& block : facts.m_blocks.Interfaces()) {
        Interface iface{block.name, block.inAcl, block.outAcl, MulticastModeOf(block.pimMode), {}};
        for (const chartroom::ConfigProtocol& p : block.protocols)
            AddOnce(iface.protocols, ProtocolOf(p.protocol));
        facts.m_interfaces.push_back(std::move(iface));
    }
    // Protocols are kept in the order of their router blocks, without process numbers, so two OSPF
    // processes give one entry.
    for (const chartroom::ConfigRouter& router : facts.m_blocks.Routers())
        AddOnce(facts.m_deviceProtocols, ProtocolOf(router.protocol.protocol));
    return facts;
}

const InterfaceConfigFacts::Interface* InterfaceConfigFacts::Find(std::string_view name) const {
    // The block lookup does the name matching. Subtracting the start of the block vector turns the
    // found pointer into an index: the third block gives 2, and so m_interfaces[2]. The returned
    // pointer is good only as long as this object's list is unchanged.
    const chartroom::ConfigInterface* block = m_blocks.FindInterface(name);
    return block ? &m_interfaces[static_cast<size_t>(block - m_blocks.Interfaces().data())] : nullptr;
}

std::vector<RoutingProtocol> InterfaceConfigFacts::InterfaceProtocols(std::string_view name,
                                                                      const IpLocation& ip) const {
    // Two sources are merged: the protocols named in the interface's own block and those of router
    // blocks covering its address. An unknown name with a valid address still gets the second
    // kind, and a null address skips it.
    std::vector<RoutingProtocol> running;
    if (const Interface* i = Find(name))
        running = i->protocols;
    if (!ip.isNull())
        for (const chartroom::ConfigRouter* router : m_blocks.RoutersCovering(ip.unmaskedAddress()))
            AddOnce(running, ProtocolOf(router->protocol.protocol));
    // The device's order comes first, then whatever it does not list. With device protocols OSPF,
    // EIGRP and running ISIS, EIGRP, OSPF, the result is OSPF, EIGRP, ISIS.
    std::vector<RoutingProtocol> ordered;
    for (RoutingProtocol p : m_deviceProtocols)
        if (std::find(running.begin(), running.end(), p) != running.end())
            ordered.push_back(p);
    for (RoutingProtocol p : running)
        AddOnce(ordered, p);
    return ordered;
}

std::string InterfaceConfigFacts::Section(std::string_view config, std::string_view head) {
    return chartroom::ConfigBlocks::Section(config, head);
}

std::string InterfaceConfigFacts::Join(const std::vector<RoutingProtocol>& protocols) {
    std::string text;
    // The separator depends on text already being there, so an empty list gives an empty text and
    // one protocol stands without a comma. OSPF and BGP give "OSPF, BGP".
    for (RoutingProtocol p : protocols) {
        if (!text.empty())
            text += ", ";
        text += RoutingProtocolName(p);
    }
    return text;
}

} // namespace netdoc
