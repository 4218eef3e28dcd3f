// Reads the interface blocks, the router blocks and the SNMP location and
// contact lines of a configuration.
#include "netdoc/AssetReportFacts.h"

#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace netdoc {
namespace {

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string KeyOf(const std::string& name) {
    return Upper(InterfaceTypeCfg::Instance().getFullIfNameFromBkn(name));
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The rest of the line after its first n words, trimmed.
std::string RestAfter(std::string_view line, size_t n) {
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = pos == std::string_view::npos ? line.size() : line.find_first_of(" \t", pos);
        if (pos == std::string_view::npos)
            return {};
    }
    const size_t first = line.find_first_not_of(" \t", pos);
    if (first == std::string_view::npos)
        return {};
    const size_t last = line.find_last_not_of(" \t");
    return std::string(line.substr(first, last - first + 1));
}

// A "network A [W]" statement of a router block: the addresses it covers.
struct NetworkStatement {
    uint32_t address = 0;
    uint32_t wildcard = 0;
    bool Covers(const IpAddress& ip) const {
        return !ip.isNull() && (ip.toUint() & ~wildcard) == (address & ~wildcard);
    }
};

struct RouterBlock {
    std::string name; // "ospf 1"
    std::string protocol;
    std::vector<NetworkStatement> networks;
};

void AddOnce(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

} // namespace

DeviceConfigFacts DeviceConfigFacts::Parse(std::string_view config) {
    DeviceConfigFacts facts;
    std::vector<RouterBlock> routers;
    InterfaceConfigFacts* iface = nullptr;
    RouterBlock* router = nullptr;
    size_t start = 0;
    while (start < config.size()) {
        size_t end = config.find('\n', start);
        if (end == std::string_view::npos)
            end = config.size();
        std::string_view line = config.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        const std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        const bool indented = line.front() == ' ' || line.front() == '\t';
        if (!indented) {
            iface = nullptr;
            router = nullptr;
            const std::string first = Lower(w[0]);
            if (first == "interface" && w.size() >= 2) {
                iface = &facts.m_interfaces[KeyOf(w[1])];
            } else if (first == "router" && w.size() >= 2) {
                RouterBlock block;
                block.protocol = Lower(w[1]);
                if (block.protocol == "ospfv3")
                    block.protocol = "ospf";
                block.name = block.protocol + (w.size() >= 3 ? " " + w[2] : std::string());
                routers.push_back(block);
                router = &routers.back();
                AddOnce(facts.protocols, block.name);
            } else if (first == "snmp-server" && w.size() >= 3) {
                const std::string what = Lower(w[1]);
                if (what == "location")
                    facts.location = RestAfter(line, 2);
                else if (what == "contact")
                    facts.contact = RestAfter(line, 2);
            }
            continue;
        }
        const std::string first = Lower(w[0]);
        if (iface) {
            if (first == "ip" && w.size() >= 4 && Lower(w[1]) == "access-group") {
                (Lower(w[3]) == "out" ? iface->outAcl : iface->inAcl) = w[2];
            } else if (first == "ip" && w.size() >= 3 && Lower(w[1]) == "pim") {
                const std::string mode = Lower(w[2]);
                if (mode == "sparse-mode" || mode == "dense-mode" || mode == "sparse-dense-mode")
                    iface->pimMode = mode;
            } else if (first == "ip" && w.size() >= 4 && Lower(w[1]) == "vrf" &&
                       Lower(w[2]) == "forwarding") {
                iface->vrf = w[3];
            } else if (first == "vrf" && w.size() >= 3 &&
                       (Lower(w[1]) == "forwarding" || Lower(w[1]) == "member")) {
                iface->vrf = w[2];
            } else if (first == "speed" && w.size() >= 2) {
                iface->speed = w[1];
            } else if (first == "ip" && w.size() >= 4 && Lower(w[1]) == "address" && iface->ip.isNull()) {
                const auto ip = IpAddress::parse(w[2]);
                const auto mask = IpAddress::parse(w[3]);
                const int length = mask ? IpAddress::maskLength(*mask) : -1;
                if (ip && length >= 0)
                    iface->ip = IpLocation(*ip, length);
            } else if (first == "ip" && w.size() >= 5 && Lower(w[1]) == "ospf" && Lower(w[3]) == "area") {
                AddOnce(iface->protocols, "ospf " + w[2]);
            } else if (first == "ip" && w.size() >= 3 && Lower(w[1]) == "router" && Lower(w[2]) == "isis") {
                AddOnce(iface->protocols, "isis");
            }
        } else if (router && first == "network" && w.size() >= 2) {
            const auto address = IpAddress::parse(w[1]);
            if (!address)
                continue;
            NetworkStatement net{address->toUint(), 0};
            const auto wildcard = w.size() >= 3 ? IpAddress::parse(w[2]) : std::nullopt;
            if (wildcard && router->protocol != "rip")
                net.wildcard = wildcard->toUint();
            else
                net.wildcard = ~IpAddress::classMask(*address).toUint();
            router->networks.push_back(net);
        }
    }
    for (auto& [key, facts_of] : facts.m_interfaces) {
        for (const RouterBlock& block : routers) {
            if (block.protocol == "isis" || block.protocol == "bgp")
                continue;
            for (const NetworkStatement& net : block.networks)
                if (net.Covers(facts_of.ip.unmaskedAddress())) {
                    AddOnce(facts_of.protocols, block.name);
                    break;
                }
        }
    }
    return facts;
}

const InterfaceConfigFacts* DeviceConfigFacts::Interface(const std::string& name) const {
    const auto it = m_interfaces.find(KeyOf(name));
    return it == m_interfaces.end() ? nullptr : &it->second;
}

std::string DeviceConfigFacts::InterfaceProtocols(const std::string& name) const {
    const InterfaceConfigFacts* facts = Interface(name);
    std::string text;
    if (facts)
        for (const std::string& protocol : facts->protocols)
            text += (text.empty() ? "" : ", ") + protocol;
    return text;
}

} // namespace netdoc
