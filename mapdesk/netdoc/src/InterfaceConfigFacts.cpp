// Interface facts of a configuration, read block by block: a top-level line
// opens a block and the indented lines under it belong to it.
#include "netdoc/InterfaceConfigFacts.h"

#include "corelib/StrFormat.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace netdoc {

namespace {

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

RoutingProtocol ProtocolOf(const std::string& word) {
    const std::string w = StlHelper::toLower(word);
    if (w == "ospf" || w == "ospfv3")
        return RoutingProtocol::Ospf;
    if (w == "eigrp")
        return RoutingProtocol::Eigrp;
    if (w == "rip")
        return RoutingProtocol::Rip;
    if (w == "isis")
        return RoutingProtocol::Isis;
    if (w == "bgp")
        return RoutingProtocol::Bgp;
    return RoutingProtocol::None;
}

void AddOnce(std::vector<RoutingProtocol>& list, RoutingProtocol p) {
    if (p != RoutingProtocol::None && std::find(list.begin(), list.end(), p) == list.end())
        list.push_back(p);
}

// The classful wildcard of an address given without one ("network 10.0.0.0").
IpAddress ClassWildcard(const IpAddress& ip) {
    return IpAddress(~IpAddress::classMask(ip).toUint());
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
    Interface* iface = nullptr;
    RoutingProtocol router = RoutingProtocol::None;
    size_t start = 0;
    while (start < config.size()) {
        size_t end = config.find('\n', start);
        if (end == std::string_view::npos)
            end = config.size();
        std::string_view line = config.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '!')
            continue;
        const std::vector<std::string> w = Words(line);
        if (!std::isspace(static_cast<unsigned char>(line.front()))) {
            iface = nullptr;
            router = RoutingProtocol::None;
            if (w.size() >= 2 && w[0] == "interface") {
                facts.m_interfaces.push_back({w[1]});
                iface = &facts.m_interfaces.back();
            } else if (w.size() >= 2 && w[0] == "router") {
                router = ProtocolOf(w[1]);
                AddOnce(facts.m_deviceProtocols, router);
            }
            continue;
        }
        if (iface) {
            if (w.size() >= 4 && w[0] == "ip" && w[1] == "access-group") {
                (w[3] == "in" ? iface->aclIn : iface->aclOut) = w[2];
            } else if (w.size() >= 3 && w[0] == "ip" && w[1] == "pim") {
                if (w[2] == "sparse-mode")
                    iface->multicastMode = kPimSparse;
                else if (w[2] == "dense-mode")
                    iface->multicastMode = kPimDense;
                else if (w[2] == "sparse-dense-mode")
                    iface->multicastMode = kPimSparseDense;
            } else if (w.size() >= 3 && (w[0] == "ip" || w[0] == "ipv6") &&
                       (w[1] == "ospf" || w[1] == "router") && w.size() >= 3) {
                // "ip ospf 1 area 0" and "ip router isis" run the protocol; "ip ospf cost 2" does not.
                const bool runs = w[1] == "router" || (w.size() >= 5 && w[3] == "area");
                if (runs)
                    AddOnce(iface->protocols, w[1] == "router" ? ProtocolOf(w[2]) : RoutingProtocol::Ospf);
            }
        } else if (router != RoutingProtocol::None && w.size() >= 2 && w[0] == "network") {
            const auto address = IpAddress::parse(w[1]);
            if (!address)
                continue;
            Network net{router, *address, ClassWildcard(*address)};
            if (w.size() >= 3) {
                if (const auto wildcard = IpAddress::parse(w[2])) {
                    // EIGRP and OSPF give a wildcard; a mask ("255.255.0.0") is read as one too.
                    const uint32_t bits = wildcard->toUint();
                    net.wildcard = IpAddress((bits & 0x80000000u) ? ~bits : bits);
                }
            }
            facts.m_networks.push_back(net);
        }
    }
    return facts;
}

const InterfaceConfigFacts::Interface* InterfaceConfigFacts::Find(std::string_view name) const {
    const auto& cfg = InterfaceTypeCfg::Instance();
    for (const Interface& i : m_interfaces)
        if (cfg.sameInterface(i.name, name))
            return &i;
    return nullptr;
}

std::vector<RoutingProtocol> InterfaceConfigFacts::InterfaceProtocols(std::string_view name,
                                                                      const IpLocation& ip) const {
    std::vector<RoutingProtocol> running;
    if (const Interface* i = Find(name))
        for (RoutingProtocol p : i->protocols)
            AddOnce(running, p);
    if (!ip.isNull()) {
        const uint32_t address = ip.unmaskedAddress().toUint();
        for (const Network& n : m_networks) {
            const uint32_t care = ~n.wildcard.toUint();
            if ((address & care) == (n.address.toUint() & care))
                AddOnce(running, n.protocol);
        }
    }
    std::vector<RoutingProtocol> ordered;
    for (RoutingProtocol p : m_deviceProtocols)
        if (std::find(running.begin(), running.end(), p) != running.end())
            ordered.push_back(p);
    for (RoutingProtocol p : running)
        AddOnce(ordered, p);
    return ordered;
}

std::string InterfaceConfigFacts::Section(std::string_view config, std::string_view head) {
    std::string section;
    bool inside = false;
    size_t start = 0;
    while (start < config.size()) {
        size_t end = config.find('\n', start);
        end = end == std::string_view::npos ? config.size() : end + 1;
        const std::string_view line = config.substr(start, end - start);
        start = end;
        const bool topLevel = !line.empty() && !std::isspace(static_cast<unsigned char>(line.front()));
        if (topLevel) {
            if (inside)
                break;
            inside = StlHelper::istartsWith(line, head);
        }
        if (inside)
            section.append(line);
    }
    return section;
}

std::string InterfaceConfigFacts::Join(const std::vector<RoutingProtocol>& protocols) {
    std::string text;
    for (RoutingProtocol p : protocols) {
        if (!text.empty())
            text += ", ";
        text += RoutingProtocolName(p);
    }
    return text;
}

} // namespace netdoc
